#ifndef ZEMBREL_TABLE_TOP_H
#define ZEMBREL_TABLE_TOP_H

#include "DraggerCallbacks.h"

#include <Inventor/draggers/SoDragger.h>
#include <Inventor/fields/SoSFFloat.h>
#include <Inventor/fields/SoSFVec3f.h>
#include <Inventor/nodekits/SoBaseKit.h>
#include <Inventor/nodekits/SoSubKit.h>

class SoFieldSensor;
class SoSensor;

// The resizable box the mechanism is built in.  Seven float fields hold its
// edges, floor, top and active plane; seven draggers move them.  Whatever
// changes a field, the table constrains itself at once (it never gets
// smaller than its smallest box and always holds the active plane) and then
// moves every dragger, the graph paper and the active-plane square to match.
//
// Catalog (public parts marked *):
//
//   this
//   `-- topSeparator                      SoSeparator
//       |-- nearLeftSep                   SoSeparator
//       |   |-- nearLeftDraggerRot *      SoRotationXYZ
//       |   `-- nearLeftDragger *         SoTranslate2Dragger
//       |-- farLeftSep / farLeftDraggerRot * / farLeftDragger *
//       |-- nearRightSep / nearRightDraggerRot * / nearRightDragger *
//       |-- farRightSep / farRightDraggerRot * / farRightDragger *
//       |-- surfaceSep                    SoSeparator
//       |   |-- graphPaper                GraphPaper
//       |   |-- bottomDraggerPlacer       SoTranslation
//       |   |-- bottomDraggerScale        SoScale
//       |   |-- bottomDraggerRot *        SoRotationXYZ
//       |   `-- bottomDragger *           SoTranslate1Dragger
//       |-- activePlaneDraggerSep         SoSeparator
//       |   |-- activePlaneDraggerPlacer * SoTransform
//       |   `-- activePlaneDragger *      SoTranslate1Dragger
//       |-- activePlaneGeomSep            SoSeparator
//       |   |-- activePlaneGeomFitter     SoTransform
//       |   `-- activePlaneGeom *         SoSeparator
//       `-- topSep                        SoSeparator
//           |-- topDraggerPlacer *        SoTransform
//           `-- topDragger *              SoTranslate1Dragger
//
// A corner dragger's local x is world x and its local y world z; the bottom
// and top draggers move along world y, the active-plane dragger along world
// z.  The table is never part of a saved scene.
class TableTop : public SoBaseKit {
    typedef SoBaseKit inherited;

    SO_KIT_HEADER(TableTop);

    SO_KIT_CATALOG_ENTRY_HEADER(topSeparator);
    SO_KIT_CATALOG_ENTRY_HEADER(nearLeftSep);
    SO_KIT_CATALOG_ENTRY_HEADER(nearLeftDraggerRot);
    SO_KIT_CATALOG_ENTRY_HEADER(nearLeftDragger);
    SO_KIT_CATALOG_ENTRY_HEADER(farLeftSep);
    SO_KIT_CATALOG_ENTRY_HEADER(farLeftDraggerRot);
    SO_KIT_CATALOG_ENTRY_HEADER(farLeftDragger);
    SO_KIT_CATALOG_ENTRY_HEADER(nearRightSep);
    SO_KIT_CATALOG_ENTRY_HEADER(nearRightDraggerRot);
    SO_KIT_CATALOG_ENTRY_HEADER(nearRightDragger);
    SO_KIT_CATALOG_ENTRY_HEADER(farRightSep);
    SO_KIT_CATALOG_ENTRY_HEADER(farRightDraggerRot);
    SO_KIT_CATALOG_ENTRY_HEADER(farRightDragger);
    SO_KIT_CATALOG_ENTRY_HEADER(surfaceSep);
    SO_KIT_CATALOG_ENTRY_HEADER(graphPaper);
    SO_KIT_CATALOG_ENTRY_HEADER(bottomDraggerPlacer);
    SO_KIT_CATALOG_ENTRY_HEADER(bottomDraggerScale);
    SO_KIT_CATALOG_ENTRY_HEADER(bottomDraggerRot);
    SO_KIT_CATALOG_ENTRY_HEADER(bottomDragger);
    SO_KIT_CATALOG_ENTRY_HEADER(activePlaneDraggerSep);
    SO_KIT_CATALOG_ENTRY_HEADER(activePlaneDraggerPlacer);
    SO_KIT_CATALOG_ENTRY_HEADER(activePlaneDragger);
    SO_KIT_CATALOG_ENTRY_HEADER(activePlaneGeomSep);
    SO_KIT_CATALOG_ENTRY_HEADER(activePlaneGeomFitter);
    SO_KIT_CATALOG_ENTRY_HEADER(activePlaneGeom);
    SO_KIT_CATALOG_ENTRY_HEADER(topSep);
    SO_KIT_CATALOG_ENTRY_HEADER(topDraggerPlacer);
    SO_KIT_CATALOG_ENTRY_HEADER(topDragger);

  public:
    SoSFFloat activePlane;
    SoSFFloat left;
    SoSFFloat right;
    SoSFFloat near;
    SoSFFloat far;
    SoSFFloat bottom;
    SoSFFloat top;
    SoSFVec3f smallestBoxMin;
    SoSFVec3f smallestBoxMax;

    TableTop();

    static void initClass();

    virtual SbBool setUpConnections(SbBool onOff, SbBool doItAlways = FALSE) override;

    // Grows the table where it is smaller than its smallest box or does not
    // hold the active plane.
    void constrainToLimits();

    // The innermost values each edge may take, in this order: leftmost
    // allowed left, rightmost allowed right, farthest allowed far, nearest
    // allowed near, lowest allowed bottom, highest allowed top.
    void getLimits(float &leftLimit, float &rightLimit, float &farLimit,
                   float &nearLimit, float &bottomLimit, float &topLimit);

    static void nearLeftVCCB(void *table, SoDragger *dragger);
    static void farLeftVCCB(void *table, SoDragger *dragger);
    static void nearRightVCCB(void *table, SoDragger *dragger);
    static void farRightVCCB(void *table, SoDragger *dragger);
    static void bottomVCCB(void *table, SoDragger *dragger);
    static void activePlaneVCCB(void *table, SoDragger *dragger);
    static void topVCCB(void *table, SoDragger *dragger);

    static void fieldSensorCB(void *table, SoSensor *sensor);

  protected:
    virtual ~TableTop();

    // Reading replaces parts, draggers among them: the connections are
    // taken down before and made again on the parts that were read.
    virtual SbBool readInstance(SoInput *in, unsigned short flags) override;

    // The parts are rebuilt from the fields, so a written table holds its
    // nine fields only (and no copies of the named handle geometry).
    virtual void setDefaultOnNonWritingFields() override;

  private:
    enum Corner { NEAR_LEFT, FAR_LEFT, NEAR_RIGHT, FAR_RIGHT };

    void cornerMoved(Corner corner, SoDragger *dragger);
    void floorMoved(SoDragger *dragger);
    void activePlaneMoved(SoDragger *dragger);
    void topMoved(SoDragger *dragger);
    void fitToFields();
    void placeDraggers(float l, float r, float n, float f, float b, float t, float a);
    void placeSurface(float l, float r, float n, float f, float b, float t, float a);
    static SoDraggerCB *draggerCallback(int i);

    // The table's value-changed callbacks on its seven draggers: a dragger
    // part replaced meanwhile still gets its callback taken off.
    static const int numDraggers = 7;
    DraggerCallbacks hooks{this};

    SoFieldSensor *activePlaneSensor;
    SoFieldSensor *leftSensor;
    SoFieldSensor *rightSensor;
    SoFieldSensor *nearSensor;
    SoFieldSensor *farSensor;
    SoFieldSensor *bottomSensor;
    SoFieldSensor *topSensor;
    SoFieldSensor *smallestBoxMinSensor;
    SoFieldSensor *smallestBoxMaxSensor;
};

#endif
