#ifndef ZEMBREL_STRUT_H
#define ZEMBREL_STRUT_H

// A straight bar between two axles.  It has no length of its own: it
// stretches to wherever its axles stand, and it never reports an error.
//
//   topSeparator
//   +-- geomSeparator
//   +-- originAxle       public Axle   feeds origin
//   +-- endPointAxle     public Axle   feeds endPoint
//   +-- appearance ... the SimpleLink scaffold
//
// The axles come before the appearance, so they are drawn in the piece's
// own frame, untouched by the strut's material, translation and rotation.

#include "SimpleLink.h"

#include <Inventor/fields/SoSFVec3f.h>

class StrutEngine;
class Axle;

class Strut : public SimpleLink {
    typedef SimpleLink inherited;
    SO_KIT_HEADER(Strut);
    SO_KIT_CATALOG_ENTRY_HEADER(originAxle);
    SO_KIT_CATALOG_ENTRY_HEADER(endPointAxle);

  public:
    static void initClass();
    Strut();

    SoSFVec3f endPoint;

    virtual SbBool setUpConnections(SbBool onOff, SbBool doItAlways = FALSE) override;
    virtual int undoConnections(int) override;
    virtual void setZPlane(float z) override;
    virtual SbPList* getAxlePtrs() override;

    Axle* getOriginAxle();
    Axle* getEndPointAxle();

    virtual void setDefaultOnNonWritingFields() override;

  protected:
    virtual ~Strut() override;

  private:
    StrutEngine* strutEngine;
};

#endif
