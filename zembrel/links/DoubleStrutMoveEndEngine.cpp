/*
 * Keeps a joint where two lengths meet as the ends move. Each evaluation builds a reference point
 * from the joint's current place and the last error-free solution, hands it to
 * LinkGeometry::solveJoint, and sends out the resulting point and error flag. An error-free result
 * becomes the starting point for the next evaluation's guess.
 */
#include "DoubleStrutMoveEndEngine.h"

#include "LinkGeometry.h"

#include <Inventor/fields/SoSFBool.h>

SO_ENGINE_SOURCE(DoubleStrutMoveEndEngine);

void
DoubleStrutMoveEndEngine::initClass()
{
    if (getClassTypeId() == SoType::badType())
        SO_ENGINE_INIT_CLASS(DoubleStrutMoveEndEngine, CheckingEngine, "CheckingEngine");
}

DoubleStrutMoveEndEngine::DoubleStrutMoveEndEngine()
    : lastSharedPoint(0.0f, 0.5f, 0.0f)
{
    SO_ENGINE_CONSTRUCTOR(DoubleStrutMoveEndEngine);
    isBuiltIn = TRUE;

    SO_ENGINE_ADD_INPUT(origin, (0.0f, 0.0f, 0.0f));
    SO_ENGINE_ADD_INPUT(endPoint, (1.0f, 0.0f, 0.0f));
    SO_ENGINE_ADD_INPUT(size1, (1.0f));
    SO_ENGINE_ADD_INPUT(size2, (1.0f));
    SO_ENGINE_ADD_INPUT(sharedPoint, (0.0f, 0.5f, 0.0f));

    SO_ENGINE_ADD_OUTPUT(outSharedPoint, SoSFVec3f);
    SO_ENGINE_ADD_OUTPUT(outError, SoSFBool);
}

DoubleStrutMoveEndEngine::~DoubleStrutMoveEndEngine()
{
}

void
DoubleStrutMoveEndEngine::evaluate()
{
    const SbVec3f S = sharedPoint.getValue();

    // The joint's own position (the field the output drives), pushed on by
    // its last step, tells which of the two solutions continues its motion.
    SbVec3f R = S;
    // An unconnected output leaves the sharedPoint input itself as the reference.
    if (outSharedPoint.getNumConnections() > 0) {
        SoField* f = outSharedPoint[0];
        if (f->isOfType(SoSFVec3f::getClassTypeId())) {
            const SbVec3f V = static_cast<SoSFVec3f*>(f)->getValue();
            // A joint now at (0, 0.7, 0) and last solved at (0, 0.5, 0) gives the reference (0,
            // 0.9, 0).
            R = LinkGeometry::pushedReference(V, lastSharedPoint);
        }
    }

    const LinkGeometry::JointSolution j =
        LinkGeometry::solveJoint(origin.getValue(), endPoint.getValue(), size1.getValue(),
                                 size2.getValue(), S, R, lastSharedPoint);

    // A position found with error never becomes the reference.
    if (!j.error && j.point != lastSharedPoint)
        lastSharedPoint = j.point;

    sendOutVec3f(outSharedPoint, j.point);
    sendOutBool(outError, j.error);
}
