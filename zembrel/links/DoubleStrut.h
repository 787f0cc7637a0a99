#ifndef ZEMBREL_DOUBLE_STRUT_H
#define ZEMBREL_DOUBLE_STRUT_H

// Two struts of fixed lengths joined at a shared middle joint: strut1 runs
// from the origin to the joint, strut2 from the joint to the end point.
// When an end moves, the joint goes where the lengths meet (ends mode);
// while the joint's shaft is dragged the lengths follow the joint instead
// (middle mode), and on release the new lengths remain.
//
//   topSeparator
//   +-- geomSeparator
//   +-- appearance        (LinkBase)
//   +-- strut1   public Strut   originAxle = the origin,
//   |                           endPointAxle = the joint (shared axle)
//   +-- strut2   public Strut   originAxle hidden and kept on the joint,
//                               endPointAxle = the end point
//
// Both struts show the error material while the ends are too far apart or
// too close together for the two lengths.

#include "LinkBase.h"

#include <Inventor/fields/SoSFFloat.h>
#include <Inventor/fields/SoSFVec3f.h>

class Axle;
class Strut;
class SoDragger;
class DoubleStrutMoveEndEngine;
class DoubleStrutMoveMiddleEngine;

class DoubleStrut : public LinkBase {
    typedef LinkBase inherited;
    SO_KIT_HEADER(DoubleStrut);
    SO_KIT_CATALOG_ENTRY_HEADER(strut1);
    SO_KIT_CATALOG_ENTRY_HEADER(strut2);

  public:
    static void initClass();
    DoubleStrut();

    SoSFVec3f endPoint;
    SoSFFloat size1;
    SoSFFloat size2;

    // Which engine drives the double strut: in ends mode the joint is
    // solved from the ends and the lengths; in middle mode (while the joint
    // is dragged) the lengths are measured from the joint.
    enum EngineMode { endsMode, middleMode };
    void setConnectedEngine(EngineMode mode);

    virtual SbBool setUpConnections(SbBool onOff, SbBool doItAlways = FALSE) override;
    virtual int undoConnections(int) override;
    virtual void setZPlane(float z) override;
    virtual void setWorld(WorldInfo* world) override;
    virtual void undoAxleDependencies() override;
    virtual SbPList* getAxlePtrs() override;
    virtual void errorColor(bool showError) override;

    Strut* getStrut1();
    Strut* getStrut2();
    // The joint: strut1's end-point axle.
    Axle* getSharedAxle();

    DoubleStrutMoveEndEngine* getMoveEndEngine() const { return moveEndEngine; }
    DoubleStrutMoveMiddleEngine* getMoveMiddleEngine() const { return moveMiddleEngine; }

    static void sharedAxleStartCB(void* data, SoDragger* dragger);
    static void sharedAxleFinishCB(void* data, SoDragger* dragger);

    virtual void setDefaultOnNonWritingFields() override;

  protected:
    virtual ~DoubleStrut() override;

  private:
    // The joint's drag callbacks go on one axle at a time, kept (and
    // referenced) here: callbacks that were never added cannot be removed.
    void registerCallbacks(Axle* axle);

    DoubleStrutMoveEndEngine* moveEndEngine;
    DoubleStrutMoveMiddleEngine* moveMiddleEngine;
    Axle* callbackAxle;
};

#endif
