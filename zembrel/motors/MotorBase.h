#ifndef ZEMBREL_MOTOR_BASE_H
#define ZEMBREL_MOTOR_BASE_H

// MotorBase: the common base of motors, a piece with a body and an on/off
// toggle button.
//
//   MotorBase
//   +-- topSeparator
//       +-- originTranslator   SoTranslation  private   by origin
//       +-- geomSeparator
//           +-- onOffButton    ToggleButton   private
//           +-- body           SoSeparator    public    "motorBaseBody"
//
// Field: on, the state the button takes whenever the motor's connections
// are made (at construction, and again at the end of a write).  Pressing
// the button changes the button's isOn alone: a motor runs while its
// button is on.  A file holds in `on` whether the motor ran when written:
// opened, it runs again.

#include "MechPiece.h"

#include <Inventor/fields/SoSFBool.h>

class ToggleButton;

class MotorBase : public MechPiece {
    typedef MechPiece inherited;
    SO_KIT_HEADER(MotorBase);

    SO_KIT_CATALOG_ENTRY_HEADER(originTranslator);
    SO_KIT_CATALOG_ENTRY_HEADER(onOffButton);
    SO_KIT_CATALOG_ENTRY_HEADER(body);

  public:
    static void initClass();
    MotorBase();

    SoSFBool on;

    // The on/off button, made if missing.
    ToggleButton* getOnOffButton();

    virtual void setZPlane(float z) override;
    virtual SbPList* getAxlePtrs() override;
    virtual int undoConnections(int) override;
    virtual SbBool setUpConnections(SbBool onOff, SbBool doItAlways = FALSE) override;
    virtual void setDefaultOnNonWritingFields() override;

    // A file records whether the motor runs (see writeRunningState).
    virtual void write(SoWriteAction* action) override;
    virtual void addWriteReference(SoOutput* out, SbBool isFromField = FALSE) override;

  protected:
    virtual ~MotorBase();

    // Sets the named resource as the default of a public part of `kit`
    // (this motor, its button or its stick) where the part still holds
    // its default; a missing resource changes nothing.
    static void setPartFromResource(SoInteractionKit* kit, const char* part, const char* resource);

  private:
    // While a write takes the connections down, `on` holds the button's
    // state, so that the file records whether the motor runs and opens
    // running if it was; when the connections are made again `on` goes
    // back to its own value, and the button with it.
    void writeRunningState();
    void endWrite();

    bool writing = false;
    SbBool onBeforeWrite = FALSE;
    SbBool onWasDefault = TRUE;
};

#endif
