#ifndef ZEMBREL_ENCLOSE_ENGINE_H
#define ZEMBREL_ENCLOSE_ENGINE_H

// EncloseEngine: the translation and scale that make a shape modelled to
// span -1..1 on an axis span min..max on it, for each enabled axis.
//
//   inputs   xMin xMax yMin yMax zMin zMax   SoSFFloat  (-1 / 1)
//            xEnabled yEnabled zEnabled      SoSFBool   (TRUE)
//            relativeToMax relativeToMin     SoSFBool   (FALSE)
//   outputs  translation  SoSFVec3f
//            scaleFactor  SoSFVec3f
//            switcher     SoSFInt32: -3 (all children) while every enabled
//                         interval is non-empty, else -1 (no child)
//
// With relativeToMin (or else relativeToMax) the interval is measured from
// the min (max) point, which is then the shape's local origin.  A disabled
// axis keeps translation 0 and scale 1; a zero scale is replaced by 1.

#include "CheckingEngine.h"

#include <Inventor/fields/SoSFBool.h>
#include <Inventor/fields/SoSFFloat.h>
#include <Inventor/fields/SoSFInt32.h>
#include <Inventor/fields/SoSFVec3f.h>

class EncloseEngine : public CheckingEngine {
    typedef CheckingEngine inherited;
    SO_ENGINE_HEADER(EncloseEngine);

  public:
    static void initClass();
    EncloseEngine();

    SoSFFloat xMin;
    SoSFFloat xMax;
    SoSFFloat yMin;
    SoSFFloat yMax;
    SoSFFloat zMin;
    SoSFFloat zMax;
    SoSFBool xEnabled;
    SoSFBool yEnabled;
    SoSFBool zEnabled;
    SoSFBool relativeToMax;
    SoSFBool relativeToMin;

    SoEngineOutput translation;  // SoSFVec3f
    SoEngineOutput scaleFactor;  // SoSFVec3f
    SoEngineOutput switcher;     // SoSFInt32

    static const int allChildren = -3;
    static const int noChild = -1;

  protected:
    virtual ~EncloseEngine();

  private:
    virtual void evaluate();
};

#endif
