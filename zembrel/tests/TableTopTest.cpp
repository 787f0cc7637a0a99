// The table top: its limits, where it puts its draggers and paper, and the
// draggers driven by synthetic mouse events through a handle-event action.

#include <gtest/gtest.h>

#include <Inventor/SbViewportRegion.h>
#include <Inventor/SoDB.h>
#include <Inventor/SoInput.h>
#include <Inventor/actions/SoGetBoundingBoxAction.h>
#include <Inventor/actions/SoGetMatrixAction.h>
#include <Inventor/actions/SoHandleEventAction.h>
#include <Inventor/actions/SoRayPickAction.h>
#include <Inventor/SoPickedPoint.h>
#include <Inventor/actions/SoSearchAction.h>
#include <Inventor/draggers/SoTranslate1Dragger.h>
#include <Inventor/draggers/SoTranslate2Dragger.h>
#include <Inventor/events/SoLocation2Event.h>
#include <Inventor/events/SoMouseButtonEvent.h>
#include <Inventor/nodes/SoPerspectiveCamera.h>
#include <Inventor/nodes/SoSeparator.h>
#include <Inventor/nodes/SoTransform.h>

#include <cmath>
#include <string>

#include "GraphPaper.h"
#include "TableTop.h"
#include "LinkTestSupport.h"
#include "ZembrelClasses.h"

namespace {

class TableTopTest : public ::testing::Test {
  protected:
    void SetUp() override
    {
        // The parts resource file as the program reads it at start-up, so
        // the draggers carry the handles a user grabs.
        linktest::initWithResources();
        table = new TableTop;
        table->ref();
    }
    void TearDown() override { table->unref(); }

    struct Edges {
        float left, right, near, far, bottom, top, activePlane;
    };
    Edges edges() const
    {
        return {table->left.getValue(), table->right.getValue(), table->near.getValue(),
                table->far.getValue(), table->bottom.getValue(), table->top.getValue(),
                table->activePlane.getValue()};
    }

    SbVec3f translationOf(const char *part)
    {
        SoNode *node = table->getPart(part, FALSE);
        EXPECT_NE(node, nullptr) << part;
        if (node && node->isOfType(SoTranslate2Dragger::getClassTypeId()))
            return static_cast<SoTranslate2Dragger *>(node)->translation.getValue();
        if (node && node->isOfType(SoTranslate1Dragger::getClassTypeId()))
            return static_cast<SoTranslate1Dragger *>(node)->translation.getValue();
        return SbVec3f(1e9f, 1e9f, 1e9f);
    }

    // Where a dragger's own origin lies in the world: the transforms above
    // it in the kit applied to its translation.
    SbVec3f worldPositionOf(const char *part)
    {
        SoNode *dragger = table->getPart(part, FALSE);
        SoPath *path = pathTo(table, dragger);
        EXPECT_NE(path, nullptr) << part;
        if (!path)
            return SbVec3f();
        SoGetMatrixAction ma(SbViewportRegion(100, 100));
        ma.apply(path);
        SbVec3f world;
        ma.getMatrix().multVecMatrix(translationOf(part), world);
        path->unref();
        return world;
    }

    static SoPath *pathTo(SoNode *root, SoNode *node)
    {
        SoBaseKit::setSearchingChildren(TRUE);
        SoSearchAction sa;
        sa.setNode(node);
        sa.apply(root);
        SoBaseKit::setSearchingChildren(FALSE);
        if (!sa.getPath())
            return nullptr;
        SoPath *path = sa.getPath()->copy();
        path->ref();
        return path;
    }

    TableTop *table = nullptr;
};

void
expectNear(const SbVec3f &got, const SbVec3f &want, const char *what)
{
    for (int i = 0; i < 3; ++i)
        EXPECT_NEAR(got[i], want[i], 1e-4f) << what << " component " << i;
}

TEST_F(TableTopTest, NewTableHasItsDefaultsAndPlacesEverythingToMatch)
{
    const Edges e = edges();
    EXPECT_EQ(e.left, -5.0f);
    EXPECT_EQ(e.right, 5.0f);
    EXPECT_EQ(e.far, -5.0f);
    EXPECT_EQ(e.near, 5.0f);
    EXPECT_EQ(e.bottom, 0.0f);
    EXPECT_EQ(e.top, 10.0f);
    EXPECT_EQ(e.activePlane, 0.0f);

    // All seven draggers exist, the corner handles sit on the floor corners.
    expectNear(worldPositionOf("nearLeftDragger"), SbVec3f(-5, 0, 5), "near left");
    expectNear(worldPositionOf("farLeftDragger"), SbVec3f(-5, 0, -5), "far left");
    expectNear(worldPositionOf("nearRightDragger"), SbVec3f(5, 0, 5), "near right");
    expectNear(worldPositionOf("farRightDragger"), SbVec3f(5, 0, -5), "far right");
    expectNear(worldPositionOf("bottomDragger"), SbVec3f(0, 0, 0), "bottom");
    expectNear(worldPositionOf("topDragger"), SbVec3f(0, 10, 0), "top");
    expectNear(worldPositionOf("activePlaneDragger"), SbVec3f(-5, 0, 0), "active plane");

    GraphPaper *paper = static_cast<GraphPaper *>(linktest::partNode(table, "graphPaper"));
    ASSERT_NE(paper, nullptr);
    EXPECT_EQ(paper->left.getValue(), -4.0f);
    EXPECT_EQ(paper->right.getValue(), 4.0f);
    EXPECT_EQ(paper->far.getValue(), -4.0f);
    EXPECT_EQ(paper->near.getValue(), 4.0f);
    EXPECT_NEAR(paper->paperHeight.getValue(), 0.01f, 1e-6f);
    EXPECT_NEAR(paper->lineHeight.getValue(), 0.03f, 1e-6f);
}

// One field set from outside (a file, the world's fitting) and where the
// table ends up once it has constrained itself.
struct FieldCase {
    const char *what;
    void (*apply)(TableTop *);
    float left, right, near, far, bottom, top, activePlane;
};

const FieldCase fieldCases[] = {
    {"active plane in front pulls near", [](TableTop *t) { t->activePlane = 7; },
     -5, 5, 7, -5, 0, 10, 7},
    {"active plane behind pulls far", [](TableTop *t) { t->activePlane = -9; },
     -5, 5, 5, -9, 0, 10, -9},
    {"left inside the smallest box", [](TableTop *t) { t->left = 1; },
     -2, 5, 5, -5, 0, 10, 0},
    {"right inside the smallest box", [](TableTop *t) { t->right = -3; },
     -5, 2, 5, -5, 0, 10, 0},
    {"near behind the active plane and box", [](TableTop *t) { t->near = -4; },
     -5, 5, 2, -5, 0, 10, 0},
    {"top below the box", [](TableTop *t) { t->top = 1; }, -5, 5, 5, -5, 0, 4, 0},
    {"bottom above the box", [](TableTop *t) { t->bottom = 0.5f; }, -5, 5, 5, -5, 0, 10, 0},
    {"growing is always allowed",
     [](TableTop *t) { t->left = -20; t->far = -30; t->bottom = -1; t->top = 50; },
     -20, 5, 5, -30, -1, 50, 0},
    {"wider smallest box widens at once",
     [](TableTop *t) { t->smallestBoxMax.setValue(6, 4, 2); }, -5, 6, 5, -5, 0, 10, 0},
    {"lower smallest box lowers the floor",
     [](TableTop *t) { t->smallestBoxMin.setValue(-2, -3, -2); }, -5, 5, 5, -5, -3, 10, 0},
    {"a bad value is replaced by its limit",
     [](TableTop *t) { t->left = std::nanf(""); t->activePlane = std::nanf(""); },
     -2, 5, 5, -5, 0, 10, 0},
};

TEST_F(TableTopTest, FieldChangesAreConstrainedAtOnce)
{
    for (const FieldCase &c : fieldCases) {
        SCOPED_TRACE(c.what);
        TableTop *t = new TableTop;
        t->ref();
        c.apply(t);
        EXPECT_EQ(t->left.getValue(), c.left);
        EXPECT_EQ(t->right.getValue(), c.right);
        EXPECT_EQ(t->near.getValue(), c.near);
        EXPECT_EQ(t->far.getValue(), c.far);
        EXPECT_EQ(t->bottom.getValue(), c.bottom);
        EXPECT_EQ(t->top.getValue(), c.top);
        EXPECT_EQ(t->activePlane.getValue(), c.activePlane);
        t->unref();
    }
}

// Work-surface nodes read from hostile text: reading ends, nothing is left
// that is not a finite number where it would spread, nothing fails.
// (Coin itself replaces numbers that are not finite by 0 while reading;
// the table's own guard against them is tested with the field cases.)
const char *const hostileFiles[] = {
    "TableTop { left 3e38 right -3e38 near -3e38 far 3e38 bottom 3e38 top -3e38 activePlane 3e38 }",
    "TableTop { smallestBoxMin -3e38 0 -3e38 smallestBoxMax 3e38 3e38 3 left 1 }",
    "TableTop { smallestBoxMin 3 3 3 smallestBoxMax -3 -3 -3 }",
    "TableTop { left -3e38 right 3e38 near 3e38 far -3e38 }",
    "GraphPaper { left -3e38 right 3e38 near 3e38 far -3e38 paperHeight 3e38 }",
    "Shadow { direction 3e38 3e38 3e38 projectionPlane 0 0 0 0 }",
    "ShadowKit { shadow Shadow { direction 0 0 0 } stuff Separator { Cube {} } }",
};

TEST_F(TableTopTest, HostileFilesAreReadWithoutHarm)
{
    for (const char *text : hostileFiles) {
        SCOPED_TRACE(text);
        const std::string file = std::string("#Inventor V2.1 ascii\n") + text;
        SoInput in;
        in.setBuffer(file.data(), file.size());
        SoSeparator *read = SoDB::readAll(&in);
        ASSERT_NE(read, nullptr);
        read->ref();
        ASSERT_EQ(read->getNumChildren(), 1);
        SoNode *node = read->getChild(0);
        if (node->isOfType(TableTop::getClassTypeId())) {
            TableTop *t = static_cast<TableTop *>(node);
            const float values[] = {t->left.getValue(), t->right.getValue(), t->near.getValue(),
                                    t->far.getValue(), t->bottom.getValue(), t->top.getValue(),
                                    t->activePlane.getValue()};
            for (float v : values)
                EXPECT_TRUE(std::isfinite(v)) << v;
            // Still a working table.
            t->activePlane = t->near.getValue() + 1;
            EXPECT_EQ(t->near.getValue(), t->activePlane.getValue());
        }
        SoGetBoundingBoxAction bb(SbViewportRegion(100, 100));
        bb.apply(read);
        read->unref();
    }
}

TEST_F(TableTopTest, LimitsFollowTheBoxAndTheActivePlane)
{
    float l, r, f, n, b, t;
    table->getLimits(l, r, f, n, b, t);
    EXPECT_EQ(l, -2.0f);
    EXPECT_EQ(r, 2.0f);
    EXPECT_EQ(f, -2.0f);
    EXPECT_EQ(n, 2.0f);
    EXPECT_EQ(b, 0.0f);
    EXPECT_EQ(t, 4.0f);
    table->activePlane = 3;
    table->getLimits(l, r, f, n, b, t);
    EXPECT_EQ(f, -2.0f);
    EXPECT_EQ(n, 3.0f);
    table->activePlane = -4;
    table->getLimits(l, r, f, n, b, t);
    EXPECT_EQ(f, -4.0f);
    EXPECT_EQ(n, 2.0f);
}

TEST_F(TableTopTest, EveryDraggerAndTheSurfaceFollowAChangedTable)
{
    table->left = -7;
    table->right = 3;
    table->near = 6;
    table->far = -8;
    table->bottom = -1;
    table->top = 9;
    table->activePlane = 1.5f;

    expectNear(worldPositionOf("nearLeftDragger"), SbVec3f(-7, -1, 6), "near left");
    expectNear(worldPositionOf("farLeftDragger"), SbVec3f(-7, -1, -8), "far left");
    expectNear(worldPositionOf("nearRightDragger"), SbVec3f(3, -1, 6), "near right");
    expectNear(worldPositionOf("farRightDragger"), SbVec3f(3, -1, -8), "far right");
    expectNear(worldPositionOf("bottomDragger"), SbVec3f(-2, -1, -1), "bottom");
    expectNear(worldPositionOf("topDragger"), SbVec3f(-2, 9, 1.5f), "top");
    expectNear(worldPositionOf("activePlaneDragger"), SbVec3f(-7, -1, 1.5f), "active plane");

    // The floor dragger's unit square and the active-plane square cover the
    // table: check the transforms by mapping their unit corners.
    SoPath *floorPath = pathTo(table, table->getPart("bottomDragger", FALSE));
    ASSERT_NE(floorPath, nullptr);
    SoGetMatrixAction ma(SbViewportRegion(100, 100));
    ma.apply(floorPath);
    SbVec3f corner;
    ma.getMatrix().multVecMatrix(SbVec3f(0, 1, 1), corner);   // local y, z span the floor
    expectNear(corner, SbVec3f(-7, 0, 6), "floor corner (dragger at rest)");
    floorPath->unref();

    SoTransform *fitter = static_cast<SoTransform *>(linktest::partNode(table, "activePlaneGeomFitter"));
    SbMatrix m;
    m.setTransform(fitter->translation.getValue(), fitter->rotation.getValue(),
                   fitter->scaleFactor.getValue());
    SbVec3f lowLeft, highRight;
    m.multVecMatrix(SbVec3f(-1, -1, 0), lowLeft);
    m.multVecMatrix(SbVec3f(1, 1, 0), highRight);
    expectNear(lowLeft, SbVec3f(-7, -1, 1.5f), "active plane low corner");
    expectNear(highRight, SbVec3f(3, 9, 1.5f), "active plane high corner");

    GraphPaper *paper = static_cast<GraphPaper *>(linktest::partNode(table, "graphPaper"));
    EXPECT_EQ(paper->left.getValue(), -6.0f);
    EXPECT_EQ(paper->right.getValue(), 2.0f);
    EXPECT_EQ(paper->near.getValue(), 5.0f);
    EXPECT_EQ(paper->far.getValue(), -7.0f);
    EXPECT_NEAR(paper->paperHeight.getValue(), -0.99f, 1e-5f);
    EXPECT_NEAR(paper->lineHeight.getValue(), -0.97f, 1e-5f);
}

TEST_F(TableTopTest, WithConnectionsOffNothingFollowsUntilTheyAreBack)
{
    EXPECT_TRUE(table->setUpConnections(FALSE));
    table->left = 1;   // inside the box: not pulled back while off
    EXPECT_EQ(table->left.getValue(), 1.0f);
    expectNear(translationOf("nearLeftDragger"), SbVec3f(-5, 5, 0), "near left while off");

    EXPECT_FALSE(table->setUpConnections(TRUE));
    EXPECT_EQ(table->left.getValue(), -2.0f);
    expectNear(translationOf("nearLeftDragger"), SbVec3f(-2, 5, 0), "near left back on");

    // Connecting twice must not double the callbacks or disturb anything.
    EXPECT_TRUE(table->setUpConnections(TRUE, TRUE));
    table->near = 8;
    expectNear(translationOf("nearLeftDragger"), SbVec3f(-2, 8, 0), "after reconnecting");
}

TEST_F(TableTopTest, ADraggerReplacedWhileConnectedIsTakenOverCleanly)
{
    SoTranslate2Dragger *old = static_cast<SoTranslate2Dragger *>(table->getPart("nearLeftDragger", FALSE));
    old->ref();
    SoTranslate2Dragger *fresh = new SoTranslate2Dragger;
    ASSERT_TRUE(table->setPart("nearLeftDragger", fresh));

    // Off: the callback comes off the dragger that has it, the old one;
    // on again: the fresh one gets it and is placed.
    EXPECT_TRUE(table->setUpConnections(FALSE));
    EXPECT_FALSE(table->setUpConnections(TRUE));
    expectNear(fresh->translation.getValue(), SbVec3f(-5, 5, 0), "fresh dragger placed");
    fresh->translation.setValue(-9, 7, 0);
    EXPECT_EQ(table->left.getValue(), -9.0f);
    EXPECT_EQ(table->near.getValue(), 7.0f);
    // The old one no longer drives the table.
    old->translation.setValue(-20, 20, 0);
    EXPECT_EQ(table->left.getValue(), -9.0f);
    old->unref();
}

// A camera, a viewport and the table, with mouse events sent through a
// handle-event action as the viewer would send them.
class DragRig {
  public:
    explicit DragRig(TableTop *table) : viewport(pixels, pixels)
    {
        root = new SoSeparator;
        root->ref();
        camera = new SoPerspectiveCamera;
        camera->position.setValue(0, 18, 16);
        camera->pointAt(SbVec3f(0, 0, 0));
        camera->nearDistance = 1;
        camera->farDistance = 100;
        root->addChild(camera);
        root->addChild(table);
    }
    ~DragRig() { root->unref(); }

    SbVec2s pixelOf(const SbVec3f &world) const
    {
        SbViewVolume vv = camera->getViewVolume(1.0f);
        SbVec3f screen;
        vv.projectToScreen(world, screen);
        return SbVec2s(static_cast<short>(screen[0] * pixels + 0.5f),
                       static_cast<short>(screen[1] * pixels + 0.5f));
    }

    void press(const SbVec3f &world)
    {
        SoMouseButtonEvent ev;
        ev.setButton(SoMouseButtonEvent::BUTTON1);
        ev.setState(SoButtonEvent::DOWN);
        send(ev, world);
    }
    void moveTo(const SbVec3f &world)
    {
        SoLocation2Event ev;
        send(ev, world);
    }
    void release(const SbVec3f &world)
    {
        SoMouseButtonEvent ev;
        ev.setButton(SoMouseButtonEvent::BUTTON1);
        ev.setState(SoButtonEvent::UP);
        send(ev, world);
    }

    // Grabs what is under `grab`, moves the mouse in small steps until it
    // is over the grabbed point moved by `by` and lets go.  The dragger
    // moves the point under the mouse, which lies on its geometry's
    // surface, so the steps are measured from the picked point.
    void drag(const SbVec3f &grab, const SbVec3f &by)
    {
        SbVec3f from = grab;
        SoRayPickAction pick(viewport);
        pick.setPoint(pixelOf(grab));
        pick.apply(root);
        if (SoPickedPoint *hit = pick.getPickedPoint())
            from = hit->getPoint();
        press(from);
        const int steps = 8;
        for (int i = 1; i <= steps; ++i)
            moveTo(from + by * (float(i) / steps));
        release(from + by);
    }

    SoHandleEventAction *lastAction = nullptr;

  private:
    void send(SoEvent &ev, const SbVec3f &world)
    {
        time += 0.05;
        ev.setTime(SbTime(time));
        ev.setPosition(pixelOf(world));
        SoHandleEventAction ha(viewport);
        ha.setEvent(&ev);
        ha.apply(root);
    }

    // A large viewport keeps the rounding of the mouse to whole pixels
    // small against the distances dragged.
    static constexpr int pixels = 3000;
    SbViewportRegion viewport;
    SoSeparator *root;
    SoPerspectiveCamera *camera;
    double time = 1.0;
};

TEST_F(TableTopTest, DraggingTheNearLeftHandleStopsAtTheSmallestBox)
{
    DragRig rig(table);
    // The handle's knob stands just above the floor corner.
    rig.drag(SbVec3f(-5, 0.3f, 5), SbVec3f(10, 0, -10));
    EXPECT_EQ(table->left.getValue(), -2.0f);
    EXPECT_EQ(table->near.getValue(), 2.0f);
    EXPECT_EQ(table->right.getValue(), 5.0f);
    EXPECT_EQ(table->far.getValue(), -5.0f);
    expectNear(worldPositionOf("nearLeftDragger"), SbVec3f(-2, 0, 2), "near left handle");
    expectNear(worldPositionOf("farLeftDragger"), SbVec3f(-2, 0, -5), "far left follows left");
    expectNear(worldPositionOf("nearRightDragger"), SbVec3f(5, 0, 2), "near right follows near");
}

// Each corner handle moves its two edges outward by the drag.
struct CornerCase {
    const char *part;
    SbVec3f corner;
    SbVec3f by;
    float left, right, near, far;
};

const CornerCase cornerCases[] = {
    {"nearLeftDragger", SbVec3f(-5, 0, 5), SbVec3f(-2, 0, 1), -7, 5, 6, -5},
    {"farLeftDragger", SbVec3f(-5, 0, -5), SbVec3f(-1, 0, -2), -6, 5, 5, -7},
    {"nearRightDragger", SbVec3f(5, 0, 5), SbVec3f(2, 0, 3), -5, 7, 8, -5},
    {"farRightDragger", SbVec3f(5, 0, -5), SbVec3f(1, 0, -1), -5, 6, 5, -6},
};

TEST_F(TableTopTest, EachCornerHandleMovesItsTwoEdges)
{
    for (const CornerCase &c : cornerCases) {
        SCOPED_TRACE(c.part);
        TableTop *t = new TableTop;
        t->ref();
        DragRig rig(t);
        rig.drag(c.corner + SbVec3f(0, 0.3f, 0), c.by);
        EXPECT_NEAR(t->left.getValue(), c.left, 0.02f);
        EXPECT_NEAR(t->right.getValue(), c.right, 0.02f);
        EXPECT_NEAR(t->near.getValue(), c.near, 0.02f);
        EXPECT_NEAR(t->far.getValue(), c.far, 0.02f);
        EXPECT_EQ(t->bottom.getValue(), 0.0f);
        t->unref();
    }
}

TEST_F(TableTopTest, FloorDraggerMovesTheBottomWithinTheSmallestBox)
{
    struct Case {
        float boxMinY;
        float dragBy;
        float bottom;
    } cases[] = {
        {0.0f, 0.5f, 0.0f},    // pulled back: the box starts at the floor
        {1.0f, 0.5f, 0.5f},    // room below the box
        {0.0f, -1.5f, -1.5f},  // downwards is always allowed
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.dragBy);
        TableTop *t = new TableTop;
        t->ref();
        t->smallestBoxMin.setValue(-2, c.boxMinY, -2);
        DragRig rig(t);
        // The margin of floor outside the paper, near the left edge.
        rig.drag(SbVec3f(-4.5f, -0.01f, 0), SbVec3f(0, c.dragBy, 0));
        EXPECT_NEAR(t->bottom.getValue(), c.bottom, 0.02f);
        GraphPaper *paper = static_cast<GraphPaper *>(linktest::partNode(t, "graphPaper"));
        EXPECT_NEAR(paper->paperHeight.getValue(), t->bottom.getValue() + 0.01f, 1e-5f);
        t->unref();
    }
}

TEST_F(TableTopTest, TopAndActivePlaneDraggersMoveTheirFields)
{
    {
        DragRig rig(table);
        rig.drag(SbVec3f(0, 10, 0), SbVec3f(0, 2, 0));
        EXPECT_NEAR(table->top.getValue(), 12.0f, 0.02f);
    }
    {
        DragRig rig(table);
        // The knob of the active-plane handle stands on the left edge.
        rig.drag(SbVec3f(-5, 0.35f, 0), SbVec3f(0, 0, 3));
        EXPECT_NEAR(table->activePlane.getValue(), 3.0f, 0.02f);
        expectNear(worldPositionOf("topDragger"), SbVec3f(0, table->top.getValue(), table->activePlane.getValue()),
                   "top bar lies in the active plane");
        // Dragged out past the near edge, the table grows with it.
        rig.drag(SbVec3f(-5, 0.35f, 3), SbVec3f(0, 0, 4));
        EXPECT_NEAR(table->activePlane.getValue(), 7.0f, 0.02f);
        EXPECT_EQ(table->near.getValue(), table->activePlane.getValue());
    }
}

// The world hangs its own callbacks on the active-plane and floor draggers
// after the table's; by the time they run, the table has constrained
// itself and placed everything.
TEST_F(TableTopTest, LaterDraggerCallbacksSeeTheConstrainedTable)
{
    struct Seen {
        TableTop *table;
        int calls;
        float activePlane, near, bottom;
        SbVec3f topAt;
    } seen{table, 0, 0, 0, 0, SbVec3f()};
    SoDraggerCB *record = [](void *data, SoDragger *) {
        Seen *s = static_cast<Seen *>(data);
        ++s->calls;
        s->activePlane = s->table->activePlane.getValue();
        s->near = s->table->near.getValue();
        s->bottom = s->table->bottom.getValue();
        SoTransform *placer = static_cast<SoTransform *>(s->table->getPart("topDraggerPlacer", FALSE));
        s->topAt = placer->translation.getValue();
    };
    SoDragger *plane = static_cast<SoDragger *>(table->getPart("activePlaneDragger", FALSE));
    SoDragger *floor = static_cast<SoDragger *>(table->getPart("bottomDragger", FALSE));
    plane->addValueChangedCallback(record, &seen);
    floor->addValueChangedCallback(record, &seen);

    DragRig rig(table);
    rig.drag(SbVec3f(-5, 0.4f, 0), SbVec3f(0, 0, 8));
    ASSERT_GT(seen.calls, 0);
    EXPECT_NEAR(seen.activePlane, 8.0f, 0.02f);
    EXPECT_EQ(seen.near, seen.activePlane) << "near already grown to the plane";
    EXPECT_EQ(seen.topAt[2], seen.activePlane) << "top bar already in the plane";

    seen.calls = 0;
    rig.drag(SbVec3f(-4.5f, -0.01f, 3), SbVec3f(0, 1, 0));
    ASSERT_GT(seen.calls, 0);
    EXPECT_EQ(seen.bottom, 0.0f) << "the floor already pulled back to the box";

    plane->removeValueChangedCallback(record, &seen);
    floor->removeValueChangedCallback(record, &seen);
}

TEST_F(TableTopTest, WrittenAndReadBackTheTableKeepsItsSizeAndWorks)
{
    table->left = -8;
    table->top = 12;
    table->activePlane = 6;
    table->smallestBoxMax.setValue(3, 4, 2);

    const std::string text = linktest::writeScene(table);
    EXPECT_NE(text.find("TableTop {"), std::string::npos);
    EXPECT_EQ(text.find("fields ["), std::string::npos) << text;

    SoSeparator *read = linktest::readScene(text);
    ASSERT_NE(read, nullptr);
    ASSERT_EQ(read->getNumChildren(), 1);
    ASSERT_TRUE(read->getChild(0)->isOfType(TableTop::getClassTypeId()));
    TableTop *copy = static_cast<TableTop *>(read->getChild(0));
    EXPECT_EQ(copy->left.getValue(), -8.0f);
    EXPECT_EQ(copy->right.getValue(), 5.0f);
    EXPECT_EQ(copy->top.getValue(), 12.0f);
    EXPECT_EQ(copy->near.getValue(), 6.0f);
    EXPECT_EQ(copy->activePlane.getValue(), 6.0f);
    EXPECT_EQ(copy->smallestBoxMax.getValue(), SbVec3f(3, 4, 2));

    // The copy constrains itself and its draggers still drive it.
    copy->right = 0;
    EXPECT_EQ(copy->right.getValue(), 3.0f);
    DragRig rig(copy);
    rig.drag(SbVec3f(-8, 0.3f, -5), SbVec3f(-1, 0, -1));
    EXPECT_NEAR(copy->left.getValue(), -9.0f, 0.02f);
    EXPECT_NEAR(copy->far.getValue(), -6.0f, 0.02f);
    read->unref();
}

} // namespace
