// Swirls: arms, their states, and the wandering centre.

#include "flakeset.h"
#include "sincos.h"

#include <gtest/gtest.h>

#include <vector>

namespace {

// Drives swirls by hand, with bursts of attack followed by small decay steps, and checks the arms
// and the centre they carry. An attack raises an arm's speed and restarts its clock; decay then
// takes it through slowing, cruising and stopping to still. With one arm the centre stays put,
// while with three the first two move it. The remaining tests cover refused arms and attacks made
// in the middle of a run.
void
expectVecEq(const SbVec3f& a, const SbVec3f& b)
{
    EXPECT_FLOAT_EQ(a[0], b[0]);
    EXPECT_FLOAT_EQ(a[1], b[1]);
    EXPECT_FLOAT_EQ(a[2], b[2]);
}

TEST(Swirl, WithOneArmTheCentreNeverMoves)
{
    Swirl sw(0.1f, 0.4f, -0.2f);
    ASSERT_TRUE(sw.addArm(1, 0.8f, 3.0f, 1.0f, 4.0f, 0.5f, 1.0f));
    for (int i = 0; i < 20; i++) {
        sw.attack(0.05f, 1.0f);
        expectVecEq(sw.getCurrentCentre(), sw.getCentre());
    }
    // 400 steps of 0.05 make 20 s, far longer than the arm runs: 0.5 s from speed 3 to 1, cruising
    // until 1 s, then about 2 s to stop. The centre is thus checked in every state, rest included.
    for (int i = 0; i < 400; i++) {
        sw.decay(0.05f);
        expectVecEq(sw.getCurrentCentre(), SbVec3f(0.1f, 0.4f, -0.2f));
    }
}

TEST(Swirl, WithThreeArmsTheFirstTwoCarryTheCentre)
{
    // The last arm is far too long to go unnoticed if it moved the centre.
    Swirl sw(0.0f, 0.5f, 0.0f);
    sw.addArm(0, 0.1f, 2.0f, 0.5f, 3.0f, 0.5f, 1.0f);
    sw.addArm(2, 0.05f, 4.0f, 1.0f, 6.0f, 0.5f, 1.0f);
    sw.addArm(1, 100.0f, 2.0f, 0.5f, 3.0f, 0.5f, 1.0f);
    for (int i = 0; i < 20; i++)
        sw.attack(0.05f, 0.7f);
    bool moved = false;
    for (int step = 0; step < 200; step++) {
        sw.decay(0.05f);
        // Starts again from the fixed centre at each step, since the offsets follow from the arms'
        // present angles and do not add up over time.
        SbVec3f expect(0.0f, 0.5f, 0.0f);
        for (int a = 0; a < 2; a++) {
            const Swirl::Arm& arm = sw.getArm(a);
            float s, c;
            // The expected value uses the same table as card::sincos elsewhere. Its angles are cut
            // to whole steps of about 0.003 radians, so exact sines could miss the 1e-5 tolerance
            // below.
            card::sincos.eval(arm.angle, s, c);
            // An arm moves the centre in the plane across its axis. Axis 0 adds to y and z, axis 2
            // to x and y, so both arms contribute to y. At angle 0 an arm of radius 0.1 adds 0.1
            // to each of its two coordinates.
            expect[(arm.axis + 1) % 3] += arm.radius * (c + s);
            expect[(arm.axis + 2) % 3] += arm.radius * (c - s);
        }
        const SbVec3f& now = sw.getCurrentCentre();
        for (int k = 0; k < 3; k++)
            EXPECT_NEAR(now[k], expect[k], 1e-5f) << "step " << step;
        moved = moved || (now - sw.getCentre()).length() > 0.01f;
        // Two arms of 0.1 and 0.05 can carry it at most this far.
        EXPECT_LE((now - sw.getCentre()).length(), (0.1f + 0.05f) * 2.0f);
    }
    EXPECT_TRUE(moved);
}

TEST(Swirl, ASixthArmChangesNothing)
{
    Swirl sw(0.0f, 0.5f, 0.0f);
    for (int i = 0; i < Swirl::maxArms; i++)
        EXPECT_TRUE(sw.addArm(i % 3, 0.1f * (i + 1), 2.0f, 0.5f, 3.0f, 0.5f, 1.0f));
    EXPECT_FALSE(sw.addArm(1, 9.0f, 9.0f, 9.0f, 9.0f, 9.0f, 9.0f));
    EXPECT_EQ(sw.getNumArms(), Swirl::maxArms);
    // The last arm is still the fifth: the vortex keeps its reach.
    EXPECT_FLOAT_EQ(sw.getArm(Swirl::maxArms - 1).radius, 0.5f);
}

TEST(Swirl, ArmsWithoutAnAxisOfTheGlobeAreRefused)
{
    Swirl sw(0.0f, 0.5f, 0.0f);
    // 3 and -1 lie just outside either end of the valid range 0 to 2.
    EXPECT_FALSE(sw.addArm(3, 0.1f, 2.0f, 0.5f, 3.0f, 0.5f, 1.0f));
    EXPECT_FALSE(sw.addArm(-1, 0.1f, 2.0f, 0.5f, 3.0f, 0.5f, 1.0f));
    EXPECT_EQ(sw.getNumArms(), 0);
}

TEST(Swirl, AnAttackedArmSlowsCruisesStopsAndRests)
{
    const float dt = 0.01f, accel = 2.0f, maxSpeed = 3.0f, cruise = 1.0f,
                stopDecel = 0.5f, hold = 2.0f;
    Swirl sw(0.0f, 0.5f, 0.0f);
    sw.addArm(1, 0.9f, maxSpeed, cruise, accel, stopDecel, hold);
    // A reference, not a copy: the checks below read the arm's new state through it after each
    // attack and decay.
    const Swirl::Arm& arm = sw.getArm(0);
    EXPECT_EQ(arm.state, Swirl::still);

    sw.attack(dt, 1.0f);
    EXPECT_EQ(arm.state, Swirl::slowing);
    // The gain is acceleration times strength, without dt: 0 + 2 * 1 = 2. The second attack would
    // reach 4 and is held at 3.
    EXPECT_FLOAT_EQ(arm.speed, accel);
    sw.attack(dt, 1.0f);
    EXPECT_FLOAT_EQ(arm.speed, maxSpeed);   // capped
    EXPECT_FLOAT_EQ(sw.getTime(), 0.0f);

    // Record the state after every step of running down.
    std::vector<int> states;
    std::vector<float> speeds, angles;
    // 1000 steps make 10 s. Slowing should end near 1 s, cruising near 2 s and stopping near 4 s,
    // which leaves a long stretch of rest to check.
    for (int i = 0; i < 1000; i++) {
        sw.decay(dt);
        states.push_back(arm.state);
        speeds.push_back(arm.speed);
        angles.push_back(arm.angle);
    }
    auto firstStep = [&](int state) {
        for (size_t i = 0; i < states.size(); i++)
            if (states[i] == state)
                return (int)i;
        return -1;
    };
    const int cruiseAt = firstStep(Swirl::cruising);
    const int stopAt = firstStep(Swirl::stopping);
    const int restAt = firstStep(Swirl::still);
    // A state that was never reached gives -1 and fails here, before the indices are used to read
    // the recorded vectors.
    ASSERT_GT(cruiseAt, 0);
    ASSERT_GT(stopAt, cruiseAt);
    ASSERT_GT(restAt, stopAt);

    // Slowing at the acceleration from 3 to below 1: about 1 s.
    EXPECT_NEAR(cruiseAt * dt, (maxSpeed - cruise) / accel, 2 * dt);
    for (int i = 1; i < cruiseAt; i++)
        EXPECT_NEAR(speeds[i - 1] - speeds[i], dt * accel, 1e-4f);
    // Cruising keeps the speed until the hold time since the attack.
    EXPECT_NEAR(stopAt * dt, hold, 2 * dt);
    // Includes stopAt itself: the step that changes the state to stopping still has the cruising
    // speed, and the speed drops from the next step on.
    for (int i = cruiseAt + 1; i <= stopAt; i++)
        EXPECT_FLOAT_EQ(speeds[i], speeds[cruiseAt]);
    // Stopping at its own rate, then rest at speed 0.
    EXPECT_NEAR((restAt - stopAt) * dt, speeds[cruiseAt] / stopDecel, 2 * dt);
    // Leaves out the step into rest, which ends at exactly 0 and so may lose less than the usual
    // 0.005.
    for (int i = stopAt + 1; i < restAt; i++)
        EXPECT_NEAR(speeds[i - 1] - speeds[i], dt * stopDecel, 1e-4f);
    for (size_t i = restAt; i < states.size(); i++) {
        EXPECT_EQ(states[i], Swirl::still);
        EXPECT_EQ(speeds[i], 0.0f);
        EXPECT_EQ(angles[i], angles[restAt]);
    }
    // While moving, the angle only ever went one way.
    const float sense = angles[restAt] > 0 ? 1.0f : -1.0f;
    EXPECT_GT(std::fabs(angles[restAt]), 1.0f);
    for (int i = 1; i < restAt; i++)
        EXPECT_GE(sense * (angles[i] - angles[i - 1]), 0.0f);
}

TEST(Swirl, AnAttackRestartsAnArmFromAnyState)
{
    Swirl sw(0.0f, 0.5f, 0.0f);
    sw.addArm(1, 0.9f, 3.0f, 1.0f, 2.0f, 0.5f, 0.5f);
    const Swirl::Arm& arm = sw.getArm(0);
    sw.attack(0.01f, 1.0f);
    const int wanted[] = {Swirl::cruising, Swirl::stopping, Swirl::still};
    for (int state : wanted) {
        // The limit of 10000 steps, or 100 s, keeps a state that never comes from hanging the
        // test; the assertion after the loop reports it.
        for (int i = 0; i < 10000 && arm.state != state; i++)
            sw.decay(0.01f);
        ASSERT_EQ(arm.state, state);
        const float before = arm.speed;
        sw.attack(0.01f, 0.1f);
        EXPECT_EQ(arm.state, Swirl::slowing);
        // A weak attack adds 0.1 * 2 = 0.2 to whatever speed is left, so an arm at rest gets 0.2
        // and a cruising one about 1.2. Both are below the maximum of 3, so the cap plays no part.
        EXPECT_FLOAT_EQ(arm.speed, before + 0.1f * 2.0f);
        EXPECT_FLOAT_EQ(sw.getTime(), 0.0f);
        sw.decay(0.0f);
    }
}

} // namespace
