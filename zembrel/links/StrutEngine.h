#ifndef ZEMBREL_STRUT_ENGINE_H
#define ZEMBREL_STRUT_ENGINE_H

// Direction and length of a strut from its two ends.
//
//   inputs:  origin (SoSFVec3f), endPoint (SoSFVec3f)
//   outputs: angle (SoSFFloat), endPointOffset, oneDScale, twoDScale,
//            threeDScale (SoSFVec3f)
//
// Only the planar part of endPoint - origin counts.

#include "CheckingEngine.h"

#include <Inventor/engines/SoEngineOutput.h>
#include <Inventor/fields/SoSFVec3f.h>

class StrutEngine : public CheckingEngine {
    typedef CheckingEngine inherited;
    SO_ENGINE_HEADER(StrutEngine);

  public:
    static void initClass();
    StrutEngine();

    SoSFVec3f origin;
    SoSFVec3f endPoint;

    SoEngineOutput angle;           // SoSFFloat
    SoEngineOutput endPointOffset;  // SoSFVec3f
    SoEngineOutput oneDScale;       // SoSFVec3f
    SoEngineOutput twoDScale;       // SoSFVec3f
    SoEngineOutput threeDScale;     // SoSFVec3f

  protected:
    virtual ~StrutEngine() override;

  private:
    virtual void evaluate() override;
};

#endif
