#ifndef ZEMBREL_DOUBLE_STRUT_MOVE_END_ENGINE_H
#define ZEMBREL_DOUBLE_STRUT_MOVE_END_ENGINE_H

// Places a double strut's joint where its two lengths meet, on the side of
// the line between its ends where the joint was heading.
//
//   inputs:  origin, endPoint (SoSFVec3f), size1, size2 (SoSFFloat),
//            sharedPoint (SoSFVec3f)
//   outputs: outSharedPoint (SoSFVec3f), outError (SoSFBool)
//
// outError is TRUE while the lengths cannot meet; the joint then lies on
// the line through the ends, size1 from the origin.

#include "CheckingEngine.h"

#include <Inventor/SbVec3f.h>
#include <Inventor/engines/SoEngineOutput.h>
#include <Inventor/fields/SoSFFloat.h>
#include <Inventor/fields/SoSFVec3f.h>

class DoubleStrutMoveEndEngine : public CheckingEngine {
    typedef CheckingEngine inherited;
    SO_ENGINE_HEADER(DoubleStrutMoveEndEngine);

  public:
    static void initClass();
    DoubleStrutMoveEndEngine();

    SoSFVec3f origin;
    SoSFVec3f endPoint;
    SoSFFloat size1;
    SoSFFloat size2;
    SoSFVec3f sharedPoint;

    SoEngineOutput outSharedPoint;  // SoSFVec3f
    SoEngineOutput outError;        // SoSFBool

    // The last joint position found without error: the joint's previous
    // step, from which the side of the next solution is judged.
    const SbVec3f& getLastSharedPoint() const { return lastSharedPoint; }

  protected:
    virtual ~DoubleStrutMoveEndEngine() override;

  private:
    virtual void evaluate() override;

    SbVec3f lastSharedPoint;
};

#endif
