#include "LinkGeometry.h"

#include <cmath>

namespace LinkGeometry {

bool
isFinite(const SbVec3f& v)
{
    return std::isfinite(v[0]) && std::isfinite(v[1]) && std::isfinite(v[2]);
}

float
planarDirectionAngle(const SbVec3f& v)
{
    if (!isFinite(v))
        return 0.0f;
    float x = v[0], y = v[1];
    if (x == 0.0f && y == 0.0f)
        return 0.0f;
    // A y of -0 would turn a direction along -x into -pi.
    if (y == 0.0f)
        y = 0.0f;
    return std::atan2(y, x);
}

float
planarLength(const SbVec3f& v)
{
    if (!isFinite(v))
        return 0.0f;
    // hypot: a far but finite pair of points keeps its length instead of
    // overflowing in the squares.
    const float len = std::hypot(v[0], v[1]);
    return std::isfinite(len) ? len : 0.0f;
}

LinkShape
shapeFromLength(float length, float angle)
{
    if (!std::isfinite(length))
        length = 0.0f;
    if (!std::isfinite(angle))
        angle = 0.0f;
    LinkShape s;
    s.angle = angle;
    s.endPointOffset.setValue(length, 0.0f, 0.0f);
    s.oneDScale.setValue(length, 1.0f, 1.0f);
    s.twoDScale.setValue(length, length, 1.0f);
    s.threeDScale.setValue(length, length, length);
    return s;
}

LinkShape
shapeFromVector(const SbVec3f& v)
{
    return shapeFromLength(planarLength(v), planarDirectionAngle(v));
}

float
planarDistanceSquared(const SbVec3f& a, const SbVec3f& b)
{
    float dx = a[0] - b[0], dy = a[1] - b[1];
    return dx * dx + dy * dy;
}

SbVec3f
pushedReference(const SbVec3f& V, const SbVec3f& lastGood)
{
    return V + (V - lastGood);
}

JointSolution
solveJoint(const SbVec3f& O, const SbVec3f& E, float L1, float L2,
           const SbVec3f& S, const SbVec3f& R, const SbVec3f& lastGood)
{
    JointSolution result;
    result.error = false;

    if (!isFinite(O) || !isFinite(E) || !isFinite(S) || !std::isfinite(L1) ||
        !std::isfinite(L2)) {
        result.point = isFinite(lastGood) ? lastGood : SbVec3f(0.0f, 0.0f, 0.0f);
        result.error = true;
        return result;
    }
    // A reference that is off the map (an overflowed push) carries no side
    // information: fall back on the joint itself.
    const SbVec3f ref = isFinite(R) ? R : S;

    SbVec3f r = E - O;
    const float d = r.length();
    if (d > 0.0f)
        r /= d;
    const float K = d * d - L2 * L2 + L1 * L1;
    const float D = 4.0f * d * d;

    SbVec3f P;
    if (D == 0.0f) {
        // The ends coincide: any joint at distance L1 fits when the bars are
        // equal; keep the joint's direction from the origin.
        if (L1 != L2)
            result.error = true;
        SbVec3f u = S - O;
        if (u == SbVec3f(0.0f, 0.0f, 0.0f)) {
            P = S;
        } else {
            const float len = u.length();
            P = (len > 0.0f && std::isfinite(len)) ? O + (L1 / len) * u : S;
        }
    } else {
        const float h2 = L1 * L1 - K * K / D;
        if (h2 >= 0.0f) {
            const float h = std::sqrt(h2);
            // Rounding can leave L1^2 - h^2 a hair below zero.
            float a = std::sqrt(std::fmax(0.0f, L1 * L1 - h * h));
            const SbVec3f n(-r[1], r[0], 0.0f);
            const SbVec3f A1 = O + a * r + h * n;
            const SbVec3f A2 = O - a * r + h * n;
            if (std::fabs((A2 - E).sqrLength() - L2 * L2) <
                std::fabs((A1 - E).sqrLength() - L2 * L2))
                a = -a;
            const SbVec3f P1 = O + a * r + h * n;
            const SbVec3f P2 = O + a * r - h * n;
            P = planarDistanceSquared(P1, ref) < planarDistanceSquared(P2, ref) ? P1 : P2;
        } else {
            // The bars cannot meet: lay the joint on the line through the
            // ends, at distance L1 from the origin.
            result.error = true;
            const SbVec3f Q1 = O + L1 * r;
            const SbVec3f Q2 = O - L1 * r;
            P = planarDistanceSquared(Q1, ref) < planarDistanceSquared(Q2, ref) ? Q1 : Q2;
        }
    }

    if (!isFinite(P)) {
        P = isFinite(lastGood) ? lastGood : S;
        result.error = true;
    }
    result.point = P;
    return result;
}

}  // namespace LinkGeometry
