// The strut family in the world: the palette's pieces as the world makes
// them, and their axles joining other pieces' axles under real drags.

#include "Axle.h"
#include "AxleDragDriver.h"
#include "DoubleStrut.h"
#include "LinkTestSupport.h"
#include "RigidStrut.h"
#include "Strut.h"
#include "WorldInfo.h"

#include <Inventor/nodes/SoSeparator.h>
#include <gtest/gtest.h>

#include <cmath>

namespace {

using linktest::near;

class StrutWorldTest : public ::testing::Test {
  protected:
    void SetUp() override
    {
        linktest::initWithResources();
        Axle::setSoundPlayer(silent);
        world = new WorldInfo;
    }
    void TearDown() override
    {
        delete world;
        Axle::setSoundPlayer(nullptr);
    }
    static void silent(int) {}

    // Index of an axle in the world's list, -1 if it is not there.
    int listed(Axle* a) { return world->findAxle(a); }
    MechPiece* ownerOf(Axle* a)
    {
        const int i = listed(a);
        return i < 0 ? nullptr : static_cast<MechPiece*>(world->getAxleOwner(i));
    }

    WorldInfo* world = nullptr;
};

TEST_F(StrutWorldTest, PaletteDoubleStrutStandsWithItsJointAbove)
{
    world->addNewDoubleStrut();
    ASSERT_NE(world->getCurrentPiece(), nullptr);
    ASSERT_TRUE(world->getCurrentPiece()->isOfType(DoubleStrut::getClassTypeId()));
    DoubleStrut* ds = static_cast<DoubleStrut*>(world->getCurrentPiece());
    const SbVec3f j = ds->getSharedAxle()->origin.getValue();
    EXPECT_NEAR(j[0], 0.0f, 1e-3f);
    EXPECT_NEAR(j[1], 1.0f + std::sqrt(1.75f), 1e-3f);
    linktest::processSensors();
    EXPECT_FALSE(ds->isShowingError());
    // All four axles are the world's, owned by the double strut.
    SbPList* axles = ds->getAxlePtrs();
    ASSERT_EQ(axles->getLength(), 4);
    for (int i = 0; i < 4; i++) {
        Axle* a = static_cast<Axle*>((*axles)[i]);
        EXPECT_GE(listed(a), 0) << i;
        EXPECT_EQ(ownerOf(a), ds) << i;
    }
}

TEST_F(StrutWorldTest, PaletteRigidStrutRunsOneUnitAlongX)
{
    world->addNewRigidStrut();
    ASSERT_NE(world->getCurrentPiece(), nullptr);
    ASSERT_TRUE(world->getCurrentPiece()->isOfType(RigidStrut::getClassTypeId()));
    RigidStrut* bar = static_cast<RigidStrut*>(world->getCurrentPiece());
    const SbVec3f a = bar->getOriginAxle()->origin.getValue();
    const SbVec3f b = bar->getEndPointAxle()->origin.getValue();
    EXPECT_TRUE(near(SbVec3f(a[0], a[1], 0), SbVec3f(0, 2, 0)));
    EXPECT_TRUE(near(b - a, SbVec3f(1, 0, 0)));
    EXPECT_GE(listed(bar->getOriginAxle()), 0);
    EXPECT_GE(listed(bar->getEndPointAxle()), 0);
}

TEST_F(StrutWorldTest, AnAxleDroppedOnTheJointFollowsTheJointItself)
{
    world->addNewDoubleStrut();
    DoubleStrut* ds = static_cast<DoubleStrut*>(world->getCurrentPiece());
    world->addNewAxle();
    Axle* free = static_cast<Axle*>(world->getCurrentPiece());
    Axle* joint = ds->getSharedAxle();
    const SbVec3f j = joint->origin.getValue();

    AxleDragDriver driver(world->getScene());
    const SbVec3f p = free->origin.getValue();
    ASSERT_TRUE(driver.drag(AxleDragDriver::pixelOf(p[0], p[1]),
                            AxleDragDriver::pixelOf(j[0] + 0.1f, j[1] - 0.1f)));
    // The joint, not strut2's hidden axle at the same place.
    EXPECT_EQ(free->getLeader(), joint);
    // Moving an end of the double strut swings the joint, and the follower
    // with it.
    ds->getStrut2()->getEndPointAxle()->origin.setValue(1.0f, 0.8f, 0);
    const SbVec3f j2 = joint->origin.getValue();
    const SbVec3f f2 = free->origin.getValue();
    EXPECT_NEAR(f2[0], j2[0], 1e-4f);
    EXPECT_NEAR(f2[1], j2[1], 1e-4f);
}

TEST_F(StrutWorldTest, TheCarriedEndAndTheJointNeverJoinAnything)
{
    world->addNewDoubleStrut();
    DoubleStrut* ds = static_cast<DoubleStrut*>(world->getCurrentPiece());
    world->addNewRigidStrut();
    RigidStrut* bar = static_cast<RigidStrut*>(world->getCurrentPiece());

    AxleDragDriver driver(world->getScene());
    // The rigid strut's far end dropped onto the double strut's end axle.
    const SbVec3f e = bar->getEndPointAxle()->origin.getValue();
    const SbVec3f target = ds->getStrut2()->getEndPointAxle()->origin.getValue();
    ASSERT_TRUE(driver.drag(AxleDragDriver::pixelOf(e[0], e[1]),
                            AxleDragDriver::pixelOf(target[0], target[1] + 0.1f)));
    EXPECT_EQ(bar->getEndPointAxle()->getLeader(), nullptr);
    EXPECT_TRUE(near(bar->getEndPointAxle()->origin.getValue(),
                     SbVec3f(target[0], target[1] + 0.1f, e[2]), 0.05f));

    // The joint dropped onto the rigid strut's origin axle.
    const SbVec3f j = ds->getSharedAxle()->origin.getValue();
    const SbVec3f o = bar->getOriginAxle()->origin.getValue();
    ASSERT_TRUE(driver.drag(AxleDragDriver::pixelOf(j[0], j[1]),
                            AxleDragDriver::pixelOf(o[0] + 0.1f, o[1])));
    EXPECT_EQ(ds->getSharedAxle()->getLeader(), nullptr);
    EXPECT_EQ(bar->getOriginAxle()->getLeader(), nullptr);
}

}  // namespace
