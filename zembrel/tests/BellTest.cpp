// The bell's ringing rule: once when the arrows come to overlap, again only
// after they have parted; the second arrow's length sets the speed.

#include "Arrow.h"
#include "Axle.h"
#include "Bell.h"
#include "LinkTestSupport.h"
#include "PointerMouseRig.h"

#include <Inventor/nodes/SoSeparator.h>

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

struct Ring {
    std::string file;
    float rate;
};
std::vector<Ring> rings;

void
recordRing(const char* file, float rate)
{
    rings.push_back({file, rate});
}

class BellTest : public ::testing::Test {
  protected:
    void SetUp() override
    {
        linktest::initWithResources();
        rings.clear();
        Bell::ringFunction = recordRing;
        bell = new Bell;
        bell->ref();
        // A new bell's arrows overlap; part them first, as the palette's
        // settings do, so that nothing rings while it is set up.
        bell->getArrow2()->getOriginAxle()->origin = SbVec3f(4, 1, 0);
        bell->getArrow1()->getOriginAxle()->origin = SbVec3f(0, 1, 0);
        bell->getArrow1()->length = 1.5f;
        bell->getArrow2()->length = 1.0f;
        rings.clear();
    }
    void TearDown() override
    {
        bell->unref();
        Bell::ringFunction = Bell::playRing;
    }
    // Moves the second end to distance d from the first along x.
    void moveTo(float d) { bell->getArrow2()->getOriginAxle()->origin = SbVec3f(d, 1, 0); }

    Bell* bell;
};

TEST_F(BellTest, RingsOnceEachTimeTheArrowsComeToOverlap)
{
    const struct {
        float distance;
        size_t rings;
    } steps[] = {
        {4.0f, 0}, {3.0f, 0},  {2.5f, 0},  // touching is not overlapping
        {2.4f, 1}, {1.0f, 1},  {0.2f, 1},  // in and further in: one ring
        {2.49f, 1}, {2.6f, 1}, {2.0f, 2},  // out and in again: a second ring
        {2.0f, 2}, {-1.0f, 2},             // through to the far side
    };
    for (const auto& s : steps) {
        moveTo(s.distance);
        EXPECT_EQ(s.rings, rings.size()) << "at distance " << s.distance;
    }
    ASSERT_FALSE(rings.empty());
    EXPECT_EQ("sounds/bell.aiff", rings[0].file);
    EXPECT_FLOAT_EQ(1.0f, rings[0].rate);
}

TEST_F(BellTest, SecondArrowLengthSetsTheSpeedAndZeroMeansAsRecorded)
{
    bell->soundFileName = "sounds/other.aiff";
    const struct {
        float len2;
        float rate;
    } cases[] = {{2.0f, 0.5f}, {0.5f, 2.0f}, {0.0f, 0.0f}};
    for (const auto& c : cases) {
        moveTo(5.0f);
        bell->getArrow2()->length = c.len2;
        rings.clear();
        moveTo(1.4f);  // closer than arrow1 alone
        ASSERT_EQ(1u, rings.size()) << "length " << c.len2;
        EXPECT_FLOAT_EQ(c.rate, rings[0].rate) << "length " << c.len2;
        EXPECT_EQ("sounds/other.aiff", rings[0].file);
    }
}

TEST_F(BellTest, LengtheningAnArrowRingsWithoutAnyAxleMoving)
{
    moveTo(3.0f);
    ASSERT_TRUE(rings.empty());
    bell->getArrow1()->length = 1.9f;
    EXPECT_TRUE(rings.empty());
    bell->getArrow1()->length = 2.1f;
    EXPECT_EQ(1u, rings.size());
}

TEST_F(BellTest, DraggingTheStrikersLengthHandleIntoTheBellRingsIt)
{
    // Ends 4 apart; the striker's handle sits just beyond its tip at 1.5.
    PointerMouseRig rig(bell);
    const SbVec3f grab(1.64f, 1.2f, 0.2f);
    rig.drag(grab, {grab + SbVec3f(0.5f, 0, 0), grab + SbVec3f(1.0f, 0, 0)});
    EXPECT_NEAR(2.5f, bell->getArrow1()->length.getValue(), 0.02f);
    EXPECT_TRUE(rings.empty());
    rig.drag(grab + SbVec3f(1.0f, 0, 0), {grab + SbVec3f(1.6f, 0, 0)});
    EXPECT_NEAR(3.1f, bell->getArrow1()->length.getValue(), 0.02f);
    EXPECT_EQ(1u, rings.size());
}

TEST_F(BellTest, WritingAnOverlappingBellNeverRings)
{
    moveTo(2.0f);
    ASSERT_EQ(1u, rings.size());
    SoSeparator* root = new SoSeparator;
    root->ref();
    root->addChild(bell);
    const std::string text = linktest::writeScene(root);
    EXPECT_EQ(1u, rings.size());
    EXPECT_EQ(std::string::npos, text.find("BellEngine")) << text;

    // Read back, the bell keeps its place and rings when the arrows part
    // and meet again.
    SoSeparator* back = linktest::readScene(text);
    ASSERT_TRUE(back);
    EXPECT_EQ(1u, rings.size());
    Bell* b = static_cast<Bell*>(linktest::findAll(back, Bell::getClassTypeId()).at(0));
    EXPECT_FLOAT_EQ(1.0f, b->getArrow2()->length.getValue());
    b->getArrow2()->getOriginAxle()->origin = SbVec3f(3.5f, 1, 0);
    b->getArrow2()->getOriginAxle()->origin = SbVec3f(1.5f, 1, 0);
    EXPECT_EQ(2u, rings.size());
    back->unref();
    root->unref();
}

TEST_F(BellTest, TipAxlesAreHidden)
{
    EXPECT_FALSE(bell->getArrow1()->getInertAxle()->isShowingParts());
    EXPECT_FALSE(bell->getArrow2()->getInertAxle()->isShowingParts());
    EXPECT_TRUE(bell->getArrow1()->getOriginAxle()->isShowingParts());
}

}  // namespace
