#ifndef ZEMBREL_WHEEL_ENGINE_H
#define ZEMBREL_WHEEL_ENGINE_H

// Places a wheel's rim point and sizes its geometry.
//
// Inputs:  origin (SoSFVec3f, 0 0 0)  the wheel's centre
//          angle (SoSFFloat, 0)       the wheel's turn
//          offsetAngle (SoSFFloat, 0) the rim point's phase
//          radius (SoSFFloat, 1)      distance of the rim point
// Outputs: totalRot (SoSFFloat)       angle + offsetAngle
//          endPointOffset, oneDScale, twoDScale, threeDScale (SoSFVec3f)
//                                     the link shape for the radius
//          endPointLoc (SoSFVec3f)    the rim point
//
// The wheel's rotator takes its turn from the axle directly, so there is
// no angle output.

#include "CheckingEngine.h"

#include <Inventor/fields/SoSFFloat.h>
#include <Inventor/fields/SoSFVec3f.h>

class WheelEngine : public CheckingEngine {
    typedef CheckingEngine inherited;
    SO_ENGINE_HEADER(WheelEngine);

  public:
    static void initClass();
    WheelEngine();

    SoSFVec3f origin;
    SoSFFloat angle;
    SoSFFloat offsetAngle;
    SoSFFloat radius;

    SoEngineOutput totalRot;        // SoSFFloat
    SoEngineOutput endPointOffset;  // SoSFVec3f
    SoEngineOutput oneDScale;       // SoSFVec3f
    SoEngineOutput twoDScale;       // SoSFVec3f
    SoEngineOutput threeDScale;     // SoSFVec3f
    SoEngineOutput endPointLoc;     // SoSFVec3f

  protected:
    ~WheelEngine() override;

  private:
    void evaluate() override;
};

#endif
