// The wheel: the rim axle on the rim as the wheel turns, the phase set by
// the rotator ring, the sizing ring's limit, depth, axles and writing.

#include "Axle.h"
#include "LinkTestSupport.h"
#include "PointerMouseRig.h"
#include "Wheel.h"

#include <Inventor/draggers/SoRotateDiscDragger.h>
#include <Inventor/draggers/SoScale2UniformDragger.h>
#include <Inventor/nodes/SoRotation.h>
#include <Inventor/nodes/SoSeparator.h>

#include <gtest/gtest.h>

#include <cmath>
#include <vector>

namespace {

const float kPi = 3.14159265f;

// Each test gets a fresh wheel at its default size. The tests set the input fields or drag the two
// rings, then read the radius, the phase and the rim axle's place back from the wheel.
class WheelTest : public ::testing::Test {
  protected:
    void SetUp() override
    {
        linktest::initWithResources();
        wheel = new Wheel;
        // A new node starts with a reference count of zero. Without this reference, the first
        // ref() and unref() pair made by a group or an action would delete the wheel under the
        // test.
        wheel->ref();
    }
    void TearDown() override { wheel->unref(); }

    SoRotateDiscDragger* ring()
    {
        // The cast is unchecked, so it relies on this part being a disc dragger. The pointer stays
        // the wheel's own and is not referenced here.
        return static_cast<SoRotateDiscDragger*>(linktest::partNode(wheel, "rotatorRing"));
    }
    SoScale2UniformDragger* sizer()
    {
        return static_cast<SoScale2UniformDragger*>(linktest::partNode(wheel, "sizingRing"));
    }

    Wheel* wheel;
};

// Compares component by component, so tol bounds each coordinate and not the distance. A miss is
// reported with its index and the remaining components are still checked.
void
expectNear(const SbVec3f& expected, const SbVec3f& actual, float tol = 1e-4f)
{
    for (int i = 0; i < 3; i++)
        EXPECT_NEAR(expected[i], actual[i], tol) << "component " << i;
}

// One setting of the wheel and the rim axle it must give. The rim lies at centre + radius *
// (cos(turn + phase), sin(turn + phase)) and rimTurn is turn + phase: centre (2, 2), radius 1.5,
// turn -90 and phase +90 degrees add up to angle 0, so the rim is at (3.5, 2).
struct TurnCase {
    SbVec3f centre;
    float radius, turn, phase;
    SbVec3f rim;
    float rimTurn;
};

TEST_F(WheelTest, RimAxleTravelsAlongTheRimAsTheOriginAxleTurns)
{
    const float c = std::cos(0.75f), s = std::sin(0.75f);
    const TurnCase cases[] = {
        {SbVec3f(0, 0, 0), 2, kPi / 2, 0, SbVec3f(0, 2, 0), kPi / 2},
        {SbVec3f(0, 0, 0), 1, 0.5f, 0.25f, SbVec3f(c, s, 0), 0.75f},
        {SbVec3f(-1, 1.5f, 0), 1, 0, 0, SbVec3f(0, 1.5f, 0), 0},
        {SbVec3f(-1, 1.5f, 0), 1, kPi, 0, SbVec3f(-2, 1.5f, 0), kPi},
        {SbVec3f(2, 2, 0), 1.5f, -kPi / 2, kPi / 2, SbVec3f(3.5f, 2, 0), 0},
    };
    Axle* axle = wheel->getOriginAxle();
    Axle* rim = wheel->getInertAxle();
    ASSERT_TRUE(axle && rim);
    // One wheel runs through all the cases, so each case sets all four inputs; an input left out
    // would carry over from the case before.
    for (const TurnCase& t : cases) {
        SCOPED_TRACE(testing::Message() << "turn " << t.turn << " phase " << t.phase);
        wheel->radius = t.radius;
        // The phase is set through the ring and not through offsetRotation, so the check of
        // offsetRotation below also tests the way from the ring to the field.
        ring()->rotation = SbRotation(SbVec3f(0, 0, 1), t.phase);
        axle->origin = t.centre;
        axle->zRotation = t.turn;
        // The test does not run the sensor queue between setting and reading, so the new values
        // must be there by the time getValue() is called.
        expectNear(t.centre, wheel->origin.getValue());
        EXPECT_NEAR(t.phase, wheel->offsetRotation.getValue(), 1e-4f);
        expectNear(t.rim, rim->origin.getValue());
        EXPECT_NEAR(t.rimTurn, rim->zRotation.getValue(), 1e-4f);
    }
}

TEST_F(WheelTest, RimAxleIsInert)
{
    Axle* rim = wheel->getInertAxle();
    ASSERT_TRUE(rim);
    EXPECT_FALSE(rim->isDraggable());
    EXPECT_FALSE(rim->isWithLegs());
    EXPECT_FLOAT_EQ(-1.0f, rim->pinActivationDist.getValue());
    EXPECT_TRUE(wheel->getOriginAxle()->isDraggable());
}

struct SizeCase {
    float scale;
    float radius;     // afterwards
    float ringScale;  // afterwards
};

TEST_F(WheelTest, SizingRingSetsTheRadiusDownToItsLimit)
{
    // The order matters, since each case starts from the radius the last one left. Scale 0.2 is
    // below the limit: the radius stays at 1.8 while the ring goes back to minRadius. The limit
    // itself is accepted, and after it 0.0 leaves the radius at minRadius.
    const SizeCase cases[] = {
        {1.8f, 1.8f, 1.8f},
        {0.2f, 1.8f, Wheel::minRadius},
        {Wheel::minRadius, Wheel::minRadius, Wheel::minRadius},
        {0.0f, Wheel::minRadius, Wheel::minRadius},
        {2.5f, 2.5f, 2.5f},
    };
    for (const SizeCase& c : cases) {
        SCOPED_TRACE(testing::Message() << "scale " << c.scale);
        sizer()->scaleFactor.setValue(c.scale, c.scale, 1.0f);
        // The ring is read only after pending sensors have run, so a scale that was put back to
        // the limit is seen in its final state.
        linktest::processSensors();
        EXPECT_FLOAT_EQ(c.radius, wheel->radius.getValue());
        const SbVec3f s = sizer()->scaleFactor.getValue();
        EXPECT_FLOAT_EQ(c.ringScale, s[0]);
        EXPECT_FLOAT_EQ(c.ringScale, s[1]);
        EXPECT_FLOAT_EQ(1.0f, s[2]);
    }
    // The rim axle sits on the new rim.
    wheel->getOriginAxle()->origin = SbVec3f(0, 0, 0);
    wheel->getOriginAxle()->zRotation = 0;
    // The last case left a radius of 2.5; with turn and phase both 0 the rim axle lies that far
    // along x from the centre.
    expectNear(SbVec3f(2.5f, 0, 0), wheel->getInertAxle()->origin.getValue());
}

// Points on a circle about the origin, from angle a0 to a1 in n steps.
std::vector<SbVec3f>
arc(float r, float a0, float a1, int n, float z)
{
    std::vector<SbVec3f> p;
    // Starts at 1 because the drag gets its starting point separately; the last point is exactly
    // at a1. From 0 to 90 degrees in 12 steps the points are 7.5 degrees apart.
    for (int i = 1; i <= n; i++) {
        const float a = a0 + (a1 - a0) * i / n;
        p.push_back(SbVec3f(r * std::cos(a), r * std::sin(a), z));
    }
    return p;
}

TEST_F(WheelTest, DraggingTheRotatorRingMovesTheRimAxleByTheDraggedAngle)
{
    PointerMouseRig rig(wheel);
    const float r = 1.2f;  // on the rotator ring, outside the rim
    rig.drag(SbVec3f(r, 0, 0.3f), arc(r, 0, kPi / 2, 12, 0.3f));
    EXPECT_NEAR(kPi / 2, wheel->offsetRotation.getValue(), 0.05f);
    // A quarter turn of the phase takes the rim axle from (1, 0) to (0, 1), the origin axle itself
    // staying unturned.
    expectNear(SbVec3f(0, 1, 0), wheel->getInertAxle()->origin.getValue(), 0.05f);

    // A second drag goes on from where the first stopped.
    rig.drag(SbVec3f(0, r, 0.3f), arc(r, kPi / 2, kPi * 3 / 4, 6, 0.3f));
    // The second drag covers only 45 degrees, so 135 in all shows that it adds to the first and
    // does not start from zero.
    EXPECT_NEAR(kPi * 3 / 4, wheel->offsetRotation.getValue(), 0.05f);
}

TEST_F(WheelTest, DraggingTheSizingRingSetsTheRadius)
{
    PointerMouseRig rig(wheel);
    const float r = 0.9f;  // on the sizing ring, inside the rim
    rig.drag(SbVec3f(r, 0, 0.3f), {SbVec3f(1.2f, 0, 0.3f), SbVec3f(1.8f, 0, 0.3f)});
    // The ring scales by the ratio of the distances from the centre: pulled from 0.9 to 1.8,
    // radius 1 becomes 2.
    EXPECT_NEAR(2.0f, wheel->radius.getValue(), 0.05f);
    expectNear(SbVec3f(2, 0, 0), wheel->getInertAxle()->origin.getValue(), 0.05f);

    // Pulled in to almost nothing: the radius keeps the last size the ring
    // gave it that was not too small, and the ring stops at the limit.
    rig.drag(SbVec3f(1.8f, 0, 0.3f), {SbVec3f(1.0f, 0, 0.3f), SbVec3f(0.1f, 0, 0.3f)});
    // The point at 1.0 gives 2 * 1.0 / 1.8 = 1.11, which is kept. The point at 0.1 would give
    // 0.11, under the limit, so it does not reach the radius.
    EXPECT_NEAR(2.0f * 1.0f / 1.8f, wheel->radius.getValue(), 0.05f);
    EXPECT_FLOAT_EQ(Wheel::minRadius, sizer()->scaleFactor.getValue()[0]);
}

TEST_F(WheelTest, StoredPhaseOfARotatorWinsWhenReadFromAFile)
{
    SoSeparator* root = linktest::readScene(
        "#Inventor V2.1 ascii\n"
        "Wheel { radius 2 offsetRotation 0.1\n"
        "  offsetAngleRotator Rotation { rotation 0 0 1 0.6 } }\n");
    ASSERT_TRUE(root);
    Wheel* w = static_cast<Wheel*>(linktest::findAll(root, Wheel::getClassTypeId()).at(0));
    SoRotateDiscDragger* r =
        static_cast<SoRotateDiscDragger*>(linktest::partNode(w, "rotatorRing"));
    SbVec3f axis;
    float angle;
    r->rotation.getValue().getValue(axis, angle);
    // A turn about +z can also be reported as the opposite angle about -z, so the sign of the axis
    // is put back into the angle before comparing.
    EXPECT_NEAR(0.6f, angle * (axis[2] < 0 ? -1 : 1), 1e-4f);
    EXPECT_NEAR(0.6f, w->offsetRotation.getValue(), 1e-4f);
    w->getOriginAxle()->origin = SbVec3f(1, 0, 0);
    expectNear(SbVec3f(1 + 2 * std::cos(0.6f), 2 * std::sin(0.6f), 0),
               w->getInertAxle()->origin.getValue());
    // The test took no reference itself, so this relies on readScene() returning a root that is
    // already referenced.
    root->unref();
}

TEST_F(WheelTest, PhaseOfAFileWithoutARotatorIsKept)
{
    SoSeparator* root = linktest::readScene(
        "#Inventor V2.1 ascii\n"
        "Wheel { radius 2 offsetRotation 0.5 }\n");
    ASSERT_TRUE(root);
    Wheel* w = static_cast<Wheel*>(linktest::findAll(root, Wheel::getClassTypeId()).at(0));
    // With no rotator in the file, the ring's own unturned state must not overwrite the stored 0.5
    // with 0.
    EXPECT_NEAR(0.5f, w->offsetRotation.getValue(), 1e-4f);
    w->getOriginAxle()->origin = SbVec3f(0, 0, 0);
    expectNear(SbVec3f(2 * std::cos(0.5f), 2 * std::sin(0.5f), 0),
               w->getInertAxle()->origin.getValue());
    root->unref();
}

TEST_F(WheelTest, NewDepthReachesBothAxlesAndStaysWhileTurning)
{
    wheel->getOriginAxle()->origin = SbVec3f(1, 1, 0);
    // Reading the rim axle here makes sure its place has been worked out once at depth 0, so the
    // new depth must reach a value that was already computed.
    wheel->getInertAxle()->origin.getValue();
    wheel->setZPlane(2.0f);
    EXPECT_FLOAT_EQ(2.0f, wheel->origin.getValue()[2]);
    EXPECT_FLOAT_EQ(2.0f, wheel->getOriginAxle()->origin.getValue()[2]);
    EXPECT_FLOAT_EQ(2.0f, wheel->getInertAxle()->origin.getValue()[2]);
    // Turning computes the rim axle's place anew, and the result must still lie at depth 2.
    wheel->getOriginAxle()->zRotation = 1.0f;
    expectNear(SbVec3f(1 + std::cos(1.0f), 1 + std::sin(1.0f), 2),
               wheel->getInertAxle()->origin.getValue());
}

TEST_F(WheelTest, AxlePtrsAreOriginThenRim)
{
    SbPList* list = wheel->getAxlePtrs();
    ASSERT_EQ(2, list->getLength());
    EXPECT_EQ(wheel->getOriginAxle(), (*list)[0]);
    EXPECT_EQ(wheel->getInertAxle(), (*list)[1]);
    // Asking again gives the same list and does not append the axles a second time.
    EXPECT_EQ(list, wheel->getAxlePtrs());
    EXPECT_EQ(2, wheel->getAxlePtrs()->getLength());
}

TEST_F(WheelTest, WrittenWheelReadsBackTheSameAndLeavesTheRimAxleComputed)
{
    SoSeparator* root = new SoSeparator;
    root->ref();
    // The root's reference comes on top of the fixture's, so the wheel outlives root->unref() and
    // is still there for TearDown().
    root->addChild(wheel);
    wheel->radius = 1.5f;
    ring()->rotation = SbRotation(SbVec3f(0, 0, 1), 0.4f);
    wheel->getOriginAxle()->origin = SbVec3f(-1, 1.5f, 0);
    wheel->getOriginAxle()->zRotation = 0.3f;
    const SbVec3f rimBefore = wheel->getInertAxle()->origin.getValue();

    const std::string text = linktest::writeScene(root);
    EXPECT_EQ(std::string::npos, text.find("WheelEngine")) << text;
    EXPECT_EQ(std::string::npos, text.find("rotatorRingScaler")) << text;
    EXPECT_NE(std::string::npos, text.find("sizingRing")) << text;

    // The rim axle's place is computed, so it is not written.
    const size_t rimPart = text.find("inertAxle");
    ASSERT_NE(std::string::npos, rimPart) << text;
    // The search is limited to the text up to the first closing brace after the part's name, as
    // "origin" may well be written elsewhere in the wheel.
    const size_t rimEnd = text.find('}', rimPart);
    EXPECT_EQ(std::string::npos, text.substr(rimPart, rimEnd - rimPart).find("origin")) << text;

    // After writing, the wheel is live again.
    wheel->getOriginAxle()->zRotation = 0.3f + kPi;
    // Half a turn puts the rim axle on the opposite side of the centre (-1, 1.5). The two places
    // add up to twice the centre, (-2, 3), so the new one is that sum less the old one.
    expectNear(SbVec3f(-2, 3, 0) - rimBefore, wheel->getInertAxle()->origin.getValue());

    SoSeparator* back = linktest::readScene(text);
    ASSERT_TRUE(back);
    Wheel* w = static_cast<Wheel*>(linktest::findAll(back, Wheel::getClassTypeId()).at(0));
    EXPECT_FLOAT_EQ(1.5f, w->radius.getValue());
    EXPECT_NEAR(0.4f, w->offsetRotation.getValue(), 1e-4f);
    expectNear(rimBefore, w->getInertAxle()->origin.getValue());
    back->unref();
    root->unref();
}

}  // namespace
