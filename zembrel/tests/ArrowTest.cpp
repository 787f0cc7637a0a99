// The arrow: its direction from the direction axle, its own length, the
// tip axle, the sizing dragger, depth and writing.

#include "Arrow.h"
#include "Axle.h"
#include "LinkTestSupport.h"
#include "PointerMouseRig.h"

#include <Inventor/draggers/SoTranslate1Dragger.h>
#include <Inventor/nodes/SoRotationXYZ.h>
#include <Inventor/nodes/SoSeparator.h>

#include <gtest/gtest.h>

#include <cmath>

namespace {

const float kPi = 3.14159265f;

// The fixture's own reference keeps the arrow alive while a test puts it under a separator or a
// mouse rig and lets that go again.
class ArrowTest : public ::testing::Test {
  protected:
    void SetUp() override
    {
        linktest::initWithResources();
        arrow = new Arrow;
        arrow->ref();
    }
    void TearDown() override { arrow->unref(); }

    // The part is looked up on every call, and the cast is unchecked, so the name has to belong to
    // a part of exactly this type.
    SoTranslate1Dragger* sizer()
    {
        return static_cast<SoTranslate1Dragger*>(linktest::partNode(arrow, "sizingDragger"));
    }
    float drawnAngle()
    {
        return static_cast<SoRotationXYZ*>(linktest::partNode(arrow, "angleRotator"))
            ->angle.getValue();
    }
    void place(const SbVec3f& o, const SbVec3f& d, float length)
    {
        arrow->getOriginAxle()->origin = o;
        arrow->getDirPointAxle()->origin = d;
        arrow->length = length;
    }

    Arrow* arrow;
};

void
expectNear(const SbVec3f& expected, const SbVec3f& actual, float tol = 1e-4f)
{
    for (int i = 0; i < 3; i++)
        EXPECT_NEAR(expected[i], actual[i], tol) << "component " << i;
}

// Angles are in radians. The expected tip is the origin plus length times (cos angle, sin angle):
// from (0, 1, 0) with length 3 and angle pi it is (-3, 1, 0).
struct DirCase {
    const char* what;
    SbVec3f origin, dirPoint;
    float length;
    float angle;
    SbVec3f tip;
};

TEST_F(ArrowTest, PointsTowardsTheDirectionAxleWithItsOwnLength)
{
    // This is the x and the y share of length 3 at 45 degrees, about 2.1213, so the diagonal tip
    // lies near (2.1213, 3.1213, 0).
    const float h = 3.0f / std::sqrt(2.0f);
    // One arrow runs through the rows in order, so each row must also replace what the row before
    // left. With both axles on one spot there is no direction: the angle is 0 and the tip stays on
    // the origin, although the length is still 1.5. A negative length leaves the angle alone and
    // puts the tip on the other side, at 0 + (-1) * 1 = -1.
    const DirCase cases[] = {
        {"diagonal", SbVec3f(0, 1, 0), SbVec3f(1, 2, 0), 3, kPi / 4, SbVec3f(h, 1 + h, 0)},
        {"farther on the same line", SbVec3f(0, 1, 0), SbVec3f(4, 5, 0), 3, kPi / 4,
         SbVec3f(h, 1 + h, 0)},
        {"sideways turns it, same length", SbVec3f(0, 1, 0), SbVec3f(-2, 1, 0), 3, kPi,
         SbVec3f(-3, 1, 0)},
        {"downwards", SbVec3f(0, 1, 0), SbVec3f(0, -5, 0), 3, -kPi / 2, SbVec3f(0, -2, 0)},
        {"direction axle on the origin", SbVec3f(2, 2, 0), SbVec3f(2, 2, 0), 1.5f, 0,
         SbVec3f(2, 2, 0)},
        {"negative length points away", SbVec3f(0, 0, 0), SbVec3f(1, 0, 0), -1, 0,
         SbVec3f(-1, 0, 0)},
    };
    for (const DirCase& c : cases) {
        SCOPED_TRACE(c.what);
        place(c.origin, c.dirPoint, c.length);
        EXPECT_NEAR(c.angle, drawnAngle(), 1e-4f);
        expectNear(c.tip, arrow->getInertAxle()->origin.getValue());
        EXPECT_NEAR(c.angle, arrow->getInertAxle()->zRotation.getValue(), 1e-4f);
        // The dragger lives in the arrow's turned frame, so it sits at (length, 0, 0) whatever the
        // angle, even when the tip has stayed on the origin.
        expectNear(SbVec3f(c.length, 0, 0), sizer()->translation.getValue());
    }
}

TEST_F(ArrowTest, TipAxleIsInert)
{
    Axle* tip = arrow->getInertAxle();
    EXPECT_FALSE(tip->isDraggable());
    EXPECT_FALSE(tip->isWithLegs());
    EXPECT_FLOAT_EQ(-1.0f, tip->pinActivationDist.getValue());
    EXPECT_TRUE(arrow->getOriginAxle()->isDraggable());
    EXPECT_TRUE(arrow->getDirPointAxle()->isDraggable());
}

TEST_F(ArrowTest, SizingDragSetsTheLengthAndTheDraggerStaysOnTheTipAfterwards)
{
    place(SbVec3f(0, 0, 0), SbVec3f(0, 2, 0), 1.5f);
    SoTranslate1Dragger* d = sizer();

    // The callbacks are called by hand in the order of a real drag: start, motion, finish. Start
    // disables the connection into the translation, so the values written below stand until finish
    // enables it again.
    Arrow::sizingDraggerStartCB(arrow, d);
    EXPECT_FALSE(d->translation.isConnectionEnabled());
    // The user's motion is not pulled back while dragging.
    d->translation = SbVec3f(2.5f, 0, 0);
    Arrow::sizingDraggerCB(arrow, d);
    EXPECT_FLOAT_EQ(2.5f, arrow->length.getValue());
    expectNear(SbVec3f(2.5f, 0, 0), d->translation.getValue());
    // The arrow points straight up, so 2.5 along the dragger's own x shows up as 2.5 along y here.
    expectNear(SbVec3f(0, 2.5f, 0), arrow->getInertAxle()->origin.getValue());

    // Behind the origin: the length goes negative, no limit.
    d->translation = SbVec3f(-0.75f, 0, 0);
    Arrow::sizingDraggerCB(arrow, d);
    EXPECT_FLOAT_EQ(-0.75f, arrow->length.getValue());
    expectNear(SbVec3f(0, -0.75f, 0), arrow->getInertAxle()->origin.getValue());
    Arrow::sizingDraggerFinishCB(arrow, d);
    EXPECT_TRUE(d->translation.isConnectionEnabled());

    // Both axles move after the drag. The direction becomes (3, 0) - (1, 1) = (2, -1), while the
    // length of -0.75 and with it the dragger's local position must not change.
    arrow->getDirPointAxle()->origin = SbVec3f(3, 0, 0);
    arrow->getOriginAxle()->origin = SbVec3f(1, 1, 0);
    expectNear(SbVec3f(-0.75f, 0, 0), d->translation.getValue());
    EXPECT_NEAR(std::atan2(-1.0f, 2.0f), drawnAngle(), 1e-4f);
}

TEST_F(ArrowTest, DraggingTheLengthHandleSetsTheLengthAndItStaysOnTheTip)
{
    place(SbVec3f(0, 0, 0), SbVec3f(1, 0, 0), 1.5f);
    PointerMouseRig rig(arrow);
    // The handle is a bar across the tip, just beyond it; grab it off the
    // arrow's line, clear of the tip's axle.
    const SbVec3f grab(1.64f, 0.2f, 0.2f);
    // The pointer ends 1.0 further along x, so the length becomes 1.5 + 1.0 = 2.5; the 0.1 in y
    // lies across the dragger's line and adds nothing.
    rig.drag(grab, {grab + SbVec3f(0.4f, 0, 0), grab + SbVec3f(1.0f, 0.1f, 0)});
    EXPECT_NEAR(2.5f, arrow->length.getValue(), 0.02f);
    expectNear(SbVec3f(2.5f, 0, 0), arrow->getInertAxle()->origin.getValue(), 0.02f);
    EXPECT_TRUE(sizer()->translation.isConnectionEnabled());

    // Turned afterwards, the arrow keeps its new length and the handle
    // stays on the tip.
    arrow->getDirPointAxle()->origin = SbVec3f(0, 1, 0);
    expectNear(SbVec3f(0, arrow->length.getValue(), 0), arrow->getInertAxle()->origin.getValue());
    expectNear(SbVec3f(arrow->length.getValue(), 0, 0), sizer()->translation.getValue());

    // Dragged back past the origin, the length goes negative.
    const SbVec3f back(0.2f, arrow->length.getValue() + 0.14f, 0.2f);
    // The arrow now points up, and the handle is grabbed 0.14 beyond the tip, as before (1.64 -
    // 1.5). Moving 3.5 down gives 2.5 - 3.5 = -1.0.
    rig.drag(back, {back - SbVec3f(0, 1.5f, 0), back - SbVec3f(0, 3.5f, 0)});
    EXPECT_NEAR(-1.0f, arrow->length.getValue(), 0.02f);
    expectNear(SbVec3f(0, -1.0f, 0), arrow->getInertAxle()->origin.getValue(), 0.02f);
}

TEST_F(ArrowTest, NewDepthMovesAllThreeAxles)
{
    place(SbVec3f(0, 1, 0), SbVec3f(1, 2, 0), 3);
    // The value is dropped on purpose: reading the field brings it up to date, so the tip has been
    // worked out in the old plane before the depth changes.
    arrow->getInertAxle()->origin.getValue();
    arrow->setZPlane(1.5f);
    EXPECT_FLOAT_EQ(1.5f, arrow->origin.getValue()[2]);
    EXPECT_FLOAT_EQ(1.5f, arrow->dirPoint.getValue()[2]);
    SbPList* axles = arrow->getAxlePtrs();
    ASSERT_EQ(3, axles->getLength());
    for (int i = 0; i < 3; i++)
        EXPECT_FLOAT_EQ(1.5f, static_cast<Axle*>((*axles)[i])->origin.getValue()[2]) << i;
    // Moving on in the new plane keeps the tip there.
    arrow->getDirPointAxle()->origin = SbVec3f(-1, 1, 1.5f);
    // From (0, 1) towards (-1, 1) the arrow points along negative x, so length 3 puts the tip at x
    // = -3, and z comes from the new plane.
    expectNear(SbVec3f(-3, 1, 1.5f), arrow->getInertAxle()->origin.getValue());
}

TEST_F(ArrowTest, AxlePtrsAreOriginDirectionTip)
{
    SbPList* list = arrow->getAxlePtrs();
    ASSERT_EQ(3, list->getLength());
    // The order matters to callers that take axles by index; comparing two scenes axle by axle
    // relies on it.
    EXPECT_EQ(arrow->getOriginAxle(), (*list)[0]);
    EXPECT_EQ(arrow->getDirPointAxle(), (*list)[1]);
    EXPECT_EQ(arrow->getInertAxle(), (*list)[2]);
}

TEST_F(ArrowTest, WrittenArrowReadsBackTheSame)
{
    SoSeparator* root = new SoSeparator;
    root->ref();
    // The separator adds its own reference, so releasing the root at the end leaves the arrow to
    // the fixture.
    root->addChild(arrow);
    place(SbVec3f(0, 1, 0), SbVec3f(1, 2, 0), 3);
    const SbVec3f tip = arrow->getInertAxle()->origin.getValue();

    const std::string text = linktest::writeScene(root);
    EXPECT_EQ(std::string::npos, text.find("ArrowEngine")) << text;
    const size_t tipPart = text.find("inertAxle");
    ASSERT_NE(std::string::npos, tipPart) << text;
    // The search is confined to the text between the tip's part name and the next closing brace,
    // because the arrow's other axles may well write their origins.
    const size_t tipEnd = text.find('}', tipPart);
    EXPECT_EQ(std::string::npos, text.substr(tipPart, tipEnd - tipPart).find("origin")) << text;

    SoSeparator* back = linktest::readScene(text);
    ASSERT_TRUE(back);
    Arrow* a = static_cast<Arrow*>(linktest::findAll(back, Arrow::getClassTypeId()).at(0));
    EXPECT_FLOAT_EQ(3.0f, a->length.getValue());
    expectNear(tip, a->getInertAxle()->origin.getValue());
    // Moving an axle of the copy shows that its tip is driven again and not just stored: straight
    // up from (0, 1) with length 3 is (0, 4).
    a->getDirPointAxle()->origin = SbVec3f(0, 5, 0);
    expectNear(SbVec3f(0, 4, 0), a->getInertAxle()->origin.getValue());
    back->unref();
    root->unref();
}

}  // namespace
