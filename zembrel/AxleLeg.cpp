/*
 * Extends a one-axis dragger with a second piece of geometry that is scaled to span from yMin to
 * the dragger's current y. The translation field feeds a calculator, the calculator feeds an
 * enclosing engine, and the engine's outputs drive a transform and a switch above the scaled
 * geometry. The constructor builds parts and engines first, then loads resources, then connects.
 * Start and finish callbacks swap the scaled geometry and suspend a connection into translation
 * for the length of the drag.
 */
#include "AxleLeg.h"

#include "AxleDraggerSupport.h"
#include "EncloseEngine.h"
#include "MechPiece.h"

#include <Inventor/engines/SoCalculator.h>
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

    // Placed to the left of translatorSwitch under geomSeparator, so the pick style is traversed
    // first and governs the translator and the scaled geometry after it.
    SO_KIT_ADD_CATALOG_ENTRY(pickStyle, SoPickStyle, FALSE, geomSeparator, translatorSwitch, FALSE);
    SO_KIT_ADD_CATALOG_ENTRY(translatorInert, SoSeparator, TRUE, translatorSwitch, "", TRUE);
    SO_KIT_ADD_CATALOG_ENTRY(yBoundsOkSwitch, SoSwitch, TRUE, geomSeparator, "", FALSE);
    SO_KIT_ADD_CATALOG_ENTRY(yBoundsSep, SoSeparator, TRUE, yBoundsOkSwitch, "", FALSE);
    SO_KIT_ADD_CATALOG_ENTRY(yBoundsXf, SoTransform, TRUE, yBoundsSep, "", FALSE);
    SO_KIT_ADD_CATALOG_ENTRY(yScaledTranslatorSwitch, SoSwitch, TRUE, yBoundsSep, "", FALSE);
    // The order of these three entries gives the child numbers 0, 1 and 2 that normalGeometry,
    // activeGeometry and inertGeometry select.
    SO_KIT_ADD_CATALOG_ENTRY(yScaledTranslator, SoSeparator, TRUE, yScaledTranslatorSwitch, "", TRUE);
    SO_KIT_ADD_CATALOG_ENTRY(yScaledTranslatorActive, SoSeparator, TRUE, yScaledTranslatorSwitch, "", TRUE);
    SO_KIT_ADD_CATALOG_ENTRY(yScaledTranslatorInert, SoSeparator, TRUE, yScaledTranslatorSwitch, "", TRUE);

    SO_KIT_ADD_FIELD(yMin, (-1.0f));

    SO_KIT_INIT_INSTANCE();
    // Must be set before setUpConnections runs, because setOwnCallbacks compares against it to
    // decide whether there is work to do.
    ownCallbacksAdded = FALSE;

    stopNotifyingOnAllParts(this);

    SoSeparator* top = SO_GET_ANY_PART(this, "topSeparator", SoSeparator);
    top->renderCaching = SoSeparator::OFF;
    top->boundingBoxCaching = SoSeparator::OFF;
    top->renderCulling = SoSeparator::OFF;
    top->pickCulling = SoSeparator::OFF;

    heightOf = new SoCalculator;
    // These references keep both engines alive when setUpConnections(FALSE) removes their
    // connections; the destructor gives them back.
    heightOf->ref();
    yEncloser = new EncloseEngine;
    yEncloser->ref();
    yEncloser->xEnabled = FALSE;
    yEncloser->zEnabled = FALSE;
    yEncloser->relativeToMax = TRUE;

    setResources();

    // SO_SWITCH_ALL holds only until setUpConnections ties whichChild to the engine's switcher
    // output.
    setSwitchValue(SO_GET_ANY_PART(this, "yBoundsOkSwitch", SoSwitch), SO_SWITCH_ALL);
    setSwitchValue(SO_GET_ANY_PART(this, "yScaledTranslatorSwitch", SoSwitch), normalGeometry);

    // Forced, because the base class constructor may already have left connectionsSetUp TRUE, and
    // the early return would then skip this class's connections.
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
        // A name without a node is skipped and the part keeps what it had.
        if (SoNode* node = resource(entry[1]))
            setAnyPartAsDefault(entry[0], node, TRUE, TRUE);
    }
}

// Returns the earlier state in the usual dragger manner: TRUE when already on and not forced,
// FALSE after switching on. A forced call with TRUE returns FALSE even if the connections existed.
SbBool
AxleLeg::setUpConnections(SbBool onOff, SbBool doItAlways)
{
    if (!doItAlways && connectionsSetUp == onOff)
        return onOff;

    if (onOff) {
        inherited::setUpConnections(TRUE, FALSE);

        MechPiece::connectFromField(&translation, &heightOf->A);
        // A[1] is the y component, so a translation of (2, 5, 0) gives oa = 5. The expression is
        // written only when it differs, which spares a needless re-evaluation.
        if (heightOf->expression.getNum() != 1 || heightOf->expression[0] != "oa = A[1]")
            heightOf->expression = "oa = A[1]";

        // With the default yMin of -1 and a translation y of 3, the engine gets the range -1 to 3.
        MechPiece::connectFromField(&yMin, &yEncloser->yMin);
        MechPiece::connectFromEngine(&heightOf->oa, &yEncloser->yMax);

        SoTransform* xf = SO_GET_ANY_PART(this, "yBoundsXf", SoTransform);
        MechPiece::connectFromEngine(&yEncloser->translation, &xf->translation);
        MechPiece::connectFromEngine(&yEncloser->scaleFactor, &xf->scaleFactor);
        SoSwitch* ok = SO_GET_ANY_PART(this, "yBoundsOkSwitch", SoSwitch);
        MechPiece::connectFromEngine(&yEncloser->switcher, &ok->whichChild);

        // Reads the pick style and applies it again, so that both geometry switches agree with it.
        setDraggable(isDraggable());

        setOwnCallbacks(TRUE);

        connectionsSetUp = TRUE;
        return FALSE;
    }

    setOwnCallbacks(FALSE);
    MechPiece::disconnectField(heightOf->A, nullptr);
    MechPiece::disconnectField(yEncloser->yMin, nullptr);
    MechPiece::disconnectField(yEncloser->yMax, nullptr);
    // SO_CHECK_ANY_PART does not create a missing part, so disconnecting never builds one just to
    // take it apart.
    if (SoTransform* xf = SO_CHECK_ANY_PART(this, "yBoundsXf", SoTransform)) {
        MechPiece::disconnectField(xf->translation, nullptr);
        MechPiece::disconnectField(xf->scaleFactor, nullptr);
    }
    if (SoSwitch* ok = SO_CHECK_ANY_PART(this, "yBoundsOkSwitch", SoSwitch))
        MechPiece::disconnectField(ok->whichChild, nullptr);
    // Must come before connectionsSetUp is cleared, or the base class would take the request as
    // already done and keep its own connections.
    inherited::setUpConnections(FALSE, FALSE);
    connectionsSetUp = FALSE;
    return TRUE;
}

void
AxleLeg::setOwnCallbacks(SbBool on)
{
    // The callback lists accept duplicates, so without this test a forced setUpConnections(TRUE,
    // TRUE) would make each drag run the handlers twice.
    if (on == ownCallbacksAdded)
        return;
    if (on) {
        addStartCallback(AxleLeg::startCB);
        addFinishCallback(AxleLeg::finishCB);
    } else {
        removeStartCallback(AxleLeg::startCB);
        removeFinishCallback(AxleLeg::finishCB);
    }
    ownCallbacksAdded = on;
}

int
AxleLeg::isDraggable()
{
    // Draggability has no field of its own; the pick style is the only record of it.
    return allowsDragging(SO_CHECK_ANY_PART(this, "pickStyle", SoPickStyle));
}

void
AxleLeg::setDraggable(int flag)
{
    setDragging(SO_GET_ANY_PART(this, "pickStyle", SoPickStyle), flag);
    setSwitchValue(SO_GET_ANY_PART(this, "translatorSwitch", SoSwitch),
                   flag ? normalGeometry : inertGeometry);
    setSwitchValue(SO_GET_ANY_PART(this, "yScaledTranslatorSwitch", SoSwitch),
                   flag ? normalGeometry : inertGeometry);
}

// Fields marked default are left out when the kit is written. The parts named here are scaffolding
// that the constructor sets up again; yMin is not among them, so a changed value is still written.
void
AxleLeg::setDefaultOnNonWritingFields()
{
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
    // The cast holds because setOwnCallbacks registers this function on the AxleLeg itself.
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
    setSwitchValue(SO_GET_ANY_PART(this, "yScaledTranslatorSwitch", SoSwitch), activeGeometry);
    // While the connection is enabled, a change at its source would overwrite the position the
    // mouse is setting.
    if (translation.isConnected() && translation.isConnectionEnabled())
        translation.enableConnection(FALSE);
}

void
AxleLeg::dragFinished()
{
    setSwitchValue(SO_GET_ANY_PART(this, "yScaledTranslatorSwitch", SoSwitch), normalGeometry);
    // The connection itself was kept during the drag, so enabling it lets the source drive
    // translation again.
    if (translation.isConnected() && !translation.isConnectionEnabled())
        translation.enableConnection(TRUE);
}
