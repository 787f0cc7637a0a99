/*
 * Keeps a plane dragger's translation field and motion matrix in step, by a short route where one
 * is possible. A changed translation runs followTranslation, which updates the matrix; a changed
 * matrix runs translationFromMotion, which updates the field. The readingBack flag and the
 * detached sensor stop the two from answering each other. Both hand over to the toolkit's
 * callbacks during a drag, under limits, or when the matrix does more than translate. Separately,
 * zMin and zMax feed an engine that is tied to the transform and switch above the z-scaled parts.
 */
#include "AxleShaft.h"

#include "AxleDraggerSupport.h"
#include "EncloseEngine.h"
#include "MechPiece.h"

#include <Inventor/nodes/SoMatrixTransform.h>
#include <Inventor/nodes/SoPickStyle.h>
#include <Inventor/nodes/SoRotationXYZ.h>
#include <Inventor/nodes/SoSeparator.h>
#include <Inventor/nodes/SoSwitch.h>
#include <Inventor/nodes/SoTransform.h>

using namespace AxleDraggerSupport;

SO_KIT_SOURCE(AxleShaft);

void
AxleShaft::initClass()
{
    if (getClassTypeId() != SoType::badType())
        return;
    SO_KIT_INIT_CLASS(AxleShaft, SoTranslate2Dragger, "Translate2Dragger");
}

AxleShaft::AxleShaft()
{
    SO_KIT_CONSTRUCTOR(AxleShaft);
    isBuiltIn = TRUE;

    // The rotation comes after motionMatrix and before geomSeparator, so it turns the geometry in
    // place without turning the direction of the motion.
    SO_KIT_ADD_CATALOG_ENTRY(zRotator, SoRotationXYZ, TRUE, topSeparator, geomSeparator, FALSE);
    SO_KIT_ADD_CATALOG_ENTRY(pickStyle, SoPickStyle, FALSE, geomSeparator, translatorSwitch, FALSE);
    SO_KIT_ADD_CATALOG_ENTRY(translatorInert, SoSeparator, TRUE, translatorSwitch, "", TRUE);
    // A parent has to be in the catalog before its children, so these entries run from the outer
    // switch inwards.
    SO_KIT_ADD_CATALOG_ENTRY(zBoundsOkSwitch, SoSwitch, TRUE, geomSeparator, "", FALSE);
    SO_KIT_ADD_CATALOG_ENTRY(zBoundsSep, SoSeparator, TRUE, zBoundsOkSwitch, "", FALSE);
    SO_KIT_ADD_CATALOG_ENTRY(zBoundsXf, SoTransform, TRUE, zBoundsSep, "", FALSE);
    SO_KIT_ADD_CATALOG_ENTRY(zScaledTranslatorSwitch, SoSwitch, TRUE, zBoundsSep, "", FALSE);
    SO_KIT_ADD_CATALOG_ENTRY(zScaledTranslator, SoSeparator, TRUE, zScaledTranslatorSwitch, "", TRUE);
    SO_KIT_ADD_CATALOG_ENTRY(zScaledTranslatorActive, SoSeparator, TRUE, zScaledTranslatorSwitch, "", TRUE);
    SO_KIT_ADD_CATALOG_ENTRY(zScaledTranslatorInert, SoSeparator, TRUE, zScaledTranslatorSwitch, "", TRUE);

    SO_KIT_ADD_FIELD(zRotation, (0.0f));
    SO_KIT_ADD_FIELD(zMin, (-0.2f));
    SO_KIT_ADD_FIELD(zMax, (0.2f));

    SO_KIT_INIT_INSTANCE();
    // The derived values are not set yet; FALSE keeps followTranslation from comparing against
    // them.
    derived = FALSE;
    readingBack = true;
    // Only the function is exchanged. The sensor keeps the data pointer the base class gave it,
    // which is this dragger.
    fieldSensor->setFunction(AxleShaft::translationSensorCB);
    // The toolkit's callback has to come off first, or it would run besides motionChangedCB at
    // every change and decompose the matrix anyway.
    removeValueChangedCallback(SoTranslate2Dragger::valueChangedCB);
    addValueChangedCallback(AxleShaft::motionChangedCB);

    stopNotifyingOnAllParts(this);

    alwaysTraverse(SO_GET_ANY_PART(this, "topSeparator", SoSeparator));

    zEncloser = new EncloseEngine;
    // An engine is released when its last output connection goes. This reference keeps it alive
    // while setUpConnections has it disconnected.
    zEncloser->ref();
    // With x and y disabled those axes keep translation 0 and scale 1, so only z is stretched.
    zEncloser->xEnabled = FALSE;
    zEncloser->yEnabled = FALSE;

    setResources();

    setSwitchValue(SO_GET_ANY_PART(this, "zBoundsOkSwitch", SoSwitch), SO_SWITCH_ALL);
    setSwitchValue(SO_GET_ANY_PART(this, "zScaledTranslatorSwitch", SoSwitch), normalGeometry);

    setUpConnections(TRUE, TRUE);
}

AxleShaft::~AxleShaft()
{
    // The member ownCallbacks is destroyed after this body but before the base dragger, so
    // callbacks it still holds come off a callback list that exists.
    zEncloser->unref();
}

void
AxleShaft::setResources()
{
    static const char* const table[][2] = {
        {"translator", "axleShaftTranslator"},
        {"translatorActive", "axleShaftTranslatorActive"},
        {"translatorInert", "axleShaftTranslatorInert"},
        {"zScaledTranslator", "axleShaftZScaledTranslator"},
        {"zScaledTranslatorActive", "axleShaftZScaledTranslatorActive"},
        {"zScaledTranslatorInert", "axleShaftZScaledTranslatorInert"},
        {"feedback", "axleShaftFeedback"},
        {"feedbackActive", "axleShaftFeedbackActive"},
        {"xAxisFeedback", "axleShaftXAxisFeedback"},
        {"yAxisFeedback", "axleShaftYAxisFeedback"},
    };
    for (const auto& entry : table) {
        if (SoNode* node = resource(entry[1]))
            setAnyPartAsDefault(entry[0], node, TRUE, TRUE);
    }
}

// Returns the state before the call: connecting gives FALSE and disconnecting gives TRUE, while a
// call that changes nothing gives back onOff. The base class is connected first and disconnected
// last, so this class's connections exist only while the base's do.
SbBool
AxleShaft::setUpConnections(SbBool onOff, SbBool doItAlways)
{
    if (!doItAlways && connectionsSetUp == onOff)
        return onOff;

    if (onOff) {
        inherited::setUpConnections(TRUE, FALSE);

        SoRotationXYZ* rot = SO_GET_ANY_PART(this, "zRotator", SoRotationXYZ);
        // Written only when it differs, so that a repeated call does not notify for nothing.
        if (rot->axis.getValue() != SoRotationXYZ::Z)
            rot->axis = SoRotationXYZ::Z;
        MechPiece::connectFromField(&zRotation, &rot->angle);

        // For example, zMin -1 and zMax 3 make the engine give a z translation of 1 and a z scale
        // of 2.
        MechPiece::connectFromField(&zMin, &zEncloser->zMin);
        MechPiece::connectFromField(&zMax, &zEncloser->zMax);

        connectBounds(zEncloser, SO_GET_ANY_PART(this, "zBoundsXf", SoTransform),
                      SO_GET_ANY_PART(this, "zBoundsOkSwitch", SoSwitch));

        // Applies the permission held by the pick style again, so that both switches are brought
        // into line with it.
        setDraggable(isDraggable());

        setOwnCallbacks(TRUE);

        // The shaft's turn is read when it is drawn; it need not notify.
        rot->enableNotify(FALSE);

        connectionsSetUp = TRUE;
        return FALSE;
    }

    setOwnCallbacks(FALSE);
    // The CHECK macros are used when disconnecting so that no part is built just to be taken
    // apart; a part that is absent comes back null.
    if (SoRotationXYZ* rot = SO_CHECK_ANY_PART(this, "zRotator", SoRotationXYZ))
        MechPiece::disconnectField(rot->angle, nullptr);
    MechPiece::disconnectField(zEncloser->zMin, nullptr);
    MechPiece::disconnectField(zEncloser->zMax, nullptr);
    disconnectBounds(SO_CHECK_ANY_PART(this, "zBoundsXf", SoTransform),
                     SO_CHECK_ANY_PART(this, "zBoundsOkSwitch", SoSwitch));
    inherited::setUpConnections(FALSE, FALSE);
    connectionsSetUp = FALSE;
    return TRUE;
}

void
AxleShaft::translationSensorCB(void* data, SoSensor* s)
{
    static_cast<AxleShaft*>(data)->followTranslation(s);
}

void
AxleShaft::followTranslation(SoSensor* s)
{
    SoMatrixTransform* motion = motionNode.get(motionMatrix);
    if (!motion) {
        SoTranslate2Dragger::fieldSensorCB(this, s);
        // Nothing was remembered for this state, so the next call with a matrix has to derive
        // afresh.
        derived = FALSE;
        return;
    }
    const SbVec3f t = translation.getValue();
    const SbVec2f lo = minTranslation.getValue();
    const SbVec2f hi = maxTranslation.getValue();
    const SbMatrix& now = motion->matrix.getValue();
    // All four values have to match. Comparing the matrix as well means that a matrix changed from
    // elsewhere is derived again even though translation stayed the same.
    if (derived && t == derivedTranslation && lo == derivedMin && hi == derivedMax &&
        sameBits(now, derivedMatrix))
        return;
    // The short route replaces the whole matrix, which is right only if it holds nothing but a
    // translation. Limits need the toolkit's clamping, and a translation that is not finite is
    // left to the toolkit too.
    if (!isActive.getValue() && unlimited(lo, hi) && translatesOnly(now) && isFinite(t)) {
        SbMatrix moved;
        moved.setTranslate(t);
        // The matrix is made from the translation itself: reading the
        // translation back from it would only detach and re-attach the
        // sensor on it.
        readingBack = false;
        // A value-changed callback raised in here reaches translationFromMotion, which returns at
        // once while readingBack is false. The flag has to be set again right after, or later
        // changes of the matrix would no longer reach the field.
        followWithMotion(this, motion, moved);
        readingBack = true;
    } else {
        SoTranslate2Dragger::fieldSensorCB(this, s);
    }
    // The derivation may have written translation (clamped to the limits).
    derivedTranslation = translation.getValue();
    derivedMin = lo;
    derivedMax = hi;
    // Read from the node rather than from the matrix built above, because the toolkit's branch
    // writes its own result.
    derivedMatrix = motion->matrix.getValue();
    derived = TRUE;
}

void
AxleShaft::motionChangedCB(void*, SoDragger* d)
{
    static_cast<AxleShaft*>(d)->translationFromMotion();
}

void
AxleShaft::translationFromMotion()
{
    if (!readingBack)
        return;
    SoMatrixTransform* motion = motionNode.get(motionMatrix);
    // The same conditions as in followTranslation, apart from the finite test: outside them the
    // field has to be worked out by the toolkit.
    if (!motion || isActive.getValue() ||
        !unlimited(minTranslation.getValue(), maxTranslation.getValue()) ||
        !translatesOnly(motion->matrix.getValue())) {
        SoTranslate2Dragger::valueChangedCB(nullptr, this);
        return;
    }
    // The shaft moves in its plane: x and y come from the matrix, z stays.
    const SbMatrix& m = motion->matrix.getValue();
    // Inventor keeps the translation in the last matrix row. With translation (1, 2, 5) and a last
    // row starting 4, 6, 0 the field becomes (4, 6, 5).
    SbVec3f t = translation.getValue();
    t[0] = m[3][0];
    t[1] = m[3][1];
    // While detached, the sensor does not see the write below, which would otherwise start another
    // derivation of the matrix just read.
    fieldSensor->detach();
    // An equal value is not written, so fields connected from translation are not notified.
    if (translation.getValue() != t)
        translation = t;
    fieldSensor->attach(&translation);
}

bool
AxleShaft::unlimited(const SbVec2f& lo, const SbVec2f& hi)
{
    // An axis is free when its minimum lies above its maximum, and both axes must be free. Limits
    // (1, 1) and (0, 0) give true; (1, 0) and (0, 5) give false because y is confined to 0..5.
    // Equal limits pin an axis and count as limited.
    return lo[0] > hi[0] && lo[1] > hi[1];
}

void
AxleShaft::setOwnCallbacks(bool on)
{
    AxleDraggerSupport::setOwnCallbacks(this, ownCallbacks, on, AxleShaft::startCB,
                                        AxleShaft::finishCB);
}

bool
AxleShaft::isDraggable()
{
    return allowsDragging(SO_CHECK_ANY_PART(this, "pickStyle", SoPickStyle));
}

void
AxleShaft::setDraggable(bool flag)
{
    // Both switches are passed so that the plain and the z-scaled translator change their look
    // together.
    AxleDraggerSupport::setDraggable(SO_GET_ANY_PART(this, "pickStyle", SoPickStyle),
                                     SO_GET_ANY_PART(this, "translatorSwitch", SoSwitch),
                                     SO_GET_ANY_PART(this, "zScaledTranslatorSwitch", SoSwitch),
                                     flag);
}

void
AxleShaft::setDefaultOnNonWritingFields()
{
    // Parts marked as default are left out when the kit is written. These are the private ones,
    // which the constructor and setUpConnections set up again.
    zRotator.setDefault(TRUE);
    pickStyle.setDefault(TRUE);
    zBoundsOkSwitch.setDefault(TRUE);
    zBoundsSep.setDefault(TRUE);
    zBoundsXf.setDefault(TRUE);
    zScaledTranslatorSwitch.setDefault(TRUE);
    inherited::setDefaultOnNonWritingFields();
}

void
AxleShaft::startCB(void*, SoDragger* d)
{
    // The object is taken from the dragger argument, not the user data, which works because the
    // callback is put on the shaft itself.
    static_cast<AxleShaft*>(d)->dragStarted();
}

void
AxleShaft::finishCB(void*, SoDragger* d)
{
    static_cast<AxleShaft*>(d)->dragFinished();
}

void
AxleShaft::dragStarted()
{
    AxleDraggerSupport::dragStarted(SO_GET_ANY_PART(this, "zScaledTranslatorSwitch", SoSwitch),
                                    translation);
}

void
AxleShaft::dragFinished()
{
    AxleDraggerSupport::dragFinished(SO_GET_ANY_PART(this, "zScaledTranslatorSwitch", SoSwitch),
                                     translation);
}
