// Sine and cosine in quarter turns from the quarter-wave table.

#include "sincos.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>

namespace {

struct Angle {
    float a;       // quarter turns
    float s, c;    // expected
};

class SinCosAngles : public ::testing::TestWithParam<Angle> {};

TEST_P(SinCosAngles, MatchesTheTrueValuesWithinOneTableStep)
{
    const Angle& p = GetParam();
    float s, c;
    card::sincos.eval(p.a, s, c);
    // One step of 500 per quarter turn is about 0.0031 radians.
    EXPECT_NEAR(s, p.s, 0.0032f) << "angle " << p.a;
    EXPECT_NEAR(c, p.c, 0.0032f) << "angle " << p.a;
}

const float h = (float)std::sqrt(0.5);

INSTANTIATE_TEST_SUITE_P(Quadrants, SinCosAngles, ::testing::Values(
    Angle{0.0f, 0.0f, 1.0f},
    Angle{1.0f, 1.0f, 0.0f},
    Angle{-0.5f, -h, h},
    Angle{0.5f, h, h},
    Angle{1.5f, h, -h},
    Angle{2.0f, 0.0f, -1.0f},
    Angle{2.5f, -h, -h},
    Angle{3.0f, -1.0f, 0.0f},
    Angle{3.5f, -h, h},
    Angle{4.25f, (float)std::sin(M_PI / 8), (float)std::cos(M_PI / 8)},
    Angle{-1.0f, -1.0f, 0.0f},
    Angle{-2.5f, h, -h},
    Angle{-7.5f, h, h}));

TEST(SinCos, ExactTableEndsAtZeroAndAQuarterTurn)
{
    float s, c;
    card::sincos.eval(0.0f, s, c);
    EXPECT_EQ(s, 0.0f);
    EXPECT_EQ(c, 1.0f);
    card::sincos.eval(1.0f, s, c);
    EXPECT_NEAR(s, 1.0f, 1e-6f);
    EXPECT_EQ(c, 0.0f);
}

TEST(SinCos, AnglesCutToWholeStepsTowardsZero)
{
    // 0.0019 quarter turns is 0.95 of a step: the value of angle 0; just
    // below zero it is the value of angle 0 as well, not of -1 step.
    float s, c;
    card::sincos.eval(0.0019f, s, c);
    EXPECT_EQ(s, 0.0f);
    card::sincos.eval(-0.0019f, s, c);
    EXPECT_EQ(s, 0.0f);
    EXPECT_EQ(c, 1.0f);
}

TEST(SinCos, HugeAndNonFiniteAnglesGiveTableValues)
{
    const float cases[] = {1e12f, -1e12f, 3e38f,
                           std::numeric_limits<float>::infinity(),
                           -std::numeric_limits<float>::infinity(),
                           std::numeric_limits<float>::quiet_NaN()};
    for (float a : cases) {
        float s = 5, c = 5;
        card::sincos.eval(a, s, c);
        EXPECT_NEAR(s * s + c * c, 1.0f, 1e-5f) << "angle " << a;
    }
}

TEST(SinCos, ATableOfOneStepStillAnswers)
{
    SinCos coarse(0);
    EXPECT_EQ(coarse.getSteps(), 1);
    float s, c;
    coarse.eval(1.0f, s, c);
    EXPECT_NEAR(s, 1.0f, 1e-6f);
    EXPECT_NEAR(c, 0.0f, 1e-6f);
}

} // namespace
