#ifndef CARD_FUZZ_SNOWCHECK_H
#define CARD_FUZZ_SNOWCHECK_H

// What the card's fuzz targets demand of the card whatever its input:
// every number the info strings let in lies within what the snow can use,
// and the snow built from them stays finite and inside the glass however
// it is shaken.  Also the targets' own set-up: the card's messages are
// collected rather than printed, and every input starts from the card's
// starting state.

#include "card.h"
#include "fuzz/FuzzCheck.h"

#include <cmath>
#include <string>
#include <vector>

namespace snowcheck {

// The card's messages of the current input.
inline std::vector<std::string>&
messages()
{
    static std::vector<std::string> said;
    return said;
}

inline void
collectCB(void*, const char* message)
{
    messages().push_back(message);
}

// The card's messages go to messages(); the C library's and the
// sanitizers' output is left alone.
inline void
collectMessages()
{
    SetMessageCallback(collectCB, nullptr);
}

inline bool
inside(float v, float lo, float hi)
{
    return v >= lo && v <= hi;
}

// The tuning the info strings set, checked against the bounds.
inline void
checkTuning()
{
    fuzzCheck(nPoints >= 0 && nPoints <= maxFlakes);
    fuzzCheck(inside(fallMin, 0, maxFallSpeed) && inside(fallRange, 0, maxFallSpeed));
    fuzzCheck(inside(agitCoef, 0, maxAgitCoef));
    fuzzCheck(nSwirls >= 0 && nSwirls <= maxSwirls);
    for (int i = 0; i < nSwirls; i++) {
        const Swirl& sw = *swirl[i];
        for (int k = 0; k < 3; k++)
            fuzzCheck(inside(sw.getCentre()[k], -maxSwirlCentre, maxSwirlCentre));
        fuzzCheck(sw.getNumArms() >= 0 && sw.getNumArms() <= Swirl::maxArms);
        for (int a = 0; a < sw.getNumArms(); a++) {
            const Swirl::Arm& arm = sw.getArm(a);
            fuzzCheck(arm.axis >= 0 && arm.axis <= 2);
            fuzzCheck(inside(arm.radius, 0, maxArmRadius));
            fuzzCheck(inside(arm.maxSpeed, 0, maxArmSpeed) &&
                      inside(arm.cruiseSpeed, 0, maxArmSpeed));
            fuzzCheck(inside(arm.accel, 0, maxArmRate) && inside(arm.stopDecel, 0, maxArmRate));
            fuzzCheck(inside(arm.holdTime, 0, maxHoldTime));
        }
    }
}

// After a step: the globe's turn and the swirls are finite, every flake
// is, and every shown flake lies inside the glass, on or above its floor.
inline void
checkStep()
{
    for (int k = 0; k < 3; k++)
        fuzzCheck(std::isfinite(curRot[k]));
    for (int i = 0; i < nSwirls; i++) {
        const Swirl& sw = *swirl[i];
        for (int k = 0; k < 3; k++)
            fuzzCheck(std::isfinite(sw.getCurrentCentre()[k]));
        for (int a = 0; a < sw.getNumArms(); a++)
            fuzzCheck(std::isfinite(sw.getArm(a).speed) && std::isfinite(sw.getArm(a).angle));
    }
    if (flakes == nullptr)
        return;
    for (int i = 0; i < flakes->getCount(); i++) {
        const SbVec3f& p = flakes->getPosition(i);
        const SbVec3f& shown = flakes->getShown(i);
        fuzzCheck(std::isfinite(p[0]) && std::isfinite(p[1]) && std::isfinite(p[2]));
        fuzzCheck(std::isfinite(shown[0]) && std::isfinite(shown[1]) && std::isfinite(shown[2]));
        fuzzCheck(shown.length() <= 1.0f + 1e-5f && shown[1] >= 0.0f);
    }
}

// A few steps idle, then a hard shake (the pointer far to and fro every
// step), then idle again while the snow settles, at 60 steps per second
// and at the longest step; checkStep() after each.  press and release
// start and end the drag, move moves the pointer.
template <class Press, class Move, class Release>
void
idleShakeSettle(Press press, Move move, Release release)
{
    const float frame = 1.0f / stepsPerSecond;
    for (int i = 0; i < 3; i++) {
        StepAnimation(frame);
        checkStep();
    }
    press(240, 300);
    for (int i = 0; i < 4; i++) {
        move(i % 2 ? 700 : -200, i % 3 ? 900 : -300);
        StepAnimation(i % 2 ? maxStepTime : frame);
        checkStep();
        // Dragged from inside its limits, the tilt stays inside them.
        fuzzCheck(curRot[0] >= rotLoLim[0] && curRot[0] <= rotHiLim[0]);
    }
    release(240, 300);
    for (int i = 0; i < 3; i++) {
        StepAnimation(i % 2 ? maxStepTime : frame);
        checkStep();
    }
}

}  // namespace snowcheck

#endif
