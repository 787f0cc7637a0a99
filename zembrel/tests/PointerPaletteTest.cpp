// The palette's wheel, arrow, double arrow and bell: the world's add-new
// operations give each its settings, and the pieces stand where those
// settings put them, in the table's active plane.

#include "Arrow.h"
#include "Axle.h"
#include "Bell.h"
#include "DoubleArrow.h"
#include "LinkTestSupport.h"
#include "TableTop.h"
#include "Wheel.h"
#include "WorldInfo.h"

#include <Inventor/nodes/SoSeparator.h>

#include <gtest/gtest.h>

#include <cmath>
#include <vector>

namespace {

// Adds pieces through the world's own add-new methods and compares their driven axles with
// positions worked out by hand. added calls one such method and takes the last child of the scene
// as the new piece. SetUp moves the active plane before anything is added, so every expected depth
// is kPlane. rings counts the calls made through the bell's hook and starts at zero for each test.
int rings = 0;
void
countRing(const char*, float)
{
    rings++;
}

class PointerPaletteTest : public ::testing::Test {
  protected:
    void SetUp() override
    {
        linktest::initWithResources();
        rings = 0;
        Bell::ringFunction = countRing;
        world = new WorldInfo;
        world->setShadowOn(FALSE);
        // The plane is set away from zero, so a piece that ignored it would show up by its depth.
        world->getTableTop()->activePlane = kPlane;
    }
    void TearDown() override
    {
        delete world;
        Bell::ringFunction = Bell::playRing;
    }
    template <class T>
    T* added(void (WorldInfo::*add)())
    {
        (world->*add)();
        SoNode* last = world->getScene()->getChild(world->getScene()->getNumChildren() - 1);
        // A piece of another class comes back as null, which the callers stop on before using it.
        return last->isOfType(T::getClassTypeId()) ? static_cast<T*>(last) : nullptr;
    }

    static constexpr float kPlane = 0.5f;
    WorldInfo* world = nullptr;
};

void
expectNear(const SbVec3f& expected, const SbVec3f& actual, float tol = 1e-3f)
{
    for (int i = 0; i < 3; i++)
        EXPECT_NEAR(expected[i], actual[i], tol) << "component " << i;
}

TEST_F(PointerPaletteTest, NewWheelTurnsAboutItsAxleWithItsRimAxleAtRadiusOne)
{
    Wheel* w = added<Wheel>(&WorldInfo::addNewWheel);
    ASSERT_TRUE(w);
    expectNear(SbVec3f(-1, 1.5f, kPlane), w->getOriginAxle()->origin.getValue());
    expectNear(SbVec3f(0, 1.5f, kPlane), w->getInertAxle()->origin.getValue());
    // Only the centre axle is turned. The rim axle must follow from (-1 + 1, 1.5) to (-1, 1.5 +
    // 1).
    w->getOriginAxle()->zRotation = (float)M_PI / 2;
    expectNear(SbVec3f(-1, 2.5f, kPlane), w->getInertAxle()->origin.getValue());
}

TEST_F(PointerPaletteTest, NewArrowPointsAtItsDirectionAxle)
{
    Arrow* a = added<Arrow>(&WorldInfo::addNewArrow);
    ASSERT_TRUE(a);
    const float h = 3.0f / std::sqrt(2.0f);
    expectNear(SbVec3f(h, 1 + h, kPlane), a->getInertAxle()->origin.getValue());
}

TEST_F(PointerPaletteTest, NewDoubleArrowSpansItsTwoEnds)
{
    DoubleArrow* d = added<DoubleArrow>(&WorldInfo::addNewDoubleArrow);
    ASSERT_TRUE(d);
    // The unit vector runs from the first end (0, 2) to the second (3, 1). Arrow one reaches 1.5
    // along it to about (1.423, 1.526); arrow two comes back 2.5 from its own end to about (0.628,
    // 1.791).
    const SbVec3f u = SbVec3f(3, -1, 0) / std::sqrt(10.0f);
    expectNear(SbVec3f(0, 2, kPlane) + 1.5f * u, d->getArrow1()->getInertAxle()->origin.getValue());
    expectNear(SbVec3f(3, 1, kPlane) - 2.5f * u, d->getArrow2()->getInertAxle()->origin.getValue());
}

TEST_F(PointerPaletteTest, NewBellIsSilentUntilItsArrowsMeet)
{
    Bell* b = added<Bell>(&WorldInfo::addNewBell);
    ASSERT_TRUE(b);
    EXPECT_EQ(0, rings);
    EXPECT_FALSE(b->overlapping.getValue());
    EXPECT_STREQ("sounds/bell.aiff", b->soundFileName.getValue().getString());
    // The move keeps the depth at kPlane, because depth counts in the distance between the ends.
    // Going from apart to overlapping must ring exactly once.
    b->getArrow2()->getOriginAxle()->origin = SbVec3f(1, 2, kPlane);
    EXPECT_EQ(1, rings);
}

}  // namespace
