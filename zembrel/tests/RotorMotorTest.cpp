// The rotor motor without a window: the real-time clock is set by hand,
// the button pressed through its start callback, and the motor's axle
// read after each tick as the viewer's redraw would read it.

#include "Axle.h"
#include "LinkTestSupport.h"
#include "RotorMotor.h"
#include "ToggleButton.h"
#include "ZembrelClasses.h"

#include <Inventor/SoDB.h>
#include <Inventor/draggers/SoRotateDiscDragger.h>
#include <Inventor/fields/SoSFTime.h>
#include <Inventor/nodes/SoSeparator.h>
#include <Inventor/nodes/SoTranslation.h>

#include <gtest/gtest.h>

#include <cmath>

namespace {

class RotorMotorTest : public ::testing::Test {
  protected:
    void SetUp() override
    {
        linktest::initWithResources();
        // Only the test moves the clock.
        SoDB::enableRealTimeSensor(FALSE);
        realTime = static_cast<SoSFTime*>(SoDB::getGlobalField("realTime"));
        now = 1000;
        realTime->setValue(SbTime(now));
        scene = new SoSeparator;
        scene->ref();
        motor = new RotorMotor;
        scene->addChild(motor);
    }
    void TearDown() override { scene->unref(); }

    void wait(double seconds)
    {
        now += seconds;
        realTime->setValue(SbTime(now));
    }
    // In steps of the program's clock, each followed by a redraw (which
    // reads the motor's axle): a motor stops at the angle last drawn.
    void run(double seconds)
    {
        for (double t = 0; t < seconds - 1e-9; t += 0.03) {
            wait(std::min(0.03, seconds - t));
            motor->getAxle()->zRotation.getValue();
        }
    }
    void press() { ToggleButton::startCB(nullptr, motor->getOnOffButton()); }
    float angle() { return motor->getAxle()->zRotation.getValue(); }

    SoSFTime* realTime = nullptr;
    double now = 0;
    SoSeparator* scene = nullptr;
    RotorMotor* motor = nullptr;
};

TEST_F(RotorMotorTest, ANewMotorStandsUntilPressedThenTurnsOneRadianASecondCounterClockwise)
{
    EXPECT_FALSE(motor->on.getValue());
    EXPECT_FALSE(motor->getOnOffButton()->isOn.getValue());
    run(2);
    EXPECT_FLOAT_EQ(angle(), 0);
    press();
    EXPECT_TRUE(motor->isRunning());
    EXPECT_FALSE(motor->on.getValue());   // the button's state, not the field
    run(1.5);
    EXPECT_NEAR(angle(), 1.5f, 1e-4f);
}

TEST_F(RotorMotorTest, TheSpeedIsTheStickAngleAboutZInRadiansPerSecond)
{
    struct Case {
        SbVec3f axis;
        float angle;
        float speed;
    } cases[] = {
        {SbVec3f(0, 0, 1), 0.5f, 0.5f},
        {SbVec3f(0, 0, 1), 2.5f, 2.5f},
        {SbVec3f(0, 0, -1), 0.7f, -0.7f},   // clockwise
        {SbVec3f(0, 0, 1), 0.0f, 0.0f},
    };
    press();
    for (const Case& c : cases) {
        SCOPED_TRACE(c.speed);
        motor->getSpeedStick()->rotation = SbRotation(c.axis, c.angle);
        const float before = angle();
        run(2);
        EXPECT_NEAR(angle() - before, 2 * c.speed, 1e-3f);
    }
}

TEST_F(RotorMotorTest, StoppedAndStartedAgainItGoesOnFromWhereItStood)
{
    press();
    run(1);
    press();   // off
    EXPECT_FALSE(motor->isRunning());
    const float stood = angle();
    EXPECT_NEAR(stood, 1, 1e-4f);
    // Off for a long time, in small steps and in one jump.
    run(5);
    wait(60);
    EXPECT_FLOAT_EQ(angle(), stood);
    press();   // on again: no leap by the time it was off
    EXPECT_NEAR(angle(), stood, 1e-4f);
    run(0.5);
    EXPECT_NEAR(angle(), stood + 0.5f, 1e-4f);
    // Off and on again with nothing read in between.
    press();
    wait(30);
    press();
    run(0.25);
    EXPECT_NEAR(angle(), stood + 0.75f, 1e-4f);
}

TEST_F(RotorMotorTest, AMotorWrittenWhileRunningIsOffAfterTheWriteButItsFileRuns)
{
    press();
    run(1);
    const std::string file = linktest::writeScene(scene);
    EXPECT_FALSE(motor->getOnOffButton()->isOn.getValue());
    EXPECT_FALSE(motor->isRunning());
    EXPECT_NEAR(angle(), 1, 1e-4f);
    run(2);
    EXPECT_NEAR(angle(), 1, 1e-4f);
    // Field values only: no engines, no clock.
    // The button's state is not written either: it takes `on` when read.
    for (const char* internal :
         {"Gate", "ElapsedTime", "realTime", "ZAngleFromRotation", "=", "isOn"})
        EXPECT_EQ(file.find(internal), std::string::npos) << internal << " in\n" << file;
    EXPECT_NE(file.find("zRotation 1"), std::string::npos) << file;
    // The file says it ran: opened, it runs.  In the program its field
    // keeps its own value.
    EXPECT_NE(file.find("on TRUE"), std::string::npos) << file;
    EXPECT_FALSE(motor->on.getValue());
    SoSeparator* read = linktest::readScene(file);
    ASSERT_NE(read, nullptr);
    EXPECT_TRUE(static_cast<RotorMotor*>(read->getChild(0))->isRunning());
    read->unref();
    // Written standing, it says so.
    EXPECT_EQ(linktest::writeScene(scene).find("on TRUE"), std::string::npos);
}

TEST_F(RotorMotorTest, AMotorReadFromAFileGoesOnFromItsAxlesAngleAndRunsWhenOn)
{
    SoSeparator* read = linktest::readScene(
        "#Inventor V2.1 ascii\n"
        "RotorMotor { origin 2 1 0 on TRUE\n"
        "  axle Axle { origin 2 1 0 zRotation 0.75 }\n"
        "  speedStick RotateDiscDragger { rotation 0 0 1 2 } }\n");
    ASSERT_NE(read, nullptr);
    RotorMotor* m = static_cast<RotorMotor*>(read->getChild(0));
    EXPECT_TRUE(m->isRunning());
    EXPECT_NEAR(m->getAxle()->zRotation.getValue(), 0.75f, 1e-4f);
    run(1);
    EXPECT_NEAR(m->getAxle()->zRotation.getValue(), 2.75f, 1e-4f);
    // Written while on, it stays on: its field says so.
    linktest::writeScene(read);
    EXPECT_TRUE(m->isRunning());
    read->unref();
}

TEST_F(RotorMotorTest, TheMotorFollowsItsAxleAndItsPlane)
{
    motor->getAxle()->origin = SbVec3f(2, 1, 0);
    EXPECT_EQ(motor->origin.getValue(), SbVec3f(2, 1, 0));
    SoTranslation* place =
        static_cast<SoTranslation*>(linktest::partNode(motor, "originTranslator"));
    ASSERT_NE(place, nullptr);
    EXPECT_EQ(place->translation.getValue(), SbVec3f(2, 1, 0));

    motor->setZPlane(1.5f);
    EXPECT_FLOAT_EQ(motor->getAxle()->origin.getValue()[2], 1.5f);
    EXPECT_FLOAT_EQ(motor->origin.getValue()[2], 1.5f);
    EXPECT_FLOAT_EQ(place->translation.getValue()[2], 1.5f);

    SbPList* axles = motor->getAxlePtrs();
    ASSERT_EQ(axles->getLength(), 1);
    EXPECT_EQ((*axles)[0], motor->getAxle());
}

TEST_F(RotorMotorTest, AxlesOnTheMotorTurnWithItWhileItKeepsItsOwnTurn)
{
    Axle* follower = new Axle;
    scene->addChild(follower);
    ASSERT_TRUE(follower->follow(motor->getAxle(), Axle::followIfNew));
    Axle* leader = new Axle;
    scene->addChild(leader);
    leader->zRotation = 5;
    EXPECT_FALSE(motor->getAxle()->canFollowRot.getValue());
    ASSERT_TRUE(motor->getAxle()->follow(leader, Axle::followIfNew));

    press();
    run(1);
    EXPECT_NEAR(angle(), 1, 1e-4f);   // not the leader's 5
    EXPECT_NEAR(follower->zRotation.getValue(), 1, 1e-4f);
}

} // namespace
