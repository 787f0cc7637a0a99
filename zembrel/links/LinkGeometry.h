#ifndef ZEMBREL_LINK_GEOMETRY_H
#define ZEMBREL_LINK_GEOMETRY_H

// The arithmetic of the link engines, kept apart from the engines so that
// it can be checked on its own.  All values are single-precision, as the
// fields they end up in.

#include <Inventor/SbVec3f.h>

namespace LinkGeometry {

// The angle of v about +z, measured from +x in the xy plane (z is ignored):
// atan2(v.y, v.x), with pi (never -pi) for a vector along -x and 0 for a
// vector with no extent in the plane.  Never NaN: a vector with a
// non-finite component gives 0.
float planarDirectionAngle(const SbVec3f& v);

// Length of v in the xy plane; 0 for a non-finite vector or one too long
// for a float.
float planarLength(const SbVec3f& v);

// The five values from which a single-bodied link is drawn: its direction
// angle, and the end-point offset and the three scales for its length L.
struct LinkShape {
    float angle;
    SbVec3f endPointOffset;   // (L, 0, 0)
    SbVec3f oneDScale;        // (L, 1, 1)
    SbVec3f twoDScale;        // (L, L, 1)
    SbVec3f threeDScale;      // (L, L, L)
};

// Shape of a link with a given length and angle.
LinkShape shapeFromLength(float length, float angle);

// Shape of a link drawn along the planar part of v.
LinkShape shapeFromVector(const SbVec3f& v);

// Where the joint of a two-bar linkage goes.  O and E are its ends, L1 and
// L2 the lengths of the bars from O and from E, S the joint's current
// position and R the point the new joint should lie nearest to (the joint
// pushed on by its last step).  lastGood is the last joint position found
// without error; it is the answer when the inputs are not finite.
struct JointSolution {
    SbVec3f point;
    bool error;
};
JointSolution solveJoint(const SbVec3f& O, const SbVec3f& E, float L1, float L2,
                         const SbVec3f& S, const SbVec3f& R, const SbVec3f& lastGood);

// The reference for solveJoint: the joint's current value V pushed on by
// the step it made since lastGood.
SbVec3f pushedReference(const SbVec3f& V, const SbVec3f& lastGood);

// Squared distance of two points in the xy plane.
float planarDistanceSquared(const SbVec3f& a, const SbVec3f& b);

bool isFinite(const SbVec3f& v);

}  // namespace LinkGeometry

#endif
