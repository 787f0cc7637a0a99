#ifndef ZEMBREL_HEIGHT_ENGINE_H
#define ZEMBREL_HEIGHT_ENGINE_H

// HeightEngine: the y of a point.  An axle's leg reads its own height
// through it at every move, so it takes the vector field as it is (a
// general calculator would need a converter on each side, and those go
// through text).  Every evaluation writes, as a calculator would.
//
//   input   point   SoSFVec3f (0 0 0)
//   output  height  SoSFFloat

#include <Inventor/engines/SoSubEngine.h>
#include <Inventor/fields/SoSFFloat.h>
#include <Inventor/fields/SoSFVec3f.h>

class HeightEngine : public SoEngine {
    typedef SoEngine inherited;
    SO_ENGINE_HEADER(HeightEngine);

  public:
    static void initClass();
    HeightEngine();

    SoSFVec3f point;
    SoEngineOutput height;  // SoSFFloat

  protected:
    virtual ~HeightEngine();

  private:
    virtual void evaluate();
};

#endif
