#ifndef ZEMBREL_DOUBLE_STRUT_MOVE_MIDDLE_ENGINE_H
#define ZEMBREL_DOUBLE_STRUT_MOVE_MIDDLE_ENGINE_H

// Measures a double strut's two lengths from its joint while the joint is
// dragged: both distances in the xy plane.
//
//   inputs:  origin, endPoint, sharedPoint (SoSFVec3f)
//   outputs: outSize1, outSize2 (SoSFFloat), outError (SoSFBool, always FALSE)

#include "CheckingEngine.h"

#include <Inventor/engines/SoEngineOutput.h>
#include <Inventor/fields/SoSFVec3f.h>

class DoubleStrutMoveMiddleEngine : public CheckingEngine {
    typedef CheckingEngine inherited;
    SO_ENGINE_HEADER(DoubleStrutMoveMiddleEngine);

  public:
    static void initClass();
    DoubleStrutMoveMiddleEngine();

    SoSFVec3f origin;
    SoSFVec3f endPoint;
    SoSFVec3f sharedPoint;

    SoEngineOutput outSize1;  // SoSFFloat
    SoEngineOutput outSize2;  // SoSFFloat
    SoEngineOutput outError;  // SoSFBool

  protected:
    virtual ~DoubleStrutMoveMiddleEngine() override;

  private:
    virtual void evaluate() override;
};

#endif
