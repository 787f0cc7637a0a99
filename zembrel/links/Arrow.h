#ifndef ZEMBREL_ARROW_H
#define ZEMBREL_ARROW_H

// A bar of its own length that starts at its origin axle and points
// towards its direction axle.  It does not stretch: the direction axle
// only sets the direction, length says how far it reaches.  The tip holds
// a third axle, driven by the arrow, that other links use and nobody
// drags.  The sizing dragger at the tip sets the length.  An arrow never
// reports an error.
//
//   topSeparator
//   +-- geomSeparator
//   +-- originAxle      public Axle                feeds origin
//   +-- dirPointAxle    public Axle                feeds dirPoint
//   +-- inertAxle       public Axle                on the tip, driven
//   +-- appearance ... angleRotateGeom             (SimpleLink)
//   +-- sizingDragger   public SoTranslate1Dragger sets length, rides the tip
//   +-- end-point and scale groups                 (SimpleLink)

#include "DraggerCallbacks.h"
#include "SimpleLink.h"

#include <Inventor/fields/SoSFFloat.h>
#include <Inventor/fields/SoSFVec3f.h>

class ArrowEngine;
class Axle;
class SoDragger;

class Arrow : public SimpleLink {
    typedef SimpleLink inherited;
    SO_KIT_HEADER(Arrow);
    SO_KIT_CATALOG_ENTRY_HEADER(originAxle);
    SO_KIT_CATALOG_ENTRY_HEADER(dirPointAxle);
    SO_KIT_CATALOG_ENTRY_HEADER(inertAxle);
    SO_KIT_CATALOG_ENTRY_HEADER(sizingDragger);

  public:
    static void initClass();
    Arrow();

    SoSFVec3f dirPoint;
    SoSFFloat length;

    virtual SbBool setUpConnections(SbBool onOff, SbBool doItAlways = FALSE);
    virtual int undoConnections(int);
    virtual void setZPlane(float z);
    virtual SbPList* getAxlePtrs();

    Axle* getOriginAxle();
    Axle* getDirPointAxle();
    Axle* getInertAxle();

    static void sizingDraggerStartCB(void* data, SoDragger* dragger);
    static void sizingDraggerCB(void* data, SoDragger* dragger);
    static void sizingDraggerFinishCB(void* data, SoDragger* dragger);

  protected:
    virtual ~Arrow();
    virtual void setDefaultOnNonWritingFields();

  private:
    void sizingStarted(SoDragger* dragger);
    void sizingMoved(SoDragger* dragger);
    void sizingFinished(SoDragger* dragger);
    void registerSizingCallbacks(SoDragger* dragger);

    ArrowEngine* arrowEngine;
    // The arrow's callbacks on its sizing dragger.
    DraggerCallbacks sizingCallbacks{this};
};

#endif
