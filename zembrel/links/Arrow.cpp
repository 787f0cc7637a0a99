/*
 * An arrow-shaped link whose geometry follows the fields origin, dirPoint and length through an
 * ArrowEngine. Two axles feed origin and dirPoint; the engine turns the three fields into the
 * shape's angle and scales, the place and turn of the inert axle, and the offset of the sizing
 * dragger. Dragging the sizer runs the other way: its x becomes length while its own connection
 * from the engine is switched off. setUpConnections and undoConnections are a pair, so a
 * connection added to one needs its counterpart in the other.
 */
#include "Arrow.h"

#include "ArrowEngine.h"
#include "Axle.h"

#include <Inventor/draggers/SoTranslate1Dragger.h>
#include <Inventor/nodes/SoRotationXYZ.h>

SO_KIT_SOURCE(Arrow);

void
Arrow::initClass()
{
    // The guard keeps a second call from registering the class again.
    if (getClassTypeId() == SoType::badType())
        SO_KIT_INIT_CLASS(Arrow, SimpleLink, "SimpleLink");
}

Arrow::Arrow()
{
    SO_KIT_CONSTRUCTOR(Arrow);
    isBuiltIn = TRUE;

    SO_KIT_ADD_CATALOG_ENTRY(originAxle, Axle, TRUE, topSeparator, appearance, TRUE);
    SO_KIT_ADD_CATALOG_ENTRY(dirPointAxle, Axle, TRUE, topSeparator, appearance, TRUE);
    SO_KIT_ADD_CATALOG_ENTRY(inertAxle, Axle, TRUE, topSeparator, appearance, TRUE);
    SO_KIT_ADD_CATALOG_ENTRY(sizingDragger, SoTranslate1Dragger, TRUE, topSeparator,
                             endPointTranslateSeparator, TRUE);

    SO_KIT_ADD_FIELD(dirPoint, (1.0f, 0.0f, 0.0f));
    SO_KIT_ADD_FIELD(length, (1.5f));

    SO_KIT_INIT_INSTANCE();
    createDefaultParts();

    // The catalog leaves these four parts null by default, so they are built here. This has to
    // come before setUpConnections, which passes over a part that is missing.
    getAnyPart("originAxle", TRUE, FALSE, FALSE);
    getAnyPart("dirPointAxle", TRUE, FALSE, FALSE);
    getAnyPart("inertAxle", TRUE, FALSE, FALSE);
    getAnyPart("sizingDragger", TRUE, FALSE, FALSE);
    makeNodeFieldStopNotifying(originAxle);
    makeNodeFieldStopNotifying(dirPointAxle);
    makeNodeFieldStopNotifying(inertAxle);
    makeNodeFieldStopNotifying(sizingDragger);

    setGeometryFromResources("arrow");

    arrowEngine = new ArrowEngine;
    // The arrow's own reference keeps the engine alive when undoConnections takes its connections
    // down; the destructor gives it back.
    arrowEngine->ref();

    setUpConnections(TRUE, TRUE);
}

Arrow::~Arrow()
{
    registerSizingCallbacks(nullptr);
    arrowEngine->unref();
}

void
Arrow::registerSizingCallbacks(SoDragger* dragger)
{
    if (dragger ? sizingCallbacks.isOnlyOn(dragger) : sizingCallbacks.isEmpty())
        return;
    // The old callbacks go first, so that a dragger that has been replaced no longer sets the
    // length.
    sizingCallbacks.removeAll();
    sizingCallbacks.add(dragger, DraggerCallbacks::start, sizingDraggerStartCB);
    sizingCallbacks.add(dragger, DraggerCallbacks::valueChanged, sizingDraggerCB);
    sizingCallbacks.add(dragger, DraggerCallbacks::finish, sizingDraggerFinishCB);
}

Axle*
Arrow::getOriginAxle()
{
    return getAxlePart("originAxle");
}

Axle*
Arrow::getDirPointAxle()
{
    return getAxlePart("dirPointAxle");
}

Axle*
Arrow::getInertAxle()
{
    return getAxlePart("inertAxle");
}

SbBool
Arrow::setUpConnections(SbBool onOff, SbBool doItAlways)
{
    if (!doItAlways && connectionsSetUp == onOff)
        return onOff;
    if (!onOff)
        return undoConnections(FALSE);

    inherited::setUpConnections(TRUE, FALSE);

    connectFromField(&origin, &arrowEngine->origin);
    connectFromField(&dirPoint, &arrowEngine->dirPoint);
    connectFromField(&length, &arrowEngine->length);

    connectShape(&arrowEngine->angle, &arrowEngine->endPointOffset, &arrowEngine->oneDScale,
                 &arrowEngine->twoDScale, &arrowEngine->threeDScale);

    // The engine places this axle at the end point, so the user cannot drag it.
    if (Axle* inert = getInertAxle()) {
        inert->setWithLegs(FALSE);
        inert->pinActivationDist = -1.0f;
        inert->setDraggable(FALSE);
        connectFromEngine(&arrowEngine->endPointLoc, &inert->origin);
        connectFromEngine(&arrowEngine->angle, &inert->zRotation);
    }
    if (Axle* axle = getOriginAxle()) {
        // Connecting makes origin take the axle's value, so the axle takes the arrow's value
        // first. Without this, an arrow with origin (2, 0, 0) would jump to wherever its axle
        // stood.
        axle->origin = origin.getValue();
        connectFromField(&axle->origin, &origin);
    }
    if (Axle* axle = getDirPointAxle()) {
        axle->origin = dirPoint.getValue();
        connectFromField(&axle->origin, &dirPoint);
    }

    SoTranslate1Dragger* sizer =
        static_cast<SoTranslate1Dragger*>(getAnyPart("sizingDragger", FALSE, FALSE, FALSE));
    if (sizer) {
        setPartFromResource("sizingDragger.translator", "arrowLengthTranslator");
        setPartFromResource("sizingDragger.translatorActive", "arrowLengthTranslatorActive");
        connectFromEngine(&arrowEngine->endPointOffset, &sizer->translation);
        registerSizingCallbacks(sizer);
    }

    connectionsSetUp = TRUE;
    return FALSE;
}

// Takes the arrow's own connections down before the base class undoes its own, the reverse of the
// order in setUpConnections. The argument is not read, and setUpConnections passes the TRUE on to
// its caller.
int
Arrow::undoConnections(int)
{
    disconnectField(origin, nullptr);
    disconnectField(dirPoint, nullptr);
    if (Axle* inert = getInertAxle()) {
        disconnectField(inert->origin, nullptr);
        disconnectField(inert->zRotation, nullptr);
    }
    SoTranslate1Dragger* sizer =
        static_cast<SoTranslate1Dragger*>(getAnyPart("sizingDragger", FALSE, FALSE, FALSE));
    registerSizingCallbacks(nullptr);
    if (sizer)
        disconnectField(sizer->translation, nullptr);
    disconnectField(arrowEngine->origin, nullptr);
    disconnectField(arrowEngine->dirPoint, nullptr);
    disconnectField(arrowEngine->length, nullptr);
    disconnectShape(TRUE);

    inherited::undoConnections(FALSE);
    connectionsSetUp = FALSE;
    return TRUE;
}

void
Arrow::sizingDraggerStartCB(void* data, SoDragger* dragger)
{
    static_cast<Arrow*>(data)->sizingStarted(dragger);
}

void
Arrow::sizingDraggerCB(void* data, SoDragger* dragger)
{
    static_cast<Arrow*>(data)->sizingMoved(dragger);
}

void
Arrow::sizingDraggerFinishCB(void* data, SoDragger* dragger)
{
    static_cast<Arrow*>(data)->sizingFinished(dragger);
}

void
Arrow::sizingStarted(SoDragger* dragger)
{
    // While the user drags, the engine's end-point offset must not pull
    // the dragger back.
    SoSFVec3f& t = static_cast<SoTranslate1Dragger*>(dragger)->translation;
    // The connection is only switched off, not removed, so that sizingFinished can switch it on
    // again.
    if (t.isConnected() && t.isConnectionEnabled())
        t.enableConnection(FALSE);
}

void
Arrow::sizingMoved(SoDragger* dragger)
{
    // When the sizer goes from x = 1.5 to 2.25, length becomes 2.25 and the engine reshapes the
    // arrow during the drag. An equal value is not assigned, because assigning a field notifies
    // even when nothing changes.
    const float x = static_cast<SoTranslate1Dragger*>(dragger)->translation.getValue()[0];
    if (x != length.getValue())
        length = x;
}

void
Arrow::sizingFinished(SoDragger* dragger)
{
    // The engine's offset, now (length, 0, 0), holds the dragger on the tip.
    SoSFVec3f& t = static_cast<SoTranslate1Dragger*>(dragger)->translation;
    if (t.isConnected() && !t.isConnectionEnabled())
        t.enableConnection(TRUE);
}

void
Arrow::setZPlane(float z)
{
    // dirPoint stays silent while the base class and the engine's inputs are dealt with. Its
    // earlier state is put back afterwards, not simply TRUE, so a caller that had notification off
    // finds it still off.
    const SbBool dirPointNotified = dirPoint.isNotifyEnabled();
    dirPoint.enableNotify(FALSE);

    inherited::setZPlane(z);

    if (arrowEngine->origin.getValue()[2] != z)
        setVec3fDisabled(arrowEngine->origin, origin.getValue());
    if (arrowEngine->dirPoint.getValue()[2] != z)
        setVec3fDisabled(arrowEngine->dirPoint, dirPoint.getValue());

    dirPoint.enableNotify(dirPointNotified);
    SbVec3f d = dirPoint.getValue();
    // Only z is replaced: (1, 0, 0) moved to plane 2 becomes (1, 0, 2).
    if (d[2] != z) {
        d[2] = z;
        setVec3fDisabled(dirPoint, d);
    }
}

SbPList*
Arrow::getAxlePtrs()
{
    // The base class's list is reused and refilled only when it is out of date. Both tests are
    // needed: a list of two axles when three are present fails on length, and a list of three with
    // a stale entry fails because one axle is not found. A list with the right axles in another
    // order is left as it is.
    SbPList* list = inherited::getAxlePtrs();
    Axle* axles[] = {getOriginAxle(), getDirPointAxle(), getInertAxle()};
    int present = 0;
    bool allListed = true;
    for (Axle* a : axles) {
        if (!a)
            continue;
        present++;
        allListed = allListed && list->find(a) >= 0;
    }
    if (list->getLength() == present && allListed)
        return list;
    list->truncate(0);
    for (Axle* a : axles)
        if (a)
            list->append(a);
    return list;
}

void
Arrow::setDefaultOnNonWritingFields()
{
    // A field marked as default is not written, so the parts are marked as changed to go into the
    // file. The inert axle's origin and zRotation are marked default because the engine computes
    // them again.
    originAxle.setDefault(FALSE);
    dirPointAxle.setDefault(FALSE);
    inertAxle.setDefault(FALSE);
    sizingDragger.setDefault(FALSE);
    if (Axle* inert = getInertAxle()) {
        inert->origin.setDefault(TRUE);
        inert->zRotation.setDefault(TRUE);
    }
    inherited::setDefaultOnNonWritingFields();
}
