// The four-bar example as the double strut sees it: its coupler hangs on
// the wheel's crank pin, and its rocker pivot moved out of reach and back
// turns the error display on and off.  (The turning crank is tested with
// the other examples.)

#include "Axle.h"
#include "DoubleStrut.h"
#include "LinkTestSupport.h"
#include "Strut.h"
#include "Wheel.h"

#include <Inventor/SoInput.h>
#include <Inventor/nodes/SoSeparator.h>
#include <gtest/gtest.h>

#include <cmath>
#include <fstream>
#include <sstream>

namespace {


class FourbarExampleTest : public ::testing::Test {
  protected:
    void SetUp() override
    {
        linktest::initWithResources();
        std::ifstream file("examples/fourbar.iv");
        ASSERT_TRUE(file.good());
        std::stringstream text;
        text << file.rdbuf();
        root = linktest::readScene(text.str());
        ASSERT_NE(root, nullptr);
        auto wheels = linktest::findAll(root, Wheel::getClassTypeId());
        auto doubles = linktest::findAll(root, DoubleStrut::getClassTypeId());
        ASSERT_EQ(wheels.size(), 1u);
        ASSERT_EQ(doubles.size(), 1u);
        wheel = static_cast<Wheel*>(wheels[0]);
        ds = static_cast<DoubleStrut*>(doubles[0]);
    }
    void TearDown() override
    {
        if (root)
            root->unref();
    }

    SoSeparator* root = nullptr;
    Wheel* wheel = nullptr;
    DoubleStrut* ds = nullptr;
};

TEST_F(FourbarExampleTest, CouplerHangsOnTheCrankPin)
{
    Axle* pin = wheel->getInertAxle();
    Axle* coupler = ds->getStrut1()->getOriginAxle();
    EXPECT_EQ(coupler->getLeader(), pin);
    const SbVec3f p = pin->origin.getValue(), c = coupler->origin.getValue();
    EXPECT_NEAR(p[0], c[0], 1e-4f);
    EXPECT_NEAR(p[1], c[1], 1e-4f);
    // The double strut lies in a plane in front of the wheel.
    EXPECT_GT(c[2], p[2]);
}

TEST_F(FourbarExampleTest, DraggingTheRockerPivotTooFarShowsTheError)
{
    Axle* pivot = ds->getStrut2()->getEndPointAxle();
    pivot->origin.setValue(6, 1, pivot->origin.getValue()[2]);
    ds->getSharedAxle()->origin.getValue();
    linktest::processSensors();
    EXPECT_TRUE(ds->isShowingError());
    pivot->origin.setValue(2, 1, pivot->origin.getValue()[2]);
    ds->getSharedAxle()->origin.getValue();
    linktest::processSensors();
    EXPECT_FALSE(ds->isShowingError());
}

}  // namespace
