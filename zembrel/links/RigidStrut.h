#ifndef ZEMBREL_RIGID_STRUT_H
#define ZEMBREL_RIGID_STRUT_H

// A bar whose far end keeps a fixed offset from its origin.  The end-point
// axle is carried by the bar; dragging that axle's shaft turns and
// stretches the bar, and on release the new offset is fixed.
//
//   topSeparator
//   +-- geomSeparator
//   +-- originAxle       public Axle   feeds origin
//   +-- endPointAxle     public Axle   driven: origin + offset; no legs,
//   |                                  never joins another axle
//   +-- appearance ... the SimpleLink scaffold
//
// States: carried (the axle follows outEndPoint, the engine draws from its
// offset) and dragged (the user moves the axle, the engine draws from the
// axle's position).

#include "SimpleLink.h"

class RigidStrutEngine;
class Axle;
class SoDragger;

class RigidStrut : public SimpleLink {
    typedef SimpleLink inherited;
    SO_KIT_HEADER(RigidStrut);
    SO_KIT_CATALOG_ENTRY_HEADER(originAxle);
    SO_KIT_CATALOG_ENTRY_HEADER(endPointAxle);

  public:
    static void initClass();
    RigidStrut();

    virtual SbBool setUpConnections(SbBool onOff, SbBool doItAlways = FALSE) override;
    virtual int undoConnections(int) override;
    virtual SbPList* getAxlePtrs() override;

    Axle* getOriginAxle();
    Axle* getEndPointAxle();
    RigidStrutEngine* getEngine() const { return rigidStrutEngine; }

    static void endAxleStartCB(void* data, SoDragger* dragger);
    static void endAxleFinishCB(void* data, SoDragger* dragger);

    virtual void setDefaultOnNonWritingFields() override;

  protected:
    virtual ~RigidStrut() override;

  private:
    void endAxleDragStarted();
    void endAxleDragFinished();
    // The drag callbacks go on one axle at a time; removing callbacks that
    // were never added is not safe, so the axle that has them is kept (and
    // referenced) here.
    void registerCallbacks(Axle* axle);

    RigidStrutEngine* rigidStrutEngine;
    Axle* callbackAxle;
};

#endif
