#ifndef ZEMBREL_BELL_ENGINE_H
#define ZEMBREL_BELL_ENGINE_H

// TRUE while two arrows of sizes size1 and size2, pointing at each other
// from origin and endPoint, overlap (the ends closer than the two sizes
// together, strictly).  Sends nothing while any input is unconnected.
//
// Inputs:  origin (SoSFVec3f, 0 0 0), endPoint (SoSFVec3f, 1 0 0),
//          size1 (SoSFFloat, 1), size2 (SoSFFloat, 1)
// Output:  overlapping (SoSFBool)

#include "CheckingEngine.h"

#include <Inventor/fields/SoSFBool.h>
#include <Inventor/fields/SoSFFloat.h>
#include <Inventor/fields/SoSFVec3f.h>

class BellEngine : public CheckingEngine {
    typedef CheckingEngine inherited;
    SO_ENGINE_HEADER(BellEngine);

  public:
    static void initClass();
    BellEngine();

    SoSFVec3f origin;
    SoSFVec3f endPoint;
    SoSFFloat size1;
    SoSFFloat size2;

    SoEngineOutput overlapping;  // SoSFBool

  protected:
    ~BellEngine() override;

  private:
    void evaluate() override;
};

#endif
