/*
 * Keeps a sideways dragger's translation and motion matrix in step, and stretches a post from the
 * floor to its height. A change of translation runs followTranslation, which updates the matrix; a
 * change of the matrix runs translationFromMotion, which updates x of the translation. The
 * readingBack flag and the detached sensor keep the two from answering each other endlessly. Both
 * take a direct path for a plain, unlimited move outside a drag and otherwise hand over to the
 * toolkit. The post needs no code per move, as engines connected in setUpConnections drive its
 * transform and its visibility.
 */
#include "AxleLeg.h"

#include "AxleDraggerSupport.h"
#include "EncloseEngine.h"
#include "HeightEngine.h"
#include "MechPiece.h"

#include <Inventor/nodes/SoMatrixTransform.h>
#include <Inventor/nodes/SoPickStyle.h>
#include <Inventor/nodes/SoSeparator.h>
#include <Inventor/nodes/SoSwitch.h>
#include <Inventor/nodes/SoTransform.h>

using namespace AxleDraggerSupport;

SO_KIT_SOURCE(AxleLeg);

void
AxleLeg::initClass()
{
    if (getClassTypeId() != SoType::badType())
        return;
    SO_KIT_INIT_CLASS(AxleLeg, SoTranslate1Dragger, "Translate1Dragger");
}

AxleLeg::AxleLeg()
{
    SO_KIT_CONSTRUCTOR(AxleLeg);
    isBuiltIn = TRUE;

    // The pick style is placed before translatorSwitch because it affects only what is traversed
    // after it.
    SO_KIT_ADD_CATALOG_ENTRY(pickStyle, SoPickStyle, FALSE, geomSeparator, translatorSwitch, FALSE);
    // Being added after the toolkit's two children makes this child 2 of the switch, which is the
    // value of inertGeometry. The three scaled parts below are likewise added in the order normal,
    // active, inert; changing the order would show the wrong geometry.
    SO_KIT_ADD_CATALOG_ENTRY(translatorInert, SoSeparator, TRUE, translatorSwitch, "", TRUE);
    SO_KIT_ADD_CATALOG_ENTRY(yBoundsOkSwitch, SoSwitch, TRUE, geomSeparator, "", FALSE);
    SO_KIT_ADD_CATALOG_ENTRY(yBoundsSep, SoSeparator, TRUE, yBoundsOkSwitch, "", FALSE);
    SO_KIT_ADD_CATALOG_ENTRY(yBoundsXf, SoTransform, TRUE, yBoundsSep, "", FALSE);
    SO_KIT_ADD_CATALOG_ENTRY(yScaledTranslatorSwitch, SoSwitch, TRUE, yBoundsSep, "", FALSE);
    SO_KIT_ADD_CATALOG_ENTRY(yScaledTranslator, SoSeparator, TRUE, yScaledTranslatorSwitch, "", TRUE);
    SO_KIT_ADD_CATALOG_ENTRY(yScaledTranslatorActive, SoSeparator, TRUE, yScaledTranslatorSwitch, "", TRUE);
    SO_KIT_ADD_CATALOG_ENTRY(yScaledTranslatorInert, SoSeparator, TRUE, yScaledTranslatorSwitch, "", TRUE);

    SO_KIT_ADD_FIELD(yMin, (-1.0f));

    SO_KIT_INIT_INSTANCE();
    derived = FALSE;
    readingBack = true;
    // Only the function is exchanged; the sensor keeps the data pointer the base constructor gave
    // it, which is this leg.
    fieldSensor->setFunction(AxleLeg::translationSensorCB);
    // The toolkit's callback must go, or it would still decompose the matrix at every change
    // beside motionChangedCB.
    removeValueChangedCallback(SoTranslate1Dragger::valueChangedCB);
    addValueChangedCallback(AxleLeg::motionChangedCB);

    stopNotifyingOnAllParts(this);

    alwaysTraverse(SO_GET_ANY_PART(this, "topSeparator", SoSeparator));

    heightOf = new HeightEngine;
    // The leg holds its own references on both engines, so they outlive the disconnecting of their
    // outputs; the destructor releases them.
    heightOf->ref();
    yEncloser = new EncloseEngine;
    yEncloser->ref();
    yEncloser->xEnabled = FALSE;
    yEncloser->zEnabled = FALSE;
    yEncloser->relativeToMax = TRUE;

    setResources();

    setSwitchValue(SO_GET_ANY_PART(this, "yBoundsOkSwitch", SoSwitch), SO_SWITCH_ALL);
    setSwitchValue(SO_GET_ANY_PART(this, "yScaledTranslatorSwitch", SoSwitch), normalGeometry);

    // The base constructor has already set connectionsSetUp to TRUE for its own connections.
    // Without the second TRUE this call would return early and leave the engines unconnected.
    setUpConnections(TRUE, TRUE);
}

AxleLeg::~AxleLeg()
{
    yEncloser->unref();
    heightOf->unref();
}

void
AxleLeg::setResources()
{
    static const char* const table[][2] = {
        {"translator", "axleLegTranslator"},
        {"translatorActive", "axleLegTranslatorActive"},
        {"translatorInert", "axleLegTranslatorInert"},
        {"yScaledTranslator", "axleLegYScaledTranslator"},
        {"yScaledTranslatorActive", "axleLegYScaledTranslatorActive"},
        {"yScaledTranslatorInert", "axleLegYScaledTranslatorInert"},
        {"feedback", "axleLegFeedback"},
        {"feedbackActive", "axleLegFeedbackActive"},
    };
    for (const auto& entry : table) {
        // A name the resources do not define leaves that part as it was.
        if (SoNode* node = resource(entry[1]))
            setAnyPartAsDefault(entry[0], node, TRUE, TRUE);
    }
}

SbBool
AxleLeg::setUpConnections(SbBool onOff, SbBool doItAlways)
{
    // Outside the forced case the return value is the state before the call, so a caller can
    // switch connections off and later pass the result back to restore them.
    if (!doItAlways && connectionsSetUp == onOff)
        return onOff;

    if (onOff) {
        inherited::setUpConnections(TRUE, FALSE);

        MechPiece::connectFromField(&translation, &heightOf->point);

        MechPiece::connectFromField(&yMin, &yEncloser->yMin);
        MechPiece::connectFromEngine(&heightOf->height, &yEncloser->yMax);

        connectBounds(yEncloser, SO_GET_ANY_PART(this, "yBoundsXf", SoTransform),
                      SO_GET_ANY_PART(this, "yBoundsOkSwitch", SoSwitch));

        // Brings both switches into line with the pick style the leg has now, which may have been
        // replaced while the connections were off.
        setDraggable(isDraggable());

        setOwnCallbacks(TRUE);

        connectionsSetUp = TRUE;
        return FALSE;
    }

    setOwnCallbacks(FALSE);
    MechPiece::disconnectField(heightOf->point, nullptr);
    MechPiece::disconnectField(yEncloser->yMin, nullptr);
    MechPiece::disconnectField(yEncloser->yMax, nullptr);
    // SO_CHECK_ANY_PART does not build a missing part, so disconnecting creates nothing;
    // disconnectBounds accepts the nulls.
    disconnectBounds(SO_CHECK_ANY_PART(this, "yBoundsXf", SoTransform),
                     SO_CHECK_ANY_PART(this, "yBoundsOkSwitch", SoSwitch));
    inherited::setUpConnections(FALSE, FALSE);
    connectionsSetUp = FALSE;
    return TRUE;
}

void
AxleLeg::translationSensorCB(void* data, SoSensor* s)
{
    static_cast<AxleLeg*>(data)->followTranslation(s);
}

void
AxleLeg::followTranslation(SoSensor* s)
{
    SoMatrixTransform* motion = motionNode.get(motionMatrix);
    if (!motion) {
        SoTranslate1Dragger::fieldSensorCB(this, s);
        derived = FALSE;
        return;
    }
    const SbVec3f t = translation.getValue();
    const float lo = minTranslation.getValue();
    const float hi = maxTranslation.getValue();
    const SbMatrix& now = motion->matrix.getValue();
    // The matrix and limits are compared as well as the translation, because either can be changed
    // from elsewhere while the translation stays put. A NaN in the translation never equals
    // itself, so it is not skipped.
    if (derived && t == derivedTranslation && lo == derivedMin && hi == derivedMax &&
        sameBits(now, derivedMatrix))
        return;
    // With lo 1, hi 0 and t (2, 3, 0), an idle leg gets a matrix whose row 3 is (2, 3, 0, 1). If
    // one condition fails, the toolkit composes the matrix and applies the limits.
    if (!isActive.getValue() && unlimited(lo, hi) && translatesOnly(now) && isFinite(t)) {
        SbMatrix moved;
        moved.setTranslate(t);
        // The matrix is made from the translation itself: reading the
        // translation back from it would only detach and re-attach the
        // sensor on it.
        readingBack = false;
        // The value-changed callbacks run inside this call, so the flag is down exactly while they
        // do. Only the leg's own read-back is skipped; other callbacks still hear of the move.
        followWithMotion(this, motion, moved);
        readingBack = true;
    } else {
        SoTranslate1Dragger::fieldSensorCB(this, s);
    }
    // The derivation may have written translation (clamped to the limits).
    derivedTranslation = translation.getValue();
    derivedMin = lo;
    derivedMax = hi;
    // Taken from the node, not from `moved`: followWithMotion leaves an equal matrix in place, and
    // that one may hold a zero of the other sign, which sameBits would report as a change next
    // time.
    derivedMatrix = motion->matrix.getValue();
    derived = TRUE;
}

void
AxleLeg::motionChangedCB(void*, SoDragger* d)
{
    static_cast<AxleLeg*>(d)->translationFromMotion();
}

void
AxleLeg::translationFromMotion()
{
    if (!readingBack)
        return;
    SoMatrixTransform* motion = motionNode.get(motionMatrix);
    if (!motion || isActive.getValue() ||
        !unlimited(minTranslation.getValue(), maxTranslation.getValue()) ||
        !translatesOnly(motion->matrix.getValue())) {
        SoTranslate1Dragger::valueChangedCB(nullptr, this);
        return;
    }
    // The leg slides along its own x: x comes from the matrix, y and z stay.
    const SbMatrix& m = motion->matrix.getValue();
    // A translation of (1, 5, 2) and a matrix row 3 of (4, 5, 2) give (4, 5, 2).
    SbVec3f t = translation.getValue();
    t[0] = m[3][0];
    // With the sensor attached, the write below would trigger followTranslation for a value that
    // came from the matrix.
    fieldSensor->detach();
    if (translation.getValue() != t)
        translation = t;
    fieldSensor->attach(&translation);
}

bool
AxleLeg::unlimited(float lo, float hi)
{
    // A lower limit above the upper one means no limits. Equal limits still count as limits and
    // pin the leg to one value.
    return lo > hi;
}

void
AxleLeg::setOwnCallbacks(bool on)
{
    AxleDraggerSupport::setOwnCallbacks(this, ownCallbacks, on, AxleLeg::startCB,
                                        AxleLeg::finishCB);
}

bool
AxleLeg::isDraggable()
{
    // Asking does not build the pick style, and a leg without one counts as draggable.
    return allowsDragging(SO_CHECK_ANY_PART(this, "pickStyle", SoPickStyle));
}

void
AxleLeg::setDraggable(bool flag)
{
    AxleDraggerSupport::setDraggable(SO_GET_ANY_PART(this, "pickStyle", SoPickStyle),
                                     SO_GET_ANY_PART(this, "translatorSwitch", SoSwitch),
                                     SO_GET_ANY_PART(this, "yScaledTranslatorSwitch", SoSwitch),
                                     flag);
}

void
AxleLeg::setDefaultOnNonWritingFields()
{
    // Fields marked default are left out when the leg is written to a file. The public geometry
    // parts are not listed, so replaced ones can still be saved.
    pickStyle.setDefault(TRUE);
    yBoundsOkSwitch.setDefault(TRUE);
    yBoundsSep.setDefault(TRUE);
    yBoundsXf.setDefault(TRUE);
    yScaledTranslatorSwitch.setDefault(TRUE);
    inherited::setDefaultOnNonWritingFields();
}

void
AxleLeg::startCB(void*, SoDragger* d)
{
    static_cast<AxleLeg*>(d)->dragStarted();
}

void
AxleLeg::finishCB(void*, SoDragger* d)
{
    static_cast<AxleLeg*>(d)->dragFinished();
}

void
AxleLeg::dragStarted()
{
    // Only the scaled switch is passed, as the toolkit changes translatorSwitch itself during a
    // drag. The namespace must be spelled out because the member of the same name hides the
    // function.
    AxleDraggerSupport::dragStarted(SO_GET_ANY_PART(this, "yScaledTranslatorSwitch", SoSwitch),
                                    translation);
}

void
AxleLeg::dragFinished()
{
    AxleDraggerSupport::dragFinished(SO_GET_ANY_PART(this, "yScaledTranslatorSwitch", SoSwitch),
                                     translation);
}
