// The shadow kit: its scene structure, the overrides that make everything
// one flat grey, switching it on and off without needless notification,
// and where the shadow of a subgraph ends up.

#include <gtest/gtest.h>

#include <Inventor/SbViewportRegion.h>
#include <Inventor/actions/SoGetBoundingBoxAction.h>
#include <Inventor/nodes/SoCube.h>
#include <Inventor/nodes/SoLightModel.h>
#include <Inventor/nodes/SoMaterial.h>
#include <Inventor/nodes/SoSeparator.h>
#include <Inventor/nodes/SoSwitch.h>
#include <Inventor/nodes/SoTranslation.h>
#include <Inventor/sensors/SoFieldSensor.h>


#include "Shadow.h"
#include "ShadowKit.h"
#include "LinkTestSupport.h"
#include "ZembrelClasses.h"

namespace {

// Inventor nodes start with a reference count of zero, so the fixture takes a reference at once.
// Without it, the first action or write that refs and unrefs the kit would delete it.
class ShadowKitTest : public ::testing::Test {
  protected:
    void SetUp() override
    {
        initZembrelClasses();
        kit = new ShadowKit;
        kit->ref();
    }
    void TearDown() override { kit->unref(); }

    SoSwitch *topSwitch() { return static_cast<SoSwitch *>(linktest::partNode(kit, "topSwitch")); }

    ShadowKit *kit = nullptr;
};

// The order of children matters, because a switch does not save and restore traversal state. The
// shadow node comes first so that its matrix is still in force when the separator beside it is
// traversed. Inside the separator, light model and material precede the group for the same reason.
TEST_F(ShadowKitTest, ShadowMatrixAppliesToTheOverriddenStuff)
{
    SoSwitch *sw = topSwitch();
    ASSERT_NE(sw, nullptr);
    ASSERT_EQ(sw->getNumChildren(), 2);
    EXPECT_EQ(sw->getChild(0), kit->getPart("shadow", FALSE));
    SoNode *sep = linktest::partNode(kit, "separator");
    ASSERT_EQ(sw->getChild(1), sep);
    SoGroup *group = static_cast<SoGroup *>(sep);
    ASSERT_EQ(group->getNumChildren(), 3);
    EXPECT_TRUE(group->getChild(0)->isOfType(SoLightModel::getClassTypeId()));
    EXPECT_TRUE(group->getChild(1)->isOfType(SoMaterial::getClassTypeId()));
    EXPECT_TRUE(group->getChild(2)->isOfType(SoGroup::getClassTypeId()));

    SoLightModel *model = static_cast<SoLightModel *>(group->getChild(0));
    EXPECT_EQ(model->model.getValue(), SoLightModel::BASE_COLOR);
    // Override makes Inventor ignore nodes of the same kind further down. Without it, a piece with
    // its own material would show its colours in the shadow.
    EXPECT_TRUE(model->isOverride());
    SoMaterial *material = static_cast<SoMaterial *>(group->getChild(1));
    EXPECT_TRUE(material->isOverride());
    EXPECT_EQ(material->diffuseColor[0], SbColor(0.1f, 0.1f, 0.1f));
    EXPECT_EQ(material->transparency[0], 0.0f);

    EXPECT_TRUE(kit->isShown());
}

TEST_F(ShadowKitTest, ShowAndHideChangeTheSwitchOnlyWhenNeeded)
{
    int changes = 0;
    SoFieldSensor watch([](void *n, SoSensor *) { ++*static_cast<int *>(n); }, &changes);
    // Priority 0 makes the sensor fire at once, inside the change itself. With a higher one the
    // call would wait in the delay queue and the counts below would lag behind.
    watch.setPriority(0);
    watch.attach(&topSwitch()->whichChild);

    kit->show();
    // Setting an Inventor field notifies even when the value stays the same, so a count of 0 means
    // that show() left the field alone.
    EXPECT_EQ(changes, 0) << "showing a shown kit";
    kit->hide();
    EXPECT_EQ(changes, 1);
    EXPECT_FALSE(kit->isShown());
    EXPECT_EQ(topSwitch()->whichChild.getValue(), SO_SWITCH_NONE);
    kit->hide();
    EXPECT_EQ(changes, 1) << "hiding a hidden kit";
    kit->show();
    EXPECT_EQ(changes, 2);
    EXPECT_TRUE(kit->isShown());
}

TEST_F(ShadowKitTest, TheShadowOfTheStuffLiesFlatOnThePlane)
{
    SoSeparator *scene = new SoSeparator;
    SoTranslation *up = new SoTranslation;
    up->translation.setValue(0, 3, 0);
    scene->addChild(up);
    scene->addChild(new SoCube);   // 2 x 2 x 2 around (0, 3, 0)
    // The kit now holds the scene, which in turn keeps the translation node alive for the move at
    // the end of the test.
    ASSERT_TRUE(kit->setPart("stuff", scene));
    ASSERT_TRUE(kit->set("shadow", "projectionPlane 0 1 0 .04 direction 0 -1 0"));

    SoGetBoundingBoxAction bb(SbViewportRegion(0, 0));
    bb.apply(kit);
    const SbBox3f box = bb.getXfBoundingBox().project();
    // Lowest and highest y are both the plane's height, so the cube has been pressed flat; with
    // light straight down, its outline in x and z stays as it was.
    EXPECT_NEAR(box.getMin()[1], 0.04f, 1e-5f);
    EXPECT_NEAR(box.getMax()[1], 0.04f, 1e-5f);
    EXPECT_NEAR(box.getMin()[0], -1.0f, 1e-5f);
    EXPECT_NEAR(box.getMax()[2], 1.0f, 1e-5f);

    // Slanted light: the shadow slides along x by the height.
    kit->set("shadow", "direction 1 -1 0");
    bb.apply(kit);
    const SbBox3f slanted = bb.getXfBoundingBox().project();
    // Each unit of drop moves a point one unit along x. The cube's bottom at y = 2 drops 1.96,
    // taking the left edge from -1 to 0.96; its top at y = 4 drops 3.96, taking the right edge
    // from 1 to 4.96.
    EXPECT_NEAR(slanted.getMin()[0], -1.0f + (2.0f - 0.04f), 1e-4f);
    EXPECT_NEAR(slanted.getMax()[0], 1.0f + (4.0f - 0.04f), 1e-4f);

    // Hidden, it has no extent at all.
    kit->hide();
    bb.apply(kit);
    EXPECT_TRUE(bb.getXfBoundingBox().project().isEmpty());

    // The shadow follows the scene with no further work.
    kit->show();
    // The cube's top is now at y = 6 and drops 5.96, so the right edge lands at 6.96. Only the
    // translation inside the part is touched, not the kit.
    up->translation.setValue(0, 5, 0);
    bb.apply(kit);
    EXPECT_NEAR(bb.getXfBoundingBox().project().getMax()[0], 1.0f + (6.0f - 0.04f), 1e-4f);
}

TEST_F(ShadowKitTest, WrittenAndReadBackTheShadowIsAimedTheSame)
{
    kit->set("shadow", "projectionPlane 0 1 0 .04 direction 2 -1 -3");

    const std::string text = linktest::writeScene(kit);
    // Inventor writes a "fields [" list for node classes that it does not treat as built in, so
    // the kit and its parts must be written without one.
    EXPECT_EQ(text.find("fields ["), std::string::npos) << text;
    // The matrix and the overrides follow from the kit itself.
    EXPECT_EQ(text.find("matrix"), std::string::npos) << text;
    EXPECT_EQ(text.find("LightModel"), std::string::npos) << text;
    EXPECT_EQ(text.find("Material"), std::string::npos) << text;

    SoSeparator *read = linktest::readScene(text);
    ASSERT_NE(read, nullptr);
    ASSERT_TRUE(read->getChild(0)->isOfType(ShadowKit::getClassTypeId()));
    ShadowKit *copy = static_cast<ShadowKit *>(read->getChild(0));
    // Whether shadows are shown is the world's state, not the file's.
    EXPECT_TRUE(copy->isShown());
    SoMaterial *dark = static_cast<SoMaterial *>(linktest::partNode(copy, "material"));
    ASSERT_NE(dark, nullptr);
    // The override flag has to be set again on the copy, as the text holds no material to read it
    // from.
    EXPECT_TRUE(dark->isOverride());
    Shadow *projector = static_cast<Shadow *>(copy->getPart("shadow", FALSE));
    ASSERT_NE(projector, nullptr);
    EXPECT_EQ(projector->direction.getValue(), SbVec3f(2, -1, -3));
    SbVec3f landed;
    projector->matrix.getValue().multVecMatrix(SbVec3f(0, 1, 0), landed);
    // From y = 1 to the plane at 0.04 is a drop of 0.96, so the point moves 2 * 0.96 = 1.92 in x
    // and -3 * 0.96 = -2.88 in z.
    EXPECT_NEAR(landed[0], 1.92f, 1e-5f);
    EXPECT_NEAR(landed[1], 0.04f, 1e-5f);
    EXPECT_NEAR(landed[2], -2.88f, 1e-5f);
    read->unref();
}

} // namespace
