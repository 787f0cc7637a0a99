// The flakes: creation, falling, jitter, the soft limit and the swirl.

#include "flakeset.h"
#include "snowrandom.h"

#include <gtest/gtest.h>

#include <cmath>

namespace {

TEST(FlakeSet, NewSnowLiesOnTheFloorInsideTheGlobe)
{
    FlakeSet set(1000, 0.05f, 0.1f);
    ASSERT_EQ(set.getCount(), 1000);
    float lowest = 1, highest = 0;
    for (int i = 0; i < set.getCount(); i++) {
        const SbVec3f& p = set.getPosition(i);
        EXPECT_GE(p[1], 0.0f);
        EXPECT_LT(p[1], 0.01f);
        // The candidate, before its height was flattened, was inside 1.2.
        SbVec3f candidate(p[0], p[1] / 0.01f, p[2]);
        EXPECT_LT(candidate.length(), 1.2f + 1e-4f);
        float v = set.getFallSpeed(i);
        EXPECT_GE(v, 0.05f);
        EXPECT_LT(v, 0.05f + 0.1f);
        lowest = std::fmin(lowest, v);
        highest = std::fmax(highest, v);
    }
    // Speeds spread over the range, many near the slow end (u squared).
    EXPECT_LT(lowest, 0.051f);
    EXPECT_GT(highest, 0.14f);
}

TEST(FlakeSet, NoCountMakesNoFlakesAndEveryStepStillRuns)
{
    const int counts[] = {0, -1, -1000000};
    for (int n : counts) {
        FlakeSet set(n, 0.05f, 0.1f);
        EXPECT_EQ(set.getCount(), 0);
        Swirl sw(0, 0.5f, 0);
        sw.addArm(1, 1.0f, 2.0f, 1.0f, 3.0f, 1.0f, 1.0f);
        sw.attack(0.1f, 1.0f);
        set.randomize(0.5f);
        set.swirl(sw, 0.1f);
        set.fall(0.1f);
        set.limit();
    }
}

struct FallCase {
    float y;
    bool falls;
};

class FlakeFall : public ::testing::TestWithParam<FallCase> {};

TEST_P(FlakeFall, OnlyFlakesAboveTheFloorFall)
{
    FlakeSet set(1, 0.2f, 0.0f);
    set.setPosition(0, SbVec3f(0.3f, GetParam().y, 0.1f));
    set.fall(0.5f);
    float expect = GetParam().falls ? GetParam().y - 0.2f * 0.5f : GetParam().y;
    EXPECT_FLOAT_EQ(set.getPosition(0)[1], expect);
    EXPECT_FLOAT_EQ(set.getPosition(0)[0], 0.3f);
    EXPECT_FLOAT_EQ(set.getPosition(0)[2], 0.1f);
}

INSTANTIATE_TEST_SUITE_P(Heights, FlakeFall, ::testing::Values(
    FallCase{0.01f, false}, FallCase{0.0f, false}, FallCase{-0.3f, false},
    FallCase{0.0101f, true}, FallCase{0.6f, true}));

TEST(FlakeSet, RandomizingNeverLeavesAFlakeBelowTheFloor)
{
    FlakeSet set(500, 0.05f, 0.1f);
    for (int i = 0; i < set.getCount(); i++)
        set.setPosition(i, SbVec3f(0.0f, i % 2 ? 0.0f : 0.02f, 0.0f));
    float travel = 0;
    for (int round = 0; round < 20; round++) {
        set.randomize(0.3f);
        for (int i = 0; i < set.getCount(); i++) {
            ASSERT_GE(set.getPosition(i)[1], 0.0f);
            travel += std::fabs(set.getPosition(i)[0]);
        }
    }
    EXPECT_GT(travel, 0.0f);
    // Jitter of 0 leaves everything alone.
    SbVec3f before = set.getPosition(7);
    set.randomize(0.0f);
    EXPECT_EQ(set.getPosition(7), before);
}

struct LimitCase {
    SbVec3f simulated;
    float shownRadius;
    SbVec3f simulatedAfter;
};

class FlakeLimit : public ::testing::TestWithParam<LimitCase> {};

TEST_P(FlakeLimit, ShownFlakesStayInsideTheGlass)
{
    const LimitCase& c = GetParam();
    FlakeSet set(1, 0.05f, 0.1f);
    set.setPosition(0, c.simulated);
    set.limit();
    EXPECT_NEAR(set.getShown(0).length(), c.shownRadius, 1e-5f);
    for (int k = 0; k < 3; k++)
        EXPECT_NEAR(set.getPosition(0)[k], c.simulatedAfter[k], 1e-5f);
    // Above the floor, the shown flake lies in the simulated one's direction.
    if (c.simulated[1] >= 0 && c.shownRadius > 0) {
        SbVec3f a = set.getShown(0), b = c.simulated;
        a.normalize();
        b.normalize();
        EXPECT_NEAR(a.dot(b), 1.0f, 1e-5f);
    }
}

const float diag = 1.05f / std::sqrt(3.0f);

INSTANTIATE_TEST_SUITE_P(Radii, FlakeLimit, ::testing::Values(
    // Inside the soft zone nothing changes.
    LimitCase{SbVec3f(0, 0.5f, 0), 0.5f, SbVec3f(0, 0.5f, 0)},
    LimitCase{SbVec3f(0.9f, 0, 0), 0.9f, SbVec3f(0.9f, 0, 0)},
    // The soft limit: 1 - 2.5 * 0.05^2 at 1.05, 1 from 1.1 on.
    LimitCase{SbVec3f(0, 1.05f, 0), 1.0f - 2.5f * 0.05f * 0.05f, SbVec3f(0, 1.05f, 0)},
    LimitCase{SbVec3f(diag, diag, diag), 1.0f - 2.5f * 0.05f * 0.05f, SbVec3f(diag, diag, diag)},
    LimitCase{SbVec3f(0, 0, -1.1f), 1.0f, SbVec3f(0, 0, -1.1f)},
    LimitCase{SbVec3f(0, 1.2f, 0), 1.0f, SbVec3f(0, 1.2f, 0)},
    // Far out: shown at 1, simulated pulled in by a tenth.
    LimitCase{SbVec3f(0, 2.0f, 0), 1.0f, SbVec3f(0, 1.8f, 0)},
    LimitCase{SbVec3f(-2.0f, 0, 0), 1.0f, SbVec3f(-1.8f, 0, 0)},
    // Below the floor it shows on the floor; far below it sinks further.
    LimitCase{SbVec3f(0.3f, -0.3f, 0), 0.3f, SbVec3f(0.3f, -0.3f, 0)},
    LimitCase{SbVec3f(0, -0.6f, 0), 0.0f, SbVec3f(0, -0.8f, 0)}));

// Far out, the simulated flake is pulled in by a tenth per step and, far
// below the floor, sinks by 0.2 per step; a call may stand for a fraction
// of a step or several.
struct PullCase {
    float steps;
    SbVec3f simulated, simulatedAfter;
};

class FlakePull : public ::testing::TestWithParam<PullCase> {};

TEST_P(FlakePull, FarFlakesArePulledInAndSinkInProportionToTheSteps)
{
    const PullCase& c = GetParam();
    FlakeSet set(1, 0.05f, 0.1f);
    set.setPosition(0, c.simulated);
    set.limit(c.steps);
    for (int k = 0; k < 3; k++)
        EXPECT_NEAR(set.getPosition(0)[k], c.simulatedAfter[k], 1e-5f) << c.steps << " axis " << k;
}

INSTANTIATE_TEST_SUITE_P(Steps, FlakePull, ::testing::Values(
    PullCase{1.0f, SbVec3f(2.0f, 0, 0), SbVec3f(1.8f, 0, 0)},
    PullCase{2.0f, SbVec3f(2.0f, 0, 0), SbVec3f(2.0f * 0.81f, 0, 0)},
    PullCase{0.5f, SbVec3f(2.0f, 0, 0), SbVec3f(2.0f * std::sqrt(0.9f), 0, 0)},
    PullCase{0.0f, SbVec3f(2.0f, 0, 0), SbVec3f(2.0f, 0, 0)},
    PullCase{1.0f, SbVec3f(0, -0.6f, 0), SbVec3f(0, -0.8f, 0)},
    PullCase{3.0f, SbVec3f(0, -0.55f, 0), SbVec3f(0, -1.15f, 0)},
    // Sunk past the pull's radius, it is pulled in as well.
    PullCase{2.0f, SbVec3f(0, -1.0f, 0), SbVec3f(0, -1.4f * 0.81f, 0)}));

TEST(FlakeSet, TheSameSeedMakesTheSameSnow)
{
    card::snowRandom.setSeed(SnowRandom::defaultSeed);
    FlakeSet a(300, 0.05f, 0.1f);
    a.randomize(0.2f);
    card::snowRandom.setSeed(SnowRandom::defaultSeed);
    FlakeSet b(300, 0.05f, 0.1f);
    b.randomize(0.2f);
    for (int i = 0; i < 300; i++) {
        EXPECT_EQ(a.getPosition(i), b.getPosition(i)) << i;
        EXPECT_EQ(a.getFallSpeed(i), b.getFallSpeed(i)) << i;
    }
}

// A vortex about y at the origin reaching 0.5, turning one way at speed 2.
struct VortexFixture : public ::testing::Test {
    Swirl sw{0.0f, 0.0f, 0.0f};
    void SetUp() override
    {
        sw.addArm(1, 0.5f, 2.0f, 1.0f, 2.0f, 1.0f, 1.0f);
        sw.attack(0.0f, 1.0f);
        sw.decay(0.0f);   // current centre = centre
    }
};

TEST_F(VortexFixture, FlakesNearTheCentreTurnMostAndAtTheReachNotAtAll)
{
    const float dt = 0.1f, k = 2.0f * dt;   // quarter turns per unit of reach
    const float sense = sw.getArm(0).direction == 1 ? 1.0f : -1.0f;
    struct { SbVec3f p; float t; } flakes[] = {
        {SbVec3f(0.1f, 0.0f, 0.0f), 0.1f},
        {SbVec3f(0.0f, 0.05f, 0.2f), 0.2f + 0.25f * 0.05f},
        {SbVec3f(0.3f, 0.0f, 0.0f), 0.3f},
        {SbVec3f(0.5f, 0.0f, 0.0f), 0.5f},     // at the reach
        {SbVec3f(0.0f, 0.0f, 0.7f), 0.7f},     // beyond
        {SbVec3f(0.0f, 0.45f, 0.0f), 0.45f},   // on the axis
    };
    FlakeSet set(6, 0.05f, 0.1f);
    for (int i = 0; i < 6; i++)
        set.setPosition(i, flakes[i].p);
    set.swirl(sw, dt);
    for (int i = 0; i < 6; i++) {
        const SbVec3f& before = flakes[i].p;
        const SbVec3f& after = set.getPosition(i);
        // Turned about y: height and distance from the axis are kept.
        EXPECT_FLOAT_EQ(after[1], before[1]) << i;
        EXPECT_NEAR(std::hypot(after[0], after[2]), std::hypot(before[0], before[2]), 1e-5f) << i;
        float want = flakes[i].t >= 0.5f ? 0.0f : (0.5f - flakes[i].t) * k * (float)M_PI / 2;
        if (std::hypot(before[0], before[2]) < 1e-6f)
            continue;
        // Angle turned from z towards x: a positive sense turns x towards z.
        float turned = std::atan2(after[0], after[2]) - std::atan2(before[0], before[2]);
        turned = std::remainder(turned, 2 * (float)M_PI);
        EXPECT_NEAR(turned, -sense * want, 0.004f) << i;
    }
}

TEST(FlakeSet, ASwirlWithoutArmsTurnsNothing)
{
    Swirl sw(0.0f, 0.3f, 0.0f);
    sw.attack(0.1f, 1.0f);
    sw.decay(0.1f);
    FlakeSet set(200, 0.05f, 0.1f);
    for (int i = 0; i < set.getCount(); i++)
        set.setPosition(i, SbVec3f(0.001f * i, 0.3f, 0.0f));
    set.swirl(sw, 0.1f);
    for (int i = 0; i < set.getCount(); i++)
        EXPECT_EQ(set.getPosition(i), SbVec3f(0.001f * i, 0.3f, 0.0f));
}

} // namespace
