/*
 * Builds a dragger kit whose switch holds two looks, and flips that switch from the dragger's own
 * start and finish callbacks. The constructor lays out the catalog, fills the looks from named
 * nodes, shows the released one and only then marks the inner parts default. A press runs startCB
 * and pressed(), a release finishCB and released(); both reach the switch through showLook() and
 * then set isOn.
 */
#include "Button.h"

#include "MechPiece.h"

#include <Inventor/nodes/SoSeparator.h>
#include <Inventor/nodes/SoSwitch.h>

SO_KIT_SOURCE(Button);

void
Button::initClass()
{
    if (getClassTypeId() != SoType::badType())
        return;
    SO_KIT_INIT_CLASS(Button, SoDragger, "Dragger");
}

Button::Button()
{
    SO_KIT_CONSTRUCTOR(Button);
    isBuiltIn = TRUE;

    // Look values are child indices of buttonSwitch, so buttonSep must stay ahead of
    // buttonActiveSep.
    SO_KIT_ADD_CATALOG_ENTRY(buttonSwitch, SoSwitch, TRUE, geomSeparator, "", FALSE);
    SO_KIT_ADD_CATALOG_ENTRY(buttonSep, SoSeparator, TRUE, buttonSwitch, "", TRUE);
    SO_KIT_ADD_CATALOG_ENTRY(buttonGeom, SoSeparator, TRUE, buttonSep, "", TRUE);
    SO_KIT_ADD_CATALOG_ENTRY(buttonText, SoSeparator, TRUE, buttonSep, "", TRUE);
    SO_KIT_ADD_CATALOG_ENTRY(buttonActiveSep, SoSeparator, TRUE, buttonSwitch, "", TRUE);
    SO_KIT_ADD_CATALOG_ENTRY(buttonActiveGeom, SoSeparator, TRUE, buttonActiveSep, "", TRUE);
    SO_KIT_ADD_CATALOG_ENTRY(buttonActiveText, SoSeparator, TRUE, buttonActiveSep, "", TRUE);

    SO_KIT_ADD_FIELD(isOn, (FALSE));

    SO_KIT_INIT_INSTANCE();

    // The four look parts are left out: they keep notifying.
    MechPiece::makeNodeFieldStopNotifying(topSeparator);
    MechPiece::makeNodeFieldStopNotifying(geomSeparator);
    MechPiece::makeNodeFieldStopNotifying(motionMatrix);
    MechPiece::makeNodeFieldStopNotifying(buttonSwitch);
    MechPiece::makeNodeFieldStopNotifying(buttonSep);
    MechPiece::makeNodeFieldStopNotifying(buttonActiveSep);

    setLooksFromResources("buttonButtonGeom", "buttonButtonText", "buttonButtonActiveGeom",
                          "buttonButtonActiveText");
    showLook(releasedLook);
    // Comes after the calls that may make parts, because setting a part's field clears its default
    // flag.
    markInnerPartsDefault();

    ownCallbacks.add(this, DraggerCallbacks::start, Button::startCB);
    ownCallbacks.add(this, DraggerCallbacks::finish, Button::finishCB);
}

Button::~Button()
{
}

void
Button::setLooksFromResources(const char* geom, const char* text, const char* activeGeom,
                              const char* activeText)
{
    const char* const table[][2] = {
        {"buttonGeom", geom},
        {"buttonText", text},
        {"buttonActiveGeom", activeGeom},
        {"buttonActiveText", activeText},
    };
    for (const auto& entry : table) {
        SoNode* node = SoNode::getByName(entry[1]);
        // TRUE limits this to parts still at their default, so a subclass constructor can call it
        // again with its own names; a missing node or one of another type changes nothing.
        if (node && node->isOfType(SoSeparator::getClassTypeId()))
            setAnyPartAsDefault(entry[0], node, FALSE, TRUE);
    }
}

void
Button::markInnerPartsDefault()
{
    // Made by the kit around the looks: nothing a file needs to hold, and
    // nothing the reader should set again (it would add them twice).
    geomSeparator.setDefault(TRUE);
    buttonSwitch.setDefault(TRUE);
    buttonSep.setDefault(TRUE);
    buttonActiveSep.setDefault(TRUE);
}

void
Button::setDefaultOnNonWritingFields()
{
    markInnerPartsDefault();
    inherited::setDefaultOnNonWritingFields();
}

void
Button::showLook(Look look)
{
    setSwitchValue(SO_GET_ANY_PART(this, "buttonSwitch", SoSwitch), look);
}

void
Button::startCB(void*, SoDragger* dragger)
{
    static_cast<Button*>(dragger)->pressed();
}

void
Button::finishCB(void*, SoDragger* dragger)
{
    static_cast<Button*>(dragger)->released();
}

void
Button::pressed()
{
    showLook(pressedLook);
    // Set after the look, so anything reacting to isOn finds the button already looking pressed.
    isOn = TRUE;
}

void
Button::released()
{
    showLook(releasedLook);
    isOn = FALSE;
}
