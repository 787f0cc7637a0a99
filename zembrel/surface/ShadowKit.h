#ifndef ZEMBREL_SHADOW_KIT_H
#define ZEMBREL_SHADOW_KIT_H

#include <Inventor/nodekits/SoBaseKit.h>
#include <Inventor/nodekits/SoSubKit.h>

// Draws the subgraph in "stuff" a second time, flattened onto a plane by a
// Shadow and overridden to one unlit dark grey.  No geometry is copied, so
// the shadow follows every change of the subgraph by itself.
//
// Catalog (public parts marked *):
//
//   this
//   `-- topSwitch *            SoSwitch   (shown: all children)
//       |-- shadow *           Shadow
//       `-- separator          SoSeparator
//           |-- lightModel     SoLightModel   BASE_COLOR, override
//           |-- material *     SoMaterial     dark grey, override
//           `-- stuff *        SoNode (SoGroup)
class ShadowKit : public SoBaseKit {
    typedef SoBaseKit inherited;

    SO_KIT_HEADER(ShadowKit);

    SO_KIT_CATALOG_ENTRY_HEADER(topSwitch);
    SO_KIT_CATALOG_ENTRY_HEADER(shadow);
    SO_KIT_CATALOG_ENTRY_HEADER(separator);
    SO_KIT_CATALOG_ENTRY_HEADER(lightModel);
    SO_KIT_CATALOG_ENTRY_HEADER(material);
    SO_KIT_CATALOG_ENTRY_HEADER(stuff);

  public:
    ShadowKit();

    static void initClass();

    // TRUE when the switch exists and shows all its children.
    bool isShown();
    // Each changes the switch only when it is not already so: no change,
    // no notification.
    void show();
    void hide();

  protected:
    virtual ~ShadowKit();

    // The switch, the light model and the material are fixed settings of
    // the kit: a written kit holds only its shadow's aim and its stuff, and
    // reading builds the overrides afresh.
    virtual void setDefaultOnNonWritingFields() override;
};

#endif
