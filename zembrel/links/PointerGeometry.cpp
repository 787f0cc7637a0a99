#include "PointerGeometry.h"

#include <cmath>

namespace PointerGeometry {

namespace {

float
finiteOrZero(float v)
{
    return std::isfinite(v) ? v : 0.0f;
}

// A radius or length as it is drawn: finite and within maxReach.
float
reach(float v)
{
    return std::fmax(-maxReach, std::fmin(maxReach, finiteOrZero(v)));
}

SbVec3f
finiteOrZero(const SbVec3f& v)
{
    return LinkGeometry::isFinite(v) ? v : SbVec3f(0.0f, 0.0f, 0.0f);
}

// Three-dimensional distance; infinite when it cannot be computed, so
// that no "closer than" test holds for it.
float
distance(const SbVec3f& a, const SbVec3f& b)
{
    if (!LinkGeometry::isFinite(a) || !LinkGeometry::isFinite(b))
        return INFINITY;
    const double dx = (double)a[0] - b[0];
    const double dy = (double)a[1] - b[1];
    const double dz = (double)a[2] - b[2];
    return (float)std::sqrt(dx * dx + dy * dy + dz * dz);
}

}  // namespace

WheelSolution
solveWheel(const SbVec3f& origin, float angle, float offsetAngle, float radius)
{
    const float r = reach(radius);
    const float t = finiteOrZero(finiteOrZero(offsetAngle) + finiteOrZero(angle));
    const SbVec3f o = finiteOrZero(origin);

    WheelSolution s;
    // The wheel's rotator takes its turn from the axle directly; the shape
    // only sizes it.
    s.shape = LinkGeometry::shapeFromLength(r, 0.0f);
    s.totalRot = t;
    s.endPointLoc = finiteOrZero(o + SbVec3f(r * std::cos(t), r * std::sin(t), 0.0f));
    return s;
}

ArrowSolution
solveArrow(const SbVec3f& origin, const SbVec3f& dirPoint, float length)
{
    const SbVec3f o = finiteOrZero(origin);
    const float len = reach(length);
    SbVec3f v = LinkGeometry::isFinite(dirPoint) ? dirPoint - o : SbVec3f(0, 0, 0);
    v[2] = 0.0f;
    const float planar = LinkGeometry::planarLength(v);
    SbVec3f u(0.0f, 0.0f, 0.0f);
    if (planar > 0.0f)
        u = v / planar;

    ArrowSolution s;
    s.shape = LinkGeometry::shapeFromLength(len, LinkGeometry::planarDirectionAngle(v));
    s.endPointLoc = finiteOrZero(o + len * u);
    return s;
}

bool
doubleArrowError(const SbVec3f& origin, const SbVec3f& endPoint, float size1, float size2)
{
    const float d = distance(origin, endPoint);
    if (!std::isfinite(d) || !std::isfinite(size1) || !std::isfinite(size2))
        return true;
    return d > size1 + size2 || d < size1 || d < size2;
}

bool
bellOverlapping(const SbVec3f& origin, const SbVec3f& endPoint, float size1, float size2)
{
    // NaN compares false: unknown sizes or ends never ring.
    return distance(origin, endPoint) < size1 + size2;
}

float
bellRateFactor(float secondLength)
{
    if (secondLength == 0.0f || !std::isfinite(secondLength))
        return 0.0f;
    const float f = 1.0f / secondLength;
    return std::isfinite(f) ? f : 0.0f;
}

}  // namespace PointerGeometry
