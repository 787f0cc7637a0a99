/*
 * Reports whether two arrow sizes fit the distance between two ends. evaluate() leaves the test to
 * PointerGeometry and sends out its answer.
 */
#include "DoubleArrowEngine.h"

#include "PointerGeometry.h"

SO_ENGINE_SOURCE(DoubleArrowEngine);

void
DoubleArrowEngine::initClass()
{
    if (getClassTypeId() != SoType::badType())
        return;
    SO_ENGINE_INIT_CLASS(DoubleArrowEngine, CheckingEngine, "CheckingEngine");
}

DoubleArrowEngine::DoubleArrowEngine()
{
    SO_ENGINE_CONSTRUCTOR(DoubleArrowEngine);
    isBuiltIn = TRUE;

    SO_ENGINE_ADD_INPUT(origin, (0.0f, 0.0f, 0.0f));
    SO_ENGINE_ADD_INPUT(endPoint, (1.0f, 0.0f, 0.0f));
    SO_ENGINE_ADD_INPUT(size1, (1.0f));
    SO_ENGINE_ADD_INPUT(size2, (1.0f));

    SO_ENGINE_ADD_OUTPUT(outError, SoSFBool);
}

DoubleArrowEngine::~DoubleArrowEngine() = default;

void
DoubleArrowEngine::evaluate()
{
    // Unlike BellEngine, this does not ask whether the inputs are connected; an input left alone
    // counts with the default from the constructor.
    sendOutBool(outError, PointerGeometry::doubleArrowError(origin.getValue(), endPoint.getValue(),
                                                            size1.getValue(), size2.getValue()));
}
