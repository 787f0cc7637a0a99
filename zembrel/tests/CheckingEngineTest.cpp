// The change-only writers of the engine base and the three small engines
// built on it: enclosing an interval, the z angle of a rotation and the
// follower's position.

#include "AxleFollowEngine.h"
#include "CheckingEngine.h"
#include "EncloseEngine.h"
#include "ZAngleFromRotationEngine.h"
#include "ZembrelClasses.h"

#include <Inventor/engines/SoSubEngine.h>
#include <Inventor/fields/SoSFBool.h>
#include <Inventor/nodes/SoPointLight.h>
#include <Inventor/nodes/SoRotation.h>
#include <Inventor/nodes/SoRotationXYZ.h>
#include <Inventor/nodes/SoScale.h>
#include <Inventor/nodes/SoSwitch.h>
#include <Inventor/nodes/SoTexture2Transform.h>
#include <Inventor/nodes/SoTranslation.h>

#include <gtest/gtest.h>

#include <cmath>
#include <functional>

// An engine whose evaluate() runs whatever the test puts into `send`.
class ProbeEngine : public CheckingEngine {
    SO_ENGINE_HEADER(ProbeEngine);

  public:
    static void initClass()
    {
        // Every test's SetUp() calls initClass(), but a type may be registered only once. Until
        // that has happened the class type is still badType(), so later calls fall through.
        if (getClassTypeId() == SoType::badType())
            SO_ENGINE_INIT_CLASS(ProbeEngine, CheckingEngine, "CheckingEngine");
    }
    ProbeEngine()
    {
        // The constructor macro has to run before the inputs and outputs are added, because it
        // sets up the per-class field data they are entered into.
        SO_ENGINE_CONSTRUCTOR(ProbeEngine);
        SO_ENGINE_ADD_INPUT(trigger, (0.0f));
        SO_ENGINE_ADD_OUTPUT(outBool, SoSFBool);
        SO_ENGINE_ADD_OUTPUT(outLong, SoSFInt32);
        SO_ENGINE_ADD_OUTPUT(outFloat, SoSFFloat);
        SO_ENGINE_ADD_OUTPUT(outVec2f, SoSFVec2f);
        SO_ENGINE_ADD_OUTPUT(outVec3f, SoSFVec3f);
        SO_ENGINE_ADD_OUTPUT(outRotation, SoSFRotation);
    }

    // No output depends on this value. It exists so that fire() can change it, by 1 each time,
    // which notifies the engine and marks the connected fields out of date.
    SoSFFloat trigger;
    SoEngineOutput outBool, outLong, outFloat, outVec2f, outVec3f, outRotation;
    // May stay empty, in which case evaluate() writes nothing. The tests' lambdas capture locals
    // by reference, so changing the local is enough to alter the next send, but the local must
    // outlive every evaluation that uses it.
    std::function<void(ProbeEngine*)> send;
    int evaluations = 0;

    // Makes the connected fields read the engine again.
    void fire() { trigger.setValue(trigger.getValue() + 1.0f); }

  private:
    // Private because engines are reference counted: an instance goes away through unref(), not
    // through delete or by leaving a scope.
    ~ProbeEngine() override {}
    void evaluate() override
    {
        // Evaluation is lazy. fire() alone does not get here; reading a connected field afterwards
        // does.
        evaluations++;
        if (send)
            send(this);
    }
};

SO_ENGINE_SOURCE(ProbeEngine);

namespace {

class CheckingEngineTest : public ::testing::Test {
  protected:
    void SetUp() override
    {
        initZembrelClasses();
        // Must follow initZembrelClasses(), since the probe is registered as a child of
        // CheckingEngine and looks that parent up by name.
        ProbeEngine::initClass();
        // Forcing is a static setting shared by all the engines, so it is cleared before and after
        // each test to keep one test's setting out of the next.
        CheckingEngine::setForceWrites(FALSE);
        engine = new ProbeEngine;
        // Connections hold references to the engine too. Without this one, a test that releases
        // its last connected node would delete the engine before TearDown() gets to it.
        engine->ref();
    }
    void TearDown() override
    {
        CheckingEngine::setForceWrites(FALSE);
        engine->unref();
    }
    ProbeEngine* engine = nullptr;
};

template <class Node>
Node*
held(Node* n)
{
    // A new node has a count of zero, so a passing ref() and unref() pair would delete it. The
    // caller owns this reference and must call unref() itself.
    n->ref();
    return n;
}

TEST_F(CheckingEngineTest, IsAbstractAndRegisteredUnderItsName)
{
    EXPECT_EQ(SoType::fromName("CheckingEngine"), CheckingEngine::getClassTypeId());
    EXPECT_FALSE(CheckingEngine::getClassTypeId().canCreateInstance());
    EXPECT_TRUE(EncloseEngine::getClassTypeId().isDerivedFrom(CheckingEngine::getClassTypeId()));
    EXPECT_TRUE(AxleFollowEngine::getClassTypeId().isDerivedFrom(CheckingEngine::getClassTypeId()));
    EXPECT_TRUE(ZAngleFromRotationEngine::getClassTypeId().isDerivedFrom(
        CheckingEngine::getClassTypeId()));
}

TEST_F(CheckingEngineTest, OutputWithoutConnectionsIsLeftAlone)
{
    engine->send = [](ProbeEngine* e) {
        CheckingEngine::sendOutBool(e->outBool, TRUE);
        CheckingEngine::sendOutLong(e->outLong, 4);
        CheckingEngine::sendOutFloat(e->outFloat, 1.0f);
        CheckingEngine::sendOutVec2f(e->outVec2f, SbVec2f(1, 2));
        CheckingEngine::sendOutVec3f(e->outVec3f, SbVec3f(1, 2, 3));
        CheckingEngine::sendOutRotation(e->outRotation, SbRotation(SbVec3f(0, 0, 1), 1));
    };
    // Only the float output is connected; the others must be skipped quietly.
    SoRotationXYZ* r = held(new SoRotationXYZ);
    r->angle.connectFrom(&engine->outFloat);
    // Reading the angle triggers a single evaluation, in which all six writers run, five of them
    // on outputs with no field to compare with or write to.
    EXPECT_FLOAT_EQ(r->angle.getValue(), 1.0f);
    EXPECT_EQ(engine->evaluations, 1);
    r->unref();
}

struct FloatCase {
    float held;
    float sent;
    bool writes;
};

TEST_F(CheckingEngineTest, FloatWriterToleratesAThousandth)
{
    // The absolute difference decides, and the limit itself still counts as unchanged: from 0,
    // sending 0.001 is dropped and 0.0011 is written. The last row has equal magnitudes but a
    // difference of 6, so the sign matters.
    const FloatCase cases[] = {
        {0.0f, 0.001f, false},   {0.0f, -0.001f, false}, {0.0f, 0.0011f, true},
        {0.0f, -0.0011f, true},  {5.0f, 5.0f, false},    {5.0f, 5.0005f, false},
        {5.0f, 5.002f, true},    {-3.0f, 3.0f, true},
    };
    SoRotationXYZ* r = held(new SoRotationXYZ);
    r->angle.connectFrom(&engine->outFloat);
    for (const FloatCase& c : cases) {
        float sent = c.sent;
        // Installed anew in each round because the captured variable ends with the round.
        engine->send = [&sent](ProbeEngine* e) { CheckingEngine::sendOutFloat(e->outFloat, sent); };
        // With the connection off, the field keeps the value set by hand instead of taking the
        // engine's. Once it is on again, fire() makes the next read compare that held value with
        // the sent one.
        r->angle.enableConnection(FALSE);
        r->angle.setValue(c.held);
        r->angle.enableConnection(TRUE);
        engine->fire();
        EXPECT_EQ(r->angle.getValue(), c.writes ? c.sent : c.held)
            << "held " << c.held << " sent " << c.sent;
    }
    r->unref();
}

TEST_F(CheckingEngineTest, OneChangedFieldRewritesEveryConnectedField)
{
    SoRotationXYZ* a = held(new SoRotationXYZ);
    SoRotationXYZ* b = held(new SoRotationXYZ);
    a->angle.connectFrom(&engine->outFloat);
    b->angle.connectFrom(&engine->outFloat);
    float sent = 1.0f;
    engine->send = [&sent](ProbeEngine* e) { CheckingEngine::sendOutFloat(e->outFloat, sent); };
    engine->fire();
    ASSERT_FLOAT_EQ(a->angle.getValue(), 1.0f);
    ASSERT_FLOAT_EQ(b->angle.getValue(), 1.0f);

    // b is set by hand; a still holds (nearly) the value.  A send within
    // a's tolerance must still reach both, a included.
    b->angle.enableConnection(FALSE);
    b->angle.setValue(7.0f);
    b->angle.enableConnection(TRUE);
    // This is 0.0004 from what a holds but almost 6 from what b holds, so b alone causes the
    // write, and the write goes to the whole output.
    sent = 1.0004f;
    engine->fire();
    EXPECT_EQ(a->angle.getValue(), 1.0004f);
    EXPECT_EQ(b->angle.getValue(), 1.0004f);

    // Both within tolerance: nothing is written.
    sent = 1.0008f;
    engine->fire();
    EXPECT_EQ(a->angle.getValue(), 1.0004f);
    EXPECT_EQ(b->angle.getValue(), 1.0004f);
    a->unref();
    b->unref();
}

TEST_F(CheckingEngineTest, ForcedWritesAlwaysWrite)
{
    SoRotationXYZ* r = held(new SoRotationXYZ);
    r->angle.connectFrom(&engine->outFloat);
    float sent = 2.0f;
    engine->send = [&sent](ProbeEngine* e) { CheckingEngine::sendOutFloat(e->outFloat, sent); };
    engine->fire();
    ASSERT_FLOAT_EQ(r->angle.getValue(), 2.0f);
    // Only 0.0005 from the held 2.0, so without forcing it would be dropped. The same distance in
    // the other direction is dropped below, once forcing is off.
    sent = 2.0005f;
    CheckingEngine::setForceWrites(TRUE);
    engine->fire();
    EXPECT_EQ(r->angle.getValue(), 2.0005f);
    CheckingEngine::setForceWrites(FALSE);
    sent = 2.0f;
    engine->fire();
    EXPECT_EQ(r->angle.getValue(), 2.0005f);
    r->unref();
}

// Each writer's tolerance, one value just inside and one just outside.
TEST_F(CheckingEngineTest, EveryWriterKeepsItsTolerance)
{
    SoPointLight* light = held(new SoPointLight);
    SoSwitch* sw = held(new SoSwitch);
    SoTexture2Transform* tex = held(new SoTexture2Transform);
    SoTranslation* tr = held(new SoTranslation);
    SoRotation* rot = held(new SoRotation);
    light->on.connectFrom(&engine->outBool);
    sw->whichChild.connectFrom(&engine->outLong);
    tex->translation.connectFrom(&engine->outVec2f);
    tr->translation.connectFrom(&engine->outVec3f);
    rot->rotation.connectFrom(&engine->outRotation);

    struct Step {
        SbBool b;
        long l;
        SbVec2f v2;
        SbVec3f v3;
        float zAngle;
    };
    Step now{TRUE, 3, SbVec2f(1, 1), SbVec3f(1, 1, 1), 0.0f};
    engine->send = [&now](ProbeEngine* e) {
        CheckingEngine::sendOutBool(e->outBool, now.b);
        CheckingEngine::sendOutLong(e->outLong, now.l);
        CheckingEngine::sendOutVec2f(e->outVec2f, now.v2);
        CheckingEngine::sendOutVec3f(e->outVec3f, now.v3);
        CheckingEngine::sendOutRotation(e->outRotation, SbRotation(SbVec3f(0, 0, 1), now.zAngle));
    };
    engine->fire();
    // One read is enough to bring all five fields to the first step, since the evaluation it
    // starts runs every writer.
    ASSERT_EQ(light->on.getValue(), TRUE);
    ASSERT_EQ(sw->whichChild.getValue(), 3);

    // Inside: squared distance 0.0009 for the vectors, a 0.06 turn for the
    // rotation (quaternion distance squared about 0.0009).
    now = Step{TRUE, 3, SbVec2f(1.03f, 1), SbVec3f(1, 1, 1.03f), 0.06f};
    engine->fire();
    EXPECT_EQ(tex->translation.getValue(), SbVec2f(1, 1));
    EXPECT_EQ(tr->translation.getValue(), SbVec3f(1, 1, 1));
    EXPECT_TRUE(rot->rotation.getValue() == SbRotation::identity());

    // Outside: 0.001024 and a 0.07 turn; bool and long change.
    now = Step{FALSE, 4, SbVec2f(1.032f, 1), SbVec3f(1, 1, 1.032f), 0.07f};
    // For a turn of 0.07 the squared quaternion distance is 2 - 2cos(0.035), about 0.001225,
    // compared with 0.0009 for the turn of 0.06.
    engine->fire();
    EXPECT_EQ(light->on.getValue(), FALSE);
    EXPECT_EQ(sw->whichChild.getValue(), 4);
    EXPECT_EQ(tex->translation.getValue(), SbVec2f(1.032f, 1));
    EXPECT_EQ(tr->translation.getValue(), SbVec3f(1, 1, 1.032f));
    // The tolerance of equals() is a squared distance. At 1e-9 it absorbs rounding, yet the
    // identity left from the step before would still fail.
    EXPECT_TRUE(rot->rotation.getValue().equals(SbRotation(SbVec3f(0, 0, 1), 0.07f), 1e-9f));

    light->unref();
    sw->unref();
    tex->unref();
    tr->unref();
    rot->unref();
}

// ---- EncloseEngine ------------------------------------------------------

struct EncloseCase {
    const char* name;
    bool xOn, yOn, zOn, relMin, relMax;
    float lo, hi;  // used for every enabled axis
    SbVec3f translation, scale;
    // -3 is SO_SWITCH_ALL, which shows the shape, and -1 is SO_SWITCH_NONE, which hides it.
    int switcher;
};

TEST(EncloseEngine, MapsTheUnitShapeOntoTheInterval)
{
    initZembrelClasses();
    // The unit shape spans -1 to 1, so the scale is half the interval's length and the translation
    // its centre: 2 to 6 gives 2 and 4. Relative to an end, that end is subtracted from the
    // centre: for -1 to 3 the centre is 1, giving 1 - 3 = -2 from max and 1 + 1 = 2 from min. An
    // empty interval keeps scale 1 rather than 0, a reversed one gets a negative scale, and both
    // are hidden.
    const EncloseCase cases[] = {
        {"z only", false, false, true, false, false, -0.2f, 0.2f, {0, 0, 0}, {1, 1, 0.2f}, -3},
        {"y from max", false, true, false, false, true, -1, 3, {0, -2, 0}, {1, 2, 1}, -3},
        {"y from min", false, true, false, true, false, -1, 3, {0, 2, 0}, {1, 2, 1}, -3},
        {"min wins over max", false, true, false, true, true, -1, 3, {0, 2, 0}, {1, 2, 1}, -3},
        {"empty interval", false, false, true, false, false, 0.5f, 0.5f, {0, 0, 0.5f}, {1, 1, 1}, -1},
        {"reversed interval", false, false, true, false, false, 1, -1, {0, 0, 0}, {1, 1, -1}, -1},
        {"all axes", true, true, true, false, false, 2, 6, {4, 4, 4}, {2, 2, 2}, -3},
        {"no axis", false, false, false, false, false, 1, 1, {0, 0, 0}, {1, 1, 1}, -3},
    };
    for (const EncloseCase& c : cases) {
        EncloseEngine* e = new EncloseEngine;
        e->ref();
        e->xEnabled = c.xOn;
        e->yEnabled = c.yOn;
        e->zEnabled = c.zOn;
        e->relativeToMin = c.relMin;
        e->relativeToMax = c.relMax;
        // Disabled axes get the bounds as well, to show that they are ignored: in "no axis" the
        // interval 1 to 1 is empty, yet the shape stays visible and unmoved.
        e->xMin = c.lo;
        e->yMin = c.lo;
        e->zMin = c.lo;
        e->xMax = c.hi;
        e->yMax = c.hi;
        e->zMax = c.hi;
        SoTranslation* t = held(new SoTranslation);
        SoScale* s = held(new SoScale);
        SoSwitch* sw = held(new SoSwitch);
        sw->whichChild = 7;  // neither of the engine's values
        t->translation.connectFrom(&e->translation);
        s->scaleFactor.connectFrom(&e->scaleFactor);
        sw->whichChild.connectFrom(&e->switcher);
        EXPECT_TRUE(t->translation.getValue().equals(c.translation, 1e-10f)) << c.name;
        EXPECT_TRUE(s->scaleFactor.getValue().equals(c.scale, 1e-10f)) << c.name;
        EXPECT_EQ(sw->whichChild.getValue(), c.switcher) << c.name;
        t->unref();
        s->unref();
        sw->unref();
        e->unref();
    }
}

TEST(EncloseEngine, NotANumberBoundHidesTheShape)
{
    initZembrelClasses();
    EncloseEngine* e = new EncloseEngine;
    e->ref();
    e->xEnabled = FALSE;
    e->yEnabled = FALSE;
    // Comparisons with not-a-number are false, so a check that only looked for max <= min would
    // take this for a proper interval.
    e->zMax = std::nanf("");
    SoSwitch* sw = held(new SoSwitch);
    sw->whichChild.connectFrom(&e->switcher);
    EXPECT_EQ(sw->whichChild.getValue(), -1);
    sw->unref();
    e->unref();
}

// ---- ZAngleFromRotationEngine -------------------------------------------

TEST(ZAngleFromRotationEngine, GivesTheSignedAngleAboutZ)
{
    initZembrelClasses();
    struct Case {
        SbRotation r;
        float angle;
    };
    // A turn of 0.5 about -z is the same as one of -0.5 about +z, so the axis direction has to
    // show up in the sign of the angle.
    const Case cases[] = {
        {SbRotation::identity(), 0.0f},
        {SbRotation(SbVec3f(0, 0, 1), 0.5f), 0.5f},
        {SbRotation(SbVec3f(0, 0, -1), 0.5f), -0.5f},
        {SbRotation(SbVec3f(0, 0, 1), 3.0f), 3.0f},
        {SbRotation(SbVec3f(0, 0, 1), -1.2f), -1.2f},
    };
    ZAngleFromRotationEngine* e = new ZAngleFromRotationEngine;
    e->ref();
    SoRotationXYZ* r = held(new SoRotationXYZ);
    // A value no case expects. The field's default of 0 would already match the identity case
    // without anything being written.
    r->angle = 99.0f;
    r->angle.connectFrom(&e->outAngle);
    for (const Case& c : cases) {
        e->inRotation = c.r;
        EXPECT_NEAR(r->angle.getValue(), c.angle, 1e-4f);
    }
    r->unref();
    e->unref();
}

// ---- AxleFollowEngine ---------------------------------------------------

TEST(AxleFollowEngine, CarriesThePlanarPositionAndKeepsTheDepth)
{
    initZembrelClasses();
    AxleFollowEngine* e = new AxleFollowEngine;
    e->ref();
    SoTranslation* follower = held(new SoTranslation);
    // Set before connecting, so that 2 is the depth the engine finds on the follower. The leader's
    // depth of 0 must not replace it.
    follower->translation = SbVec3f(5, 5, 2);
    follower->translation.connectFrom(&e->newFollowerOrigin);
    e->leaderOrigin = SbVec3f(1, 2, 0);
    EXPECT_EQ(follower->translation.getValue(), SbVec3f(1, 2, 2));

    // A depth change made on the follower itself is not undone while the
    // leader stays put in the plane ...
    follower->translation.enableConnection(FALSE);
    follower->translation.setValue(1, 2, 4);
    follower->translation.enableConnection(TRUE);
    // Changing only the leader's depth still notifies the engine. The result must be the
    // follower's own 4, neither the leader's -3 nor the earlier 2.
    e->leaderOrigin = SbVec3f(1, 2, -3);
    EXPECT_EQ(follower->translation.getValue(), SbVec3f(1, 2, 4));

    // ... and no tolerance applies in the plane.
    e->leaderOrigin = SbVec3f(1.0001f, 2, 0);
    EXPECT_EQ(follower->translation.getValue(), SbVec3f(1.0001f, 2, 4));
    follower->unref();
    e->unref();
}

} // namespace
