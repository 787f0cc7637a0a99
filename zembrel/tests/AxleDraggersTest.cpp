// The three axle draggers: the stretched shaft and leg geometry, the
// translation connection while dragging, draggable and inert looks, and
// parts taken from named resources.

#include "AxleDragDriver.h"
#include "AxleLeg.h"
#include "AxlePin.h"
#include "AxleShaft.h"
#include "LinkTestSupport.h"
#include "ZembrelClasses.h"

#include <Inventor/SoDB.h>
#include <Inventor/SoInput.h>
#include <Inventor/nodes/SoCube.h>
#include <Inventor/nodes/SoPickStyle.h>
#include <Inventor/nodes/SoSeparator.h>
#include <Inventor/nodes/SoSwitch.h>
#include <Inventor/nodes/SoTransform.h>
#include <Inventor/nodes/SoTranslation.h>

#include <Inventor/SbRotation.h>
#include <Inventor/draggers/SoTranslate1Dragger.h>
#include <Inventor/draggers/SoTranslate2Dragger.h>

#include <gtest/gtest.h>

#include <cstring>
#include <vector>

namespace {

using linktest::partNode;

// A missing part comes back as null. The cast is unchecked, so the caller must name the type the
// part really has.
template <class T>
T*
part(SoNode* kit, const char* name)
{
    return static_cast<T*>(partNode(kit, name));
}

// The value -99 stands for a missing part. It cannot be mistaken for a switch setting, since
// SoSwitch uses -1 for no child, -2 for inherit and -3 for all children.
int
switchOf(SoNode* kit, const char* name)
{
    SoSwitch* s = part<SoSwitch>(kit, name);
    return s ? s->whichChild.getValue() : -99;
}

class AxleDraggersTest : public ::testing::Test {
  protected:
    // This runs before each test of the fixture, so the class set-up has to tolerate being called
    // repeatedly in one process.
    void SetUp() override { initZembrelClasses(); }
};

// The translation is the middle of the two bounds and the z scale is half their distance. In the
// last field, -3 shows all children of the switch and -1 shows none.
struct BoundsCase {
    float lo, hi;
    SbVec3f translation, scale;
    int shown;
};

TEST_F(AxleDraggersTest, ShaftStretchesBetweenItsZBounds)
{
    // For -0.3 and 1.3 the middle is 0.5 and half the span is 0.8. Equal bounds would give a scale
    // of 0, which has no inverse, so the scale stays 1 and the geometry is hidden. Reversed bounds
    // keep their negative scale, (-1 - 1) / 2 = -1, and are hidden too.
    const BoundsCase cases[] = {
        {-0.2f, 0.2f, {0, 0, 0}, {1, 1, 0.2f}, -3},
        {-0.3f, 1.3f, {0, 0, 0.5f}, {1, 1, 0.8f}, -3},
        {0.4f, 0.4f, {0, 0, 0.4f}, {1, 1, 1}, -1},
        {1.0f, -1.0f, {0, 0, 0}, {1, 1, -1}, -1},
    };
    AxleShaft* shaft = new AxleShaft;
    shaft->ref();
    EXPECT_EQ(shaft->zMin.getValue(), -0.2f);
    EXPECT_EQ(shaft->zMax.getValue(), 0.2f);
    // The bounds are written one after the other, so the shaft passes through mixed pairs, such as
    // 0.4 with the earlier 1.3. Only the final pair is checked.
    for (const BoundsCase& c : cases) {
        shaft->zMin = c.lo;
        shaft->zMax = c.hi;
        SoTransform* xf = part<SoTransform>(shaft, "zBoundsXf");
        ASSERT_NE(xf, nullptr);
        EXPECT_TRUE(linktest::near(xf->translation.getValue(), c.translation)) << c.lo << " " << c.hi;
        EXPECT_TRUE(linktest::near(xf->scaleFactor.getValue(), c.scale)) << c.lo << " " << c.hi;
        EXPECT_EQ(switchOf(shaft, "zBoundsOkSwitch"), c.shown) << c.lo << " " << c.hi;
    }
    shaft->unref();
}

TEST_F(AxleDraggersTest, LegStretchesFromTheFloorToItsHeight)
{
    // The leg hangs from its own position down to the floor, and the expected translation is
    // relative to that position.
    struct LegCase {
        float height, floor;
        SbVec3f translation, scale;
        int shown;
    };
    // For height 3 and floor -1 the span is 4, so the scale is 2 and the middle lies 2 below the
    // leg. At floor level the scale stays 1 and the leg is hidden. At height -2, below the floor,
    // the scale is -0.5, the middle is 0.5 above, and the leg is hidden as well.
    const LegCase cases[] = {
        {3.0f, -1.0f, {0, -2, 0}, {1, 2, 1}, -3},
        {1.0f, 0.0f, {0, -0.5f, 0}, {1, 0.5f, 1}, -3},
        {-1.0f, -1.0f, {0, 0, 0}, {1, 1, 1}, -1},
        {-2.0f, -1.0f, {0, 0.5f, 0}, {1, -0.5f, 1}, -1},
    };
    AxleLeg* leg = new AxleLeg;
    leg->ref();
    EXPECT_EQ(leg->yMin.getValue(), -1.0f);
    for (const LegCase& c : cases) {
        // The sideways 0.5 must not turn up in the stretched part's translation, whose x is
        // expected to be 0 in every case.
        leg->translation = SbVec3f(0.5f, c.height, 0);
        leg->yMin = c.floor;
        SoTransform* xf = part<SoTransform>(leg, "yBoundsXf");
        ASSERT_NE(xf, nullptr);
        EXPECT_TRUE(linktest::near(xf->translation.getValue(), c.translation)) << c.height;
        EXPECT_TRUE(linktest::near(xf->scaleFactor.getValue(), c.scale)) << c.height;
        EXPECT_EQ(switchOf(leg, "yBoundsOkSwitch"), c.shown) << c.height;
    }
    leg->unref();
}

TEST_F(AxleDraggersTest, DraggingAConnectedShaftFollowsTheMouseThenItsMasterAgain)
{
    SoSeparator* scene = new SoSeparator;
    scene->ref();
    SoTranslation* master = new SoTranslation;
    // The master is not part of the scene, so it needs a reference of its own.
    master->ref();
    AxleShaft* shaft = new AxleShaft;
    scene->addChild(shaft);
    shaft->translation.connectFrom(&master->translation);

    // The starting values are the opposite of what is expected or impossible, so the checks fail
    // if the function passed to the drag never runs.
    bool wasEnabledMidDrag = true;
    int scaledSwitchMidDrag = -99;
    int translatorSwitchMidDrag = -99;
    AxleDragDriver driver(scene);
    // The active look and the disabled connection are gone once the drag has returned, so they are
    // recorded while it is under way.
    ASSERT_TRUE(driver.drag(AxleDragDriver::pixelOf(0, 0), AxleDragDriver::pixelOf(2, 1), [&] {
        wasEnabledMidDrag = shaft->translation.isConnectionEnabled();
        scaledSwitchMidDrag = switchOf(shaft, "zScaledTranslatorSwitch");
        translatorSwitchMidDrag = switchOf(shaft, "translatorSwitch");
    }));
    EXPECT_FALSE(wasEnabledMidDrag);
    EXPECT_EQ(scaledSwitchMidDrag, 1);
    EXPECT_EQ(translatorSwitchMidDrag, 1);
    // Disabling a connection does not remove it: the shaft stays connected throughout, and only
    // the enabled flag goes off and on.
    EXPECT_TRUE(shaft->translation.isConnected());
    EXPECT_TRUE(shaft->translation.isConnectionEnabled());
    EXPECT_EQ(switchOf(shaft, "zScaledTranslatorSwitch"), 0);

    // The master takes over again after the drag.
    master->translation = SbVec3f(-1, -1, 0);
    EXPECT_TRUE(linktest::near(shaft->translation.getValue(), SbVec3f(-1, -1, 0)));
    master->unref();
    scene->unref();
}

TEST_F(AxleDraggersTest, DraggingAnUnconnectedShaftLeavesItUnconnected)
{
    SoSeparator* scene = new SoSeparator;
    scene->ref();
    AxleShaft* shaft = new AxleShaft;
    scene->addChild(shaft);
    AxleDragDriver driver(scene);
    // With no master to take the shaft back, it stays where the mouse left it, at (2, 1), give or
    // take the rounding of pixels.
    ASSERT_TRUE(driver.drag(AxleDragDriver::pixelOf(0, 0), AxleDragDriver::pixelOf(2, 1)));
    EXPECT_FALSE(shaft->translation.isConnected());
    EXPECT_TRUE(linktest::near(shaft->translation.getValue(), SbVec3f(2, 1, 0), 0.05f));
    scene->unref();
}

TEST_F(AxleDraggersTest, LegSlidesSidewaysOnly)
{
    SoSeparator* scene = new SoSeparator;
    scene->ref();
    AxleLeg* leg = new AxleLeg;
    scene->addChild(leg);
    AxleDragDriver driver(scene);
    // The pointer also moves 2 upwards, which the leg ignores: it moves along one axis, so the
    // mouse cannot change its height.
    ASSERT_TRUE(driver.drag(AxleDragDriver::pixelOf(0, 0), AxleDragDriver::pixelOf(1.5f, 2)));
    EXPECT_TRUE(linktest::near(leg->translation.getValue(), SbVec3f(1.5f, 0, 0), 0.05f));
    EXPECT_EQ(switchOf(leg, "yScaledTranslatorSwitch"), 0);
    scene->unref();
}

// setDraggable for each dragger: the look, the pick style, and that an
// inert dragger ignores the mouse.
template <class Dragger>
void
checkDraggable(const char* scaledSwitch)
{
    SoSeparator* scene = new SoSeparator;
    scene->ref();
    Dragger* d = new Dragger;
    scene->addChild(d);
    EXPECT_TRUE(d->isDraggable());

    d->setDraggable(FALSE);
    EXPECT_FALSE(d->isDraggable());
    // The switches hold three looks by index: 0 at rest, 1 while dragging and 2 inert.
    EXPECT_EQ(switchOf(d, "translatorSwitch"), 2);
    // The pin has no stretched geometry and passes null for the switch name.
    if (scaledSwitch) {
        EXPECT_EQ(switchOf(d, scaledSwitch), 2);
    }
    EXPECT_EQ(part<SoPickStyle>(d, "pickStyle")->style.getValue(), SoPickStyle::UNPICKABLE);
    AxleDragDriver driver(scene);
    // The drag's result is left unchecked because an inert dragger offers nothing to pick; what
    // counts is that the translation is still exactly zero.
    driver.drag(AxleDragDriver::pixelOf(0, 0), AxleDragDriver::pixelOf(2, 0));
    EXPECT_EQ(d->translation.getValue(), SbVec3f(0, 0, 0));

    d->setDraggable(TRUE);
    EXPECT_TRUE(d->isDraggable());
    EXPECT_EQ(switchOf(d, "translatorSwitch"), 0);
    if (scaledSwitch) {
        EXPECT_EQ(switchOf(d, scaledSwitch), 0);
    }
    // The same drag on the same dragger now succeeds, so the earlier standstill came from the
    // inert state and not from a pointer that missed.
    EXPECT_TRUE(driver.drag(AxleDragDriver::pixelOf(0, 0), AxleDragDriver::pixelOf(2, 0)));
    EXPECT_TRUE(linktest::near(d->translation.getValue(), SbVec3f(2, 0, 0), 0.05f));
    scene->unref();
}

TEST_F(AxleDraggersTest, SetDraggableSwitchesLookAndPicking)
{
    checkDraggable<AxleShaft>("zScaledTranslatorSwitch");
    checkDraggable<AxleLeg>("yScaledTranslatorSwitch");
    checkDraggable<AxlePin>(nullptr);
}

TEST_F(AxleDraggersTest, SettingUpConnectionsTwiceRegistersCallbacksOnce)
{
    // A second set-up must not double the start callback: the drag still
    // ends with the connection enabled and the active look gone.
    SoSeparator* scene = new SoSeparator;
    scene->ref();
    SoTranslation* master = new SoTranslation;
    master->ref();
    AxleShaft* shaft = new AxleShaft;
    scene->addChild(shaft);
    shaft->translation.connectFrom(&master->translation);
    // The first call forces a set-up even if the connections are already on. The second FALSE
    // finds them already off and must do nothing, and the last call puts them back for the drag.
    shaft->setUpConnections(TRUE, TRUE);
    shaft->setUpConnections(FALSE, FALSE);
    shaft->setUpConnections(FALSE, FALSE);
    shaft->setUpConnections(TRUE, FALSE);
    AxleDragDriver driver(scene);
    ASSERT_TRUE(driver.drag(AxleDragDriver::pixelOf(0, 0), AxleDragDriver::pixelOf(1, 0)));
    EXPECT_TRUE(shaft->translation.isConnectionEnabled());
    EXPECT_EQ(switchOf(shaft, "zScaledTranslatorSwitch"), 0);
    master->unref();
    scene->unref();
}

TEST_F(AxleDraggersTest, PartsComeFromNamedResourcesWhenPresent)
{
    // Without resources: the toolkit's own translator, empty added parts.
    AxleShaft* bare = new AxleShaft;
    // The bare shaft is built and checked before the resources are read. Node names are kept in
    // one global table, so a shaft built afterwards would find them.
    bare->ref();
    EXPECT_NE(part<SoNode>(bare, "translator"), nullptr);
    EXPECT_EQ(part<SoNode>(bare, "translatorInert"), nullptr);
    EXPECT_EQ(part<SoNode>(bare, "zScaledTranslator"), nullptr);
    bare->unref();

    const char text[] = "#Inventor V2.1 ascii\n"
                        "Separator { DEF axleShaftTranslator Separator { Cube {} }\n"
                        "            DEF axleShaftZScaledTranslatorInert Separator { Cube {} }\n"
                        "            DEF axlePinTranslatorInert Separator { Cube {} } }\n";
    SoInput in;
    // The terminating zero of the string is not part of the scene text, hence the 1 taken off.
    in.setBuffer(text, sizeof(text) - 1);
    SoSeparator* resources = SoDB::readAll(&in);
    ASSERT_NE(resources, nullptr);
    // A name can be looked up only while its node exists, so this reference has to outlast the
    // kits and the lookups below.
    resources->ref();
    AxleShaft* shaft = new AxleShaft;
    shaft->ref();
    AxlePin* pin = new AxlePin;
    pin->ref();
    // Pointers are compared, so the kit must hold the named node itself and not a copy of it.
    EXPECT_EQ(part<SoNode>(shaft, "translator"), SoNode::getByName("axleShaftTranslator"));
    EXPECT_EQ(part<SoNode>(shaft, "zScaledTranslatorInert"),
              SoNode::getByName("axleShaftZScaledTranslatorInert"));
    // The text defines no active look, and that part stays empty: a resource fills its own part
    // and no other.
    EXPECT_EQ(part<SoNode>(shaft, "zScaledTranslatorActive"), nullptr);
    EXPECT_EQ(part<SoNode>(pin, "translatorInert"), SoNode::getByName("axlePinTranslatorInert"));
    pin->unref();
    shaft->unref();
    resources->unref();
}

TEST_F(AxleDraggersTest, ResourceFileHoldsEveryAxleLook)
{
    SoInput in;
    // The file is opened by its bare name, so it must be in the working directory or another
    // directory that SoInput searches.
    ASSERT_TRUE(in.openFile("linkagesResourceFile.iv"));
    SoSeparator* resources = SoDB::readAll(&in);
    ASSERT_NE(resources, nullptr);
    resources->ref();
    const char* const names[] = {
        "axleShaftTranslator", "axleShaftTranslatorActive", "axleShaftTranslatorInert",
        "axleShaftZScaledTranslator", "axleShaftZScaledTranslatorActive",
        "axleShaftZScaledTranslatorInert", "axleShaftFeedback", "axleShaftFeedbackActive",
        "axleShaftXAxisFeedback", "axleShaftYAxisFeedback", "axleLegTranslator",
        "axleLegTranslatorActive", "axleLegTranslatorInert", "axleLegYScaledTranslator",
        "axleLegYScaledTranslatorActive", "axleLegYScaledTranslatorInert", "axleLegFeedback",
        "axleLegFeedbackActive", "axlePinTranslator", "axlePinTranslatorActive",
        "axlePinTranslatorInert", "axlePinFeedback", "axlePinFeedbackActive",
        "axleMovingFeedback", "axleConnectFeedback", "axleDisconnectFeedback",
    };
    // These checks do not stop at the first failure, so one run reports every name that is
    // missing.
    for (const char* name : names)
        EXPECT_NE(SoNode::getByName(name), nullptr) << name;

    // The kits take them.
    AxleLeg* leg = new AxleLeg;
    leg->ref();
    // The resource name is the kit's prefix followed by the part name with a capital first letter:
    // yScaledTranslator becomes axleLegYScaledTranslator.
    EXPECT_EQ(part<SoNode>(leg, "yScaledTranslator"), SoNode::getByName("axleLegYScaledTranslator"));
    EXPECT_EQ(part<SoNode>(leg, "translatorInert"), SoNode::getByName("axleLegTranslatorInert"));
    leg->unref();
    resources->unref();
}

} // namespace

// The draggers skip deriving their motion matrix again when nothing it is
// made from has changed; a matrix set behind their back, and then the old
// translation written again, must still be followed.
TEST_F(AxleDraggersTest, MotionMatrixFollowsTranslationAfterTheMatrixWasSetDirectly)
{
    AxleShaft* shaft = new AxleShaft;
    AxleLeg* leg = new AxleLeg;
    shaft->ref();
    leg->ref();
    SoDragger* draggers[] = {shaft, leg};
    // SoDragger itself has no translation field, so the fields are kept in a second array that
    // must stay in the same order as the draggers.
    SoSFVec3f* translations[] = {&shaft->translation, &leg->translation};
    for (int i = 0; i < 2; i++) {
        SCOPED_TRACE(i == 0 ? "shaft" : "leg");
        SoDragger* d = draggers[i];
        SoSFVec3f& t = *translations[i];
        t = SbVec3f(1, 0, 0);
        // Inventor matrices keep the translation in their last row, so [3][0] is the x offset.
        EXPECT_EQ(d->getMotionMatrix()[3][0], 1.0f);
        SbMatrix moved;
        moved.setTranslate(SbVec3f(5, 0, 0));
        // Setting the matrix has to carry over into the field, which now reads 5.
        d->setMotionMatrix(moved);
        EXPECT_EQ(t.getValue()[0], 5.0f);
        // This is the value written before the matrix was set. A dragger that compared it only
        // with the last translation it had handled would see no change and keep the 5 in its
        // matrix.
        t = SbVec3f(1, 0, 0);
        EXPECT_EQ(d->getMotionMatrix()[3][0], 1.0f);
        // A notification with the value unchanged keeps the matrix.
        t.touch();
        EXPECT_EQ(d->getMotionMatrix()[3][0], 1.0f);
        t = SbVec3f(2, 0, 0);
        EXPECT_EQ(d->getMotionMatrix()[3][0], 2.0f);
    }
    leg->unref();
    shaft->unref();
}

namespace {

// One change made to a dragger: a new translation, a new motion matrix
// (one that only translates, or one that also turns), limits, or a drag
// beginning or ending.
struct DraggerChange {
    // The value is used by the first three kinds; limits and active merely toggle a state and
    // ignore it.
    enum Kind { translation, matrix, turningMatrix, limits, active } kind;
    SbVec3f value;
};

// A long, fixed sequence of changes whose values include both zeros, tiny
// and huge numbers, so that the signs of zero and every rounding show.
std::vector<DraggerChange>
draggerChanges()
{
    // Among these, 1.0e20 overflows a float when squared, and -1.0e-40 is smaller than the
    // smallest normal float, so a shortcut that multiplies or flushes such numbers would differ.
    const float special[] = {0.0f, -0.0f, 1.5f, -2.25f, 3.0e-8f, -7.0f, 1.0e20f, -1.0e-40f};
    std::vector<DraggerChange> changes;
    unsigned seed = 7;
    auto next = [&seed]() {
        // The unsigned product wraps around by definition, and the seed is fixed, so a step number
        // in a failure leads back to the same change on the next run. The shift drops the lowest
        // bits, which repeat after very few steps.
        seed = seed * 1103515245u + 12345u;
        return seed >> 8;
    };
    auto value = [&]() {
        // Eight picks in ten take a special value. The rest fall on a grid of 1/4096 from -8 to
        // just under 8; for example 40960 / 4096 - 8 = 2.
        const unsigned pick = next() % 10;
        return pick < 8 ? special[pick] : static_cast<float>(next() % 65536) / 4096.0f - 8.0f;
    };
    for (int i = 0; i < 3000; i++) {
        // Of 40 equally likely draws, 24 set a translation, 12 a translating matrix, 1 a turning
        // matrix, 1 toggles the limits and 2 toggle the drag state. The rare kinds change the
        // state under which the many common ones are then tried.
        const unsigned kind = next() % 40;
        DraggerChange c;
        c.kind = kind < 24   ? DraggerChange::translation
                 : kind < 36 ? DraggerChange::matrix
                 : kind < 37 ? DraggerChange::turningMatrix
                 : kind < 38 ? DraggerChange::limits
                             : DraggerChange::active;
        c.value = SbVec3f(value(), value(), value());
        changes.push_back(c);
    }
    return changes;
}

// Limits that hold the translation within -1 and 1, or the toolkit's
// defaults, which leave it free.
void
setLimits(SoTranslate2Dragger* d, bool hold)
{
    // Inventor applies a limit only when the minimum is not above the maximum, so 1 and 0 switch
    // it off.
    d->minTranslation = hold ? SbVec2f(-1, -1) : SbVec2f(1, 1);
    d->maxTranslation = hold ? SbVec2f(1, 1) : SbVec2f(0, 0);
}

// The overload follows the toolkit class the dragger converts to, so apply reaches this one for
// the leg and for the plain one-axis dragger.
void
setLimits(SoTranslate1Dragger* d, bool hold)
{
    d->minTranslation = hold ? -1.0f : 1.0f;
    d->maxTranslation = hold ? 1.0f : 0.0f;
}

template <class Dragger>
void
apply(Dragger* d, const DraggerChange& c, bool& holding)
{
    SoDragger* base = d;
    switch (c.kind) {
    case DraggerChange::translation:
        d->translation = c.value;
        break;
    case DraggerChange::matrix: {
        SbMatrix m;
        m.setTranslate(c.value);
        base->setMotionMatrix(m);
        break;
    }
    case DraggerChange::turningMatrix: {
        SbMatrix m;
        // A turn of 0.5 radians cannot be expressed by a translation alone, so a shortcut for
        // plain translations must not be taken here, nor for changes that build on this matrix.
        m.setTransform(c.value, SbRotation(SbVec3f(0, 0, 1), 0.5f), SbVec3f(1, 1, 1));
        base->setMotionMatrix(m);
        break;
    }
    case DraggerChange::limits:
        // The flag belongs to the caller, one for each dragger, so that both switch their limits
        // at the same step.
        holding = !holding;
        setLimits(d, holding);
        break;
    case DraggerChange::active:
        // The field is toggled directly, without a mouse, so a drag stays open over all changes up
        // to the next toggle.
        d->isActive = !d->isActive.getValue();
        break;
    }
}

// Both draggers get the same changes in the same order and are compared after each one. Their
// state builds up over the sequence, so a failure at one step may depend on the limits, the matrix
// or the drag state set by earlier steps.
template <class Axled, class Plain>
void
expectSameAsToolkit(const char* what)
{
    SCOPED_TRACE(what);
    Axled* axled = new Axled;
    Plain* plain = new Plain;
    axled->ref();
    plain->ref();
    bool axledHolding = false, plainHolding = false;
    int step = 0;
    for (const DraggerChange& c : draggerChanges()) {
        apply(axled, c, axledHolding);
        apply(plain, c, plainHolding);
        step++;
        const SbMatrix& a = axled->getMotionMatrix();
        const SbMatrix& p = plain->getMotionMatrix();
        const SbVec3f at = axled->translation.getValue();
        const SbVec3f pt = plain->translation.getValue();
        // Comparing bytes tells 0 from -0, which == treats as equal. The first difference ends the
        // run, since the steps after it would start from unequal states.
        ASSERT_EQ(std::memcmp(&a, &p, sizeof a), 0) << "matrix after change " << step;
        ASSERT_EQ(std::memcmp(&at, &pt, sizeof at), 0) << "translation after change " << step;
    }
    plain->unref();
    axled->unref();
}

} // namespace

// The shaft and the leg derive the matrices of plain translations
// themselves; what they make of every translation, matrix, limit and drag
// is what the toolkit's own draggers make of it, bit for bit.
TEST_F(AxleDraggersTest, ShaftAndLegMatchTheToolkitsDraggersBitForBit)
{
    // Each dragger is paired with the toolkit dragger of its own kind, two axes for the shaft and
    // one for the leg; the type of the limits depends on that.
    expectSameAsToolkit<AxleShaft, SoTranslate2Dragger>("shaft");
    expectSameAsToolkit<AxleLeg, SoTranslate1Dragger>("leg");
}
