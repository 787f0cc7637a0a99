#ifndef RINKDUEL_RINK_H
#define RINKDUEL_RINK_H

// The rink's geometry and its collision prediction.
//
//            y = +90: goal defended by player 1
//        +----====----+          side walls x = -60, +60
//       /     goal     \         end walls  y = -90, +90, each with a
//      |                |          goal mouth centred on x = 0
//      |    o  pillars  |        corners cut by walls on |x| + |y| = 146
//       \              /         pillars: discs of radius 2 that rise
//        +----====----+            for a while, 11 fixed places
//            y = -90: goal defended by player 0
//
// Predictions are exact: given an object's segment, the time and point
// of its next contact with a wall, a goal post, the goal mouth or a raised
// pillar.  Contacts count only when the object moves into the surface, so
// an object that starts on a surface (just after bouncing off it) leaves
// it freely.

#include "MovingObject.h"
#include "Msg.h"

class Rink {
  public:
    Rink();

    static const float sideWallX;     // 60
    static const float endWallY;      // 90
    static const float cornerLine;    // 146
    static const float pillarRadius;  // 2
    static const float goalHalfWidthDefault;  // 9.6

    static SbVec2f pillarLocs[numPillars];
    static float pillarDotProducts[numPillars];

    // Next contact of a disc of the given radius with the walls: true and
    // the outputs filled, or false with time set to never.
    bool objWallCollision(const MovingObjectData* object, float radius, SbVec2f& point,
                          SbTime& time, SbVec2f& normal) const;
    // Next contact with pillar i while it is up.
    bool objPillarCollision(const MovingObjectData* object, float radius, SbVec2f& point,
                            SbTime& time, SbVec2f& normal, int i) const;

    // Store the predicted contact in the object.
    void setNextCollision(PuckData* puck) const;
    void setNextCollision(PuckData* puck, int i) const;
    void setNextCollision(ShotData* shot) const;

    float goalHalfWidth[2];   // at the y = +90 end, at the y = -90 end
    int pillarUp[numPillars];
    SbTime pillarDownTime[numPillars];
};

#endif
