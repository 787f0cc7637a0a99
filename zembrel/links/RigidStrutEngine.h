#ifndef ZEMBREL_RIGID_STRUT_ENGINE_H
#define ZEMBREL_RIGID_STRUT_ENGINE_H

// Shape and far end of a rigid strut.
//
//   inputs:  origin, offset, endPoint (SoSFVec3f), isOffsetMode (SoSFBool)
//   outputs: angle (SoSFFloat), endPointOffset, oneDScale, twoDScale,
//            threeDScale, outEndPoint (SoSFVec3f)
//
// In offset mode the bar is drawn along offset; while its far end is being
// dragged (isOffsetMode FALSE) along endPoint - origin.  outEndPoint is
// origin + offset in both modes: the carried position of the far end.

#include "CheckingEngine.h"

#include <Inventor/engines/SoEngineOutput.h>
#include <Inventor/fields/SoSFBool.h>
#include <Inventor/fields/SoSFVec3f.h>

class RigidStrutEngine : public CheckingEngine {
    typedef CheckingEngine inherited;
    SO_ENGINE_HEADER(RigidStrutEngine);

  public:
    static void initClass();
    RigidStrutEngine();

    SoSFVec3f origin;
    SoSFVec3f offset;
    SoSFVec3f endPoint;
    SoSFBool isOffsetMode;

    SoEngineOutput angle;           // SoSFFloat
    SoEngineOutput endPointOffset;  // SoSFVec3f
    SoEngineOutput oneDScale;       // SoSFVec3f
    SoEngineOutput twoDScale;       // SoSFVec3f
    SoEngineOutput threeDScale;     // SoSFVec3f
    SoEngineOutput outEndPoint;     // SoSFVec3f

  protected:
    virtual ~RigidStrutEngine() override;

  private:
    virtual void evaluate() override;
};

#endif
