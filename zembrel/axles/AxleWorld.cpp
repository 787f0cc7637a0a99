/*
 * Gives bounds-checked, null-tolerant access to the world's axle list, owner list and table top,
 * with 0, null or false as the answer when something is absent.
 */
#include "AxleWorld.h"

#include "Axle.h"
#include "TableTop.h"
#include "WorldInfo.h"

namespace AxleWorld {

int
axleCount(WorldInfo* world)
{
    if (!world || !world->axleList)
        return 0;
    return world->axleList->getLength();
}

Axle*
axleAt(WorldInfo* world, int i)
{
    // A missing world or list counts as length 0, so this test covers those cases too.
    if (i < 0 || i >= axleCount(world))
        return nullptr;
    return static_cast<Axle*>((*world->axleList)[i]);
}

MechPiece*
ownerAt(WorldInfo* world, int i)
{
    if (!world || !world->axleOwnerList || i < 0 || i >= world->axleOwnerList->getLength())
        return nullptr;
    return static_cast<MechPiece*>((*world->axleOwnerList)[i]);
}

bool
tableBottom(WorldInfo* world, float& bottom)
{
    if (!world || !world->tableTop)
        return false;
    bottom = world->tableTop->bottom.getValue();
    return true;
}

} // namespace AxleWorld
