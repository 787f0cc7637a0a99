#ifndef ZEMBREL_AXLE_SHAFT_H
#define ZEMBREL_AXLE_SHAFT_H

// AxleShaft: the shaft of an axle, a translate-2 dragger that moves the
// axle in its plane.  Below the usual translator it has a part stretched
// along z between zMin and zMax (relative to the dragger), so that the
// shaft of a leading axle passes through the planes of its followers.
//
// Parts added to the translate-2 dragger's catalog:
//
//   topSeparator
//   +-- motionMatrix
//   +-- zRotator                   SoRotationXYZ   private
//   +-- geomSeparator
//       +-- pickStyle              SoPickStyle     private
//       +-- translatorSwitch
//       |   +-- translator, translatorActive
//       |   +-- translatorInert    SoSeparator     public
//       +-- feedbackSwitch, axisFeedbackSwitch
//       +-- zBoundsOkSwitch        SoSwitch        private
//           +-- zBoundsSep         SoSeparator     private
//               +-- zBoundsXf      SoTransform     private
//               +-- zScaledTranslatorSwitch        SoSwitch  private
//                   +-- zScaledTranslator          SoSeparator  public
//                   +-- zScaledTranslatorActive    SoSeparator  public
//                   +-- zScaledTranslatorInert     SoSeparator  public
//
// Fields: zRotation (turns the geometry about z), zMin, zMax.

#include "AxleDraggerSupport.h"
#include "DraggerCallbacks.h"

#include <Inventor/draggers/SoTranslate2Dragger.h>
#include <Inventor/SbLinear.h>
#include <Inventor/fields/SoSFFloat.h>

class EncloseEngine;

class AxleShaft : public SoTranslate2Dragger {
    typedef SoTranslate2Dragger inherited;
    SO_KIT_HEADER(AxleShaft);

    SO_KIT_CATALOG_ENTRY_HEADER(zRotator);
    SO_KIT_CATALOG_ENTRY_HEADER(pickStyle);
    SO_KIT_CATALOG_ENTRY_HEADER(translatorInert);
    SO_KIT_CATALOG_ENTRY_HEADER(zBoundsOkSwitch);
    SO_KIT_CATALOG_ENTRY_HEADER(zBoundsSep);
    SO_KIT_CATALOG_ENTRY_HEADER(zBoundsXf);
    SO_KIT_CATALOG_ENTRY_HEADER(zScaledTranslatorSwitch);
    SO_KIT_CATALOG_ENTRY_HEADER(zScaledTranslator);
    SO_KIT_CATALOG_ENTRY_HEADER(zScaledTranslatorActive);
    SO_KIT_CATALOG_ENTRY_HEADER(zScaledTranslatorInert);

  public:
    static void initClass();
    AxleShaft();

    SoSFFloat zRotation;
    SoSFFloat zMin;
    SoSFFloat zMax;

    bool isDraggable();
    void setDraggable(bool flag);

    virtual SbBool setUpConnections(SbBool onOff, SbBool doItAlways = FALSE) override;
    virtual void setDefaultOnNonWritingFields() override;

    static void startCB(void*, SoDragger* d);
    static void finishCB(void*, SoDragger* d);

  protected:
    virtual ~AxleShaft();

  private:
    void dragStarted();
    void dragFinished();
    void setResources();
    void setOwnCallbacks(bool on);

    // The toolkit's sensor on translation, with this in front: the motion
    // matrix is derived again only when translation, the matrix or the
    // limits differ from what they were after the last derivation.  An
    // axle's origin notifies its shaft at every move of anything it is
    // pulled from, mostly with its value unchanged.  When only the
    // translation changed, no drag is in progress and the matrix only
    // translates, the new matrix is the translation itself.
    static void translationSensorCB(void* shaft, SoSensor* s);
    void followTranslation(SoSensor* s);

    // In place of the toolkit's value-changed callback, which reads the
    // translation back through a decomposition of the matrix: the same
    // result read directly for a matrix that only translates while no
    // drag is in progress, and the toolkit's callback otherwise.
    static void motionChangedCB(void*, SoDragger* d);
    void translationFromMotion();
    bool readingBack;  // FALSE while the matrix is made from the translation

    // TRUE when the toolkit's limits leave the translation free.
    static bool unlimited(const SbVec2f& lo, const SbVec2f& hi);

    DraggerCallbacks ownCallbacks{nullptr, this};  // its start and finish callbacks
    EncloseEngine* zEncloser;

    AxleDraggerSupport::MotionNode motionNode;  // the motion matrix part
    SbBool derived;            // the values below hold
    SbVec3f derivedTranslation;
    SbMatrix derivedMatrix;
    SbVec2f derivedMin, derivedMax;
};

#endif
