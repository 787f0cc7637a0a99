// The real-time clock runs only while a motor runs: with no motor running
// there is no timer left to wake the program.  (A test program of its own:
// once taken, the clock stays taken.)

#include "LinkTestSupport.h"
#include "MotorClock.h"
#include "RotorMotor.h"
#include "ToggleButton.h"

#include <Inventor/SoDB.h>
#include <Inventor/fields/SoSFTime.h>
#include <Inventor/nodes/SoSeparator.h>
#include <Inventor/sensors/SoSensorManager.h>

#include <gtest/gtest.h>

namespace {

bool
timerPending()
{
    SbTime when;
    return SoDB::getSensorManager()->isTimerSensorPending(when) != FALSE;
}

void
press(RotorMotor* motor)
{
    ToggleButton::startCB(nullptr, motor->getOnOffButton());
}

TEST(MotorClock, TicksExactlyWhileAMotorRunsAndStartsFromTheTimeOfDay)
{
    linktest::initWithResources();
    SoDB::setRealTimeInterval(SbTime(0.03));
    SoSFTime* realTime = static_cast<SoSFTime*>(SoDB::getGlobalField("realTime"));
    realTime->setValue(SbTime(5.0));   // long ago

    MotorClock::take();
    EXPECT_FALSE(MotorClock::isTicking());
    EXPECT_FALSE(timerPending());

    SoSeparator* scene = new SoSeparator;
    scene->ref();
    RotorMotor* a = new RotorMotor;
    RotorMotor* b = new RotorMotor;
    scene->addChild(a);
    scene->addChild(b);
    EXPECT_FALSE(timerPending());   // motors that stand need no clock

    const SbTime before = SbTime::getTimeOfDay();
    press(a);
    EXPECT_TRUE(MotorClock::isTicking());
    EXPECT_TRUE(timerPending());
    EXPECT_GE(realTime->getValue(), before);
    EXPECT_EQ(MotorClock::getNumRunning(), 1);

    press(b);
    press(a);   // a stops, b runs on
    EXPECT_TRUE(timerPending());
    press(b);
    EXPECT_FALSE(MotorClock::isTicking());
    EXPECT_FALSE(timerPending());

    // A running motor that goes away stops the clock too.
    press(a);
    EXPECT_TRUE(timerPending());
    scene->removeChild(a);
    EXPECT_EQ(MotorClock::getNumRunning(), 0);
    EXPECT_FALSE(timerPending());
    scene->unref();
}

} // namespace
