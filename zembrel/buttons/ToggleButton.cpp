/*
 * Turns the push button into a two-state one: a press flips isOn, and a field sensor keeps the
 * switch showing the look that matches it. The base constructor runs first, so its looks and
 * callbacks are replaced here.
 */
#include "ToggleButton.h"

#include <Inventor/sensors/SoFieldSensor.h>

SO_KIT_SOURCE(ToggleButton);

void
ToggleButton::initClass()
{
    if (getClassTypeId() != SoType::badType())
        return;
    SO_KIT_INIT_CLASS(ToggleButton, Button, "Button");
}

ToggleButton::ToggleButton()
{
    SO_KIT_CONSTRUCTOR(ToggleButton);
    isBuiltIn = TRUE;
    SO_KIT_INIT_INSTANCE();

    setLooksFromResources("toggleButtonButtonGeom", "toggleButtonButtonText",
                          "toggleButtonButtonActiveGeom", "toggleButtonButtonActiveText");
    showLook(releasedLook);
    markInnerPartsDefault();

    // The push button's press and release callbacks give way to the toggle.
    ownCallbacks.removeAll();
    ownCallbacks.add(this, DraggerCallbacks::start, ToggleButton::startCB);

    isOnSensor = new SoFieldSensor(ToggleButton::isOnChangedCB, this);
    // Priority 0 makes the sensor fire at once, within the change to isOn, not from the delay
    // queue.
    isOnSensor->setPriority(0);
    isOnSensor->attach(&isOn);
}

ToggleButton::~ToggleButton()
{
    delete isOnSensor;
}

SbBool
ToggleButton::readInstance(SoInput* in, unsigned short flags)
{
    isOnSensor->detach();
    const SbBool ok = inherited::readInstance(in, flags);
    isOnSensor->attach(&isOn);
    // Called by hand because changes made while the sensor was detached went unseen; this runs
    // after a failed read too.
    isOnChangedCB(this, isOnSensor);
    return ok;
}

void
ToggleButton::startCB(void*, SoDragger* dragger)
{
    static_cast<ToggleButton*>(dragger)->toggle();
}

void
ToggleButton::toggle()
{
    const SbBool newState = isOn.getValue() ? FALSE : TRUE;
    showLook(newState ? pressedLook : releasedLook);
    isOn = newState;
}

void
ToggleButton::isOnChangedCB(void* data, SoSensor*)
{
    ToggleButton* button = static_cast<ToggleButton*>(data);
    button->showLook(button->isOn.getValue() ? pressedLook : releasedLook);
}
