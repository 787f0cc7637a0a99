/*
 * Turns a dragged joint into the two strut lengths that fit it, the reverse of solving for the
 * joint from the lengths.
 */
#include "DoubleStrutMoveMiddleEngine.h"

#include "LinkGeometry.h"

#include <Inventor/fields/SoSFBool.h>
#include <Inventor/fields/SoSFFloat.h>

SO_ENGINE_SOURCE(DoubleStrutMoveMiddleEngine);

void
DoubleStrutMoveMiddleEngine::initClass()
{
    if (getClassTypeId() == SoType::badType())
        SO_ENGINE_INIT_CLASS(DoubleStrutMoveMiddleEngine, CheckingEngine, "CheckingEngine");
}

DoubleStrutMoveMiddleEngine::DoubleStrutMoveMiddleEngine()
{
    SO_ENGINE_CONSTRUCTOR(DoubleStrutMoveMiddleEngine);
    isBuiltIn = TRUE;

    SO_ENGINE_ADD_INPUT(origin, (0.0f, 0.0f, 0.0f));
    SO_ENGINE_ADD_INPUT(endPoint, (1.0f, 0.0f, 0.0f));
    SO_ENGINE_ADD_INPUT(sharedPoint, (0.0f, 0.5f, 0.0f));

    SO_ENGINE_ADD_OUTPUT(outSize1, SoSFFloat);
    SO_ENGINE_ADD_OUTPUT(outSize2, SoSFFloat);
    SO_ENGINE_ADD_OUTPUT(outError, SoSFBool);
}

DoubleStrutMoveMiddleEngine::~DoubleStrutMoveMiddleEngine()
{
}

void
DoubleStrutMoveMiddleEngine::evaluate()
{
    const SbVec3f S = sharedPoint.getValue();
    // With the default inputs the first length is 0.5 and the second hypot(-1, 0.5), about 1.118;
    // a non-finite difference gives 0.
    sendOutFloat(outSize1, LinkGeometry::planarLength(S - origin.getValue()));
    sendOutFloat(outSize2, LinkGeometry::planarLength(S - endPoint.getValue()));
    // Lengths measured from the joint need no solving, so no error case arises here.
    sendOutBool(outError, FALSE);
}
