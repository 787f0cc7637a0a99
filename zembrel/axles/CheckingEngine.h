#ifndef ZEMBREL_CHECKING_ENGINE_H
#define ZEMBREL_CHECKING_ENGINE_H

// CheckingEngine: abstract base of every engine of zembrel.
//
// Its writers send a value to an engine output only when it differs from
// what the fields connected to that output already hold.  An unchanged
// result therefore stops at the engine: no field is set, nothing
// downstream is notified, re-evaluated or redrawn.
//
//   writer            unchanged when
//   sendOutBool       equal
//   sendOutLong       equal
//   sendOutFloat      |field - value| <= floatTolerance
//   sendOutVec2f      squared distance <= vecTolerance
//   sendOutVec3f      squared distance <= vecTolerance
//   sendOutRotation   squared distance of the quaternions <= vecTolerance
//
// A write goes to every connected field or to none: the fields are
// compared in order, and the first one that differs sends the value to all.

#include <Inventor/engines/SoSubEngine.h>
#include <Inventor/SbLinear.h>
#include <Inventor/SbRotation.h>

class CheckingEngine : public SoEngine {
    typedef SoEngine inherited;
    SO_ENGINE_ABSTRACT_HEADER(CheckingEngine);

  public:
    static void initClass();

    static constexpr float floatTolerance = 0.001f;
    static constexpr float vecTolerance = 0.001f;

    static void sendOutBool(SoEngineOutput& out, SbBool value);
    static void sendOutLong(SoEngineOutput& out, long value);
    static void sendOutFloat(SoEngineOutput& out, float value);
    static void sendOutVec2f(SoEngineOutput& out, SbVec2f value);
    static void sendOutVec3f(SoEngineOutput& out, SbVec3f value);
    static void sendOutRotation(SoEngineOutput& out, SbRotation value);

    // For benchmarks only: with TRUE every writer writes, as a plain engine
    // output would, so that the share of writes saved can be measured.
    static void setForceWrites(SbBool force);
    static SbBool isForcingWrites();

  protected:
    CheckingEngine();
    virtual ~CheckingEngine();

  private:
    static SbBool forceWrites;
};

#endif
