/*
 * Turns an origin, a point to aim at and a length into an arrow's angle, link shape and tip.
 * evaluate() reads the three inputs, has PointerGeometry solve them together and hands the results
 * out.
 */
#include "ArrowEngine.h"

#include "PointerGeometry.h"

SO_ENGINE_SOURCE(ArrowEngine);

void
ArrowEngine::initClass()
{
    // A class may be registered with Inventor only once, so a repeated call ends here.
    if (getClassTypeId() != SoType::badType())
        return;
    SO_ENGINE_INIT_CLASS(ArrowEngine, CheckingEngine, "CheckingEngine");
}

ArrowEngine::ArrowEngine()
{
    SO_ENGINE_CONSTRUCTOR(ArrowEngine);
    isBuiltIn = TRUE;

    SO_ENGINE_ADD_INPUT(origin, (0.0f, 0.0f, 0.0f));
    SO_ENGINE_ADD_INPUT(dirPoint, (1.0f, 0.0f, 0.0f));
    SO_ENGINE_ADD_INPUT(length, (1.5f));

    SO_ENGINE_ADD_OUTPUT(angle, SoSFFloat);
    SO_ENGINE_ADD_OUTPUT(endPointOffset, SoSFVec3f);
    SO_ENGINE_ADD_OUTPUT(oneDScale, SoSFVec3f);
    SO_ENGINE_ADD_OUTPUT(twoDScale, SoSFVec3f);
    SO_ENGINE_ADD_OUTPUT(threeDScale, SoSFVec3f);
    SO_ENGINE_ADD_OUTPUT(endPointLoc, SoSFVec3f);
}

ArrowEngine::~ArrowEngine() = default;

void
ArrowEngine::evaluate()
{
    const PointerGeometry::ArrowSolution s = PointerGeometry::solveArrow(
        origin.getValue(), dirPoint.getValue(), length.getValue());

    // All six outputs come from the one solution, so the shape and the tip agree with each other.
    sendOutFloat(angle, s.shape.angle);
    sendOutVec3f(endPointOffset, s.shape.endPointOffset);
    sendOutVec3f(oneDScale, s.shape.oneDScale);
    sendOutVec3f(twoDScale, s.shape.twoDScale);
    sendOutVec3f(threeDScale, s.shape.threeDScale);
    sendOutVec3f(endPointLoc, s.endPointLoc);
}
