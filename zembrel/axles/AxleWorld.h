#ifndef ZEMBREL_AXLE_WORLD_H
#define ZEMBREL_AXLE_WORLD_H

// What an axle reads from its world: the floor height of the table top,
// and the world's list of every axle in the scene with the piece that owns
// each.  Kept in one place so that the axle code does not depend on the
// layout of the world's members.

class Axle;
class MechPiece;
class WorldInfo;

namespace AxleWorld {

// Number of entries of the world's axle list (0 without a world).
int axleCount(WorldInfo* world);

// Entry i of the axle list and of the owner list; null when out of range.
Axle* axleAt(WorldInfo* world, int i);
MechPiece* ownerAt(WorldInfo* world, int i);

// The table top's bottom; FALSE (and `bottom` untouched) without a table.
bool tableBottom(WorldInfo* world, float& bottom);

} // namespace AxleWorld

#endif
