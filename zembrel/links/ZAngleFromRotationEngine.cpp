/*
 * Splits a rotation into axis and angle and gives the angle the sign of the axis's z part.
 */
#include "ZAngleFromRotationEngine.h"

SO_ENGINE_SOURCE(ZAngleFromRotationEngine);

void
ZAngleFromRotationEngine::initClass()
{
    if (getClassTypeId() != SoType::badType())
        return;
    SO_ENGINE_INIT_CLASS(ZAngleFromRotationEngine, CheckingEngine, "CheckingEngine");
}

ZAngleFromRotationEngine::ZAngleFromRotationEngine()
{
    SO_ENGINE_CONSTRUCTOR(ZAngleFromRotationEngine);
    isBuiltIn = TRUE;

    SO_ENGINE_ADD_INPUT(inRotation, (SbRotation::identity()));
    SO_ENGINE_ADD_OUTPUT(outAngle, SoSFFloat);
}

ZAngleFromRotationEngine::~ZAngleFromRotationEngine()
{
}

void
ZAngleFromRotationEngine::evaluate()
{
    SbVec3f axis;
    float angle = 0.0f;
    inRotation.getValue().getValue(axis, angle);
    // A turn of -0.5 about +z comes back as 0.5 about -z, so the sign is restored here.
    if (axis[2] < 0.0f)
        angle = -angle;
    sendOutFloat(outAngle, angle);
}
