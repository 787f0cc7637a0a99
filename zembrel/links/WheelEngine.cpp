/*
 * Works out a wheel's rim point, total angle and shape scales in one step. evaluate() passes the
 * four inputs to PointerGeometry::solveWheel and spreads its single result over the six outputs,
 * so they all describe the same wheel.
 */
#include "WheelEngine.h"

#include "PointerGeometry.h"

SO_ENGINE_SOURCE(WheelEngine);

void
WheelEngine::initClass()
{
    // A repeated call stops here, since a class may be registered with Inventor just once.
    if (getClassTypeId() != SoType::badType())
        return;
    SO_ENGINE_INIT_CLASS(WheelEngine, CheckingEngine, "CheckingEngine");
}

WheelEngine::WheelEngine()
{
    SO_ENGINE_CONSTRUCTOR(WheelEngine);
    isBuiltIn = TRUE;

    // Left unconnected, the inputs describe a wheel of radius 1 at the origin.
    SO_ENGINE_ADD_INPUT(origin, (0.0f, 0.0f, 0.0f));
    SO_ENGINE_ADD_INPUT(angle, (0.0f));
    SO_ENGINE_ADD_INPUT(offsetAngle, (0.0f));
    SO_ENGINE_ADD_INPUT(radius, (1.0f));

    SO_ENGINE_ADD_OUTPUT(totalRot, SoSFFloat);
    SO_ENGINE_ADD_OUTPUT(endPointOffset, SoSFVec3f);
    SO_ENGINE_ADD_OUTPUT(oneDScale, SoSFVec3f);
    SO_ENGINE_ADD_OUTPUT(twoDScale, SoSFVec3f);
    SO_ENGINE_ADD_OUTPUT(threeDScale, SoSFVec3f);
    SO_ENGINE_ADD_OUTPUT(endPointLoc, SoSFVec3f);
}

WheelEngine::~WheelEngine() = default;

void
WheelEngine::evaluate()
{
    const PointerGeometry::WheelSolution s = PointerGeometry::solveWheel(
        origin.getValue(), angle.getValue(), offsetAngle.getValue(), radius.getValue());

    sendOutVec3f(endPointOffset, s.shape.endPointOffset);
    sendOutVec3f(oneDScale, s.shape.oneDScale);
    sendOutVec3f(twoDScale, s.shape.twoDScale);
    sendOutVec3f(threeDScale, s.shape.threeDScale);
    sendOutFloat(totalRot, s.totalRot);
    sendOutVec3f(endPointLoc, s.endPointLoc);
}
