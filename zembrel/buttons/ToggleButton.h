#ifndef ZEMBREL_TOGGLE_BUTTON_H
#define ZEMBREL_TOGGLE_BUTTON_H

// ToggleButton: a 3D button that is switched on by one press and off by
// the next; releasing the mouse changes nothing.  isOn is the state, and
// the look follows it however it is set (by a press, or by a field it is
// connected from): the pressed look while on.
//
// The catalog and field are the Button's; the looks come from the
// resources "toggleButtonButtonGeom", "toggleButtonButtonText",
// "toggleButtonButtonActiveGeom" and "toggleButtonButtonActiveText".

#include "Button.h"

class SoFieldSensor;
class SoSensor;

class ToggleButton : public Button {
    typedef Button inherited;
    SO_KIT_HEADER(ToggleButton);

  public:
    static void initClass();
    ToggleButton();

    // Start callback: flips isOn.
    static void startCB(void*, SoDragger* dragger);

  protected:
    virtual ~ToggleButton();
    // The look follows a state read from a file once reading is over:
    // parts must not be made while the reader is still placing them.
    virtual SbBool readInstance(SoInput* in, unsigned short flags) override;

  private:
    void toggle();
    static void isOnChangedCB(void* button, SoSensor*);

    SoFieldSensor* isOnSensor;
};

#endif
