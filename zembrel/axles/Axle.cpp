/*
 * Implements an axle node kit that stands free or follows another axle, so that axles form chains
 * whose positions, and if wanted rotations, come from their leaders. The link is stored in
 * leadingAxle; the top leader of a chain also keeps a flat list of the axles below it, rebuilt
 * from the world's axle list, and its shaft is fitted in z to that list. Dragging the shaft or leg
 * changes origin, and the end of the drag may pick an axle to follow; pulling the pin far enough
 * frees the axle again. Changes of leader go through follow(), which rewires fields, swaps the
 * visible parts and refits both chains. Parts wired by setUpConnections must be replaced only
 * between an undo and a new setup.
 */
#include "Axle.h"

#include "AxleFollowEngine.h"
#include "AxleLeg.h"
#include "AxlePin.h"
#include "AxleShaft.h"
#include "TableTop.h"
#include "WorldInfo.h"

#include "Sound.h"

#include <Inventor/errors/SoDebugError.h>
#include <Inventor/nodes/SoRotationXYZ.h>
#include <Inventor/nodes/SoSeparator.h>
#include <Inventor/nodes/SoSwitch.h>
#include <Inventor/nodes/SoTranslation.h>
#include <Inventor/lists/SoNodeList.h>
#include <Inventor/sensors/SoFieldSensor.h>
#include <Inventor/sensors/SoOneShotSensor.h>

#include <cmath>
#include <cstdio>
#include <unordered_map>
#include <vector>

SO_KIT_SOURCE(Axle);

// Shared by all axles; while it is null, play() falls back to Sound::playOnce.
Axle::SoundPlayer* Axle::soundPlayer = nullptr;

namespace {

// Chains are short; this bounds every walk along leaders even if a loop
// is made at run time by a caller outside the dragging rules.
const int maxChainLength = 4096;

} // namespace

void
Axle::initClass()
{
    // A second call ends here, because a class may be registered with Inventor only once.
    if (getClassTypeId() != SoType::badType())
        return;
    SO_KIT_INIT_CLASS(Axle, MechPiece, "MechPiece");
}

Axle::Axle()
{
    SO_KIT_CONSTRUCTOR(Axle);
    isBuiltIn = TRUE;

    // Order matters here. The shaft and leg come before translateToOrigin and get the origin
    // through their own translation fields, while the pin and the geometry come after it and are
    // moved by it. Connecting a part that lies after it to origin as well would apply the offset
    // twice.
    SO_KIT_ADD_CATALOG_ENTRY(shaftAssemblySwitch, SoSwitch, FALSE, topSeparator, geomSeparator, FALSE);
    SO_KIT_ADD_CATALOG_ENTRY(shaft, AxleShaft, FALSE, shaftAssemblySwitch, "", FALSE);
    SO_KIT_ADD_CATALOG_ENTRY(leg, AxleLeg, FALSE, shaftAssemblySwitch, "", FALSE);
    SO_KIT_ADD_CATALOG_ENTRY(translateToOrigin, SoTranslation, FALSE, topSeparator, geomSeparator, FALSE);
    SO_KIT_ADD_CATALOG_ENTRY(pinSwitch, SoSwitch, FALSE, topSeparator, geomSeparator, FALSE);
    SO_KIT_ADD_CATALOG_ENTRY(pinSep, SoSeparator, FALSE, pinSwitch, "", FALSE);
    SO_KIT_ADD_CATALOG_ENTRY(pinZTranslationOffset, SoTranslation, FALSE, pinSep, "", FALSE);
    SO_KIT_ADD_CATALOG_ENTRY(pinZRotationOffset, SoRotationXYZ, FALSE, pinSep, "", FALSE);
    SO_KIT_ADD_CATALOG_ENTRY(pinZRotation, SoRotationXYZ, FALSE, pinSep, "", FALSE);
    SO_KIT_ADD_CATALOG_ENTRY(pin, AxlePin, FALSE, pinSep, "", FALSE);
    // From here on the parts are null by default: feedbackSwitch is created by the SO_GET_ANY_PART
    // call below, and the three parts under it exist once they are set, as setResources does for
    // those it finds.
    SO_KIT_ADD_CATALOG_ENTRY(feedbackSwitch, SoSwitch, TRUE, geomSeparator, "", FALSE);
    SO_KIT_ADD_CATALOG_ENTRY(movingFeedback, SoSeparator, TRUE, feedbackSwitch, "", TRUE);
    SO_KIT_ADD_CATALOG_ENTRY(connectFeedback, SoSeparator, TRUE, feedbackSwitch, "", TRUE);
    SO_KIT_ADD_CATALOG_ENTRY(disconnectFeedback, SoSeparator, TRUE, feedbackSwitch, "", TRUE);

    SO_KIT_ADD_FIELD(zRotation, (0.0f));
    SO_KIT_ADD_FIELD(shaftZDepth, (0.3f));
    SO_KIT_ADD_FIELD(floorHeight, (0.0f));
    SO_KIT_ADD_FIELD(pinZTransOffset, (0.0f, 0.0f, 0.2f));
    SO_KIT_ADD_FIELD(pinZRotOffset, (0.7f));
    // One distance serves two tests: how near in x and y another axle must be for a drop to
    // connect, and how far in x the pin must be pulled to unlock. Zero or less turns both off.
    SO_KIT_ADD_FIELD(pinActivationDist, (0.5f));
    SO_KIT_ADD_FIELD(canFollowRot, (TRUE));
    SO_KIT_ADD_FIELD(leadingAxle, (nullptr));

    SO_KIT_INIT_INSTANCE();

    makeNodeFieldStopNotifying(shaftAssemblySwitch);
    makeNodeFieldStopNotifying(shaft);
    makeNodeFieldStopNotifying(leg);
    makeNodeFieldStopNotifying(translateToOrigin);
    makeNodeFieldStopNotifying(pinSwitch);
    makeNodeFieldStopNotifying(pinSep);
    makeNodeFieldStopNotifying(pinZTranslationOffset);
    makeNodeFieldStopNotifying(pinZRotationOffset);
    makeNodeFieldStopNotifying(pinZRotation);
    makeNodeFieldStopNotifying(pin);
    makeNodeFieldStopNotifying(feedbackSwitch);
    makeNodeFieldStopNotifying(movingFeedback);
    makeNodeFieldStopNotifying(connectFeedback);
    makeNodeFieldStopNotifying(disconnectFeedback);
    makeNodeFieldStopNotifying(leadingAxle);

    SoSeparator* sep = SO_GET_ANY_PART(this, "pinSep", SoSeparator);
    // The transforms under pinSep change while the axle turns or its pin is pulled, and a cache
    // here would have to be rebuilt at each such change.
    sep->renderCaching = SoSeparator::OFF;
    sep->boundingBoxCaching = SoSeparator::OFF;
    sep->renderCulling = SoSeparator::OFF;
    sep->pickCulling = SoSeparator::OFF;

    // An axle starts free: shaft and leg shown, pin hidden, no feedback. follow() later swaps the
    // first and the last of these switches.
    setSwitchValue(SO_GET_ANY_PART(this, "shaftAssemblySwitch", SoSwitch), SO_SWITCH_ALL);
    setSwitchValue(SO_GET_ANY_PART(this, "feedbackSwitch", SoSwitch), noFeedback);
    setSwitchValue(SO_GET_ANY_PART(this, "pinSwitch", SoSwitch), SO_SWITCH_NONE);

    setResources();

    lastDepth = 0.0f;
    shaftDepthSensor = new SoFieldSensor(Axle::axleFieldSensorCB, this);
    // Priority 0 makes Inventor call the sensor at once when shaftZDepth changes, instead of
    // putting it in the delay queue.
    shaftDepthSensor->setPriority(0);
    followEngine = new AxleFollowEngine;
    // This reference keeps the engine alive while nothing is connected to it; the destructor gives
    // it back.
    followEngine->ref();
    followers = new SbPList;

    // The sensor, the engine and the followers list are all used by this call, so they must exist
    // by now. The second TRUE forces the wiring whatever connectionsSetUp holds.
    setUpConnections(TRUE, TRUE);
}

Axle::~Axle()
{
    // The connections go first so that no sensor or callback reaches a
    // half-destroyed axle.
    shaftDepthSensor->detach();
    // A follower that goes while its chain stays must not be left in the
    // top leader's list.
    if (leaderOf()) {
        SbPList* list = topLeader()->followers;
        // find gives -1 when this axle is not listed, for example because the list was built
        // without a world.
        const int i = list->find(this);
        if (i >= 0)
            list->remove(i);
    }
    setUpFollowConnections(false);
    registerDraggerCallbacks(FALSE);
    // Only the list itself is freed; an SbPList holds plain pointers and does not own the axles in
    // it.
    delete followers;
    followEngine->unref();
    delete shaftDepthSensor;
}

void
Axle::setResources()
{
    static const char* const table[][2] = {
        {"movingFeedback", "axleMovingFeedback"},
        {"connectFeedback", "axleConnectFeedback"},
        {"disconnectFeedback", "axleDisconnectFeedback"},
    };
    for (const auto& entry : table) {
        // A feedback part gets its node from Inventor's global name table; a name that is not
        // there leaves the part as it is. Setting it as a default keeps it out of written files.
        if (SoNode* node = SoNode::getByName(entry[1]))
            setAnyPartAsDefault(entry[0], node, TRUE, TRUE);
    }
}

// ---- connections --------------------------------------------------------

SbBool
Axle::setUpConnections(SbBool onOff, SbBool doItAlways)
{
    // Returns onOff when there is nothing to do, FALSE after a setup and TRUE after an undo.
    if (!doItAlways && connectionsSetUp == onOff)
        return onOff;
    if (!onOff)
        return undoConnections(0);

    // The base class is wired first here and unwired last in undoConnections, so its connections
    // are in place as long as those made below.
    inherited::setUpConnections(TRUE, FALSE);

    if (AxleShaft* s = SO_CHECK_ANY_PART(this, "shaft", AxleShaft)) {
        // Values flow from origin to the handles. The way back is not a connection: draggerMoved
        // copies a dragged handle's translation into origin, which then moves the other parts.
        connectFromField(&origin, &s->translation);
        connectFromField(&zRotation, &s->zRotation);
    }
    if (AxleLeg* l = SO_CHECK_ANY_PART(this, "leg", AxleLeg)) {
        connectFromField(&origin, &l->translation);
        connectFromField(&floorHeight, &l->yMin);
    }
    SoRotationXYZ* turn = SO_GET_ANY_PART(this, "pinZRotation", SoRotationXYZ);
    // The axis is written only when it differs, since setting a field notifies even if the value
    // stays the same.
    if (turn->axis.getValue() != SoRotationXYZ::Z)
        turn->axis = SoRotationXYZ::Z;
    connectFromField(&zRotation, &turn->angle);
    SoRotationXYZ* offset = SO_GET_ANY_PART(this, "pinZRotationOffset", SoRotationXYZ);
    if (offset->axis.getValue() != SoRotationXYZ::Z)
        offset->axis = SoRotationXYZ::Z;
    connectFromField(&pinZRotOffset, &offset->angle);
    SoTranslation* pinOffset = SO_GET_ANY_PART(this, "pinZTranslationOffset", SoTranslation);
    connectFromField(&pinZTransOffset, &pinOffset->translation);
    SoTranslation* toOrigin = SO_GET_ANY_PART(this, "translateToOrigin", SoTranslation);
    connectFromField(&origin, &toOrigin->translation);

    // One draggable handle makes all of them draggable, so a leg just put in by setWithLegs on a
    // draggable axle can be dragged too.
    setDraggable(isDraggable());

    // A file can name a leader of the wrong type or close a loop, so leadingAxle is checked before
    // the steps below walk up the chain.
    breakBadLeader();
    // The shaft of a top leader is fitted to its followers list, so the list is refreshed before
    // the fit on the next line.
    tellLeaderToUpdateFollowers();
    axleFieldSensorCB(this, shaftDepthSensor);

    registerDraggerCallbacks(TRUE);

    // This node's translation changes only together with origin, a field of the kit that notifies
    // by itself.
    toOrigin->enableNotify(FALSE);

    if (shaftDepthSensor->getAttachedField() != &shaftZDepth)
        shaftDepthSensor->attach(&shaftZDepth);

    tellLeaderToUpdateFollowers();
    // followAlways is needed because the leader is the one already stored: with followIfNew the
    // call would return at once and leave origin unconnected. With no leader it puts the axle in
    // its free state.
    follow(getLeader(), followAlways);

    connectionsSetUp = TRUE;
    return FALSE;
}

int
Axle::undoConnections(int)
{
    // Values pulled through the connections are brought up to date first:
    // they are what a file gets while the connections are down.
    origin.getValue();
    zRotation.getValue();

    if (shaftDepthSensor->getAttachedField())
        shaftDepthSensor->detach();
    // A follower that goes while its chain stays must not be left in the
    // top leader's list.
    if (leaderOf()) {
        SbPList* list = topLeader()->followers;
        const int i = list->find(this);
        if (i >= 0)
            list->remove(i);
    }
    // Only the wiring goes; leadingAxle keeps its value, which lets a later setUpConnections
    // follow the same leader again.
    setUpFollowConnections(false);
    registerDraggerCallbacks(FALSE);

    // Parts are fetched with the CHECK macro from here on, because the GET form would create a
    // missing part just to disconnect it.
    if (AxleShaft* s = SO_CHECK_ANY_PART(this, "shaft", AxleShaft)) {
        disconnectField(s->translation, nullptr);
        disconnectField(s->zRotation, nullptr);
    }
    if (AxleLeg* l = SO_CHECK_ANY_PART(this, "leg", AxleLeg)) {
        disconnectField(l->translation, nullptr);
        disconnectField(l->yMin, nullptr);
    }
    if (SoRotationXYZ* r = SO_CHECK_ANY_PART(this, "pinZRotation", SoRotationXYZ))
        disconnectField(r->angle, nullptr);
    if (SoRotationXYZ* r = SO_CHECK_ANY_PART(this, "pinZRotationOffset", SoRotationXYZ))
        disconnectField(r->angle, nullptr);
    if (SoTranslation* t = SO_CHECK_ANY_PART(this, "pinZTranslationOffset", SoTranslation))
        disconnectField(t->translation, nullptr);
    if (SoTranslation* t = SO_CHECK_ANY_PART(this, "translateToOrigin", SoTranslation))
        disconnectField(t->translation, nullptr);

    inherited::undoConnections(0);
    connectionsSetUp = FALSE;
    return TRUE;
}

void
Axle::registerDraggerCallbacks(SbBool onOff)
{
    // Clearing first means that a repeated call cannot register a callback twice, and it is all
    // that switching off needs.
    draggerCallbacks.removeAll();
    if (!onOff)
        return;
    typedef DraggerCallbacks C;
    if (AxleShaft* s = SO_CHECK_ANY_PART(this, "shaft", AxleShaft)) {
        draggerCallbacks.add(s, C::start, Axle::subDraggerStartCB);
        draggerCallbacks.add(s, C::valueChanged, Axle::shaftMovedCB);
        draggerCallbacks.add(s, C::finish, Axle::shaftFinishCB);
    }
    if (AxleLeg* l = SO_CHECK_ANY_PART(this, "leg", AxleLeg)) {
        draggerCallbacks.add(l, C::start, Axle::subDraggerStartCB);
        draggerCallbacks.add(l, C::valueChanged, Axle::legMovedCB);
        draggerCallbacks.add(l, C::finish, Axle::legFinishCB);
    }
    if (AxlePin* p = SO_CHECK_ANY_PART(this, "pin", AxlePin)) {
        draggerCallbacks.add(p, C::start, Axle::subDraggerStartCB);
        draggerCallbacks.add(p, C::start, Axle::pinStartCB);
        draggerCallbacks.add(p, C::valueChanged, Axle::pinMovedCB);
        draggerCallbacks.add(p, C::finish, Axle::pinFinishCB);
    }
}

void
Axle::setDefaultOnNonWritingFields()
{
    // Fields marked as default are not written to files. Those marked here are mostly parts and
    // values that setUpConnections or the shaft fitting derive again; floorHeight is set anew by
    // setWorld when there is a table. leadingAxle is not among them, so the link between axles can
    // be written.
    shaftAssemblySwitch.setDefault(TRUE);
    shaft.setDefault(TRUE);
    if (AxleShaft* s = SO_CHECK_ANY_PART(this, "shaft", AxleShaft)) {
        s->translation.setDefault(TRUE);
        s->zRotation.setDefault(TRUE);
        s->zMin.setDefault(TRUE);
        s->zMax.setDefault(TRUE);
    }
    leg.setDefault(TRUE);
    if (AxleLeg* l = SO_CHECK_ANY_PART(this, "leg", AxleLeg)) {
        l->translation.setDefault(TRUE);
        l->yMin.setDefault(TRUE);
    }
    translateToOrigin.setDefault(TRUE);
    pinSwitch.setDefault(TRUE);
    pinZTranslationOffset.setDefault(TRUE);
    pinZRotationOffset.setDefault(TRUE);
    pinZRotation.setDefault(TRUE);
    pin.setDefault(TRUE);
    if (AxlePin* p = SO_CHECK_ANY_PART(this, "pin", AxlePin))
        p->translation.setDefault(TRUE);
    shaftZDepth.setDefault(TRUE);
    floorHeight.setDefault(TRUE);
    inherited::setDefaultOnNonWritingFields();
}

// ---- handles --------------------------------------------------------------

bool
Axle::isDraggable()
{
    if (AxleShaft* s = SO_CHECK_ANY_PART(this, "shaft", AxleShaft))
        if (s->isDraggable())
            return true;
    if (AxleLeg* l = SO_CHECK_ANY_PART(this, "leg", AxleLeg))
        if (l->isDraggable())
            return true;
    if (AxlePin* p = SO_CHECK_ANY_PART(this, "pin", AxlePin))
        if (p->isDraggable())
            return true;
    return false;
}

void
Axle::setDraggable(bool flag)
{
    if (AxleShaft* s = SO_CHECK_ANY_PART(this, "shaft", AxleShaft))
        s->setDraggable(flag);
    if (AxleLeg* l = SO_CHECK_ANY_PART(this, "leg", AxleLeg))
        l->setDraggable(flag);
    if (AxlePin* p = SO_CHECK_ANY_PART(this, "pin", AxlePin))
        p->setDraggable(flag);
}

bool
Axle::isShowingParts()
{
    // Either switch is enough, because a free axle shows its shaft and a following one its pin.
    // findAxleToFollow relies on this to pass over hidden axles.
    SoSwitch* assembly = SO_CHECK_ANY_PART(this, "shaftAssemblySwitch", SoSwitch);
    if (assembly && assembly->whichChild.getValue() == SO_SWITCH_ALL)
        return true;
    SoSwitch* pins = SO_CHECK_ANY_PART(this, "pinSwitch", SoSwitch);
    return pins && pins->whichChild.getValue() == SO_SWITCH_ALL;
}

void
Axle::setShowingParts(bool flag)
{
    // Both switches get the same value, whereas follow() shows one and hides the other. A state
    // set here therefore lasts until the next follow() that goes through, including the one made
    // by setUpConnections.
    const int which = flag ? SO_SWITCH_ALL : SO_SWITCH_NONE;
    setSwitchValue(SO_GET_ANY_PART(this, "shaftAssemblySwitch", SoSwitch), which);
    setSwitchValue(SO_GET_ANY_PART(this, "pinSwitch", SoSwitch), which);
}

bool
Axle::isWithLegs()
{
    return SO_CHECK_ANY_PART(this, "leg", AxleLeg) != nullptr;
}

void
Axle::setWithLegs(bool flag)
{
    if (flag == isWithLegs())
        return;
    // The old leg's connections and callbacks go before the leg does.
    setUpConnections(FALSE, FALSE);
    // A null part removes the leg from the kit, and isWithLegs reports its absence from then on.
    setAnyPart("leg", flag ? new AxleLeg : nullptr, TRUE);
    // Without doItAlways this works only because the undo above has cleared connectionsSetUp.
    // Connections are up afterwards even if they were down before the call.
    setUpConnections(TRUE, FALSE);
}

void
Axle::addShaftStartCallback(SoDraggerCB* cb, void* data)
{
    // The callback is kept by the shaft part itself: without a shaft nothing is registered, and a
    // shaft put in later does not inherit it. The three methods below work the same way.
    if (AxleShaft* s = SO_CHECK_ANY_PART(this, "shaft", AxleShaft))
        s->addStartCallback(cb, data);
}

void
Axle::removeShaftStartCallback(SoDraggerCB* cb, void* data)
{
    if (AxleShaft* s = SO_CHECK_ANY_PART(this, "shaft", AxleShaft))
        s->removeStartCallback(cb, data);
}

void
Axle::addShaftFinishCallback(SoDraggerCB* cb, void* data)
{
    if (AxleShaft* s = SO_CHECK_ANY_PART(this, "shaft", AxleShaft))
        s->addFinishCallback(cb, data);
}

void
Axle::removeShaftFinishCallback(SoDraggerCB* cb, void* data)
{
    if (AxleShaft* s = SO_CHECK_ANY_PART(this, "shaft", AxleShaft))
        s->removeFinishCallback(cb, data);
}

// ---- the piece protocol ---------------------------------------------------

void
Axle::setZPlane(float z)
{
    inherited::setZPlane(z);
    const SbVec3f o = origin.getValue();
    SoSFVec3f* placed[3] = {nullptr, nullptr, nullptr};
    if (AxleShaft* s = SO_CHECK_ANY_PART(this, "shaft", AxleShaft))
        placed[0] = &s->translation;
    if (AxleLeg* l = SO_CHECK_ANY_PART(this, "leg", AxleLeg))
        placed[1] = &l->translation;
    if (SoTranslation* t = SO_CHECK_ANY_PART(this, "translateToOrigin", SoTranslation))
        placed[2] = &t->translation;
    // A part already at depth z is left alone and sends no notification; another one takes the
    // whole origin, not just its z.
    for (SoSFVec3f* f : placed) {
        if (f && f->getValue()[2] != z)
            f->setValue(o);
    }
    adjustShaftZMinMax(upTheChain, onlyIfMoved);
}

void
Axle::setWorld(WorldInfo* w)
{
    inherited::setWorld(w);
    // floorHeight feeds the leg's yMin through the connection made in setUpConnections. Without a
    // world or a table it keeps its last value.
    if (w && w->getTableTop())
        floorHeight = w->getTableTop()->bottom.getValue();
    // A world relinking a whole scene fits every chain once, when all its
    // axles are listed (linkChains): fitting each chain again for each of
    // its axles would take time growing with the cube of its length.
    if (w && w->isRelinking())
        return;
    // Followers are found through the world's axle list, so a new world means a new list, and the
    // shaft can be fitted only after that. With a null world the list ends up empty.
    tellLeaderToUpdateFollowers();
    adjustShaftZMinMax(upTheChain, onlyIfMoved);
}

SbPList*
Axle::getAxlePtrs()
{
    // The list is a member refilled in place, so repeated calls return the same object; when it
    // already holds just this axle it is not rewritten.
    if (axleList->getLength() == 1 && (*axleList)[0] == this)
        return axleList;
    axleList->truncate(0);
    axleList->append(this);
    return axleList;
}

void
Axle::undoAxleDependencies()
{
    // Takes this axle out of the middle of a chain. If A follows this axle and this axle follows
    // C, A ends up following C and this axle is free; with no leader, A becomes free as well. The
    // transfer must come first, because follow(nullptr) clears the leader it hands on.
    transferFollowers(getLeader());
    follow(nullptr, followIfNew);
}

// ---- following --------------------------------------------------------------

Axle*
Axle::leaderOf() const
{
    SoNode* n = leadingAxle.getValue();
    // A node of another type counts as no leader, so the chain walks cannot cast a foreign node to
    // Axle.
    if (n && n->isOfType(Axle::getClassTypeId()))
        return static_cast<Axle*>(n);
    return nullptr;
}

Axle*
Axle::getLeader()
{
    return leaderOf();
}

bool
Axle::chainReaches(const Axle* from) const
{
    // Walks up from the given axle, that axle included, and looks for this one. An axle therefore
    // reaches itself, which is how follow() also refuses an axle as its own leader. A loop that
    // does not contain this axle ends at the step limit with false.
    const Axle* a = from;
    for (int steps = 0; a && steps < maxChainLength; steps++) {
        if (a == this)
            return true;
        a = a->leaderOf();
    }
    return false;
}

void
Axle::breakBadLeader()
{
    // In a loop, the first axle to be checked is the one freed. With A and B following each other,
    // A loses its leader, and B then keeps A, since A's chain now ends at A.
    SoNode* n = leadingAxle.getValue();
    if (!n)
        return;
    if (!n->isOfType(Axle::getClassTypeId())) {
        std::fprintf(stderr, "zembrel: an axle's leadingAxle is a %s, not an Axle; "
                             "the axle is made free\n",
                     n->getTypeId().getName().getString());
    } else if (chainReaches(static_cast<Axle*>(n))) {
        std::fprintf(stderr, "zembrel: the leadingAxle fields of some axles form a loop; "
                             "the loop is broken and one axle is made free\n");
    } else {
        return;
    }
    // While a file is read the old leader may be held by nothing but this
    // field (and hold this axle in turn); it is kept until reading is over.
    keepUntilLater(n);
    leadingAxle.setValue(nullptr);
    // setValue clears the default flag, so it is set again afterwards; otherwise the null link
    // would be written to files.
    leadingAxle.setDefault(TRUE);
}

void
Axle::keepUntilLater(SoNode* node)
{
    // One list and one sensor serve all axles and are created at the first use. The list
    // references each node appended, and the sensor drops all those references together when
    // Inventor next processes its delay queue.
    static SoNodeList* kept = nullptr;
    static SoOneShotSensor* releaser = nullptr;
    if (!kept) {
        kept = new SoNodeList;
        releaser = new SoOneShotSensor(
            [](void* list, SoSensor*) { static_cast<SoNodeList*>(list)->truncate(0); }, kept);
    }
    kept->append(node);
    releaser->schedule();
}

Axle*
Axle::topLeader()
{
    // Returns this axle itself when it has no leader. If the chain loops back here, the walk stops
    // at the axle whose leader is this one: with A and B following each other, A gets B. Other
    // loops run to the step limit.
    Axle* a = this;
    for (int steps = 0; steps < maxChainLength; steps++) {
        Axle* up = a->leaderOf();
        if (!up || up == this)
            return a;
        a = up;
    }
    return a;
}

bool
Axle::follow(Axle* leader, FollowMode mode)
{
    // Returns false when nothing was changed: the leader is the old one under followIfNew, or its
    // chain already runs through this axle. Otherwise the order is the field, then the old chain,
    // then wiring and switches, then the new chain; each step reads what the ones before it have
    // set.
    Axle* old = getLeader();
    if (leader == old && mode == followIfNew)
        return false;
    // Following an axle that (through its leaders) follows this one would
    // close a loop; the dragging rules never ask for it.
    if (leader && chainReaches(leader)) {
        std::fprintf(stderr, "zembrel: an axle cannot follow an axle that follows it\n");
        return false;
    }

    // The old leader may be held by nothing but leadingAxle.
    if (old)
        old->ref();
    leadingAxle.setValue(leader);
    if (!leader)
        leadingAxle.setDefault(TRUE);

    if (old && old != leader) {
        // leadingAxle has changed by now, so the old chain's list is rebuilt without this axle and
        // its top shaft can shrink. evenIfUnmoved is needed because the old leader has lost a
        // follower without moving itself.
        old->tellLeaderToUpdateFollowers();
        old->adjustShaftZMinMax(upTheChain, evenIfUnmoved);
    }

    if (leader) {
        setUpFollowConnections(true);
        // A follower hides its shaft and leg and shows the pin, leaving the pin as the handle to
        // pull it free with; the branch below does the reverse.
        setSwitchValue(SO_GET_ANY_PART(this, "shaftAssemblySwitch", SoSwitch), SO_SWITCH_NONE);
        setSwitchValue(SO_GET_ANY_PART(this, "pinSwitch", SoSwitch), SO_SWITCH_ALL);
    } else {
        // leadingAxle is already null here. That does no harm, because the switching-off path
        // looks at what the fields are connected to and not at the leader.
        setUpFollowConnections(false);
        setSwitchValue(SO_GET_ANY_PART(this, "shaftAssemblySwitch", SoSwitch), SO_SWITCH_ALL);
        setSwitchValue(SO_GET_ANY_PART(this, "pinSwitch", SoSwitch), SO_SWITCH_NONE);
    }

    tellLeaderToUpdateFollowers();
    // Following the same leader again (connections made anew, as after a
    // write) changes no depth in the chain: the leaders' reach stands.
    adjustShaftZMinMax(leader == old ? thisShaftOnly : upTheChain, evenIfUnmoved);
    if (old)
        old->unref();
    return true;
}

void
Axle::setUpFollowConnections(bool onOff)
{
    Axle* leader = getLeader();
    if (onOff) {
        if (!leader)
            return;
        // The leader's origin goes through this axle's own engine into origin, while zRotation is
        // taken from the leader directly. canFollowRot is read at this moment.
        connectFromField(&leader->origin, &followEngine->leaderOrigin);
        connectFromEngine(&followEngine->newFollowerOrigin, &origin);
        if (canFollowRot.getValue())
            connectFromField(&leader->zRotation, &zRotation);
        return;
    }

    disconnectField(followEngine->leaderOrigin, nullptr);
    SoEngineOutput* from = nullptr;
    // origin is released only if this axle's engine drives it, so a connection made by someone
    // else survives.
    if (origin.getConnectedEngine(from) && from == &followEngine->newFollowerOrigin)
        disconnectField(origin, nullptr);
    // Only a turn taken from an axle goes; whatever else drives zRotation
    // (a motor's engine, a link) stays.
    SoField* master = nullptr;
    if (canFollowRot.getValue() && zRotation.getConnectedField(master) && master &&
        master->getContainer() && master->getContainer()->isOfType(Axle::getClassTypeId()))
        disconnectField(zRotation, nullptr);
}

Axle*
Axle::findAxleToFollow()
{
    const float d = pinActivationDist.getValue();
    // Returning the current leader tells the callers that nothing is to change. The test is
    // written as a negation so that a NaN distance ends here too.
    if (!world || !(d > 0.0f))
        return getLeader();

    const int n = world->getNumAxles();
    // An axle and its owner share an index in the world's two lists. If this axle is not listed,
    // myOwner stays null and the owner test below is skipped.
    MechPiece* myOwner = nullptr;
    for (int i = 0; i < n; i++) {
        if (world->getAxle(i) == this) {
            myOwner = world->getAxleOwner(i);
            break;
        }
    }

    const SbVec3f p = origin.getValue();
    // Among the axles near enough in x and y, the one nearest in depth wins; on a tie the earlier
    // one in the world's list stays. Null means that no axle fits, and draggerFinished then frees
    // an axle that was following.
    Axle* best = nullptr;
    float bestDepthDiff = 500000.0f;
    for (int i = 0; i < n; i++) {
        Axle* c = world->getAxle(i);
        // Only axles without a leader qualify. This also rules out the axles that follow this one,
        // so a drop cannot close a loop.
        if (!c || c == this || c->leadingAxle.getValue() != nullptr)
            continue;
        // A piece's hidden helper axles (a double arrow's direction points,
        // a bell's tips) show nothing to drop onto, and may lie anywhere.
        if (!c->isShowingParts())
            continue;
        const SbVec3f q = c->origin.getValue();
        const float dx = p[0] - q[0];
        const float dy = p[1] - q[1];
        if (std::fabs(dx) > d || std::fabs(dy) > d)
            continue;
        // The box test above is only a quick rejection; the circle decides. With d = 0.5, offsets
        // of 0.3 and 0.3 give 0.18, below 0.25, and count, while 0.4 and 0.4 pass the box but give
        // 0.32 and fail.
        if (!(dx * dx + dy * dy < d * d))
            continue;
        const float depthDiff = std::fabs(p[2] - q[2]);
        if (best && !(depthDiff < bestDepthDiff))
            continue;
        if (myOwner && world->getAxleOwner(i) == myOwner)
            continue;
        best = c;
        bestDepthDiff = depthDiff;
    }
    return best;
}

bool
Axle::isPinReadyToUnlock()
{
    const float d = pinActivationDist.getValue();
    if (!(d > 0.0f))
        return false;
    AxlePin* p = SO_CHECK_ANY_PART(this, "pin", AxlePin);
    if (!p)
        return false;
    // Only the pin's x offset counts, in either direction, and it must exceed the distance: with
    // the default of 0.5, pulls to 0.6 and to -0.6 unlock, a pull to exactly 0.5 does not.
    return d < std::fabs(p->translation.getValue()[0]);
}

void
Axle::tellLeaderToUpdateFollowers()
{
    // Only the list at the top of the chain is rebuilt. Lists lower down may be out of date, which
    // adjustShaftZMinMax allows for by reading followers only on an axle without a leader.
    topLeader()->updateRecursiveFollowersList();
}

void
Axle::updateRecursiveFollowersList()
{
    // The list is emptied before the world is tested, so an axle without a world has no followers.
    followers->truncate(0);
    if (!world)
        return;
    // Each axle's chain is walked up only as far as an axle already
    // walked in this call: whether that one's chain reaches this axle is
    // marked on it.  Without the marks every listed axle would walk its
    // whole chain, and a chain of n axles would cost n * n per update.
    static unsigned int walk = 0;
    // Each call gets its own number, so marks left by earlier calls do not match and need no
    // clearing.
    walk++;
    std::vector<Axle*> walked;
    const int n = world->getNumAxles();
    for (int i = 0; i < n; i++) {
        Axle* a = world->getAxle(i);
        if (!a)
            continue;
        bool reaches = false;
        walked.clear();
        Axle* up = a->leaderOf();
        for (int steps = 0; up && steps < maxChainLength; steps++) {
            if (up == this) {
                reaches = true;
                break;
            }
            if (up->walkMark == walk) {
                reaches = up->walkReaches;
                break;
            }
            // The chain has come back to where it began without meeting this axle.
            if (up == a)
                break;
            walked.push_back(up);
            up = up->leaderOf();
        }
        // Every axle passed on the way shares the answer. With B following A and A following this
        // axle, B's walk marks A as reaching it; a later walk from C, which follows B, passes B
        // and stops at A's mark.
        for (Axle* w : walked) {
            w->walkMark = walk;
            w->walkReaches = reaches;
        }
        if (reaches)
            followers->append(a);
    }
}

void
Axle::linkChains(WorldInfo* w)
{
    if (!w)
        return;
    // Does in one go what setWorld leaves out while the world is relinking: it finds the top
    // leaders, refills the followers lists and fits the shafts.
    const int n = w->getNumAxles();
    // The top leader of each listed axle, each chain walked once.
    std::unordered_map<const Axle*, Axle*> topOf;
    std::vector<Axle*> walked;
    std::vector<Axle*> tops(n, nullptr);
    for (int i = 0; i < n; i++) {
        Axle* a = w->getAxle(i);
        if (!a)
            continue;
        Axle* x = a;
        walked.clear();
        for (int steps = 0; steps < maxChainLength; steps++) {
            auto known = topOf.find(x);
            if (known != topOf.end()) {
                x = known->second;
                break;
            }
            walked.push_back(x);
            Axle* up = x->leaderOf();
            // Stopping where the chain returns to its start gives a loop the same top that
            // topLeader would find.
            if (!up || up == a)
                break;
            x = up;
        }
        // The top is stored for the whole path, itself included. If B follows A and A follows T,
        // starting from B records T for B, A and T, and the later turns of A and T end at their
        // first lookup.
        for (Axle* on : walked)
            topOf[on] = x;
        tops[i] = x;
    }
    // Every listed axle, and every top leader, starts with no followers;
    // then each axle that follows joins its top leader's list, in the
    // order of the world's list.
    for (int i = 0; i < n; i++) {
        if (Axle* a = w->getAxle(i))
            a->followers->truncate(0);
        // A top leader can be reached through leadingAxle without being in the world's list, so it
        // is cleared separately.
        if (tops[i])
            tops[i]->followers->truncate(0);
    }
    for (int i = 0; i < n; i++) {
        Axle* a = w->getAxle(i);
        if (a && tops[i] && tops[i] != a)
            tops[i]->followers->append(a);
    }
    // Fitting waits until all lists are filled, since a top shaft depends on its followers'
    // depths. thisShaftOnly is enough because each listed axle gets its own turn.
    for (int i = 0; i < n; i++) {
        if (Axle* a = w->getAxle(i))
            a->adjustShaftZMinMax(thisShaftOnly, evenIfUnmoved);
        // A top leader that does not belong to this world is fitted here, as it may have no turn
        // of its own.
        if (tops[i] && tops[i]->getWorld() != w)
            tops[i]->adjustShaftZMinMax(thisShaftOnly, evenIfUnmoved);
    }
}

SbPList*
Axle::getRecursiveFollowersList()
{
    // The axle keeps ownership, and later rebuilds refill the same list in place. It is maintained
    // for top leaders; a follower's list may date from before it got its leader.
    return followers;
}

void
Axle::transferFollowers(Axle* newLeader)
{
    if (!world)
        return;
    const int n = world->getNumAxles();
    for (int i = 0; i < n; i++) {
        Axle* a = world->getAxle(i);
        // Only direct followers change leader; axles further down stay with their own leaders and
        // so move along. If newLeader's chain runs through such a follower, follow() refuses and
        // that follower stays here.
        if (a && a != this && a->leaderOf() == this)
            a->follow(newLeader, followIfNew);
    }
    tellLeaderToUpdateFollowers();
    adjustShaftZMinMax(upTheChain, evenIfUnmoved);
}

void
Axle::adjustShaftZMinMax(ShaftPropagation propagate, DepthCondition condition)
{
    // The walk up the chain is recursive; a loop made at run time must not
    // turn it into endless recursion.
    static int depth = 0;
    if (depth > maxChainLength)
        return;

    const float z = origin.getValue()[2];
    // lastDepth is renewed at each call that gets this far, whether or not the leaders are told,
    // so moved means moved since this axle was last fitted.
    const SbBool moved = std::fabs(z - lastDepth) > depthTolerance;
    lastDepth = z;

    const float reach = shaftZDepth.getValue();
    float lo, hi;
    Axle* leader = getLeader();
    if (leader) {
        // zMin and zMax are relative to the axle's own depth, so a follower simply reaches
        // shaftZDepth to either side.
        lo = -reach;
        hi = reach;
        // Without a world no axle knows its followers, so a leader's reach
        // is its own plane whatever its followers do: the walk up (which
        // would make reading a long chain quadratic) has nothing to fit.
        if (propagate == upTheChain && world && (moved || condition == evenIfUnmoved)) {
            depth++;
            // The leader itself may not have moved, so it is called with evenIfUnmoved; with
            // onlyIfMoved the walk would stop at the first leader whose depth is unchanged and not
            // get to the top shaft, the one that spans the chain.
            leader->adjustShaftZMinMax(upTheChain, evenIfUnmoved);
            depth--;
        }
    } else {
        lo = z;
        hi = z;
        for (int i = 0; i < followers->getLength(); i++) {
            // Reading a follower's origin brings it up to date through its connections first, so
            // the depth is the present one.
            const float fz = static_cast<Axle*>((*followers)[i])->origin.getValue()[2];
            if (fz < lo)
                lo = fz;
            if (fz > hi)
                hi = fz;
        }
        // Turns absolute depths into offsets from this axle and adds the reach at both ends. With
        // z = 1, followers at 0 and 2.5 and a reach of 0.3, lo becomes 0 - 0.3 - 1 = -1.3 and hi
        // becomes 2.5 + 0.3 - 1 = 1.8.
        lo = lo - reach - z;
        hi = hi + reach - z;
    }

    if (AxleShaft* s = SO_CHECK_ANY_PART(this, "shaft", AxleShaft)) {
        // The limits are written only when they differ, so that a fit which changes nothing sends
        // no notification.
        if (s->zMin.getValue() != lo)
            s->zMin = lo;
        if (s->zMax.getValue() != hi)
            s->zMax = hi;
    }
}

// ---- callbacks --------------------------------------------------------------

void
Axle::setSoundPlayer(SoundPlayer* player)
{
    soundPlayer = player;
}

void
Axle::play(int effect)
{
    if (soundPlayer)
        soundPlayer(effect);
    else
        Sound::playOnce(effect);
}

void
Axle::setFeedback(Feedback which)
{
    // The value is used as the switch's child index, so the Feedback values must agree with the
    // order in which the constructor lists the three feedback parts.
    setSwitchValue(SO_GET_ANY_PART(this, "feedbackSwitch", SoSwitch), which);
}

void
Axle::subDraggerStartCB(void* axle, SoDragger*)
{
    // The data pointer of these callbacks is cast straight to Axle, so it must have been an Axle
    // pointer when it was turned into a void pointer.
    static_cast<Axle*>(axle)->subDraggerStarted();
}

void
Axle::pinStartCB(void*, SoDragger* d)
{
    // Lets whoever watches the pin know that a pull has begun.
    d->touch();
}

void
Axle::shaftMovedCB(void* axle, SoDragger* d)
{
    static_cast<Axle*>(axle)->draggerMoved(d);
}

void
Axle::legMovedCB(void* axle, SoDragger* d)
{
    static_cast<Axle*>(axle)->draggerMoved(d);
}

void
Axle::pinMovedCB(void* axle, SoDragger* d)
{
    static_cast<Axle*>(axle)->pinMoved(d);
}

void
Axle::shaftFinishCB(void* axle, SoDragger* d)
{
    static_cast<Axle*>(axle)->draggerFinished(d);
}

void
Axle::legFinishCB(void* axle, SoDragger* d)
{
    static_cast<Axle*>(axle)->draggerFinished(d);
}

void
Axle::pinFinishCB(void* axle, SoDragger* d)
{
    static_cast<Axle*>(axle)->pinFinished(d);
}

void
Axle::axleFieldSensorCB(void* axle, SoSensor*)
{
    // Runs when shaftZDepth changes, and setUpConnections calls it directly. onlyIfMoved suffices:
    // a leader's range uses the leader's own reach and its followers' depths, so a new reach here
    // concerns this shaft alone.
    static_cast<Axle*>(axle)->adjustShaftZMinMax(upTheChain, onlyIfMoved);
}

void
Axle::subDraggerStarted()
{
    // The list is rebuilt once at the start of a drag, so the fits made while dragging can use it
    // as it stands.
    tellLeaderToUpdateFollowers();
    setFeedback(movingFeedbackChild);
}

namespace {

// The translation of the shaft or the leg that called.
SbVec3f
translationOf(SoDragger* d)
{
    // SoDragger has no translation field, so the concrete type is needed. Whatever is not an
    // AxleShaft is cast without a check, so only the shaft or the leg may be passed.
    if (d->isOfType(AxleShaft::getClassTypeId()))
        return static_cast<AxleShaft*>(d)->translation.getValue();
    return static_cast<SoTranslate1Dragger*>(d)->translation.getValue();
}

} // namespace

void
Axle::draggerMoved(SoDragger* d)
{
    const SbVec3f t = translationOf(d);
    // Setting origin moves the handles through their connections, which can bring the callback
    // back here; the comparison ends that round trip.
    if (t == origin.getValue())
        return;
    origin = t;
    // A handle's value also changes when origin is set from elsewhere. Then no drag is active, and
    // neither the search nor sound and feedback are wanted.
    if (!d->isActive.getValue())
        return;
    Axle* candidate = findAxleToFollow();
    // This only announces what a drop at this place would do; the link is made in draggerFinished.
    if (candidate && candidate != getLeader()) {
        play(Sound::READY_TO_CONNECT);
        setFeedback(connectFeedbackChild);
    } else {
        setFeedback(movingFeedbackChild);
    }
}

void
Axle::draggerFinished(SoDragger* d)
{
    const SbVec3f t = translationOf(d);
    if (t != origin.getValue())
        origin = t;
    setFeedback(noFeedback);
    Axle* c = findAxleToFollow();
    // c equals the leader when the search is switched off or finds nothing for a free axle, and
    // the chain then stays as it is.
    if (c != getLeader()) {
        play(Sound::CONNECTED);
        follow(c, followIfNew);
    }
    // The world is told once for each finished drag, after the chain has settled, whether or not a
    // connection was made.
    if (world)
        world->editCompleted();
}

void
Axle::pinMoved(SoDragger* d)
{
    if (!d->isActive.getValue())
        return;
    if (isPinReadyToUnlock()) {
        play(Sound::READY_TO_DISCONNECT);
        setFeedback(disconnectFeedbackChild);
    } else {
        setFeedback(movingFeedbackChild);
    }
}

void
Axle::pinFinished(SoDragger*)
{
    setFeedback(noFeedback);
    // The pull is measured before the pin is put back below; after the reset the distance would be
    // 0 and the axle could not come free.
    if (isPinReadyToUnlock()) {
        // Axles that follow this one keep it as their leader and come away with it.
        follow(nullptr, followIfNew);
        play(Sound::DISCONNECTED);
    }
    // The pin goes back to its rest position whether or not it unlocked, so the next pull is
    // measured from zero.
    if (AxlePin* p = SO_CHECK_ANY_PART(this, "pin", AxlePin))
        p->translation = SbVec3f(0, 0, 0);
    if (world)
        world->editCompleted();
}
