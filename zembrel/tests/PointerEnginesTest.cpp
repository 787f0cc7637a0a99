// The wheel, arrow, double-arrow and bell engines as their links use them:
// inputs connected from fields, outputs connected to the nodes they drive.

#include "ArrowEngine.h"
#include "BellEngine.h"
#include "DoubleArrowEngine.h"
#include "WheelEngine.h"
#include "ZembrelClasses.h"

#include <Inventor/SoDB.h>
#include <Inventor/SoInput.h>
#include <Inventor/nodes/SoPointLight.h>
#include <Inventor/nodes/SoSeparator.h>
#include <Inventor/nodes/SoRotationXYZ.h>
#include <Inventor/nodes/SoScale.h>
#include <Inventor/nodes/SoTranslation.h>

#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <vector>

namespace {

// Runs the engines through Inventor's field connections instead of calling their arithmetic. A
// test makes an engine and some nodes, connects the engine's outputs to fields of those nodes,
// sets inputs and reads the fields back. Evaluation is lazy: setting an input only marks what
// depends on it as out of date, and getValue on the connected field pulls the new result. hold and
// engine take a reference on what they make, and TearDown gives all of them back.
const float kPi = 3.14159265f;

// The nodes are mere value holders, picked for having a field of the right type: a light's on for
// a boolean, a rotation's angle for a float, a translation for a vector.
class PointerEngines : public ::testing::Test {
  protected:
    void SetUp() override { initZembrelClasses(); }

    // A node that holds a value, referenced for the test's lifetime.
    template <class Node>
    Node* hold()
    {
        Node* n = new Node;
        n->ref();
        held.push_back(n);
        return n;
    }
    template <class Engine>
    Engine* engine()
    {
        Engine* e = new Engine;
        // This reference keeps the engine alive while nothing is connected to it yet, and until
        // TearDown after its connections are gone.
        e->ref();
        engines.push_back(e);
        return e;
    }
    void TearDown() override
    {
        for (SoNode* n : held)
            n->unref();
        for (SoEngine* e : engines)
            e->unref();
    }

    std::vector<SoNode*> held;
    std::vector<SoEngine*> engines;
};

void
expectNear(const SbVec3f& expected, const SbVec3f& actual, float tol = 1e-4f)
{
    for (int i = 0; i < 3; i++)
        EXPECT_NEAR(expected[i], actual[i], tol) << "component " << i;
}

TEST_F(PointerEngines, WheelPlacesRimAxleAndSizesEveryPart)
{
    WheelEngine* e = engine<WheelEngine>();
    SoTranslation* rim = hold<SoTranslation>();
    SoRotationXYZ* turn = hold<SoRotationXYZ>();
    SoTranslation* tip = hold<SoTranslation>();
    SoScale* s1 = hold<SoScale>();
    SoScale* s2 = hold<SoScale>();
    SoScale* s3 = hold<SoScale>();
    rim->translation.connectFrom(&e->endPointLoc);
    turn->angle.connectFrom(&e->totalRot);
    tip->translation.connectFrom(&e->endPointOffset);
    s1->scaleFactor.connectFrom(&e->oneDScale);
    s2->scaleFactor.connectFrom(&e->twoDScale);
    s3->scaleFactor.connectFrom(&e->threeDScale);

    e->origin = SbVec3f(0, 0, 0);
    e->radius = 2;
    e->angle = kPi / 2;
    // The rim point is origin + radius * (cos, sin) of the total turn, here 2 * (0, 1).
    expectNear(SbVec3f(0, 2, 0), rim->translation.getValue());
    EXPECT_NEAR(kPi / 2, turn->angle.getValue(), 1e-6f);
    // The offset is given in the wheel's own unturned frame, so it stays on the x axis even after
    // a quarter turn.
    expectNear(SbVec3f(2, 0, 0), tip->translation.getValue());
    // The three scales carry the radius on one, two or three axes and leave 1 on the rest, so a
    // part can grow in length alone, in the plane, or as a whole.
    expectNear(SbVec3f(2, 1, 1), s1->scaleFactor.getValue());
    expectNear(SbVec3f(2, 2, 1), s2->scaleFactor.getValue());
    expectNear(SbVec3f(2, 2, 2), s3->scaleFactor.getValue());

    e->angle = 0.5f;
    e->offsetAngle = 0.25f;
    // The two angles add up, 0.5 + 0.25 = 0.75, while the radius of 2 set earlier still holds.
    EXPECT_NEAR(0.75f, turn->angle.getValue(), 1e-6f);
    expectNear(SbVec3f(2 * std::cos(0.75f), 2 * std::sin(0.75f), 0), rim->translation.getValue());
}

TEST_F(PointerEngines, ArrowPointsAtItsDirectionAndReachesItsLength)
{
    ArrowEngine* e = engine<ArrowEngine>();
    SoRotationXYZ* turn = hold<SoRotationXYZ>();
    SoTranslation* tip = hold<SoTranslation>();
    SoTranslation* end = hold<SoTranslation>();
    turn->angle.connectFrom(&e->angle);
    tip->translation.connectFrom(&e->endPointLoc);
    end->translation.connectFrom(&e->endPointOffset);

    e->origin = SbVec3f(0, 1, 0);
    e->dirPoint = SbVec3f(1, 2, 0);
    e->length = 3;
    // From (0, 1) to (1, 2) is the direction (1, 1), an angle of pi / 4. The tip lies 3 along it,
    // at (2.1213, 1 + 2.1213), and not at the direction point.
    EXPECT_NEAR(kPi / 4, turn->angle.getValue(), 1e-5f);
    expectNear(SbVec3f(2.1213f, 3.1213f, 0), tip->translation.getValue());
    expectNear(SbVec3f(3, 0, 0), end->translation.getValue());

    // Farther along the same line: nothing changes.
    e->dirPoint = SbVec3f(5, 6, 0);
    EXPECT_NEAR(kPi / 4, turn->angle.getValue(), 1e-5f);
    expectNear(SbVec3f(2.1213f, 3.1213f, 0), tip->translation.getValue());

    // Sideways: the arrow turns and keeps its length.
    e->dirPoint = SbVec3f(-4, 1, 0);
    // The direction is now (-4, 0), so the angle is pi and the tip sits at 0 - 3 on x.
    EXPECT_NEAR(kPi, turn->angle.getValue(), 1e-5f);
    expectNear(SbVec3f(-3, 1, 0), tip->translation.getValue());
}

struct PairCase {
    float distance, size1, size2;
    SbBool expected;
};

TEST_F(PointerEngines, DoubleArrowEngineReportsEndsOutOfReach)
{
    DoubleArrowEngine* e = engine<DoubleArrowEngine>();
    SoPointLight* out = hold<SoPointLight>();
    out->on.connectFrom(&e->outError);
    // Ends are out of reach when they lie farther apart than both sizes together, as 3 > 1 + 1, or
    // closer than one size alone, as 3 < 4. A distance equal to the sum, 2 = 1 + 1, is still
    // within reach.
    const PairCase cases[] = {
        {3, 1, 1, TRUE}, {3, 2, 2, FALSE}, {3, 4, 1, TRUE}, {3, 1, 4, TRUE}, {2, 1, 1, FALSE},
    };
    for (const PairCase& c : cases) {
        // The ends are set off along y from (1, 1, 0), so the engine has to measure between the
        // two points and not from the world's origin.
        e->origin = SbVec3f(1, 1, 0);
        e->endPoint = SbVec3f(1, 1 + c.distance, 0);
        e->size1 = c.size1;
        e->size2 = c.size2;
        EXPECT_EQ(c.expected, out->on.getValue())
            << "distance " << c.distance << " sizes " << c.size1 << ", " << c.size2;
    }
}

TEST_F(PointerEngines, BellEngineSpeaksOnlyWhenWiredToAllFourInputs)
{
    BellEngine* e = engine<BellEngine>();
    SoPointLight* out = hold<SoPointLight>();
    // Ends 4 apart would turn the light off if the engine sent its result. The light staying on is
    // therefore the sign that nothing was sent.
    out->on = TRUE;
    out->on.connectFrom(&e->overlapping);

    // Unwired, a bell whose arrows would not overlap says nothing.
    e->endPoint = SbVec3f(4, 0, 0);
    EXPECT_TRUE(out->on.getValue());

    SoTranslation* o = hold<SoTranslation>();
    SoTranslation* p = hold<SoTranslation>();
    SoRotationXYZ* l1 = hold<SoRotationXYZ>();
    SoRotationXYZ* l2 = hold<SoRotationXYZ>();
    e->origin.connectFrom(&o->translation);
    e->endPoint.connectFrom(&p->translation);
    // Three of the four inputs are connected at this point, which is still not enough for the
    // engine to speak.
    e->size1.connectFrom(&l1->angle);
    EXPECT_TRUE(out->on.getValue());

    e->size2.connectFrom(&l2->angle);
    // The two angles only serve as sources for the lengths; together they make 2.5, the distance
    // the steps below move around.
    l1->angle = 1.5f;
    l2->angle = 1.0f;
    // The expected value flips at every step, so a result left over from the step before would
    // fail. At exactly 2.5 the arrows touch and do not overlap.
    const struct {
        float distance;
        SbBool overlapping;
    } steps[] = {{4, FALSE}, {2.4f, TRUE}, {2.5f, FALSE}, {0, TRUE}, {2.6f, FALSE}};
    for (const auto& s : steps) {
        // Only the source node changes here; the new distance has to reach the light through both
        // connections.
        p->translation = SbVec3f(s.distance, 0, 0);
        EXPECT_EQ(s.overlapping, out->on.getValue()) << "distance " << s.distance;
    }
}

TEST_F(PointerEngines, ASceneFileCanWireUpADoubleArrowEngine)
{
    // No piece makes a double-arrow engine, but a file may wire one up.
    const char* text =
        "#Inventor V2.1 ascii\n"
        "Separator {\n"
        "  DEF tooFar PointLight { on = DoubleArrowEngine { endPoint 3 0 0 } . outError }\n"
        "  DEF inReach PointLight {\n"
        "    on = DoubleArrowEngine { endPoint 3 0 0 size1 2 size2 2 } . outError }\n"
        "}\n";
    SoInput in;
    in.setBuffer(text, std::strlen(text));
    SoSeparator* root = SoDB::readAll(&in);
    ASSERT_TRUE(root);
    // readAll returns the scene without a reference, so the test takes one before using it.
    root->ref();
    // Both engines span a distance of 3. The first relies on the default sizes, which do not reach
    // that far, while the second has 2 + 2 = 4 and does.
    EXPECT_TRUE(static_cast<SoPointLight*>(SoNode::getByName("tooFar"))->on.getValue());
    EXPECT_FALSE(static_cast<SoPointLight*>(SoNode::getByName("inReach"))->on.getValue());
    root->unref();
}

}  // namespace
