/*
 * Passes component 1 of the input vector to a float output at each evaluation: (3, 5, 7) gives 5.
 */
#include "HeightEngine.h"

SO_ENGINE_SOURCE(HeightEngine);

void
HeightEngine::initClass()
{
    // A repeated call must not register the type again.
    if (getClassTypeId() != SoType::badType())
        return;
    SO_ENGINE_INIT_CLASS(HeightEngine, SoEngine, "Engine");
}

HeightEngine::HeightEngine()
{
    SO_ENGINE_CONSTRUCTOR(HeightEngine);
    isBuiltIn = TRUE;

    SO_ENGINE_ADD_INPUT(point, (0.0f, 0.0f, 0.0f));
    SO_ENGINE_ADD_OUTPUT(height, SoSFFloat);
}

HeightEngine::~HeightEngine()
{
}

void
HeightEngine::evaluate()
{
    const float y = point.getValue()[1];
    SO_ENGINE_OUTPUT(height, SoSFFloat, setValue(y));
}
