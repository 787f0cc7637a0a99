#ifndef ZEMBREL_WHEEL_H
#define ZEMBREL_WHEEL_H

// A disc turning on its origin axle, with a second axle on its rim that
// other links use as a crank pin.  The rim axle travels along the rim as
// the wheel turns and cannot be dragged itself.  The sizing ring sets the
// radius, the rotator ring the rim axle's phase.  A wheel never reports an
// error.
//
//   topSeparator
//   +-- geomSeparator
//   +-- originAxle          public Axle                  feeds origin, zRotation
//   +-- inertAxle           public Axle                  on the rim, driven
//   +-- appearance, originTranslator, originTranslateGeom     (SimpleLink)
//   +-- angleRotator                                     by zRotation
//   +-- offsetAngleRotator         SoRotation            by the ring's rotation
//   +-- rotatorRingSep             SoSeparator
//   |   +-- rotatorRingScaler      SoScale               (R, R, 1)
//   |   +-- rotatorRing     public SoRotateDiscDragger   sets offsetRotation
//   +-- angleRotateGeom                                  (SimpleLink)
//   +-- sizingRing          public SoScale2UniformDragger sets radius
//   +-- end-point and scale groups                       (SimpleLink)
//
// Everything after offsetAngleRotator turns with zRotation plus the phase.

#include "DraggerCallbacks.h"
#include "SimpleLink.h"

#include <Inventor/fields/SoSFFloat.h>

class Axle;
class SoDragger;
class SoRotation;
class WheelEngine;
class ZAngleFromRotationEngine;

class Wheel : public SimpleLink {
    typedef SimpleLink inherited;
    SO_KIT_HEADER(Wheel);
    SO_KIT_CATALOG_ENTRY_HEADER(originAxle);
    SO_KIT_CATALOG_ENTRY_HEADER(inertAxle);
    SO_KIT_CATALOG_ENTRY_HEADER(offsetAngleRotator);
    SO_KIT_CATALOG_ENTRY_HEADER(rotatorRingSep);
    SO_KIT_CATALOG_ENTRY_HEADER(rotatorRingScaler);
    SO_KIT_CATALOG_ENTRY_HEADER(rotatorRing);
    SO_KIT_CATALOG_ENTRY_HEADER(sizingRing);

  public:
    static void initClass();
    Wheel();

    SoSFFloat radius;
    SoSFFloat zRotation;
    SoSFFloat offsetRotation;

    // The smallest radius the sizing ring sets.
    static const float minRadius;

    virtual SbBool setUpConnections(SbBool onOff, SbBool doItAlways = FALSE);
    virtual int undoConnections(int);
    virtual void setZPlane(float z);
    virtual SbPList* getAxlePtrs();

    Axle* getOriginAxle();
    Axle* getInertAxle();

    static void sizingRingCB(void* data, SoDragger* dragger);

  protected:
    virtual ~Wheel();
    virtual void setDefaultOnNonWritingFields();

  private:
    void sizingRingChanged(SoDragger* dragger);
    void registerSizingCallback(SoDragger* dragger);

    WheelEngine* wheelEngine;
    // The wheel's callback on its sizing ring.
    DraggerCallbacks sizingCallbacks{this};
    ZAngleFromRotationEngine* zAngleEngine;
    // The phase rotator the wheel made itself (referenced), as against one
    // read from a file.
    SoRotation* madeRotator;
};

#endif
