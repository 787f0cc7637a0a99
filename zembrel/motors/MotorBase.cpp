/*
 * Builds the part of a motor that holds its body and button, and links the fields that drive them.
 * setUpConnections passes `on` to the button and `origin` to the translation, and undoConnections
 * cuts both links. Writing borrows `on` for the button's state: writeRunningState saves the
 * field's value and default flag, and the next setUpConnections puts them back through endWrite.
 */
#include "MotorBase.h"

#include "ToggleButton.h"

#include <Inventor/SoOutput.h>
#include <Inventor/actions/SoWriteAction.h>
#include <Inventor/nodes/SoSeparator.h>
#include <Inventor/nodes/SoTranslation.h>

SO_KIT_SOURCE(MotorBase);

void
MotorBase::initClass()
{
    if (getClassTypeId() != SoType::badType())
        return;
    SO_KIT_INIT_CLASS(MotorBase, MechPiece, "MechPiece");
}

MotorBase::MotorBase()
{
    SO_KIT_CONSTRUCTOR(MotorBase);
    isBuiltIn = TRUE;

    SO_KIT_ADD_CATALOG_ENTRY(originTranslator, SoTranslation, FALSE, topSeparator, geomSeparator,
                             FALSE);
    SO_KIT_ADD_CATALOG_ENTRY(onOffButton, ToggleButton, TRUE, geomSeparator, "", FALSE);
    SO_KIT_ADD_CATALOG_ENTRY(body, SoSeparator, TRUE, geomSeparator, "", TRUE);

    SO_KIT_ADD_FIELD(on, (FALSE));

    SO_KIT_INIT_INSTANCE();

    makeNodeFieldStopNotifying(originTranslator);
    makeNodeFieldStopNotifying(onOffButton);
    makeNodeFieldStopNotifying(body);

    // The button is null by default in the catalog, so this call is made for its effect of
    // creating it.
    getOnOffButton();
    setPartFromResource(this, "body", "motorBaseBody");

    // The second TRUE forces the work past the early return. During construction this reaches
    // MotorBase's own version, so a subclass must call its override from its own constructor.
    setUpConnections(TRUE, TRUE);
}

MotorBase::~MotorBase()
{
}

ToggleButton*
MotorBase::getOnOffButton()
{
    return SO_GET_ANY_PART(this, "onOffButton", ToggleButton);
}

void
MotorBase::setPartFromResource(SoInteractionKit* kit, const char* part, const char* resource)
{
    SoNode* node = SoNode::getByName(resource);
    // The last TRUE replaces the part only while it is still at its default, so one set by a user
    // or a file stays.
    if (kit && node)
        kit->setPartAsDefault(part, node, TRUE);
}

SbBool
MotorBase::setUpConnections(SbBool onOff, SbBool doItAlways)
{
    if (!doItAlways && connectionsSetUp == onOff)
        return onOff;
    if (!onOff)
        return undoConnections(0);

    inherited::setUpConnections(TRUE, FALSE);

    // Must come before `on` is connected to the button. With `on` FALSE and the button pressed, a
    // write leaves `on` TRUE; restored here first, it gives the button FALSE.
    endWrite();
    if (ToggleButton* button = SO_CHECK_ANY_PART(this, "onOffButton", ToggleButton)) {
        setPartFromResource(button, "buttonGeom", "motorBaseButtonGeom");
        setPartFromResource(button, "buttonActiveGeom", "motorBaseButtonActiveGeom");
        connectFromField(&on, &button->isOn);
    }
    SoTranslation* place = SO_GET_ANY_PART(this, "originTranslator", SoTranslation);
    connectFromField(&origin, &place->translation);

    connectionsSetUp = TRUE;
    return FALSE;
}

int
MotorBase::undoConnections(int)
{
    disconnectField(SO_GET_ANY_PART(this, "originTranslator", SoTranslation)->translation,
                    nullptr);
    disconnectField(getOnOffButton()->isOn, nullptr);
    inherited::undoConnections(0);
    connectionsSetUp = FALSE;
    return TRUE;
}

void
MotorBase::setZPlane(float z)
{
    inherited::setZPlane(z);
    SoTranslation* place = SO_GET_ANY_PART(this, "originTranslator", SoTranslation);
    if (place->translation.getValue()[2] != z)
        place->translation = origin.getValue();
}

SbPList*
MotorBase::getAxlePtrs()
{
    return inherited::getAxlePtrs();
}

void
MotorBase::write(SoWriteAction* action)
{
    // The counting pass comes before the writing pass, so `on` must have its final value and
    // default flag by now.
    if (action->getOutput()->getStage() == SoOutput::COUNT_REFS)
        writeRunningState();
    inherited::write(action);
}

void
MotorBase::addWriteReference(SoOutput* out, SbBool isFromField)
{
    if (out->getStage() == SoOutput::COUNT_REFS)
        writeRunningState();
    inherited::addWriteReference(out, isFromField);
}

void
MotorBase::writeRunningState()
{
    ToggleButton* button = SO_CHECK_ANY_PART(this, "onOffButton", ToggleButton);
    // Both write() and addWriteReference() can lead here in one write; a second pass would save
    // the borrowed value as the field's own.
    if (writing || !button)
        return;
    writing = true;
    onBeforeWrite = on.getValue();
    onWasDefault = on.isDefault();
    const SbBool running = button->isOn.getValue();
    if (running != onBeforeWrite)
        on = running;
}

void
MotorBase::endWrite()
{
    if (!writing)
        return;
    writing = false;
    if (on.getValue() != onBeforeWrite)
        on = onBeforeWrite;
    // Comes last, because assigning `on` clears its default flag.
    on.setDefault(onWasDefault);
}

void
MotorBase::setDefaultOnNonWritingFields()
{
    // Derived from `origin` whenever the connections are made, so a file need not hold it.
    originTranslator.setDefault(TRUE);
    body.setDefault(TRUE);
    // The button takes `on` whenever the connections are made: a file
    // holding the state it had when written would read back otherwise.
    if (ToggleButton* button = SO_CHECK_ANY_PART(this, "onOffButton", ToggleButton))
        button->isOn.setDefault(TRUE);
    inherited::setDefaultOnNonWritingFields();
}
