/*
 * Works out a strut's direction and length from its two ends whenever an input has changed and an
 * output is needed.
 */
#include "StrutEngine.h"

#include "LinkShapeOutputs.h"

#include <Inventor/fields/SoSFFloat.h>

SO_ENGINE_SOURCE(StrutEngine);

void
StrutEngine::initClass()
{
    if (getClassTypeId() == SoType::badType())
        SO_ENGINE_INIT_CLASS(StrutEngine, CheckingEngine, "CheckingEngine");
}

StrutEngine::StrutEngine()
{
    SO_ENGINE_CONSTRUCTOR(StrutEngine);
    isBuiltIn = TRUE;

    SO_ENGINE_ADD_INPUT(origin, (0.0f, 0.0f, 0.0f));
    SO_ENGINE_ADD_INPUT(endPoint, (1.0f, 0.0f, 0.0f));

    SO_ENGINE_ADD_OUTPUT(angle, SoSFFloat);
    SO_ENGINE_ADD_OUTPUT(endPointOffset, SoSFVec3f);
    SO_ENGINE_ADD_OUTPUT(oneDScale, SoSFVec3f);
    SO_ENGINE_ADD_OUTPUT(twoDScale, SoSFVec3f);
    SO_ENGINE_ADD_OUTPUT(threeDScale, SoSFVec3f);
}

StrutEngine::~StrutEngine()
{
}

void
StrutEngine::evaluate()
{
    // Ends (1, 1, 0) and (4, 5, 0) give v = (3, 4, 0), so the length is 5 and oneDScale is (5, 1,
    // 1).
    const SbVec3f v = endPoint.getValue() - origin.getValue();
    sendLinkShape(LinkGeometry::shapeFromVector(v), &angle, endPointOffset, oneDScale,
                  twoDScale, threeDScale);
}
