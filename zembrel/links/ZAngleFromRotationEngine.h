#ifndef ZEMBREL_Z_ANGLE_FROM_ROTATION_ENGINE_H
#define ZEMBREL_Z_ANGLE_FROM_ROTATION_ENGINE_H

// ZAngleFromRotationEngine: the signed angle (radians) of a rotation about
// the z axis.  A rotation by a about +z gives a, about -z gives -a.
//
//   input   inRotation  SoSFRotation (identity)
//   output  outAngle    SoSFFloat

#include "CheckingEngine.h"

#include <Inventor/fields/SoSFFloat.h>
#include <Inventor/fields/SoSFRotation.h>

class ZAngleFromRotationEngine : public CheckingEngine {
    typedef CheckingEngine inherited;
    SO_ENGINE_HEADER(ZAngleFromRotationEngine);

  public:
    static void initClass();
    ZAngleFromRotationEngine();

    SoSFRotation inRotation;
    SoEngineOutput outAngle;  // SoSFFloat

  protected:
    virtual ~ZAngleFromRotationEngine();

  private:
    virtual void evaluate();
};

#endif
