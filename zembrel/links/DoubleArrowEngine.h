#ifndef ZEMBREL_DOUBLEARROW_ENGINE_H
#define ZEMBREL_DOUBLEARROW_ENGINE_H

// TRUE when two arrows of sizes size1 and size2 on the ends origin
// and endPoint cannot both reach: the ends farther apart than the two
// together, or closer than either alone.  No piece uses one; scene files
// may.
//
// Inputs:  origin (SoSFVec3f, 0 0 0), endPoint (SoSFVec3f, 1 0 0),
//          size1 (SoSFFloat, 1), size2 (SoSFFloat, 1)
// Output:  outError (SoSFBool)

#include "CheckingEngine.h"

#include <Inventor/fields/SoSFBool.h>
#include <Inventor/fields/SoSFFloat.h>
#include <Inventor/fields/SoSFVec3f.h>

class DoubleArrowEngine : public CheckingEngine {
    typedef CheckingEngine inherited;
    SO_ENGINE_HEADER(DoubleArrowEngine);

  public:
    static void initClass();
    DoubleArrowEngine();

    SoSFVec3f origin;
    SoSFVec3f endPoint;
    SoSFFloat size1;
    SoSFFloat size2;

    SoEngineOutput outError;  // SoSFBool

  protected:
    ~DoubleArrowEngine() override;

  private:
    void evaluate() override;
};

#endif
