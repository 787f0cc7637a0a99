#include "AxleWorld.h"

#include "Axle.h"

#if __has_include("WorldInfo.h")
#include "TableTop.h"
#include "WorldInfo.h"
#define AXLE_WORLD_KNOWN 1
#endif

namespace AxleWorld {

#ifdef AXLE_WORLD_KNOWN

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
    if (i < 0 || i >= axleCount(world))
        return nullptr;
    return static_cast<Axle*>((*world->axleList)[i]);
}

MechPiece*
ownerAt(WorldInfo* world, int i)
{
    // The index is checked against the owner list's own length, which may differ from that of the
    // axle list.
    if (!world || !world->axleOwnerList || i < 0 || i >= world->axleOwnerList->getLength())
        return nullptr;
    return static_cast<MechPiece*>((*world->axleOwnerList)[i]);
}

bool
tableBottom(WorldInfo* world, float& bottom)
{
    // On false, bottom is left untouched.
    if (!world || !world->tableTop)
        return false;
    bottom = world->tableTop->bottom.getValue();
    return true;
}

#else

int
axleCount(WorldInfo*)
{
    return 0;
}

Axle*
axleAt(WorldInfo*, int)
{
    return nullptr;
}

MechPiece*
ownerAt(WorldInfo*, int)
{
    return nullptr;
}

bool
tableBottom(WorldInfo*, float&)
{
    return false;
}

#endif

} // namespace AxleWorld
