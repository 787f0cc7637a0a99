/*
 * Turns a strut's origin and either its fixed offset or its dragged end into the scaffold's angle
 * and scales, and computes where the carried end belongs.
 */
#include "RigidStrutEngine.h"

#include "LinkShapeOutputs.h"

#include <Inventor/fields/SoSFFloat.h>

SO_ENGINE_SOURCE(RigidStrutEngine);

void
RigidStrutEngine::initClass()
{
    if (getClassTypeId() == SoType::badType())
        SO_ENGINE_INIT_CLASS(RigidStrutEngine, CheckingEngine, "CheckingEngine");
}

RigidStrutEngine::RigidStrutEngine()
{
    SO_ENGINE_CONSTRUCTOR(RigidStrutEngine);
    isBuiltIn = TRUE;

    SO_ENGINE_ADD_INPUT(origin, (0.0f, 0.0f, 0.0f));
    SO_ENGINE_ADD_INPUT(offset, (1.0f, 0.0f, 0.0f));
    // Equal to the default origin plus the default offset, so both modes give the same shape at
    // the start.
    SO_ENGINE_ADD_INPUT(endPoint, (1.0f, 0.0f, 0.0f));
    SO_ENGINE_ADD_INPUT(isOffsetMode, (TRUE));

    SO_ENGINE_ADD_OUTPUT(angle, SoSFFloat);
    SO_ENGINE_ADD_OUTPUT(endPointOffset, SoSFVec3f);
    SO_ENGINE_ADD_OUTPUT(oneDScale, SoSFVec3f);
    SO_ENGINE_ADD_OUTPUT(twoDScale, SoSFVec3f);
    SO_ENGINE_ADD_OUTPUT(threeDScale, SoSFVec3f);
    SO_ENGINE_ADD_OUTPUT(outEndPoint, SoSFVec3f);
}

RigidStrutEngine::~RigidStrutEngine()
{
}

void
RigidStrutEngine::evaluate()
{
    const SbVec3f o = origin.getValue();
    const SbVec3f v = isOffsetMode.getValue() ? offset.getValue() : endPoint.getValue() - o;
    sendLinkShape(LinkGeometry::shapeFromVector(v), &angle, endPointOffset, oneDScale,
                  twoDScale, threeDScale);

    // Origin (3e38, 0, 0) plus offset (3e38, 0, 0) exceeds the float range, so end falls back to
    // the origin; if the origin is itself not finite, end becomes (0, 0, 0).
    SbVec3f end = o + offset.getValue();
    // A far end that overflowed stays on the origin rather than carrying a
    // non-finite position into the axle.
    if (!LinkGeometry::isFinite(end))
        end = LinkGeometry::isFinite(o) ? o : SbVec3f(0.0f, 0.0f, 0.0f);
    sendOutVec3f(outEndPoint, end);
}
