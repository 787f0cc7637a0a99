#ifndef ZEMBREL_DOUBLE_ARROW_H
#define ZEMBREL_DOUBLE_ARROW_H

// Two arrows on one line, pointing at each other: arrow1 from the origin
// towards endPoint, arrow2 from endPoint back towards the origin.  Each
// keeps its own length and its own sizing dragger; moving either end axle
// turns both.  The double arrow has no axles of its own; it uses its
// arrows' (their direction axles are hidden, the line between the two
// origin axles gives the direction).
//
//   topSeparator
//   +-- geomSeparator
//   +-- appearance              (LinkBase)
//   +-- arrow1   public Arrow   origin -> endPoint
//   +-- arrow2   public Arrow   endPoint -> origin

#include "LinkBase.h"

#include <Inventor/fields/SoSFVec3f.h>

class Arrow;

class DoubleArrow : public LinkBase {
    typedef LinkBase inherited;
    SO_KIT_HEADER(DoubleArrow);
    SO_KIT_CATALOG_ENTRY_HEADER(arrow1);
    SO_KIT_CATALOG_ENTRY_HEADER(arrow2);

  public:
    static void initClass();
    DoubleArrow();

    SoSFVec3f endPoint;

    virtual SbBool setUpConnections(SbBool onOff, SbBool doItAlways = FALSE);
    virtual int undoConnections(int);
    virtual void setZPlane(float z);
    virtual void setWorld(WorldInfo* world);
    virtual void undoAxleDependencies();
    virtual SbPList* getAxlePtrs();
    virtual void errorColor(bool showError);

    // The arrows, created if missing.
    Arrow* getArrow1();
    Arrow* getArrow2();

  protected:
    virtual ~DoubleArrow();
    virtual void setDefaultOnNonWritingFields();

    // Sets the geometry resources <prefix>1... on arrow1 and <prefix>2...
    // on arrow2, part by part, arrow1 first.
    void setArrowResources(const char* prefix);

  private:
    Arrow* findArrow1();
    Arrow* findArrow2();
};

#endif
