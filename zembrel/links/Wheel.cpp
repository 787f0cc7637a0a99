/*
 * Lets a wheel turn with its origin axle while a second axle rides on the rim, its phase set by
 * one ring and its radius by another. The origin axle feeds origin and zRotation, which go with
 * radius and offsetRotation into the engine; the engine then drives the scaffold's scales and the
 * inert axle. The rotator ring feeds offsetRotation through zAngleEngine and turns the body
 * through offsetAngleRotator. The sizing ring works by callback instead of connection, which lets
 * sizingRingChanged refuse a radius below minRadius. setUpConnections seeds values before it
 * connects them, and that order must be kept.
 */
#include "Wheel.h"

#include "Axle.h"
#include "WheelEngine.h"
#include "ZAngleFromRotationEngine.h"

#include <Inventor/draggers/SoRotateDiscDragger.h>
#include <Inventor/draggers/SoScale2UniformDragger.h>
#include <Inventor/nodes/SoRotation.h>
#include <Inventor/nodes/SoRotationXYZ.h>
#include <Inventor/nodes/SoScale.h>
#include <Inventor/nodes/SoSeparator.h>

SO_KIT_SOURCE(Wheel);

const float Wheel::minRadius = 0.35f;

void
Wheel::initClass()
{
    if (getClassTypeId() == SoType::badType())
        SO_KIT_INIT_CLASS(Wheel, SimpleLink, "SimpleLink");
}

Wheel::Wheel()
{
    SO_KIT_CONSTRUCTOR(Wheel);
    isBuiltIn = TRUE;

    SO_KIT_ADD_CATALOG_ENTRY(originAxle, Axle, TRUE, topSeparator, appearance, TRUE);
    SO_KIT_ADD_CATALOG_ENTRY(inertAxle, Axle, TRUE, topSeparator, appearance, TRUE);
    // Placed after angleRotator and before the body geometry, so zRotation and the phase add up:
    // 0.5 and 0.25 radians turn the body by 0.75.
    SO_KIT_ADD_CATALOG_ENTRY(offsetAngleRotator, SoRotation, TRUE, topSeparator,
                             angleRotateGeom, FALSE);
    SO_KIT_ADD_CATALOG_ENTRY(rotatorRingSep, SoSeparator, TRUE, topSeparator, angleRotateGeom,
                             FALSE);
    // Made by default, unlike the other parts added here, and its parent separator with it; that
    // separator keeps the ring's scale off the rest of the wheel.
    SO_KIT_ADD_CATALOG_ENTRY(rotatorRingScaler, SoScale, FALSE, rotatorRingSep, "", FALSE);
    SO_KIT_ADD_CATALOG_ENTRY(rotatorRing, SoRotateDiscDragger, TRUE, rotatorRingSep, "", TRUE);
    SO_KIT_ADD_CATALOG_ENTRY(sizingRing, SoScale2UniformDragger, TRUE, topSeparator,
                             endPointTranslateSeparator, TRUE);

    SO_KIT_ADD_FIELD(radius, (1.0f));
    SO_KIT_ADD_FIELD(zRotation, (0.0f));
    SO_KIT_ADD_FIELD(offsetRotation, (0.0f));

    SO_KIT_INIT_INSTANCE();
    createDefaultParts();

    // These four are null by default, so they are made here by asking for them.
    getAnyPart("originAxle", TRUE, FALSE, FALSE);
    getAnyPart("inertAxle", TRUE, FALSE, FALSE);
    getAnyPart("rotatorRing", TRUE, FALSE, FALSE);
    getAnyPart("sizingRing", TRUE, FALSE, FALSE);

    SoSFNode* partFields[] = {&originAxle,        &inertAxle,   &offsetAngleRotator,
                              &rotatorRingSep,    &rotatorRingScaler, &rotatorRing,
                              &sizingRing};
    for (SoSFNode* f : partFields)
        makeNodeFieldStopNotifying(*f);

    setGeometryFromResources("wheel");

    wheelEngine = new WheelEngine;
    wheelEngine->ref();
    zAngleEngine = new ZAngleFromRotationEngine;
    zAngleEngine->ref();
    madeRotator = nullptr;

    setUpConnections(TRUE, TRUE);
}

Wheel::~Wheel()
{
    // The sizing ring could outlive the wheel and its callback holds this pointer, so it comes off
    // before anything is released.
    registerSizingCallback(nullptr);
    if (madeRotator)
        madeRotator->unref();
    wheelEngine->unref();
    zAngleEngine->unref();
}

void
Wheel::registerSizingCallback(SoDragger* dragger)
{
    // Nothing to do when the list already matches: just this dragger, or empty when null is
    // passed.
    if (dragger ? sizingCallbacks.isOnlyOn(dragger) : sizingCallbacks.isEmpty())
        return;
    sizingCallbacks.removeAll();
    sizingCallbacks.add(dragger, DraggerCallbacks::valueChanged, sizingRingCB);
}

Axle*
Wheel::getOriginAxle()
{
    return getAxlePart("originAxle");
}

Axle*
Wheel::getInertAxle()
{
    return getAxlePart("inertAxle");
}

SbBool
Wheel::setUpConnections(SbBool onOff, SbBool doItAlways)
{
    if (!doItAlways && connectionsSetUp == onOff)
        return onOff;
    if (!onOff)
        return undoConnections(FALSE);

    inherited::setUpConnections(TRUE, FALSE);

    connectFromField(&origin, &wheelEngine->origin);
    connectFromField(&zRotation, &wheelEngine->angle);
    connectFromField(&radius, &wheelEngine->radius);

    SoRotationXYZ* rotator =
        static_cast<SoRotationXYZ*>(getAnyPart("angleRotator", TRUE, FALSE, FALSE));
    if (rotator->axis.getValue() != SoRotationXYZ::Z)
        rotator->axis = SoRotationXYZ::Z;
    // The wheel's angle is a field of its own, not a direction between two ends, so no engine
    // output drives the rotator and connectShape gets null for it.
    connectFromField(&zRotation, &rotator->angle);

    connectShape(nullptr, &wheelEngine->endPointOffset, &wheelEngine->oneDScale,
                 &wheelEngine->twoDScale, &wheelEngine->threeDScale);

    SoRotateDiscDragger* ring =
        static_cast<SoRotateDiscDragger*>(getAnyPart("rotatorRing", FALSE, FALSE, FALSE));
    if (ring) {
        // Seeds the ring before the next two connections make offsetRotation follow it; connected
        // first, a phase read from a file would be replaced by the ring's.
        ring->rotation = SbRotation(SbVec3f(0.0f, 0.0f, 1.0f), offsetRotation.getValue());
        connectFromField(&ring->rotation, &zAngleEngine->inRotation);
        connectFromEngine(&zAngleEngine->outAngle, &offsetRotation);
    }

    connectFromField(&offsetRotation, &wheelEngine->offsetAngle);

    if (Axle* inert = getInertAxle()) {
        // The rim axle only receives: the engine places and turns it, and the user cannot drag it.
        inert->setWithLegs(FALSE);
        inert->pinActivationDist = -1.0f;
        inert->setDraggable(FALSE);
        connectFromEngine(&wheelEngine->endPointLoc, &inert->origin);
        connectFromEngine(&wheelEngine->totalRot, &inert->zRotation);
    }

    if (Axle* axle = getOriginAxle()) {
        // The axle's values are overwritten before they become the source, so the wheel's stored
        // position and angle survive connection.
        axle->origin = origin.getValue();
        connectFromField(&axle->origin, &origin);
        axle->zRotation = zRotation.getValue();
        connectFromField(&axle->zRotation, &zRotation);
    }

    SoScale* ringScaler =
        static_cast<SoScale*>(getAnyPart("rotatorRingScaler", FALSE, FALSE, FALSE));
    if (ringScaler)
        connectFromEngine(&wheelEngine->twoDScale, &ringScaler->scaleFactor);

    // The rotator turns the wheel's body by the phase, so the spoke points
    // at the rim axle; nothing else makes it, so the wheel does.  One read
    // from a file holds a stored phase, which wins over the one just
    // derived from offsetRotation; the wheel's own takes the ring's phase.
    SoRotation* offsetRotator =
        static_cast<SoRotation*>(getAnyPart("offsetAngleRotator", FALSE, FALSE, FALSE));
    if (!offsetRotator) {
        offsetRotator =
            static_cast<SoRotation*>(getAnyPart("offsetAngleRotator", TRUE, FALSE, FALSE));
        if (madeRotator)
            madeRotator->unref();
        // The reference keeps this node's address from being reused, so comparing pointers below
        // reliably tells the wheel's own rotator from one read from a file.
        madeRotator = offsetRotator;
        madeRotator->ref();
    }
    // Writing the ring's rotation also updates offsetRotation, which was connected to it above.
    // With a stored phase of 0.5 and offsetRotation 0, both the ring and offsetRotation end at
    // 0.5.
    if (offsetRotator && ring) {
        if (offsetRotator == madeRotator)
            offsetRotator->rotation = ring->rotation.getValue();
        else if (ring->rotation.getValue() != offsetRotator->rotation.getValue())
            ring->rotation = offsetRotator->rotation.getValue();
        connectFromField(&ring->rotation, &offsetRotator->rotation);
    }

    SoScale2UniformDragger* sizer =
        static_cast<SoScale2UniformDragger*>(getAnyPart("sizingRing", FALSE, FALSE, FALSE));
    if (ring) {
        setPartFromResource("rotatorRing.rotator", "wheelRotator");
        setPartFromResource("rotatorRing.rotatorActive", "wheelRotatorActive");
    }
    if (sizer) {
        setPartFromResource("sizingRing.scaler", "wheelScaler");
        setPartFromResource("sizingRing.scalerActive", "wheelScalerActive");
        registerSizingCallback(sizer);
    }

    connectionsSetUp = TRUE;
    return FALSE;
}

int
Wheel::undoConnections(int)
{
    disconnectField(origin, nullptr);
    disconnectField(zRotation, nullptr);
    disconnectField(wheelEngine->offsetAngle, nullptr);
    SoRotation* offsetRotator =
        static_cast<SoRotation*>(getAnyPart("offsetAngleRotator", FALSE, FALSE, FALSE));
    if (offsetRotator)
        disconnectField(offsetRotator->rotation, nullptr);
    disconnectField(zAngleEngine->inRotation, nullptr);
    disconnectField(offsetRotation, nullptr);
    if (Axle* inert = getInertAxle()) {
        disconnectField(inert->origin, nullptr);
        disconnectField(inert->zRotation, nullptr);
    }
    SoScale* ringScaler =
        static_cast<SoScale*>(getAnyPart("rotatorRingScaler", FALSE, FALSE, FALSE));
    if (ringScaler)
        disconnectField(ringScaler->scaleFactor, nullptr);
    registerSizingCallback(nullptr);
    disconnectField(wheelEngine->radius, nullptr);
    disconnectField(wheelEngine->origin, nullptr);
    disconnectField(wheelEngine->angle, nullptr);
    // TRUE, since the rotator's angle was connected too, though by setUpConnections itself and not
    // by connectShape.
    disconnectShape(TRUE);

    inherited::undoConnections(FALSE);
    connectionsSetUp = FALSE;
    return TRUE;
}

void
Wheel::sizingRingCB(void* data, SoDragger* dragger)
{
    static_cast<Wheel*>(data)->sizingRingChanged(dragger);
}

void
Wheel::sizingRingChanged(SoDragger* dragger)
{
    SoScale2UniformDragger* sizer = static_cast<SoScale2UniformDragger*>(dragger);
    const SbVec3f scale = sizer->scaleFactor.getValue();
    const float s = scale[0];

    // The writes below would call us again.
    registerSizingCallback(nullptr);
    if (s != radius.getValue() && s >= minRadius)
        radius = s;
    // A scale of 0.2 does not reach radius, and the ring is put back to 0.35 in x and y.
    if (s < minRadius)
        sizer->scaleFactor.setValue(minRadius, minRadius, scale[2]);
    registerSizingCallback(sizer);
}

void
Wheel::setZPlane(float z)
{
    inherited::setZPlane(z);
    // The engine holds its own copy of origin, so its z is checked too and written only if it
    // differs.
    if (wheelEngine->origin.getValue()[2] != z)
        setVec3fDisabled(wheelEngine->origin, origin.getValue());
}

SbPList*
Wheel::getAxlePtrs()
{
    return holdAxles(inherited::getAxlePtrs(), getOriginAxle(), getInertAxle());
}

void
Wheel::setDefaultOnNonWritingFields()
{
    originAxle.setDefault(FALSE);
    inertAxle.setDefault(FALSE);
    rotatorRing.setDefault(FALSE);
    sizingRing.setDefault(FALSE);
    // Engine outputs set these two fields again on connection, so they are kept out of the file
    // while the axle itself is written.
    if (Axle* inert = getInertAxle()) {
        inert->origin.setDefault(TRUE);
        inert->zRotation.setDefault(TRUE);
    }
    rotatorRingSep.setDefault(TRUE);
    rotatorRingScaler.setDefault(TRUE);
    inherited::setDefaultOnNonWritingFields();
}
