/*
 * Copies the leader's x and y into the connected origin field when either differs, reading that
 * field first to preserve its z.
 */
#include "AxleFollowEngine.h"

SO_ENGINE_SOURCE(AxleFollowEngine);

void
AxleFollowEngine::initClass()
{
    if (getClassTypeId() != SoType::badType())
        return;
    SO_ENGINE_INIT_CLASS(AxleFollowEngine, CheckingEngine, "CheckingEngine");
}

AxleFollowEngine::AxleFollowEngine()
{
    SO_ENGINE_CONSTRUCTOR(AxleFollowEngine);
    isBuiltIn = TRUE;

    SO_ENGINE_ADD_INPUT(leaderOrigin, (0.0f, 0.0f, 0.0f));
    SO_ENGINE_ADD_OUTPUT(newFollowerOrigin, SoSFVec3f);
}

AxleFollowEngine::~AxleFollowEngine()
{
}

void
AxleFollowEngine::evaluate()
{
    const SbVec3f l = leaderOrigin.getValue();
    const int n = newFollowerOrigin.getNumConnections();
    for (int i = 0; i < n; i++) {
        SoField* f = newFollowerOrigin[i];
        if (!f->isOfType(SoSFVec3f::getClassTypeId()))
            continue;
        const SbVec3f v = static_cast<SoSFVec3f*>(f)->getValue();
        // With leader (3, 4, 0) and follower (1, 4, 7), x differs and (3, 4, 7) is written. One
        // output write reaches each connected field, so the first difference ends the loop.
        if (v[0] != l[0] || v[1] != l[1] || isForcingWrites()) {
            SO_ENGINE_OUTPUT(newFollowerOrigin, SoSFVec3f,
                             setValue(l[0], l[1], v[2]));
            return;
        }
    }
}
