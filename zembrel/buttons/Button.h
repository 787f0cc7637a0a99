#ifndef ZEMBREL_BUTTON_H
#define ZEMBREL_BUTTON_H

// Button: a 3D push button.  A dragger only so that it hears the mouse:
// it never moves; it shows its pressed look from the press to the release,
// and isOn is TRUE meanwhile.
//
//   Button (the dragger's catalog, plus)
//   +-- topSeparator
//       +-- motionMatrix
//       +-- geomSeparator
//           +-- buttonSwitch          SoSwitch     private
//               +-- buttonSep         SoSeparator  public   child 0: released
//               |   +-- buttonGeom    SoSeparator  public
//               |   +-- buttonText    SoSeparator  public
//               +-- buttonActiveSep   SoSeparator  public   child 1: pressed
//                   +-- buttonActiveGeom  SoSeparator  public
//                   +-- buttonActiveText  SoSeparator  public
//
// Field: isOn.  The looks come from the resources "buttonButtonGeom",
// "buttonButtonText", "buttonButtonActiveGeom" and "buttonButtonActiveText"
// where a part still holds its default.

#include "DraggerCallbacks.h"

#include <Inventor/draggers/SoDragger.h>
#include <Inventor/fields/SoSFBool.h>

class Button : public SoDragger {
    typedef SoDragger inherited;
    SO_KIT_HEADER(Button);

    SO_KIT_CATALOG_ENTRY_HEADER(buttonSwitch);
    SO_KIT_CATALOG_ENTRY_HEADER(buttonSep);
    SO_KIT_CATALOG_ENTRY_HEADER(buttonGeom);
    SO_KIT_CATALOG_ENTRY_HEADER(buttonText);
    SO_KIT_CATALOG_ENTRY_HEADER(buttonActiveSep);
    SO_KIT_CATALOG_ENTRY_HEADER(buttonActiveGeom);
    SO_KIT_CATALOG_ENTRY_HEADER(buttonActiveText);

  public:
    static void initClass();
    Button();

    // TRUE while the button is pressed (a ToggleButton: while it is on).
    SoSFBool isOn;

    // Children of buttonSwitch.
    enum Look { releasedLook = 0, pressedLook = 1 };

    // Start and finish callbacks; the dragger is the button.
    static void startCB(void*, SoDragger* dragger);
    static void finishCB(void*, SoDragger* dragger);

  protected:
    virtual ~Button();

    // Sets the four looks from the named resources, where a part still
    // holds its default: released geometry and text, pressed geometry and
    // text.
    void setLooksFromResources(const char* geom, const char* text, const char* activeGeom,
                               const char* activeText);
    void showLook(Look look);
    void markInnerPartsDefault();

    virtual void setDefaultOnNonWritingFields() override;

    // The button's own callbacks on itself.
    DraggerCallbacks ownCallbacks{nullptr, this};

  private:
    void pressed();
    void released();
};

#endif
