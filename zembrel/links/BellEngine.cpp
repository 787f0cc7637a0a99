#include "BellEngine.h"

#include "PointerGeometry.h"

SO_ENGINE_SOURCE(BellEngine);

void
BellEngine::initClass()
{
    if (getClassTypeId() != SoType::badType())
        return;
    SO_ENGINE_INIT_CLASS(BellEngine, CheckingEngine, "CheckingEngine");
}

BellEngine::BellEngine()
{
    SO_ENGINE_CONSTRUCTOR(BellEngine);
    isBuiltIn = TRUE;

    SO_ENGINE_ADD_INPUT(origin, (0.0f, 0.0f, 0.0f));
    SO_ENGINE_ADD_INPUT(endPoint, (1.0f, 0.0f, 0.0f));
    SO_ENGINE_ADD_INPUT(size1, (1.0f));
    SO_ENGINE_ADD_INPUT(size2, (1.0f));

    SO_ENGINE_ADD_OUTPUT(overlapping, SoSFBool);
}

BellEngine::~BellEngine() = default;

void
BellEngine::evaluate()
{
    // A bell that is not wired to its arrows has nothing to say; keeping
    // quiet also keeps a half-built bell from ringing.
    if (!origin.isConnected() || !endPoint.isConnected() || !size1.isConnected() ||
        !size2.isConnected())
        return;
    sendOutBool(overlapping, PointerGeometry::bellOverlapping(origin.getValue(), endPoint.getValue(),
                                                              size1.getValue(), size2.getValue()));
}
