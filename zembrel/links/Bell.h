#ifndef ZEMBREL_BELL_H
#define ZEMBREL_BELL_H

// A double arrow that rings when its arrows meet: as soon as the ends lie
// closer than the two arrows' lengths together, the bell plays its sound
// once; it rings again only after the arrows have parted and met anew.  The
// second arrow's length sets the pitch: a longer arrow rings lower.
//
//   topSeparator
//   +-- geomSeparator
//   +-- appearance              (LinkBase)
//   +-- arrow1   public Arrow   (DoubleArrow), its tip axle hidden
//   +-- arrow2   public Arrow   (DoubleArrow), its tip axle hidden

#include "DoubleArrow.h"

#include <Inventor/fields/SoSFBool.h>
#include <Inventor/fields/SoSFString.h>

class BellEngine;
class SoFieldSensor;
class SoSensor;

class Bell : public DoubleArrow {
    typedef DoubleArrow inherited;
    SO_KIT_HEADER(Bell);

  public:
    static void initClass();
    Bell();

    SoSFString soundFileName;
    SoSFBool overlapping;

    virtual SbBool setUpConnections(SbBool onOff, SbBool doItAlways = FALSE);
    virtual int undoConnections(int);

    static void overlappingSensorCB(void* data, SoSensor* sensor);

    // What a ring does: plays the sound-effect player's bell effect from
    // the file, at the given speed (0: as recorded).  Tests put a listener
    // of their own here.
    typedef void RingFunction(const char* fileName, float rateFactor);
    static RingFunction* ringFunction;
    static void playRing(const char* fileName, float rateFactor);

  protected:
    virtual ~Bell();

  private:
    void overlappingChanged();

    BellEngine* bellEngine;
    SoFieldSensor* overlappingSensor;
    bool lastOverlapping;
};

#endif
