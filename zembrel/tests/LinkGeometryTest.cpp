// The arithmetic behind the link engines: direction angles, link shapes and
// the placing of a double strut's joint.

#include "LinkGeometry.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>

using namespace LinkGeometry;

namespace {

const float kPi = 3.14159265f;
const float kNaN = std::numeric_limits<float>::quiet_NaN();
const float kInf = std::numeric_limits<float>::infinity();

struct AngleCase {
    SbVec3f v;
    float angle;
    float length;
};

TEST(PlanarDirectionAngle, FollowsAtan2OfThePlanarPart)
{
    const AngleCase cases[] = {
        {SbVec3f(1, 0, 0), 0.0f, 1.0f},
        {SbVec3f(-1, 0, 0), kPi, 1.0f},
        {SbVec3f(-1, -0.0f, 0), kPi, 1.0f},
        {SbVec3f(0, 1, 0), kPi / 2, 1.0f},
        {SbVec3f(0, -1, 0), -kPi / 2, 1.0f},
        {SbVec3f(3, 4, 0), std::atan2(4.0f, 3.0f), 5.0f},
        {SbVec3f(-3, -4, 9), std::atan2(-4.0f, -3.0f), 5.0f},
        {SbVec3f(0, 0, 0), 0.0f, 0.0f},
        {SbVec3f(0, 0, 7), 0.0f, 0.0f},
        {SbVec3f(kNaN, 1, 0), 0.0f, 0.0f},
        {SbVec3f(kInf, 1, 0), 0.0f, 0.0f},
        // Far apart, but within range: the squares overflow, the length not.
        {SbVec3f(3e20f, 4e20f, 0), std::atan2(4.0f, 3.0f), 5e20f},
        {SbVec3f(3e38f, 3e38f, 0), kPi / 4, 0.0f},
    };
    for (const AngleCase& c : cases) {
        SCOPED_TRACE(testing::Message() << c.v[0] << " " << c.v[1] << " " << c.v[2]);
        EXPECT_NEAR(planarDirectionAngle(c.v), c.angle, 1e-6f);
        EXPECT_NEAR(planarLength(c.v), c.length, 1e-6f * std::fmax(1.0f, c.length));
    }
}

TEST(LinkShape, ScalesCarryTheLength)
{
    LinkShape s = shapeFromVector(SbVec3f(3, 4, 2));
    EXPECT_NEAR(s.angle, std::atan2(4.0f, 3.0f), 1e-6f);
    EXPECT_EQ(s.endPointOffset, SbVec3f(5, 0, 0));
    EXPECT_EQ(s.oneDScale, SbVec3f(5, 1, 1));
    EXPECT_EQ(s.twoDScale, SbVec3f(5, 5, 1));
    EXPECT_EQ(s.threeDScale, SbVec3f(5, 5, 5));

    // A link of no length keeps its end point on its origin and flattens.
    LinkShape z = shapeFromVector(SbVec3f(0, 0, 3));
    EXPECT_EQ(z.angle, 0.0f);
    EXPECT_EQ(z.endPointOffset, SbVec3f(0, 0, 0));
    EXPECT_EQ(z.oneDScale, SbVec3f(0, 1, 1));
    EXPECT_EQ(z.twoDScale, SbVec3f(0, 0, 1));
    EXPECT_EQ(z.threeDScale, SbVec3f(0, 0, 0));
}

struct JointCase {
    const char* name;
    SbVec3f O, E;
    float L1, L2;
    SbVec3f S, R;
    bool error;
    SbVec3f expected;
};

TEST(SolveJoint, PlacesTheJointOnTheSideOfTheReference)
{
    const float up = 1.0f + std::sqrt(1.75f), down = 1.0f - std::sqrt(1.75f);
    const SbVec3f O(-1.5f, 1, 0), E(1.5f, 1, 0);
    const JointCase cases[] = {
        {"above the line", O, E, 2, 2, SbVec3f(0, 2.7f, 0), SbVec3f(0, 2.7f, 0), false,
         SbVec3f(0, up, 0)},
        {"below the line", O, E, 2, 2, SbVec3f(0, -0.5f, 0), SbVec3f(0, -0.5f, 0), false,
         SbVec3f(0, down, 0)},
        // The reference, not the current joint, decides.
        {"reference wins", O, E, 2, 2, SbVec3f(0, 2.7f, 0), SbVec3f(0.1f, -1, 0), false,
         SbVec3f(0, down, 0)},
        // Angle at the origin obtuse: the foot of the joint lies behind O.
        {"obtuse at origin", SbVec3f(0, 0, 0), SbVec3f(1, 0, 0), 1, std::sqrt(3.0f),
         SbVec3f(0, 1, 0), SbVec3f(0, 1, 0), false, SbVec3f(-0.5f, std::sqrt(0.75f), 0)},
        {"stretched flat", SbVec3f(0, 0, 0), SbVec3f(4, 0, 0), 2, 2, SbVec3f(1, 1, 0),
         SbVec3f(1, 1, 0), false, SbVec3f(2, 0, 0)},
        {"too far apart, towards end", SbVec3f(0, 0, 0), SbVec3f(5, 0, 0), 2, 2,
         SbVec3f(1, 1, 0), SbVec3f(1, 1, 0), true, SbVec3f(2, 0, 0)},
        {"too far apart, away from end", SbVec3f(0, 0, 0), SbVec3f(5, 0, 0), 2, 2,
         SbVec3f(-1, 1, 0), SbVec3f(-1, 1, 0), true, SbVec3f(-2, 0, 0)},
        {"too close together", SbVec3f(0, 0, 0), SbVec3f(1, 0, 0), 3, 1, SbVec3f(0, 3, 0),
         SbVec3f(2, 3, 0), true, SbVec3f(3, 0, 0)},
        {"ends coincide, equal bars", SbVec3f(1, 1, 0), SbVec3f(1, 1, 0), 2, 2,
         SbVec3f(1, 4, 0), SbVec3f(9, 9, 0), false, SbVec3f(1, 3, 0)},
        {"ends coincide, unequal bars", SbVec3f(1, 1, 0), SbVec3f(1, 1, 0), 2, 1,
         SbVec3f(4, 1, 0), SbVec3f(4, 1, 0), true, SbVec3f(3, 1, 0)},
        {"zero bars on distinct ends", SbVec3f(0, 0, 0), SbVec3f(1, 0, 0), 0, 0,
         SbVec3f(0, 1, 0), SbVec3f(0, 1, 0), true, SbVec3f(0, 0, 0)},
    };
    const SbVec3f lastGood(7, 7, 7);
    for (const JointCase& c : cases) {
        SCOPED_TRACE(c.name);
        JointSolution j = solveJoint(c.O, c.E, c.L1, c.L2, c.S, c.R, lastGood);
        EXPECT_EQ(j.error, c.error);
        for (int i = 0; i < 3; i++)
            EXPECT_NEAR(j.point[i], c.expected[i], 1e-4f) << "component " << i;
        if (!j.error) {
            EXPECT_NEAR((j.point - c.O).length(), c.L1, 1e-4f);
            EXPECT_NEAR((j.point - c.E).length(), c.L2, 1e-4f);
        }
    }
}

TEST(SolveJoint, NonFiniteInputGivesTheLastGoodJoint)
{
    const SbVec3f lastGood(0, 2, 0);
    const SbVec3f O(0, 0, 0), E(2, 0, 0), S(1, 1, 0);
    const JointSolution bad[] = {
        solveJoint(SbVec3f(kNaN, 0, 0), E, 1, 1, S, S, lastGood),
        solveJoint(O, SbVec3f(0, kInf, 0), 1, 1, S, S, lastGood),
        solveJoint(O, E, kNaN, 1, S, S, lastGood),
        solveJoint(O, E, 1, kInf, S, S, lastGood),
        solveJoint(O, E, 1, 1, SbVec3f(kNaN, kNaN, kNaN), S, lastGood),
    };
    for (const JointSolution& j : bad) {
        EXPECT_TRUE(j.error);
        EXPECT_EQ(j.point, lastGood);
    }
    // Ends and joint all on one point: no direction to keep, the joint stays.
    JointSolution same = solveJoint(O, O, 2, 2, O, O, lastGood);
    EXPECT_FALSE(same.error);
    EXPECT_EQ(same.point, O);
    // Lengths so large that their squares overflow: an error, never a NaN.
    JointSolution huge = solveJoint(O, E, 3e38f, 1, S, S, lastGood);
    EXPECT_TRUE(huge.error);
    EXPECT_TRUE(isFinite(huge.point));
    // A reference that overflowed falls back on the joint itself.
    JointSolution r = solveJoint(O, E, std::sqrt(2.0f), std::sqrt(2.0f), S,
                                 SbVec3f(kInf, kInf, 0), lastGood);
    EXPECT_FALSE(r.error);
    EXPECT_NEAR(r.point[1], 1.0f, 1e-5f);
}

TEST(SolveJoint, SmallStepsKeepTheJointOnItsSide)
{
    // Sweep the end through the position where the two bars lie flat; the
    // joint, pushed on by its own last step, must not jump across the line.
    SbVec3f O(0, 0, 0), joint(1, 1, 0), lastGood = joint;
    for (int step = 0; step <= 60; step++) {
        SbVec3f E(0.5f + step * 0.05f, 0, 0);
        SbVec3f R = pushedReference(joint, lastGood);
        JointSolution j = solveJoint(O, E, std::sqrt(2.0f), std::sqrt(2.0f), joint, R, lastGood);
        if (!j.error) {
            EXPECT_GE(j.point[1], -1e-3f) << "step " << step;
            lastGood = j.point;
        }
        joint = j.point;
    }
}

}  // namespace
