#ifndef ZEMBREL_LINK_BASE_H
#define ZEMBREL_LINK_BASE_H

// Base of every link: an appearance, and the error display.  While isError
// is TRUE the link shows the error material in place of its own.
//
//   topSeparator (SoSeparator, from the piece base)
//   +-- geomSeparator (SoSeparator, from the piece base)
//   +-- appearance (SoAppearanceKit, private, null by default)
//         "material" addresses the material part of this kit
//
// The appearance is never written: a link reads back with the materials
// its class gives it.

#include "MechPiece.h"

#include <Inventor/fields/SoSFBool.h>

class Axle;
class SoFieldSensor;
class SoSensor;

class LinkBase : public MechPiece {
    typedef MechPiece inherited;
    SO_KIT_HEADER(LinkBase);
    SO_KIT_CATALOG_ENTRY_HEADER(appearance);

  public:
    static void initClass();
    LinkBase();

    SoSFBool isError;

    // TRUE shows the error material, FALSE puts back what it displaced.
    // A material part that was set explicitly is never recoloured.
    virtual void errorColor(bool showError);

    virtual SbBool setUpConnections(SbBool onOff, SbBool doItAlways = FALSE) override;
    virtual int undoConnections(int) override;
    virtual SbPList* getAxlePtrs() override;

    static void isErrorSensorCB(void* data, SoSensor* sensor);

    // Whether the error material is in place (tests and composite links).
    bool isShowingError() const { return showingError; }

    // The named resource node, or null when the resource file lacks it.
    static SoNode* getResource(const char* name);

    // Sets the resource as the default of the part, where the part is at its
    // default and the resource exists.  partName may address a part of a
    // nested kit ("appearance.material").
    void setPartFromResource(const char* partName, const char* resourceName);

    // Puts node (possibly null) into the part as its default value, only if
    // the part is at its default now.  Returns TRUE if it did.
    SbBool setPartIfDefault(const char* partName, SoNode* node);

    virtual void setDefaultOnNonWritingFields() override;

  protected:
    virtual ~LinkBase() override;

    // The error material: the resource "linkBaseErrorMaterial", or a
    // built-in one when the resource file lacks it.
    static SoNode* getErrorMaterial();

    // The axle in the named part, or null while the part is empty.
    Axle* getAxlePart(const char* partName);

    // Makes list the axles a link owns: a and b, those that are not null,
    // in that order.  A list that holds exactly those already is left as it
    // is.  Returns list.
    static SbPList* holdAxles(SbPList* list, Axle* a, Axle* b = nullptr);

  private:
    void errorSensorFired();

    SoFieldSensor* errorSensor;
    bool showingError;
    SoNode* savedMaterial;
};

#endif
