// The world without a window: its scene graph, linking a read scene,
// fitting the table, shadows, selection by clicking, delete and undelete.

#include "Axle.h"
#include "MechPiece.h"
#include "Shadow.h"
#include "ShadowKit.h"
#include "TableTop.h"
#include "WorldInfo.h"
#include "ZembrelClasses.h"
#include "ZembrelApp.h"
#include "AxleShaft.h"
#include "AxleDragDriver.h"
#include "LinkTestSupport.h"

#include <Inventor/SbViewportRegion.h>
#include <Inventor/SoDB.h>
#include <Inventor/SoInput.h>
#include <Inventor/actions/SoHandleEventAction.h>
#include <Inventor/draggers/SoTranslate1Dragger.h>
#include <Inventor/events/SoMouseButtonEvent.h>
#include <Inventor/nodes/SoCube.h>
#include <Inventor/nodes/SoDirectionalLight.h>
#include <Inventor/nodes/SoEventCallback.h>
#include <Inventor/nodes/SoOrthographicCamera.h>
#include <Inventor/nodes/SoSeparator.h>
#include <Inventor/nodes/SoShapeHints.h>
#include <Inventor/nodes/SoSwitch.h>
#include <Inventor/nodes/SoTranslation.h>

#include <gtest/gtest.h>

#include <cstring>
#include <dirent.h>
#include <vector>
#include <string>

// A piece with a box to click on, counting how often it is given a world.
class WorldTestBlock : public MechPiece {
    SO_KIT_HEADER(WorldTestBlock);

  public:
    static void initClass()
    {
        // The fixture calls this before each test, but a class may be registered only once in a
        // process, hence the check for a type that is still bad.
        if (getClassTypeId() == SoType::badType())
            SO_KIT_INIT_CLASS(WorldTestBlock, MechPiece, "MechPiece");
    }
    WorldTestBlock()
    {
        SO_KIT_CONSTRUCTOR(WorldTestBlock);
        isBuiltIn = TRUE;
        // Creates the kit's default parts, so it must come before the geometry is asked for below.
        SO_KIT_INIT_INSTANCE();
        // The first flag makes the part if it is missing; the other two switch off the leaf and
        // public checks, so that a part hidden from users of the kit can be reached.
        SoSeparator* geom = (SoSeparator*)getAnyPart("geomSeparator", TRUE, FALSE, FALSE);
        place = new SoTranslation;
        // The translation has to stand before the cube in the separator, or it would not move it.
        // The cube has its default size of 2, so the box reaches 1 unit to each side of its place;
        // the expected table sizes below rest on that.
        geom->addChild(place);
        geom->addChild(new SoCube);
    }
    // Puts the piece's box at p (its origin too).
    void moveTo(const SbVec3f& p)
    {
        origin = p;
        place->translation = p;
    }
    // The box is placed by its own translation and not by the origin field, so a change of depth
    // has to be passed on to it. Without this the picked and measured box would stay in the old
    // plane.
    void setZPlane(float z) override
    {
        MechPiece::setZPlane(z);
        SbVec3f t = place->translation.getValue();
        place->translation.setValue(t[0], t[1], z);
    }
    void setWorld(WorldInfo* w) override
    {
        // Counted before the base class links the piece, so a test can tell how many times the
        // world went over the scene.
        worldCalls++;
        MechPiece::setWorld(w);
    }
    int worldCalls = 0;

  private:
    // Held by the geometry separator as its child; this is only a shortcut to it.
    SoTranslation* place;
};
SO_KIT_SOURCE(WorldTestBlock);

namespace {

class WorldInfoTest : public ::testing::Test {
  protected:
    void SetUp() override
    {
        // The piece classes must be registered before WorldTestBlock, which derives from one of
        // them, and both before a world or a block is made.
        initZembrelClasses();
        WorldTestBlock::initClass();
        world = new WorldInfo;
        // As at start-up: shadows off until asked for.
        world->setShadowOn(FALSE);
    }
    void TearDown() override { delete world; }

    // The block comes back unreferenced: it has to go into a scene, or be referenced by the test,
    // before anything refs and unrefs it.
    WorldTestBlock* block(const SbVec3f& p)
    {
        WorldTestBlock* b = new WorldTestBlock;
        b->moveTo(p);
        return b;
    }

    // Keeps the given order of the nodes, which the tests on child positions use. The separator is
    // unreferenced until the world or another group takes it.
    SoSeparator* sceneOf(std::initializer_list<SoNode*> nodes)
    {
        SoSeparator* s = new SoSeparator;
        for (SoNode* n : nodes)
            s->addChild(n);
        return s;
    }

    // Presses (and releases) mouse button 1 at pixel (x, y) of a 200 x 200
    // view from straight above the table, one unit to 5 pixels, with the
    // scene's origin in the middle.
    void clickFromAbove(short x, short y)
    {
        SoSeparator* view = new SoSeparator;
        view->ref();
        SoOrthographicCamera* camera = new SoOrthographicCamera;
        camera->position.setValue(0, 50, 0);
        // Turned by -90 degrees about x, the camera looks down the y axis, and the top of its
        // picture points to world -z.
        camera->orientation.setValue(SbRotation(SbVec3f(1, 0, 0), -M_PI / 2));
        // 40 units over 200 pixels give the 5 pixels a unit that pixelAbove() counts with; the two
        // must be changed together.
        camera->height = 40;
        camera->nearDistance = 1;
        camera->farDistance = 100;
        view->addChild(camera);
        view->addChild(world->getRoot());
        SoHandleEventAction action(SbViewportRegion(200, 200));
        // A press is followed by its release, so that no click leaves the scene with a button
        // still held down for the next one.
        for (SoButtonEvent::State state : {SoButtonEvent::DOWN, SoButtonEvent::UP}) {
            SoMouseButtonEvent event;
            event.setButton(SoMouseButtonEvent::BUTTON1);
            event.setState(state);
            event.setPosition(SbVec2s(x, y));
            // The clock is a member and moves on by 0.1 seconds an event, so times go on rising
            // over several clicks in one test.
            event.setTime(SbTime(clock += 0.1));
            action.setEvent(&event);
            action.apply(view);
        }
        view->unref();
    }
    // The pixel of the view above at which world point (x, ?, z) shows:
    // screen right is world x, screen up world -z.
    static SbVec2s pixelAbove(float x, float z)
    {
        return SbVec2s((short)(100 + x * 5), (short)(100 - z * 5));
    }

    // The arguments go in pairs of low and high: left and right in x, bottom and top in y, far and
    // near in z, where far is the smaller value.
    void expectTable(float l, float r, float b, float t, float f, float n)
    {
        TableTop* table = world->getTableTop();
        EXPECT_FLOAT_EQ(table->left.getValue(), l);
        EXPECT_FLOAT_EQ(table->right.getValue(), r);
        EXPECT_FLOAT_EQ(table->bottom.getValue(), b);
        EXPECT_FLOAT_EQ(table->top.getValue(), t);
        EXPECT_FLOAT_EQ(table->far.getValue(), f);
        EXPECT_FLOAT_EQ(table->near.getValue(), n);
    }

    // The parts of the world's root, by their place in it.
    SoSwitch* tableSwitch() { return (SoSwitch*)world->getRoot()->getChild(2); }
    // The position and the cast are unchecked here; BuildsItsSceneGraphInOrder is the test that
    // verifies them.
    SoSeparator* sceneAndShadow() { return (SoSeparator*)world->getRoot()->getChild(4); }

    WorldInfo* world = nullptr;
    double clock = 1;
};

TEST_F(WorldInfoTest, BuildsItsSceneGraphInOrder)
{
    // The fixture has already switched the shadow off in its world. A new one is needed to see the
    // state a world is built in, with the scene under the shadow as well.
    delete world;
    world = new WorldInfo;
    SoSeparator* root = world->getRoot();
    ASSERT_EQ(root->getNumChildren(), 5);
    SoDirectionalLight* light = dynamic_cast<SoDirectionalLight*>(root->getChild(0));
    SoShapeHints* hints = dynamic_cast<SoShapeHints*>(root->getChild(1));
    SoSwitch* tableSwitch = dynamic_cast<SoSwitch*>(root->getChild(2));
    SoSeparator* sceneAndShadow = dynamic_cast<SoSeparator*>(root->getChild(4));
    ASSERT_NE(light, nullptr);
    ASSERT_NE(hints, nullptr);
    ASSERT_NE(tableSwitch, nullptr);
    EXPECT_TRUE(root->getChild(3)->isOfType(SoEventCallback::getClassTypeId()));
    ASSERT_NE(sceneAndShadow, nullptr);
    EXPECT_EQ(tableSwitch->getChild(0), world->getTableTop());
    EXPECT_EQ(tableSwitch->whichChild.getValue(), SO_SWITCH_ALL);
    EXPECT_EQ(sceneAndShadow->getChild(0), world->getScene());
    EXPECT_EQ(sceneAndShadow->getChild(1), world->getShadowKit());
    EXPECT_EQ(light->direction.getValue(), SbVec3f(2, -1, -3));
    EXPECT_EQ(hints->vertexOrdering.getValue(), SoShapeHints::COUNTERCLOCKWISE);
    EXPECT_EQ(hints->shapeType.getValue(), SoShapeHints::SOLID);
    EXPECT_EQ(hints->faceType.getValue(), SoShapeHints::CONVEX);
    EXPECT_TRUE(world->isTableOn());
    EXPECT_TRUE(world->isSceneEmpty());
    EXPECT_EQ(world->getCurrentPiece(), nullptr);

    Shadow* shadow = (Shadow*)world->getShadowKit()->getPart("shadow", FALSE);
    ASSERT_NE(shadow, nullptr);
    EXPECT_EQ(shadow->direction.getValue(), SbVec3f(2, -1, -3));
    SbPlane plane = shadow->projectionPlane.getValue();
    EXPECT_EQ(plane.getNormal(), SbVec3f(0, 1, 0));
    EXPECT_FLOAT_EQ(plane.getDistanceFromOrigin(), 0.04f);
    EXPECT_EQ(world->getShadowKit()->getPart("stuff", FALSE), world->getScene());

    SbVec3f lo, hi;
    world->getMinTableBox().getBounds(lo, hi);
    EXPECT_EQ(lo, SbVec3f(-2, 0, -2));
    EXPECT_EQ(hi, SbVec3f(2, 4, 2));
}

TEST_F(WorldInfoTest, EmptySceneSizesTheTableToTheSmallestBox)
{
    // A null scene is replaced by an empty one, so getScene() still gives a group that pieces can
    // be added to.
    world->setScene(nullptr);
    ASSERT_NE(world->getScene(), nullptr);
    EXPECT_TRUE(world->isSceneEmpty());
    SbVec3f lo, hi;
    world->getSceneBounds(FALSE).getBounds(lo, hi);
    EXPECT_EQ(lo, SbVec3f(-2, 0, -2));
    EXPECT_EQ(hi, SbVec3f(2, 4, 2));
    expectTable(-2, 2, 0, 4, -2, 2);
}

TEST_F(WorldInfoTest, SetSceneLinksEveryPieceTwiceAndTheSameSceneNotAgain)
{
    WorldTestBlock* a = block(SbVec3f(0, 1, 0));
    WorldTestBlock* b = block(SbVec3f(1, 1, 0));
    // One block is at the top, one a level deeper, with a plain cube between them that is no
    // piece: the search must go down into groups and pass over other nodes.
    SoSeparator* s = sceneOf({a, new SoCube, sceneOf({b})});
    world->setScene(s);
    EXPECT_EQ(world->getScene(), s);
    EXPECT_EQ(sceneAndShadow()->getChild(0), s);
    EXPECT_EQ(world->getShadowKit()->getPart("stuff", FALSE), s);
    // Two calls for each block mean that linking goes over the whole scene twice, nested pieces
    // included.
    EXPECT_EQ(a->worldCalls, 2);
    EXPECT_EQ(b->worldCalls, 2);
    EXPECT_EQ(a->getWorld(), world);

    world->setScene(s);
    EXPECT_EQ(a->worldCalls, 2);
}

TEST_F(WorldInfoTest, FittingGrowsTheTableAroundThePiecesAndTheirShadows)
{
    // A box high above the floor throws its shadow far to the right
    // (the light comes from the left, above, in front).
    world->setScene(sceneOf({block(SbVec3f(0, 6, 0))}));
    // The box covers y from 5 to 7 and -1 to 1 in x and z. Only the top has to grow, from 4 to 7;
    // the sides stay at the smallest box.
    expectTable(-2, 2, 0, 7, -2, 2);
    world->setShadowOn(TRUE);
    EXPECT_TRUE(world->isShadowOn());
    EXPECT_EQ(world->getShadowKit()->getPart("stuff", FALSE), world->getScene());
    // Along the light (2, -1, -3), each unit of height moves the shadow 2 to the right and 3 back.
    // The box's top edge at height 7 lands near x = 1 + 2 * 6.96 = 14.9 and z = -1 - 3 * 6.96 =
    // -21.9.
    EXPECT_GT(world->getTableTop()->right.getValue(), 12);
    EXPECT_LT(world->getTableTop()->far.getValue(), -17);
    world->setShadowOn(FALSE);
    EXPECT_FALSE(world->isShadowOn());
    // Switching off takes the scene out of the shadow's own part as well, while the world keeps
    // its scene.
    EXPECT_EQ(world->getShadowKit()->getPart("stuff", FALSE), nullptr);
    // The table never shrinks by itself; fitting again from the smallest
    // box sizes it to the pieces alone.
    world->constrainTableTopToFitScene(FALSE);
    expectTable(-2, 2, 0, 7, -2, 2);
    // Fitting also stores the box it found as the table's smallest box, not just the edges.
    EXPECT_EQ(world->getTableTop()->smallestBoxMax.getValue(), SbVec3f(2, 7, 2));
}

TEST_F(WorldInfoTest, ExpandingKeepsTheSmallestBoxAndAddsTheScene)
{
    world->getTableTop()->smallestBoxMin = SbVec3f(-3, 0, -3);
    world->setScene(sceneOf({block(SbVec3f(5, 1, 0))}));
    world->expandTableTopToFitScene(FALSE);
    EXPECT_EQ(world->getTableTop()->smallestBoxMin.getValue(), SbVec3f(-3, 0, -3));
    // The box covers x from 4 to 6 and y from 0 to 2, so it pushes out only the right side; top
    // and near keep the 4 and 2 they had.
    EXPECT_EQ(world->getTableTop()->smallestBoxMax.getValue(), SbVec3f(6, 4, 2));
    expectTable(-3, 6, 0, 4, -3, 2);
    // Constraining starts again from the world's own smallest box.
    world->constrainTableTopToFitScene(FALSE);
    EXPECT_EQ(world->getTableTop()->smallestBoxMin.getValue(), SbVec3f(-2, 0, -2));
    // The left edge returns from -3 to the world's -2, while the right one stays at 6 because the
    // piece still needs it.
    expectTable(-2, 6, 0, 4, -2, 2);
}

TEST_F(WorldInfoTest, ASwappedTableTopTakesOverTheDraggerCallbacks)
{
    WorldTestBlock* a = block(SbVec3f(0, 1, 0));
    world->setScene(sceneOf({a}));
    world->setCurrentPiece(a);
    TableTop* old = world->getTableTop();
    // The test goes on using the old table top after the swap, so it holds a reference in case the
    // world drops the last other one.
    old->ref();
    TableTop* fresh = new TableTop;
    world->setTableTop(fresh);
    EXPECT_EQ(tableSwitch()->getNumChildren(), 1);
    EXPECT_EQ(tableSwitch()->getChild(0), fresh);

    // Setting the dragger's translation stands in for a drag. The dragger moves along its own x,
    // which counts as depth in the world.
    auto dragActivePlane = [](TableTop* t, float z) {
        ((SoTranslate1Dragger*)t->getPart("activePlaneDragger", FALSE))->translation = SbVec3f(z, 0, 0);
    };
    dragActivePlane(old, 1.5f);
    // The old table no longer reaches the world: its dragger moved, but the current piece kept its
    // depth.
    EXPECT_FLOAT_EQ(a->getZPlane(), 0);
    dragActivePlane(fresh, -1.5f);
    EXPECT_FLOAT_EQ(a->getZPlane(), -1.5f);
    old->unref();
}

TEST_F(WorldInfoTest, FittingKeepsTheActivePlaneInsideTheScene)
{
    world->getTableTop()->activePlane = 4;
    // The box spans z from -1 to 1.
    world->setScene(sceneOf({block(SbVec3f(0, 1, 0))}));
    // The plane is brought to the nearest side of the scene, here from 4 to 1. Below, -3.5 goes to
    // -1 in the same way.
    EXPECT_FLOAT_EQ(world->getTableTop()->activePlane.getValue(), 1);
    world->getTableTop()->activePlane = -3.5f;
    world->sizeTableTop(FALSE);
    EXPECT_FLOAT_EQ(world->getTableTop()->activePlane.getValue(), -1);
    // The table still reaches back to -2, so the limit for the plane is the scene's extent and not
    // the table's edge.
    EXPECT_FLOAT_EQ(world->getTableTop()->far.getValue(), -2);
}

TEST_F(WorldInfoTest, TableOffHidesItAndSelectionThenLeavesTheActivePlane)
{
    WorldTestBlock* a = block(SbVec3f(0, 1, 1.5f));
    WorldTestBlock* b = block(SbVec3f(0, 1, -1));
    world->setScene(sceneOf({a, b}));
    world->setCurrentPiece(a);
    // With the table shown, selecting a piece takes the active plane to that piece's depth.
    EXPECT_FLOAT_EQ(world->getTableTop()->activePlane.getValue(), 1.5f);

    world->setTableOn(FALSE);
    EXPECT_FALSE(world->isTableOn());
    EXPECT_EQ(tableSwitch()->whichChild.getValue(), SO_SWITCH_NONE);
    world->setCurrentPiece(b);
    EXPECT_EQ(world->getCurrentPiece(), b);
    // With the table hidden, the selection changes but the plane stays with the first piece,
    // although the new one lies at -1.
    EXPECT_FLOAT_EQ(world->getTableTop()->activePlane.getValue(), 1.5f);

    // Back on, the plane goes to the current piece.
    world->setTableOn(TRUE);
    EXPECT_TRUE(world->isTableOn());
    EXPECT_FLOAT_EQ(world->getTableTop()->activePlane.getValue(), -1);
}

TEST_F(WorldInfoTest, ActivePlaneDraggerMovesTheCurrentPieceInDepth)
{
    WorldTestBlock* a = block(SbVec3f(0, 1, 0));
    world->setScene(sceneOf({a}));
    world->setCurrentPiece(a);
    SoTranslate1Dragger* dragger =
        (SoTranslate1Dragger*)world->getTableTop()->getPart("activePlaneDragger", FALSE);
    ASSERT_NE(dragger, nullptr);
    dragger->translation = SbVec3f(1.25f, 0, 0);
    // The drag goes through the active plane to the piece, so both must end at the same depth.
    EXPECT_FLOAT_EQ(world->getTableTop()->activePlane.getValue(), 1.25f);
    EXPECT_FLOAT_EQ(a->getZPlane(), 1.25f);
}

TEST_F(WorldInfoTest, BottomDraggerMovesTheShadowPlaneAndTheAxleFloors)
{
    Axle* axle = new Axle;
    world->setScene(sceneOf({axle}));
    ASSERT_EQ(world->getNumAxles(), 1);
    SoTranslate1Dragger* dragger =
        (SoTranslate1Dragger*)world->getTableTop()->getPart("bottomDragger", FALSE);
    ASSERT_NE(dragger, nullptr);
    dragger->translation = SbVec3f(-1, 0, 0);
    EXPECT_FLOAT_EQ(world->getTableTop()->bottom.getValue(), -1);
    Shadow* shadow = (Shadow*)world->getShadowKit()->getPart("shadow", FALSE);
    // The table's bottom is now -1, and both the shadow plane and the axle's floor come to lie
    // 0.05 above it.
    EXPECT_FLOAT_EQ(shadow->projectionPlane.getValue().getDistanceFromOrigin(), -0.95f);
    EXPECT_FLOAT_EQ(axle->floorHeight.getValue(), -0.95f);
}

TEST_F(WorldInfoTest, ClickingAPieceSelectsItButNotItsShadowOrTheTable)
{
    WorldTestBlock* a = block(SbVec3f(-3, 4, 0));
    WorldTestBlock* b = block(SbVec3f(2, 1, 1));
    world->setScene(sceneOf({a, b}));
    world->setShadowOn(TRUE);

    clickFromAbove(pixelAbove(-3, 0)[0], pixelAbove(-3, 0)[1]);
    EXPECT_EQ(world->getCurrentPiece(), a);
    // A click selects in the same way as setCurrentPiece(), so the active plane goes to the
    // piece's depth too.
    EXPECT_FLOAT_EQ(world->getTableTop()->activePlane.getValue(), 0);

    clickFromAbove(pixelAbove(2, 1)[0], pixelAbove(2, 1)[1]);
    EXPECT_EQ(world->getCurrentPiece(), b);
    EXPECT_FLOAT_EQ(world->getTableTop()->activePlane.getValue(), 1);

    // Clicking the current piece again changes nothing.
    world->getTableTop()->activePlane = -0.5f;
    // The plane was moved away to -0.5 first. If the click selected the piece anew, the plane
    // would jump back to its depth of 1.
    clickFromAbove(pixelAbove(2, 1)[0], pixelAbove(2, 1)[1]);
    EXPECT_EQ(world->getCurrentPiece(), b);
    EXPECT_FLOAT_EQ(world->getTableTop()->activePlane.getValue(), -0.5f);

    // a's shadow: (-3, 4, 0) lands at (-3, 4, 0) - 3.96 (-2, 1, 3).
    SbVec2s shadowPixel = pixelAbove(-3 + 7.92f, -11.88f);
    // The factor 3.96 is the height 4 less the shadow plane's 0.04. The shadow's middle is then at
    // x = 4.92, z = -11.88, which is pixel (124, 159) after the fractions are cut off.
    clickFromAbove(shadowPixel[0], shadowPixel[1]);
    EXPECT_EQ(world->getCurrentPiece(), b);
    // Empty floor.
    clickFromAbove(pixelAbove(0, -1)[0], pixelAbove(0, -1)[1]);
    // At x = 0 the click falls between the boxes, which cover -4 to -2 and 1 to 3. A click on no
    // piece leaves the selection as it was.
    EXPECT_EQ(world->getCurrentPiece(), b);
}

TEST_F(WorldInfoTest, DeleteAndUndeleteRestoreTheLastDeletedFirst)
{
    WorldTestBlock* a = block(SbVec3f(0, 1, 0));
    WorldTestBlock* b = block(SbVec3f(1, 1, 0.5f));
    world->setScene(sceneOf({a, b}));
    // The test compares these pointers while the blocks are out of the scene, so it holds them
    // itself.
    a->ref();
    b->ref();

    world->deleteCurrentPiece();   // nothing is current
    world->undeletePiece();        // nothing is deleted
    EXPECT_EQ(world->getScene()->getNumChildren(), 2);
    EXPECT_EQ(world->getDeletedPieces().getLength(), 0);

    world->setCurrentPiece(a);
    world->deleteCurrentPiece();
    EXPECT_EQ(world->getScene()->findChild(a), -1);
    EXPECT_EQ(world->getCurrentPiece(), a);   // still current, out of the scene
    // Deleting it again does not list it twice.
    world->deleteCurrentPiece();
    EXPECT_EQ(world->getDeletedPieces().getLength(), 1);

    world->setCurrentPiece(b);
    world->deleteCurrentPiece();
    EXPECT_EQ(world->getScene()->getNumChildren(), 0);
    ASSERT_EQ(world->getDeletedPieces().getLength(), 2);

    world->getTableTop()->activePlane = -1.5f;
    world->undeletePiece();
    EXPECT_EQ(world->getCurrentPiece(), b);
    // A restored piece is appended and does not return to its old position: b now comes first
    // because the scene was empty, and a follows as child 1.
    EXPECT_EQ(world->getScene()->getChild(0), b);
    EXPECT_FLOAT_EQ(b->getZPlane(), -1.5f);   // back in the active plane
    world->undeletePiece();
    EXPECT_EQ(world->getCurrentPiece(), a);
    EXPECT_EQ(world->getScene()->getChild(1), a);
    EXPECT_EQ(world->getDeletedPieces().getLength(), 0);
    world->undeletePiece();
    // With nothing left to restore, the call neither adds a piece a second time nor fails.
    EXPECT_EQ(world->getScene()->getNumChildren(), 2);

    a->unref();
    b->unref();
}

TEST_F(WorldInfoTest, DeletingANodeThatIsNotAChildOfAGroupInTheSceneChangesNothing)
{
    WorldTestBlock* a = block(SbVec3f(0, 1, 0));
    WorldTestBlock* outside = block(SbVec3f(0, 1, 0));
    // This block is in no group, so without a reference a ref() and unref() pair inside the call
    // would free it.
    outside->ref();
    world->setScene(sceneOf({a}));
    world->deletePiece(outside);
    world->deletePiece(nullptr);
    world->deletePiece(world->getScene());   // the scene itself has no parent there
    EXPECT_EQ(world->getScene()->getNumChildren(), 1);
    outside->unref();
}

TEST_F(WorldInfoTest, ANewSceneForgetsACurrentPieceOfTheOldOne)
{
    WorldTestBlock* a = block(SbVec3f(0, 1, 0));
    world->setScene(sceneOf({a}));
    world->setCurrentPiece(a);
    world->setScene(nullptr);   // the old scene and its piece are freed
    // The world has to drop the pointer together with the old scene; kept, it would point to a
    // freed node and the deletion below would use it.
    EXPECT_EQ(world->getCurrentPiece(), nullptr);
    world->deleteCurrentPiece();
    EXPECT_EQ(world->getDeletedPieces().getLength(), 0);
}

TEST_F(WorldInfoTest, ADeletedPieceComesBackIntoANewScene)
{
    WorldTestBlock* a = block(SbVec3f(0, 1, 0));
    world->setScene(sceneOf({a}));
    world->setCurrentPiece(a);
    // The test holds no reference here. The block must be kept alive by the list of deleted pieces
    // alone when its old scene is replaced.
    world->deleteCurrentPiece();
    world->setScene(nullptr);
    world->undeletePiece();
    ASSERT_EQ(world->getScene()->getNumChildren(), 1);
    EXPECT_EQ(world->getScene()->getChild(0), a);
    EXPECT_EQ(world->getCurrentPiece(), a);
}

// --- linking a scene read from a file -------------------------------------

// Reads a scene from text, as a scene file would give it.
SoSeparator*
readText(const std::string& text)
{
    SoInput in;
    in.setBuffer(text.data(), text.size());
    // Gives null when the text cannot be read, which the callers check. The root is unreferenced
    // until setScene() takes it.
    return SoDB::readAll(&in);
}

Axle*
namedAxle(const char* name)
{
    // Gives null both for an unknown name and for a node of another type. Where several nodes
    // share a name, the one named last is found, so look it up right after reading.
    return dynamic_cast<Axle*>(SoNode::getByName(name));
}

bool
listHas(SbPList* list, void* item)
{
    // A missing list counts as one without the item; find() gives -1 when there is no match.
    return list != nullptr && list->find(item) >= 0;
}

// A follower written before its leader: the leader first appears inside
// the follower's leadingAxle field and is a piece of the scene further on.
// Both orders of the file must come out linked the same way.
// A long chain read at once: every axle joins its top leader's list, in
// the order of the world's list, and the top leader's shaft reaches
// through every plane of the chain.
TEST_F(WorldInfoTest, EveryAxleOfAChainReadAtOnceIsTheTopLeadersFollower)
{
    const int n = 60;
    std::string text = "#Inventor V2.1 ascii\nSeparator {\n DEF c0 Axle { origin 0 1 0 }\n";
    // Each axle names the one before it as its leader and lies 0.05 deeper in z, so the last of
    // the 60 is at 2.95.
    for (int i = 1; i < n; i++)
        text += " DEF c" + std::to_string(i) + " Axle { origin 0 1 " + std::to_string(i * 0.05) +
                " leadingAxle USE c" + std::to_string(i - 1) + " }\n";
    text += "}\n";
    SoSeparator* scene = readText(text);
    ASSERT_NE(scene, nullptr);
    world->setScene(scene);

    Axle* top = namedAxle("c0");
    ASSERT_NE(top, nullptr);
    SbPList* followers = top->getRecursiveFollowersList();
    ASSERT_EQ(followers->getLength(), n - 1);
    for (int i = 1; i < n; i++) {
        Axle* a = namedAxle(("c" + std::to_string(i)).c_str());
        // The top leader itself is not in its list, so axle i is found at index i - 1.
        EXPECT_EQ((*followers)[i - 1], a);
        // Only the top of the chain keeps the list. An axle in the middle has an empty one, though
        // the next axle still names it as its direct leader.
        EXPECT_EQ(a->getRecursiveFollowersList()->getLength(), 0);
        EXPECT_EQ(a->getLeader(), namedAxle(("c" + std::to_string(i - 1)).c_str()));
    }
    const float reach = top->shaftZDepth.getValue();
    AxleShaft* shaft = (AxleShaft*)linktest::partNode(top, "shaft");
    ASSERT_NE(shaft, nullptr);
    EXPECT_NEAR(shaft->zMin.getValue(), -reach, 1e-4f);
    // The shaft goes from the first plane at 0 to the last at 59 * 0.05 = 2.95, with the leader's
    // own reach added at both ends.
    EXPECT_NEAR(shaft->zMax.getValue(), (n - 1) * 0.05f + reach, 1e-4f);
}

TEST_F(WorldInfoTest, FollowersWrittenBeforeOrAfterTheirLeadersAreLinked)
{
    const std::string leaderFirst =
        "#Inventor V2.1 ascii\n"
        "Separator {\n"
        "  DEF L Axle { origin 1 2 0 }\n"
        "  DEF F Axle { origin 5 5 1 leadingAxle USE L }\n"
        "  DEF G Axle { origin 7 7 -1 leadingAxle USE F }\n"
        "}\n";
    const std::string followersFirst =
        "#Inventor V2.1 ascii\n"
        "Separator {\n"
        "  DEF G Axle { origin 7 7 -1 leadingAxle DEF F Axle { origin 5 5 1\n"
        "                                          leadingAxle DEF L Axle { origin 1 2 0 } } }\n"
        "  USE F\n"
        "  USE L\n"
        "}\n";
    // Both texts describe the same chain, so the same checks must hold for each. The second one is
    // read while the world still holds the first scene.
    for (const std::string* text : {&leaderFirst, &followersFirst}) {
        SoSeparator* scene = readText(*text);
        ASSERT_NE(scene, nullptr);
        // On the second turn two nodes bear each of these names; the lookup has to come after
        // readText() so that it finds the new ones.
        Axle* l = namedAxle("L");
        Axle* f = namedAxle("F");
        Axle* g = namedAxle("G");
        ASSERT_TRUE(l && f && g);
        world->setScene(scene);

        ASSERT_EQ(world->getNumAxles(), 3);
        for (Axle* a : {l, f, g}) {
            int i = world->findAxle(a);
            ASSERT_GE(i, 0);
            EXPECT_EQ(world->getAxleOwner(i), a);   // a free axle owns itself
            EXPECT_EQ(a->getWorld(), world);
        }
        // The chain L <- F <- G: positions in the plane follow L, depths stay.
        EXPECT_EQ(f->getLeader(), l);
        EXPECT_EQ(g->getLeader(), f);
        EXPECT_EQ(f->origin.getValue(), SbVec3f(1, 2, 1));
        EXPECT_EQ(g->origin.getValue(), SbVec3f(1, 2, -1));
        l->origin = SbVec3f(3, 4, 0);
        // G follows F and not L directly, so the move has to pass along the whole chain. Its depth
        // of -1 is its own and stays.
        EXPECT_EQ(g->origin.getValue(), SbVec3f(3, 4, -1));
        // The top leader knows all its followers and spans their planes.
        SbPList* followers = l->getRecursiveFollowersList();
        EXPECT_TRUE(listHas(followers, f));
        EXPECT_TRUE(listHas(followers, g));
        AxleShaft* shaft = dynamic_cast<AxleShaft*>(linktest::partNode(l, "shaft"));
        ASSERT_NE(shaft, nullptr);
        // The followers lie at z = 1 and -1, and the shaft goes 0.3 beyond each of them.
        EXPECT_FLOAT_EQ(shaft->zMin.getValue(), -1.3f);
        EXPECT_FLOAT_EQ(shaft->zMax.getValue(), 1.3f);
        // Every axle stands on the table's floor.
        for (Axle* a : {l, f, g})
            EXPECT_FLOAT_EQ(a->floorHeight.getValue(), world->getTableTop()->bottom.getValue());
    }
}

// The whole world under the mouse: pressing on a free axle's shaft selects
// it, and dropping it onto another axle joins them.
TEST_F(WorldInfoTest, DraggingAnAxleOntoAnotherSelectsAndJoinsIt)
{
    SoSeparator* scene = readText("#Inventor V2.1 ascii\n"
                                  "Separator { DEF A Axle { origin -1.5 1.5 0.5 }\n"
                                  "            DEF B Axle { origin 1.5 1.5 0 } }\n");
    ASSERT_NE(scene, nullptr);
    Axle* a = namedAxle("A");
    Axle* b = namedAxle("B");
    world->setScene(scene);
    // Starts the plane away from both axles, so that its later value of 0.5 can only come from
    // selecting the dragged one.
    world->getTableTop()->activePlane = -1;

    AxleDragDriver mouse(world->getRoot());
    // The drop is at 1.4, a little short of the other axle at 1.5. The dragged axle must still
    // join it and take over its exact x and y, keeping its own depth.
    ASSERT_TRUE(mouse.drag(AxleDragDriver::pixelOf(-1.5f, 1.5f), AxleDragDriver::pixelOf(1.4f, 1.5f)));
    EXPECT_EQ(world->getCurrentPiece(), a);
    EXPECT_FLOAT_EQ(world->getTableTop()->activePlane.getValue(), 0.5f);
    EXPECT_EQ(a->getLeader(), b);
    EXPECT_EQ(a->origin.getValue(), SbVec3f(1.5f, 1.5f, 0.5f));
    EXPECT_TRUE(listHas(b->getRecursiveFollowersList(), a));

    // Deleting the leader sets the follower free where it stands.
    world->setCurrentPiece(b);
    world->deleteCurrentPiece();
    EXPECT_EQ(a->getLeader(), nullptr);
    EXPECT_EQ(world->getNumAxles(), 1);
}

TEST_F(WorldInfoTest, ASceneWithoutFiniteBoundsGetsTheSmallestTable)
{
    // The cube's far side would be at 3e38 + 1e38 = 4e38, more than a float can hold (about
    // 3.4e38), so the bounds overflow to infinity.
    SoSeparator* scene = readText("#Inventor V2.1 ascii\n"
                                  "Separator { Translation { translation 3e38 0 0 }\n"
                                  "            Scale { scaleFactor 1e38 1 1 } Cube {} }\n");
    ASSERT_NE(scene, nullptr);
    world->setScene(scene);
    // Bounds that are not finite must not reach the table's fields; it gets the size it has for an
    // empty scene.
    expectTable(-2, 2, 0, 4, -2, 2);
}

TEST_F(WorldInfoTest, APieceInTheSceneTwiceIsListedOnce)
{
    SoSeparator* scene = readText("#Inventor V2.1 ascii\n"
                                  "Separator { DEF A Axle { origin 0 1 0 } Separator { USE A } }\n");
    ASSERT_NE(scene, nullptr);
    world->setScene(scene);
    EXPECT_EQ(world->getNumAxles(), 1);
    // Asked a second time on purpose: the question itself must not change the list.
    EXPECT_EQ(world->getNumAxles(), 1);
}

TEST_F(WorldInfoTest, DeletingALeaderHandsItsFollowersOnAndDropsItsAxles)
{
    SoSeparator* scene = readText("#Inventor V2.1 ascii\n"
                                  "Separator {\n"
                                  "  DEF A Axle { origin 0 1 0 }\n"
                                  "  DEF B Axle { origin 0 1 1 leadingAxle USE A }\n"
                                  "  DEF C Axle { origin 0 1 2 leadingAxle USE B }\n"
                                  "}\n");
    ASSERT_NE(scene, nullptr);
    Axle* a = namedAxle("A");
    Axle* b = namedAxle("B");
    Axle* c = namedAxle("C");
    world->setScene(scene);
    world->setCurrentPiece(b);
    world->deleteCurrentPiece();
    // The follower is handed to the deleted axle's own leader, so the chain A, B, C closes up to
    // A, C.
    EXPECT_EQ(c->getLeader(), a);
    // The deleted axle must not go on pointing into the scene it has left.
    EXPECT_EQ(b->getLeader(), nullptr);
    EXPECT_EQ(world->getNumAxles(), 2);
    EXPECT_EQ(world->findAxle(b), -1);

    world->undeletePiece();
    ASSERT_GE(world->findAxle(b), 0);
    // Coming back, the axle is linked with the world afresh and owns itself again, as a free axle
    // does.
    EXPECT_EQ(world->getAxleOwner(world->findAxle(b)), b);
    EXPECT_EQ(world->getNumAxles(), 3);
}

// Every completed edit passes the world's one edit callback.
TEST_F(WorldInfoTest, EveryEditCompletedReachesTheEditCallback)
{
    int edits = 0;
    // The lambda captures nothing, so it can be passed as a plain function; the counter travels
    // through the user pointer.
    world->setEditCallback([](void* count, WorldInfo*) { ++*static_cast<int*>(count); }, &edits);
    world->addNewAxle();
    EXPECT_EQ(edits, 1);
    Axle* axle = static_cast<Axle*>(world->getCurrentPiece());
    world->deleteCurrentPiece();
    EXPECT_EQ(edits, 2);
    world->deleteCurrentPiece();   // no longer in the scene: no edit
    EXPECT_EQ(edits, 2);
    world->undeletePiece();
    EXPECT_EQ(edits, 3);
    // An axle dragged and let go.
    AxleDragDriver mouse(world->getScene());
    const SbVec3f at = axle->origin.getValue();
    ASSERT_TRUE(mouse.drag(AxleDragDriver::pixelOf(at[0], at[1]), AxleDragDriver::pixelOf(2, 3)));
    // A whole drag counts as one edit, reported when it is complete and not for each move of the
    // mouse.
    EXPECT_EQ(edits, 4);
    world->setScene(nullptr);
    EXPECT_EQ(edits, 5);
    // The counter is a local variable, while the world lives on until TearDown(). Without this, an
    // edit reported later would write to a variable that is gone.
    world->setEditCallback(nullptr, nullptr);
}

TEST_F(WorldInfoTest, ANewAxleLiesInTheActivePlaneAndIsCurrent)
{
    world->getTableTop()->activePlane = 1.5f;
    world->addNewAxle();
    ASSERT_EQ(world->getScene()->getNumChildren(), 1);
    Axle* axle = dynamic_cast<Axle*>(world->getScene()->getChild(0));
    ASSERT_NE(axle, nullptr);
    EXPECT_EQ(world->getCurrentPiece(), axle);
    EXPECT_EQ(axle->origin.getValue(), SbVec3f(0, 1, 1.5f));
    EXPECT_EQ(axle->getWorld(), world);
    EXPECT_GE(world->findAxle(axle), 0);
    // Neither the world's axle list nor its current piece adds a reference, so taking the axle out
    // of the scene would free it unless something else holds it.
    EXPECT_EQ(axle->getRefCount(), 1);   // held by the scene alone
}

// Every add-new operation, for the piece classes registered so far: the
// piece is current, lies in the active plane, and its axles are listed with
// it as their owner.
TEST_F(WorldInfoTest, EveryNewPieceIsPlacedListedAndSelected)
{
    struct Case {
        const char* className;
        void (WorldInfo::*add)();
    } cases[] = {
        {"Axle", &WorldInfo::addNewAxle},
        {"RigidStrut", &WorldInfo::addNewRigidStrut},
        {"DoubleStrut", &WorldInfo::addNewDoubleStrut},
        {"DoubleArrow", &WorldInfo::addNewDoubleArrow},
        {"Bell", &WorldInfo::addNewBell},
        {"Arrow", &WorldInfo::addNewArrow},
        {"Wheel", &WorldInfo::addNewWheel},
        {"RotorMotor", &WorldInfo::addNewRotorMotor},
    };
    // A depth other than 0, so a piece left at its default place would be noticed.
    world->getTableTop()->activePlane = -0.75f;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.className);
        const int before = world->getScene()->getNumChildren();
        const int axlesBefore = world->getNumAxles();
        (world->*c.add)();
        // For a class that is not registered, the operation has to leave the scene alone. The
        // remaining checks need a new piece, so they are passed over.
        if (SoType::fromName(c.className).isBad()) {
            EXPECT_EQ(world->getScene()->getNumChildren(), before);   // not built yet
            continue;
        }
        ASSERT_EQ(world->getScene()->getNumChildren(), before + 1);
        SoNode* node = world->getScene()->getChild(before);
        EXPECT_STREQ(node->getTypeId().getName().getString(), c.className);
        MechPiece* piece = (MechPiece*)node;
        EXPECT_EQ(world->getCurrentPiece(), piece);
        EXPECT_EQ(piece->getWorld(), world);
        EXPECT_NEAR(piece->getZPlane(), -0.75f, 0.005f);
        SbPList* axles = piece->getAxlePtrs();
        ASSERT_NE(axles, nullptr);
        const int n = axles->getLength();
        EXPECT_GT(n, 0);
        EXPECT_EQ(world->getNumAxles(), axlesBefore + n);
        for (int i = 0; i < n; i++) {
            int at = world->findAxle((Axle*)(*axles)[i]);
            // New axles are appended to the world's list, so their indices start at the old count;
            // a lower one would mean that an older axle was matched.
            ASSERT_GE(at, axlesBefore);
            EXPECT_EQ(world->getAxleOwner(at), piece);
            EXPECT_NEAR(((Axle*)(*axles)[i])->getZPlane(), -0.75f, 0.005f);
        }
    }
}

// The example scenes read, link and fit without a word on standard error
// beyond the reading line: every axle is listed with the world and a leader
// chain that ends.
TEST_F(WorldInfoTest, EveryExampleSceneReadsAndLinks)
{
    std::vector<std::string> names;
    // The path is relative, so the test depends on the directory it is run from; where the folder
    // is absent, it is skipped.
    if (DIR* dir = opendir("examples")) {
        while (dirent* e = readdir(dir)) {
            std::string n = e->d_name;
            if (n.size() > 3 && n.compare(n.size() - 3, 3, ".iv") == 0)
                names.push_back("examples/" + n);
        }
        closedir(dir);
    }
    if (names.empty())
        GTEST_SKIP() << "no examples";
    for (std::string& name : names) {
        SCOPED_TRACE(name);
        // The reader takes arguments as main() gets them, in writable characters. That is why the
        // loop's reference is not const and the pointer goes into the string itself.
        char* argv[] = {&name[0]};
        testing::internal::CaptureStderr();
        SoSeparator* scene = ZembrelApp::readSceneFiles(1, argv);
        // Linking is done while standard error is still captured, so a warning from it fails the
        // comparison below as well. The null check comes after the capture has ended, since it may
        // leave the test.
        world->setScene(scene);
        EXPECT_EQ(testing::internal::GetCapturedStderr(), "Reading file(s)...\n");
        ASSERT_NE(scene, nullptr);
        EXPECT_FALSE(world->isSceneEmpty());
        EXPECT_GT(world->getNumAxles(), 0);
        for (int i = 0; i < world->getNumAxles(); i++) {
            Axle* axle = world->getAxle(i);
            EXPECT_NE(world->getAxleOwner(i), nullptr);
            EXPECT_EQ(axle->getWorld(), world);
            int steps = 0;
            // The bound stops the walk if leaders form a ring. With 3 axles a proper chain has at
            // most 2 steps, while a ring runs on to 4 and fails the check below.
            for (Axle* a = axle->getLeader(); a != nullptr && steps <= world->getNumAxles();
                 a = a->getLeader())
                steps++;
            EXPECT_LE(steps, world->getNumAxles());
        }
        // The table covers the scene.
        SbVec3f lo, hi;
        world->getSceneBounds(FALSE).getBounds(lo, hi);
        // The bounds are taken without going through the table's own fields, so this compares the
        // fitted edges with what the scene needs.
        EXPECT_LE(world->getTableTop()->left.getValue(), lo[0]);
        EXPECT_GE(world->getTableTop()->right.getValue(), hi[0]);
        EXPECT_GE(world->getTableTop()->top.getValue(), hi[1]);
    }
}

} // namespace
