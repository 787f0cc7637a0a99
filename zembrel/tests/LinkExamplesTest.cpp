// The example mechanisms open and move as they should when their axles
// are moved.

#include "Arrow.h"
#include "Axle.h"
#include "Bell.h"
#include "DoubleStrut.h"
#include "LinkTestSupport.h"
#include "Strut.h"
#include "Wheel.h"

#include <Inventor/SoInput.h>
#include <Inventor/SoDB.h>
#include <Inventor/nodes/SoSeparator.h>

#include <gtest/gtest.h>

#include <cmath>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

namespace {

const float kPi = 3.14159265f;

std::vector<float> ringRates;
void
recordRing(const char*, float rate)
{
    ringRates.push_back(rate);
}

class LinkExamplesTest : public ::testing::Test {
  protected:
    void SetUp() override
    {
        linktest::initWithResources();
        ringRates.clear();
        Bell::ringFunction = recordRing;
    }
    void TearDown() override
    {
        Bell::ringFunction = Bell::playRing;
        if (root)
            root->unref();
    }
    template <class T>
    T* open(const char* file)
    {
        std::ifstream in(std::string("examples/") + file);
        std::stringstream text;
        text << in.rdbuf();
        root = linktest::readScene(text.str());
        if (!root)
            return nullptr;
        std::vector<SoNode*> found = linktest::findAll(root, T::getClassTypeId());
        return found.empty() ? nullptr : static_cast<T*>(found[0]);
    }

    SoSeparator* root = nullptr;
};

float
distance(const SbVec3f& a, const SbVec3f& b)
{
    SbVec3f d = a - b;
    d[2] = 0;
    return d.length();
}

TEST_F(LinkExamplesTest, BellRingsEachTimeTheCrankBringsTheStrikerIn)
{
    Bell* bell = open<Bell>("bell.iv");
    ASSERT_TRUE(bell);
    Wheel* wheel = static_cast<Wheel*>(linktest::findAll(root, Wheel::getClassTypeId()).at(0));
    Axle* striker = bell->getArrow1()->getOriginAxle();
    ASSERT_EQ(wheel->getInertAxle(), striker->getLeader());

    // A full turn of the wheel's axle, in steps: the striker swings in
    // once, rings once, and swings out again.
    Axle* shaft = wheel->getOriginAxle();
    for (int turn = 1; turn <= 2; turn++) {
        for (int i = 1; i <= 36; i++) {
            shaft->zRotation = (turn - 1) * 2 * kPi + i * kPi / 18;
            const SbVec3f pin = wheel->getInertAxle()->origin.getValue();
            EXPECT_NEAR(1.0f, distance(pin, shaft->origin.getValue()), 1e-3f);
            EXPECT_NEAR(0.0f, distance(pin, striker->origin.getValue()), 1e-3f);
        }
        EXPECT_EQ((size_t)turn, ringRates.size()) << "turn " << turn;
    }
    ASSERT_FALSE(ringRates.empty());
    EXPECT_NEAR(1.0f / bell->getArrow2()->length.getValue(), ringRates[0], 1e-4f);

    // Dragging the bell's far end towards the wheel rings it at once.
    shaft->zRotation = 0;  // striker out
    const size_t before = ringRates.size();
    bell->getArrow2()->getOriginAxle()->origin = SbVec3f(0, 1.5f, 0.6f);
    EXPECT_EQ(before + 1, ringRates.size());
}

TEST_F(LinkExamplesTest, FourBarKeepsItsBarLengthsThroughAWholeTurnOfTheCrank)
{
    DoubleStrut* coupler = open<DoubleStrut>("fourbar.iv");
    ASSERT_TRUE(coupler);
    Wheel* crank = static_cast<Wheel*>(linktest::findAll(root, Wheel::getClassTypeId()).at(0));
    Axle* start = coupler->getStrut1()->getOriginAxle();
    ASSERT_EQ(crank->getInertAxle(), start->getLeader());
    const SbVec3f ground = coupler->getStrut2()->getEndPointAxle()->origin.getValue();
    const float size1 = coupler->size1.getValue(), size2 = coupler->size2.getValue();

    // The change-only writers leave a point alone while it moves by less
    // than the square root of their tolerance, about 0.032.
    const float lag = 0.035f;
    float lowest = 1e9f, highest = -1e9f;
    for (int i = 1; i <= 72; i++) {
        crank->getOriginAxle()->zRotation = i * kPi / 36;
        const SbVec3f pin = crank->getInertAxle()->origin.getValue();
        const SbVec3f joint = coupler->getSharedAxle()->origin.getValue();
        EXPECT_NEAR(0.0f, distance(pin, start->origin.getValue()), 1e-3f) << "step " << i;
        EXPECT_NEAR(size1, distance(joint, pin), lag) << "step " << i;
        EXPECT_NEAR(size2, distance(joint, ground), lag) << "step " << i;
        linktest::processSensors();
        EXPECT_FALSE(coupler->isError.getValue()) << "step " << i;
        // The rocker stays on the side it started on.
        EXPECT_GT(joint[1], ground[1]) << "step " << i;
        lowest = std::min(lowest, joint[0]);
        highest = std::max(highest, joint[0]);
    }
    // ... and rocks: the joint swings back and forth.
    EXPECT_GT(highest - lowest, 0.5f);

    // Moving the crank's centre carries the whole linkage along.
    crank->getOriginAxle()->origin = SbVec3f(-1.5f, 1, 0);
    EXPECT_NEAR(0.0f, distance(crank->getInertAxle()->origin.getValue(), start->origin.getValue()),
                1e-3f);
}

}  // namespace
