#ifndef ZEMBREL_POINTER_GEOMETRY_H
#define ZEMBREL_POINTER_GEOMETRY_H

// The arithmetic of the wheel, arrow, double-arrow and bell engines, apart
// from the engines so that it can be checked on its own.  Whatever the
// inputs, the results are finite: a non-finite input counts as zero (or,
// for a comparison, makes it fail), so it never reaches the scene.

#include "LinkGeometry.h"

#include <Inventor/SbVec3f.h>

namespace PointerGeometry {

// The largest radius or length a wheel or an arrow is drawn with.  Longer
// ones (only a damaged file holds them) are drawn this long, so that the
// scene's bounds stay finite and the viewer can still frame it.
const float maxReach = 1.0e6f;

// A wheel turned by angle plus its phase offsetAngle, with its rim point
// at radius from its centre.
struct WheelSolution {
    LinkGeometry::LinkShape shape;   // drawn with the radius as length
    float totalRot;                  // angle + offsetAngle
    SbVec3f endPointLoc;             // the rim point
};
WheelSolution solveWheel(const SbVec3f& origin, float angle, float offsetAngle,
                         float radius);

// An arrow of its own length from origin, pointing towards dirPoint in
// the xy plane.  With dirPoint on origin the arrow is drawn along +x but
// its tip stays on origin: there is no direction to go in.
struct ArrowSolution {
    LinkGeometry::LinkShape shape;
    SbVec3f endPointLoc;             // the tip
};
ArrowSolution solveArrow(const SbVec3f& origin, const SbVec3f& dirPoint, float length);

// TRUE when two arrows of sizes size1 and size2 on ends origin and
// endPoint cannot both reach: the ends lie farther apart than the two
// together, or closer than either alone.
bool doubleArrowError(const SbVec3f& origin, const SbVec3f& endPoint, float size1,
                      float size2);

// TRUE while two arrows of sizes size1 and size2 pointing at each other
// from origin and endPoint overlap: the ends lie closer than the two
// sizes together (strictly).
bool bellOverlapping(const SbVec3f& origin, const SbVec3f& endPoint, float size1,
                     float size2);

// Playback speed of the bell's ring for the length of its second arrow:
// 1/L, or 0 when L is 0 or not finite, meaning "as recorded".
float bellRateFactor(float secondLength);

}  // namespace PointerGeometry

#endif
