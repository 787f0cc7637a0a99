#ifndef ZEMBREL_AXLE_PIN_H
#define ZEMBREL_AXLE_PIN_H

// AxlePin: the pin shown on an axle that follows another; a translate-1
// dragger pulled along its x axis to unlock the axle.
//
// Parts added to the translate-1 dragger's catalog:
//
//   geomSeparator
//   +-- pickStyle              SoPickStyle     private
//   +-- translatorSwitch
//       +-- translator, translatorActive
//       +-- translatorInert    SoSeparator     public

#include <Inventor/draggers/SoTranslate1Dragger.h>

class AxlePin : public SoTranslate1Dragger {
    typedef SoTranslate1Dragger inherited;
    SO_KIT_HEADER(AxlePin);

    SO_KIT_CATALOG_ENTRY_HEADER(pickStyle);
    SO_KIT_CATALOG_ENTRY_HEADER(translatorInert);

  public:
    static void initClass();
    AxlePin();

    bool isDraggable();
    void setDraggable(bool flag);

    virtual SbBool setUpConnections(SbBool onOff, SbBool doItAlways = FALSE) override;
    virtual void setDefaultOnNonWritingFields() override;

  protected:
    virtual ~AxlePin();

  private:
    void setResources();
};

#endif
