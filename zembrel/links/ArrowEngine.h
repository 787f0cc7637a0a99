#ifndef ZEMBREL_ARROW_ENGINE_H
#define ZEMBREL_ARROW_ENGINE_H

// Turns and sizes an arrow and places its tip.
//
// Inputs:  origin (SoSFVec3f, 0 0 0)    where the arrow starts
//          dirPoint (SoSFVec3f, 1 0 0)  a point it points towards
//          length (SoSFFloat, 1.5)      how far it reaches
// Outputs: angle (SoSFFloat)            direction about +z
//          endPointOffset, oneDScale, twoDScale, threeDScale (SoSFVec3f)
//                                       the link shape for the length
//          endPointLoc (SoSFVec3f)      the tip

#include "CheckingEngine.h"

#include <Inventor/fields/SoSFFloat.h>
#include <Inventor/fields/SoSFVec3f.h>

class ArrowEngine : public CheckingEngine {
    typedef CheckingEngine inherited;
    SO_ENGINE_HEADER(ArrowEngine);

  public:
    static void initClass();
    ArrowEngine();

    SoSFVec3f origin;
    SoSFVec3f dirPoint;
    SoSFFloat length;

    SoEngineOutput angle;           // SoSFFloat
    SoEngineOutput endPointOffset;  // SoSFVec3f
    SoEngineOutput oneDScale;       // SoSFVec3f
    SoEngineOutput twoDScale;       // SoSFVec3f
    SoEngineOutput threeDScale;     // SoSFVec3f
    SoEngineOutput endPointLoc;     // SoSFVec3f

  protected:
    ~ArrowEngine() override;

  private:
    void evaluate() override;
};

#endif
