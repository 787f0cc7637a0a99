// The arithmetic behind the wheel, arrow, double-arrow and bell engines.

#include "PointerGeometry.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>

using namespace PointerGeometry;

namespace {

// Calls the PointerGeometry functions directly, with no nodes, engines or scene. Most of the tests
// walk a table of named rows, and the trace names the row that failed. The rows also settle how
// bad numbers are treated: a non-finite radius, angle or length counts as zero, and a size that is
// too large is cut to maxReach. The yes-or-no functions answer a non-finite input with an error
// for the double arrow and with silence for the bell.
const float kPi = 3.14159265f;
// Ordered comparisons with NaN are false, so NaN slips past a plain test such as distance > sum
// and needs a check of its own.
const float kNaN = std::numeric_limits<float>::quiet_NaN();
const float kInf = std::numeric_limits<float>::infinity();

// A NaN component fails here as well, because its difference from the expected value is not within
// any tolerance.
void
expectNear(const SbVec3f& expected, const SbVec3f& actual, float tol = 1e-5f)
{
    for (int i = 0; i < 3; i++)
        EXPECT_NEAR(expected[i], actual[i], tol) << "component " << i;
}

struct WheelCase {
    const char* what;
    SbVec3f origin;
    float angle, offset, radius;
    float totalRot;
    SbVec3f rim;
};

TEST(SolveWheel, RimPointTurnsWithAxlePlusPhase)
{
    // In the off-centre row cos(pi) is -1, so x becomes -1 - 1 = -2 while the depth of 2 passes
    // through untouched. In the row where the phase undoes the turn, 1 - 1 = 0 leaves the rim at 1
    // + 3 = 4 on x.
    const WheelCase cases[] = {
        {"quarter turn", SbVec3f(0, 0, 0), kPi / 2, 0, 2, kPi / 2, SbVec3f(0, 2, 0)},
        {"turn plus phase", SbVec3f(0, 0, 0), 0.5f, 0.25f, 1, 0.75f,
         SbVec3f(std::cos(0.75f), std::sin(0.75f), 0)},
        {"off-centre, in its plane", SbVec3f(-1, 1.5f, 2), kPi, 0, 1, kPi,
         SbVec3f(-2, 1.5f, 2)},
        {"phase undoes turn", SbVec3f(1, 1, 0), 1, -1, 3, 0, SbVec3f(4, 1, 0)},
        {"zero radius sits on centre", SbVec3f(3, 4, 1), 2, 0, 0, 2, SbVec3f(3, 4, 1)},
        {"non-finite radius counts as zero", SbVec3f(3, 4, 1), 2, 0, kNaN, 2,
         SbVec3f(3, 4, 1)},
        {"non-finite angle counts as zero", SbVec3f(0, 0, 0), kInf, 0, 1, 0,
         SbVec3f(1, 0, 0)},
        {"huge radius is drawn at the largest reach", SbVec3f(0, 0, 0), 0, 0, 1e38f, 0,
         SbVec3f(maxReach, 0, 0)},
    };
    for (const WheelCase& c : cases) {
        SCOPED_TRACE(c.what);
        WheelSolution s = solveWheel(c.origin, c.angle, c.offset, c.radius);
        EXPECT_NEAR(c.totalRot, s.totalRot, 1e-6f);
        expectNear(c.rim, s.endPointLoc);
    }
}

TEST(SolveWheel, ShapeIsSizedByTheRadius)
{
    // The centre at (5, 5, 0) and the total turn of 2 are there to show that neither enters the
    // shape; only the radius does.
    WheelSolution s = solveWheel(SbVec3f(5, 5, 0), 1, 1, 2.5f);
    expectNear(SbVec3f(2.5f, 0, 0), s.shape.endPointOffset);
    expectNear(SbVec3f(2.5f, 1, 1), s.shape.oneDScale);
    expectNear(SbVec3f(2.5f, 2.5f, 1), s.shape.twoDScale);
    expectNear(SbVec3f(2.5f, 2.5f, 2.5f), s.shape.threeDScale);
}

// The first three values are the inputs. The angle and the tip are what the solver must return,
// the angle as part of the shape.
struct ArrowCase {
    const char* what;
    SbVec3f origin, dirPoint;
    float length;
    float angle;
    SbVec3f tip;
};

TEST(SolveArrow, PointsTowardsItsDirectionAxleWithItsOwnLength)
{
    // A length of 3 at 45 degrees has this component, about 2.1213, on both x and y.
    const float h = 3.0f / std::sqrt(2.0f);
    // A negative length leaves the angle alone and puts the tip on the other side: length -2
    // towards +y keeps pi / 2 and ends at y = -2. In the last row -3e38 is cut to -maxReach along
    // -y, so the two signs cancel and the tip is at +maxReach.
    const ArrowCase cases[] = {
        {"diagonal", SbVec3f(0, 1, 0), SbVec3f(1, 2, 0), 3, kPi / 4, SbVec3f(h, 1 + h, 0)},
        {"direction farther on the same line", SbVec3f(0, 1, 0), SbVec3f(10, 11, 0), 3,
         kPi / 4, SbVec3f(h, 1 + h, 0)},
        {"along -x", SbVec3f(1, 0, 0), SbVec3f(-4, 0, 0), 2, kPi, SbVec3f(-1, 0, 0)},
        {"along -y", SbVec3f(0, 0, 0), SbVec3f(0, -3, 0), 1, -kPi / 2, SbVec3f(0, -1, 0)},
        {"depth of the direction is ignored", SbVec3f(0, 0, 2), SbVec3f(0, 5, -7), 1,
         kPi / 2, SbVec3f(0, 1, 2)},
        {"direction axle on the origin", SbVec3f(2, 2, 0), SbVec3f(2, 2, 0), 1.5f, 0,
         SbVec3f(2, 2, 0)},
        {"negative length points backwards", SbVec3f(0, 0, 0), SbVec3f(0, 1, 0), -2,
         kPi / 2, SbVec3f(0, -2, 0)},
        {"non-finite direction", SbVec3f(1, 1, 0), SbVec3f(kNaN, 0, 0), 2, 0,
         SbVec3f(1, 1, 0)},
        {"non-finite length", SbVec3f(1, 1, 0), SbVec3f(2, 1, 0), kInf, 0, SbVec3f(1, 1, 0)},
        {"huge length is drawn at the largest reach", SbVec3f(0, 0, 0), SbVec3f(0, -1, 0),
         -3e38f, -kPi / 2, SbVec3f(0, maxReach, 0)},
    };
    for (const ArrowCase& c : cases) {
        SCOPED_TRACE(c.what);
        ArrowSolution s = solveArrow(c.origin, c.dirPoint, c.length);
        EXPECT_NEAR(c.angle, s.shape.angle, 1e-5f);
        expectNear(c.tip, s.endPointLoc);
        // The test for finite values has to come before the cut, since fmin would turn infinity
        // into maxReach where zero is wanted. The cut keeps the sign.
        const float len = std::isfinite(c.length)
                              ? std::fmax(-maxReach, std::fmin(maxReach, c.length))
                              : 0.0f;
        // The shape keeps its length even when there is no direction: with the direction axle on
        // the origin the tip stays at (2, 2, 0), yet the offset is still 1.5.
        expectNear(SbVec3f(len, 0, 0), s.shape.endPointOffset);
        expectNear(SbVec3f(len, len, len), s.shape.threeDScale);
    }
}

// Two tests share this row type, and expected means an error in the first and an overlap in the
// second.
struct PairCase {
    const char* what;
    SbVec3f origin, endPoint;
    float size1, size2;
    bool expected;
};

TEST(DoubleArrowError, EndsMustLieWithinReachOfBothArrows)
{
    // A sum of exactly 3 still reaches across 3. Depth counts towards the distance here, whereas
    // solveArrow ignores the depth of its direction point.
    const PairCase cases[] = {
        {"too far", SbVec3f(0, 0, 0), SbVec3f(3, 0, 0), 1, 1, true},
        {"reachable", SbVec3f(0, 0, 0), SbVec3f(3, 0, 0), 2, 2, false},
        {"closer than size1", SbVec3f(0, 0, 0), SbVec3f(3, 0, 0), 4, 1, true},
        {"closer than size2", SbVec3f(0, 0, 0), SbVec3f(3, 0, 0), 1, 4, true},
        {"exactly the sum", SbVec3f(0, 0, 0), SbVec3f(0, 3, 0), 1, 2, false},
        {"distance is three-dimensional", SbVec3f(0, 0, 0), SbVec3f(0, 0, 3), 1, 1, true},
        {"non-finite end", SbVec3f(kNaN, 0, 0), SbVec3f(3, 0, 0), 2, 2, true},
        {"non-finite size", SbVec3f(0, 0, 0), SbVec3f(3, 0, 0), kInf, 2, true},
    };
    for (const PairCase& c : cases) {
        SCOPED_TRACE(c.what);
        EXPECT_EQ(c.expected, doubleArrowError(c.origin, c.endPoint, c.size1, c.size2));
    }
}

TEST(BellOverlapping, ArrowsOverlapStrictlyInsideTheirSum)
{
    // The comparison is strict: 2.4 < 1.5 + 1 overlaps, 2.5 does not, and two zero lengths on one
    // spot give 0 < 0, which is false. In the depth row the distance is sqrt(8), about 2.83,
    // though the flat distance of 2 would overlap.
    const PairCase cases[] = {
        {"apart", SbVec3f(0, 0, 0), SbVec3f(4, 0, 0), 1.5f, 1, false},
        {"overlapping", SbVec3f(0, 0, 0), SbVec3f(2.4f, 0, 0), 1.5f, 1, true},
        {"touching is not overlapping", SbVec3f(0, 0, 0), SbVec3f(2.5f, 0, 0), 1.5f, 1,
         false},
        {"second arrow of length 0", SbVec3f(0, 0, 0), SbVec3f(1.4f, 0, 0), 1.5f, 0, true},
        {"same spot, zero lengths", SbVec3f(1, 1, 0), SbVec3f(1, 1, 0), 0, 0, false},
        {"depth counts", SbVec3f(0, 0, 0), SbVec3f(2, 0, 2), 1.5f, 1, false},
        {"non-finite end never rings", SbVec3f(kNaN, 0, 0), SbVec3f(0, 0, 0), 1.5f, 1,
         false},
        {"non-finite length never rings", SbVec3f(0, 0, 0), SbVec3f(1, 0, 0), kNaN, 1,
         false},
    };
    for (const PairCase& c : cases) {
        SCOPED_TRACE(c.what);
        EXPECT_EQ(c.expected, bellOverlapping(c.origin, c.endPoint, c.size1, c.size2));
    }
}

TEST(BellRateFactor, ShorterSecondArrowRingsFaster)
{
    // The factor is 1 / length, so half a unit doubles the speed and 2.5 gives 0.4.
    EXPECT_FLOAT_EQ(2.0f, bellRateFactor(0.5f));
    EXPECT_FLOAT_EQ(0.4f, bellRateFactor(2.5f));
    EXPECT_FLOAT_EQ(-1.0f, bellRateFactor(-1.0f));  // the player takes the speed
    EXPECT_EQ(0.0f, bellRateFactor(0.0f));
    EXPECT_EQ(0.0f, bellRateFactor(kNaN));
    EXPECT_EQ(0.0f, bellRateFactor(kInf));
    // This length is tiny but not zero, so a test for zero alone would let it through; its inverse
    // is far above the float limit of 3.4e38, and the result has to be checked too.
    EXPECT_EQ(0.0f, bellRateFactor(1e-45f));  // 1/L overflows
}

}  // namespace
