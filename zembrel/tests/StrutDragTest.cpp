// The strut family under real mouse drags of its axles' shafts: the rigid
// strut's far end and the double strut's joint.

#include "Axle.h"
#include "AxleDragDriver.h"
#include "DoubleStrut.h"
#include "LinkTestSupport.h"
#include "RigidStrut.h"
#include "RigidStrutEngine.h"
#include "Strut.h"

#include <Inventor/nodes/SoRotationXYZ.h>
#include <Inventor/nodes/SoSeparator.h>
#include <gtest/gtest.h>

#include <cmath>

namespace {

using linktest::near;

class StrutDragTest : public ::testing::Test {
  protected:
    void SetUp() override
    {
        linktest::initWithResources();
        scene = new SoSeparator;
        scene->ref();
    }
    void TearDown() override { scene->unref(); }
    SoSeparator* scene;
};

SbVec2s
pixel(const SbVec3f& p)
{
    return AxleDragDriver::pixelOf(p[0], p[1]);
}

TEST_F(StrutDragTest, RigidStrutTakesItsNewOffsetFromADragOfItsEnd)
{
    RigidStrut* bar = new RigidStrut;
    scene->addChild(bar);
    AxleDragDriver driver(scene);
    Axle* end = bar->getEndPointAxle();
    SoRotationXYZ* rot =
        static_cast<SoRotationXYZ*>(linktest::partNode(bar, "angleRotator"));

    // Drag the far end from (1, 2) up to (0, 3): the bar turns while dragged.
    float angleMidDrag = 0;
    ASSERT_TRUE(driver.drag(pixel(end->origin.getValue()), AxleDragDriver::pixelOf(0, 3),
                            [&] { angleMidDrag = rot->angle.getValue(); }));
    EXPECT_NEAR(angleMidDrag, 3.14159265f / 2, 0.05f);
    EXPECT_TRUE(near(end->origin.getValue(), SbVec3f(0, 3, 0), 0.05f));
    EXPECT_TRUE(near(bar->getEngine()->offset.getValue(), SbVec3f(0, 1, 0), 0.05f));
    EXPECT_TRUE(bar->getEngine()->isOffsetMode.getValue());

    // The origin now carries the end by the new offset.
    bar->getOriginAxle()->origin.setValue(2, -1, 0);
    EXPECT_TRUE(near(end->origin.getValue(), SbVec3f(2, 0, 0), 0.05f));
    EXPECT_NEAR(rot->angle.getValue(), 3.14159265f / 2, 0.05f);
}

TEST_F(StrutDragTest, DoubleStrutJointDragSetsTheLengths)
{
    DoubleStrut* ds = linktest::paletteDoubleStrut();
    scene->addChild(ds);
    // Out of reach first, so that the drag has an error to clear.
    ds->getStrut2()->getEndPointAxle()->origin.setValue(3.5f, 1, 0);
    Axle* joint = ds->getSharedAxle();
    const SbVec3f start = joint->origin.getValue();
    linktest::processSensors();
    ASSERT_TRUE(ds->isShowingError());

    AxleDragDriver driver(scene);
    float size1MidDrag = 0, size2MidDrag = 0;
    bool errorMidDrag = true;
    ASSERT_TRUE(driver.drag(pixel(start), AxleDragDriver::pixelOf(1, 3), [&] {
        size1MidDrag = ds->size1.getValue();
        size2MidDrag = ds->size2.getValue();
        linktest::processSensors();
        errorMidDrag = ds->isShowingError() || ds->getStrut1()->isShowingError();
    }));
    EXPECT_NEAR(size1MidDrag, std::sqrt(2.5f * 2.5f + 4.0f), 0.05f);
    EXPECT_NEAR(size2MidDrag, std::sqrt(2.5f * 2.5f + 4.0f), 0.05f);
    EXPECT_FALSE(errorMidDrag);

    // Dropped: the joint stays, the lengths are what the drag measured.
    EXPECT_TRUE(near(joint->origin.getValue(), SbVec3f(1, 3, 0), 0.05f));
    linktest::processSensors();
    EXPECT_FALSE(ds->isShowingError());
    const float s1 = ds->size1.getValue(), s2 = ds->size2.getValue();
    ds->getStrut2()->getEndPointAxle()->origin.setValue(3.4f, 1.2f, 0);
    const SbVec3f j = joint->origin.getValue();
    EXPECT_NEAR((j - ds->origin.getValue()).length(), s1, 1e-3f);
    EXPECT_NEAR((j - ds->endPoint.getValue()).length(), s2, 1e-3f);
    EXPECT_GT(j[1], 1.5f);  // still on the side it was dropped on
}

}  // namespace
