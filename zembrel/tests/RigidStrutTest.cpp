// A rigid strut carries its far end along and takes a new offset from a
// drag of that end.

#include "Axle.h"
#include "LinkTestSupport.h"
#include "RigidStrut.h"
#include "RigidStrutEngine.h"

#include <Inventor/nodes/SoRotationXYZ.h>
#include <Inventor/nodes/SoScale.h>
#include <Inventor/nodes/SoSeparator.h>
#include <gtest/gtest.h>

#include <cmath>

namespace {

using linktest::near;
using linktest::partNode;

// The part is looked up by name and cast with no null check, so the link passed in must have an
// "angleRotator" part of that type.
float
angleOf(SoNode* link)
{
    return static_cast<SoRotationXYZ*>(partNode(link, "angleRotator"))->angle.getValue();
}

// The bar's length is read as the x component of its scale: a bar from (0, 2, 0) to (1, 2, 0)
// gives 1.
float
lengthOf(SoNode* link)
{
    return static_cast<SoScale*>(partNode(link, "oneDScaler"))->scaleFactor.getValue()[0];
}

// The fixture holds a reference on the bar alone. The two axle pointers are borrowed from the bar,
// so they are good only while it keeps those parts.
class RigidStrutTest : public ::testing::Test {
  protected:
    void SetUp() override
    {
        linktest::initWithResources();
        bar = new RigidStrut;
        bar->ref();
        a = bar->getOriginAxle();
        b = bar->getEndPointAxle();
    }
    void TearDown() override { bar->unref(); }

    // What the end axle's shaft does for a drag: start, move, finish.
    void dragEndTo(const SbVec3f& p)
    {
        RigidStrut::endAxleStartCB(bar, nullptr);
        b->origin = p;
        // The result is dropped on purpose: reading the angle makes Inventor evaluate it while the
        // drag is still open, as a redraw between two mouse moves would.
        angleOf(bar);
        RigidStrut::endAxleFinishCB(bar, nullptr);
    }

    RigidStrut* bar;
    Axle* a;
    Axle* b;
};

TEST_F(RigidStrutTest, NewBarRunsFromTwoToOneTwo)
{
    EXPECT_EQ(a->origin.getValue(), SbVec3f(0, 2, 0));
    EXPECT_EQ(b->origin.getValue(), SbVec3f(1, 2, 0));
    EXPECT_NEAR(angleOf(bar), 0.0f, 1e-6f);
    EXPECT_NEAR(lengthOf(bar), 1.0f, 1e-6f);
    // The carried end never shows legs and never joins or unlocks.
    EXPECT_FALSE(b->isWithLegs());
    EXPECT_LT(b->pinActivationDist.getValue(), 0.0f);
    EXPECT_TRUE(a->isWithLegs());
}

TEST_F(RigidStrutTest, MovingTheOriginCarriesTheEnd)
{
    a->origin.setValue(3, 1, 0);
    EXPECT_TRUE(near(b->origin.getValue(), SbVec3f(4, 1, 0)));
    EXPECT_NEAR(angleOf(bar), 0.0f, 1e-6f);
    EXPECT_NEAR(lengthOf(bar), 1.0f, 1e-6f);
}

TEST_F(RigidStrutTest, DragOfTheEndTurnsTheBarAndFixesANewOffset)
{
    // The drag is spelled out here instead of using dragEndTo, because the angle and length are
    // checked before the finish callback: the bar must already follow the end in mid-drag.
    RigidStrut::endAxleStartCB(bar, nullptr);
    b->origin.setValue(0, 3, 0);
    EXPECT_NEAR(angleOf(bar), 3.14159265f / 2, 1e-5f);
    EXPECT_NEAR(lengthOf(bar), 1.0f, 1e-5f);
    RigidStrut::endAxleFinishCB(bar, nullptr);

    // The new offset is end minus origin, (0, 3, 0) - (0, 2, 0) = (0, 1, 0). An origin at (5, 5,
    // 0) therefore puts the end at (5, 6, 0).
    EXPECT_TRUE(near(bar->getEngine()->offset.getValue(), SbVec3f(0, 1, 0)));
    EXPECT_TRUE(bar->getEngine()->isOffsetMode.getValue());
    a->origin.setValue(5, 5, 0);
    EXPECT_TRUE(near(b->origin.getValue(), SbVec3f(5, 6, 0)));
    EXPECT_NEAR(angleOf(bar), 3.14159265f / 2, 1e-5f);
}

TEST_F(RigidStrutTest, DragOntoTheOriginGivesAPointThatMovesAsOne)
{
    dragEndTo(SbVec3f(0, 2, 0));
    EXPECT_NEAR(lengthOf(bar), 0.0f, 1e-6f);
    // A bar of no length has no direction, yet its angle must come out as 0. A NaN would fail this
    // check too.
    EXPECT_NEAR(angleOf(bar), 0.0f, 1e-6f);
    EXPECT_TRUE(near(bar->getEngine()->offset.getValue(), SbVec3f(0, 0, 0)));
    a->origin.setValue(-1, 4, 0);
    EXPECT_TRUE(near(b->origin.getValue(), SbVec3f(-1, 4, 0)));
}

TEST_F(RigidStrutTest, SetZPlaneTakesBothEndsAlongAndKeepsTheShape)
{
    // The offset becomes (1, 1, 0), which gives the angle of 45 degrees and the length of sqrt(2)
    // expected at the end.
    dragEndTo(SbVec3f(1, 3, 0));
    bar->setZPlane(1.5f);
    EXPECT_FLOAT_EQ(a->origin.getValue()[2], 1.5f);
    EXPECT_FLOAT_EQ(b->origin.getValue()[2], 1.5f);
    EXPECT_FLOAT_EQ(bar->origin.getValue()[2], 1.5f);
    // Carried on in the new plane, by the same offset.
    a->origin.setValue(-1, 0, 1.5f);
    EXPECT_TRUE(near(b->origin.getValue(), SbVec3f(0, 1, 1.5f)));
    EXPECT_NEAR(angleOf(bar), 3.14159265f / 4, 1e-5f);
    EXPECT_NEAR(lengthOf(bar), std::sqrt(2.0f), 1e-5f);
}

TEST_F(RigidStrutTest, ReadBackKeepsTheSavedShape)
{
    dragEndTo(SbVec3f(-2, 4, 0));
    SoSeparator* root = new SoSeparator;
    root->ref();
    root->addChild(bar);
    const std::string text = linktest::writeScene(root);
    // This releases the scene but not the bar, which the fixture's own reference keeps alive until
    // TearDown.
    root->unref();

    SoSeparator* back = linktest::readScene(text);
    ASSERT_NE(back, nullptr) << text;
    RigidStrut* r = static_cast<RigidStrut*>(back->getChild(0));
    EXPECT_TRUE(near(r->getEndPointAxle()->origin.getValue(), SbVec3f(-2, 4, 0)));
    EXPECT_NEAR(lengthOf(r), std::sqrt(8.0f), 1e-4f);
    // Moving the origin shows that the offset (-2, 2, 0) came back as well, not just the two saved
    // positions.
    r->getOriginAxle()->origin.setValue(0, 0, 0);
    EXPECT_TRUE(near(r->getEndPointAxle()->origin.getValue(), SbVec3f(-2, 2, 0)));
    EXPECT_FALSE(r->getEndPointAxle()->isWithLegs());
    back->unref();
}

TEST_F(RigidStrutTest, WithoutAxlesTheBarStillDraws)
{
    // From here on the fixture's axle pointers must not be used, since they hold no reference to
    // the removed parts.
    ASSERT_TRUE(bar->setPart("originAxle", nullptr));
    ASSERT_TRUE(bar->setPart("endPointAxle", nullptr));
    // Connections are taken down first so that the second call really sets them up again, now with
    // no axles to connect.
    bar->setUpConnections(FALSE, FALSE);
    bar->setUpConnections(TRUE, FALSE);
    EXPECT_EQ(bar->getAxlePtrs()->getLength(), 0);
    RigidStrut::endAxleStartCB(bar, nullptr);
    RigidStrut::endAxleFinishCB(bar, nullptr);
    bar->origin.setValue(1, 1, 0);
    EXPECT_TRUE(std::isfinite(angleOf(bar)));
    EXPECT_TRUE(std::isfinite(lengthOf(bar)));
}

}  // namespace
