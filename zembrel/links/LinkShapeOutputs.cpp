/*
 * Spreads one computed link shape over an engine's outputs, so that the sending code need not be
 * repeated in each engine.
 */
#include "LinkShapeOutputs.h"

#include "CheckingEngine.h"

void
sendLinkShape(const LinkGeometry::LinkShape& shape, SoEngineOutput* angle,
              SoEngineOutput& endPointOffset, SoEngineOutput& oneDScale,
              SoEngineOutput& twoDScale, SoEngineOutput& threeDScale)
{
    // Only the angle may be missing, hence a pointer here and references for the rest.
    if (angle)
        CheckingEngine::sendOutFloat(*angle, shape.angle);
    CheckingEngine::sendOutVec3f(endPointOffset, shape.endPointOffset);
    CheckingEngine::sendOutVec3f(oneDScale, shape.oneDScale);
    CheckingEngine::sendOutVec3f(twoDScale, shape.twoDScale);
    CheckingEngine::sendOutVec3f(threeDScale, shape.threeDScale);
}
