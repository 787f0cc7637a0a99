#ifndef ZEMBREL_AXLE_LEG_H
#define ZEMBREL_AXLE_LEG_H

// AxleLeg: the leg of an axle, a translate-1 dragger that slides the axle
// sideways.  Below the translator it has a post stretched along y from the
// floor (yMin, a world height) up to the leg's own height; the post is
// hidden while the leg stands at or below the floor.
//
// Parts added to the translate-1 dragger's catalog:
//
//   geomSeparator
//   +-- pickStyle              SoPickStyle     private
//   +-- translatorSwitch
//   |   +-- translator, translatorActive
//   |   +-- translatorInert    SoSeparator     public
//   +-- feedbackSwitch
//   +-- yBoundsOkSwitch        SoSwitch        private
//       +-- yBoundsSep         SoSeparator     private
//           +-- yBoundsXf      SoTransform     private
//           +-- yScaledTranslatorSwitch        SoSwitch  private
//               +-- yScaledTranslator          SoSeparator  public
//               +-- yScaledTranslatorActive    SoSeparator  public
//               +-- yScaledTranslatorInert     SoSeparator  public
//
// Field: yMin, the height of the floor.

#include "AxleDraggerSupport.h"
#include "DraggerCallbacks.h"

#include <Inventor/draggers/SoTranslate1Dragger.h>
#include <Inventor/SbLinear.h>
#include <Inventor/fields/SoSFFloat.h>

class EncloseEngine;
class HeightEngine;

class AxleLeg : public SoTranslate1Dragger {
    typedef SoTranslate1Dragger inherited;
    SO_KIT_HEADER(AxleLeg);

    SO_KIT_CATALOG_ENTRY_HEADER(pickStyle);
    SO_KIT_CATALOG_ENTRY_HEADER(translatorInert);
    SO_KIT_CATALOG_ENTRY_HEADER(yBoundsOkSwitch);
    SO_KIT_CATALOG_ENTRY_HEADER(yBoundsSep);
    SO_KIT_CATALOG_ENTRY_HEADER(yBoundsXf);
    SO_KIT_CATALOG_ENTRY_HEADER(yScaledTranslatorSwitch);
    SO_KIT_CATALOG_ENTRY_HEADER(yScaledTranslator);
    SO_KIT_CATALOG_ENTRY_HEADER(yScaledTranslatorActive);
    SO_KIT_CATALOG_ENTRY_HEADER(yScaledTranslatorInert);

  public:
    static void initClass();
    AxleLeg();

    SoSFFloat yMin;

    bool isDraggable();
    void setDraggable(bool flag);

    virtual SbBool setUpConnections(SbBool onOff, SbBool doItAlways = FALSE) override;
    virtual void setDefaultOnNonWritingFields() override;

    static void startCB(void*, SoDragger* d);
    static void finishCB(void*, SoDragger* d);

  protected:
    virtual ~AxleLeg();

  private:
    void dragStarted();
    void dragFinished();
    void setResources();
    void setOwnCallbacks(bool on);

    // The toolkit's sensor on translation, with this in front: the motion
    // matrix is derived again only when translation, the matrix or the
    // limits differ from what they were after the last derivation.  An
    // axle's origin notifies its leg at every move of anything it is
    // pulled from, mostly with its value unchanged.  When only the
    // translation changed, no drag is in progress and the matrix only
    // translates, the new matrix is the translation itself.
    static void translationSensorCB(void* leg, SoSensor* s);
    void followTranslation(SoSensor* s);

    // In place of the toolkit's value-changed callback, which reads the
    // translation back through a decomposition of the matrix: the same
    // result read directly for a matrix that only translates while no
    // drag is in progress, and the toolkit's callback otherwise.
    static void motionChangedCB(void*, SoDragger* d);
    void translationFromMotion();
    bool readingBack;  // FALSE while the matrix is made from the translation

    // TRUE when the toolkit's limits leave the translation free.
    static bool unlimited(float lo, float hi);

    AxleDraggerSupport::MotionNode motionNode;  // the motion matrix part
    SbBool derived;            // the values below hold
    SbVec3f derivedTranslation;
    SbMatrix derivedMatrix;
    float derivedMin, derivedMax;

    DraggerCallbacks ownCallbacks{nullptr, this};  // its start and finish callbacks
    HeightEngine* heightOf;   // the leg's height
    EncloseEngine* yEncloser; // floor to height, measured from the height
};

#endif
