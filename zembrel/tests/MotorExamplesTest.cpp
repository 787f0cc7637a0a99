// The examples driven by motors run by themselves: the crank turns its
// wheel and rocks the double strut, the bell ringer rings once a turn.
// The real-time clock is set by hand and the scene read after each tick,
// as a redraw would.

#include "Axle.h"
#include "Bell.h"
#include "DoubleStrut.h"
#include "LinkTestSupport.h"
#include "RotorMotor.h"
#include "Wheel.h"

#include <Inventor/SoDB.h>
#include <Inventor/SbViewportRegion.h>
#include <Inventor/actions/SoGetBoundingBoxAction.h>
#include <Inventor/fields/SoSFTime.h>
#include <Inventor/nodes/SoSeparator.h>

#include <gtest/gtest.h>

#include <cmath>
#include <fstream>
#include <sstream>
#include <vector>

namespace {

const float kTurn = 6.2831853f;
int rings = 0;
void
countRing(const char*, float)
{
    rings++;
}

class MotorExamplesTest : public ::testing::Test {
  protected:
    void SetUp() override
    {
        linktest::initWithResources();
        SoDB::enableRealTimeSensor(FALSE);
        realTime = static_cast<SoSFTime*>(SoDB::getGlobalField("realTime"));
        now = 500;
        realTime->setValue(SbTime(now));
        rings = 0;
        Bell::ringFunction = countRing;
    }
    void TearDown() override
    {
        Bell::ringFunction = Bell::playRing;
        if (root)
            root->unref();
    }
    void open(const char* name)
    {
        std::ifstream in(std::string("examples/") + name);
        std::stringstream text;
        text << in.rdbuf();
        root = linktest::readScene(text.str());
        ASSERT_NE(root, nullptr);
    }
    template <class T>
    T* first()
    {
        std::vector<SoNode*> found = linktest::findAll(root, T::getClassTypeId());
        return found.empty() ? nullptr : static_cast<T*>(found[0]);
    }
    // Ticks of the program's clock, each followed by a look at the whole
    // scene, as the viewer's redraw takes.
    template <class F>
    void run(double seconds, F eachTick)
    {
        SoGetBoundingBoxAction look(SbViewportRegion(100, 100));
        for (double t = 0; t < seconds; t += 0.03) {
            now += 0.03;
            realTime->setValue(SbTime(now));
            look.apply(root);
            linktest::processSensors();
            eachTick();
        }
    }

    SoSFTime* realTime = nullptr;
    double now = 0;
    SoSeparator* root = nullptr;
};

TEST_F(MotorExamplesTest, TheCrankTurnsItsWheelAndRocksTheDoubleStrut)
{
    open("crank.iv");
    RotorMotor* motor = first<RotorMotor>();
    Wheel* wheel = first<Wheel>();
    DoubleStrut* ds = first<DoubleStrut>();
    ASSERT_TRUE(motor && wheel && ds);
    EXPECT_TRUE(motor->isRunning());
    float lowest = 1e9f, highest = -1e9f;
    bool error = false;
    run(kTurn, [&] {
        const float y = ds->getSharedAxle()->origin.getValue()[1];
        lowest = std::min(lowest, y);
        highest = std::max(highest, y);
        error = error || ds->isError.getValue();
    });
    // A whole turn of the wheel at one radian a second.
    EXPECT_NEAR(wheel->zRotation.getValue(), kTurn, 0.05f);
    EXPECT_FALSE(error);
    EXPECT_GT(highest - lowest, 0.3f);   // the joint rocks
}

TEST_F(MotorExamplesTest, TheBellRingerRingsOnceATurn)
{
    open("bellRinger.iv");
    RotorMotor* motor = first<RotorMotor>();
    ASSERT_NE(motor, nullptr);
    EXPECT_TRUE(motor->isRunning());
    run(3 * kTurn, [] {});
    EXPECT_EQ(rings, 3);
}

} // namespace
