#ifndef RINKDUEL_MOVINGOBJECT_H
#define RINKDUEL_MOVINGOBJECT_H

// Discs that travel the rink on straight lines at constant speed.
//
// An object's motion is a segment: a start position and velocity at a
// start time.  Its position at any time follows exactly; nothing is
// stepped.  A new segment begins at every bounce or hit.  The collision
// members hold the predicted next contact with the rink, filled by Rink.

#include <Inventor/SbLinear.h>
#include <Inventor/SbTime.h>

// The time that never comes: later than any time of day.
SbTime neverTime();

// Seconds from a to b as a number.
double secondsBetween(const SbTime& a, const SbTime& b);

// The first time t > 0 at which a*t*t + b*t + k is 0, where a > 0 and the
// polynomial is the squared distance of two discs less the square of the
// distance at which they touch.  False when there is none (the discs miss,
// or meet only at or before t = 0).
bool firstContactTime(float a, float b, float k, float& t);

class MovingObjectData {
  public:
    MovingObjectData(const SbVec2f& startPosition, const SbVec2f& velocity,
                     const SbTime& startTime);
    virtual ~MovingObjectData() {}

    // Starts a new segment.  Collision members are left alone.
    void setTimeZeroData(const SbVec2f& position, const SbVec2f& velocity,
                         const SbTime& time);
    // Moves currentPosition to where the object is at time.
    void update(const SbTime& time);
    // update(time), then a new segment from there with the same velocity.
    void moveTo(const SbTime& time);
    void setRinkCollision(const SbVec2f& point, const SbTime& time, const SbVec2f& normal);

    SbVec2f startPosition;
    SbVec2f velocity;
    SbTime startTime;
    SbVec2f currentPosition;
    // Products the collision solvers use, kept for the current segment.
    float velocitySquared;
    float positionSquared;
    float twicePositionDotVelocity;

    SbVec2f collisionPoint;
    SbTime collisionTime;
    SbVec2f collisionNormal;
};

// A shot: a point.
class ShotData : public MovingObjectData {
  public:
    ShotData(const SbVec2f& startPosition, const SbVec2f& velocity, const SbTime& startTime)
        : MovingObjectData(startPosition, velocity, startTime)
    {
    }
};

class PuckData : public MovingObjectData {
  public:
    PuckData(const SbVec2f& startPosition, const SbVec2f& velocity, const SbTime& startTime);
    void setRadius(int r);

    int radius;
    int radiusSquared;
    int collisionType;   // of the predicted contact (CollisionType)
};

#endif
