/*
 * Computes where a disc is on its current segment and when two discs first touch.
 * setTimeZeroData() sets a segment and its cached products together, so assigning velocity or
 * startPosition directly leaves those products stale. update() changes currentPosition alone,
 * while moveTo() also restarts the segment there.
 */
#include "MovingObject.h"

#include "Msg.h"

#include <cmath>

SbTime
neverTime()
{
    return SbTime(2147483647, 999999);
}

double
secondsBetween(const SbTime& a, const SbTime& b)
{
    return (b - a).getValue();
}

bool
firstContactTime(float a, float b, float k, float& t)
{
    float d = b * b - 4.0f * a * k;
    if (d < 0)
        return false;
    if (d == 0) {
        t = -b / (2.0f * a);
        return t > 0;
    }
    // As a > 0, the minus root is the earlier and is tried first: a = 1, b = -4, k = 3 gives d = 4
    // and t = 1, not 3.
    float root = std::sqrt(d);
    t = (-b - root) / (2.0f * a);
    if (t > 0)
        return true;
    // When k is negative the discs already overlap, and this root is the time they part.
    t = (-b + root) / (2.0f * a);
    return t > 0;
}

MovingObjectData::MovingObjectData(const SbVec2f& startPosition, const SbVec2f& velocity,
                                   const SbTime& startTime)
    : currentPosition(startPosition), collisionPoint(0, 0), collisionTime(neverTime()),
      collisionNormal(0, 0)
{
    setTimeZeroData(startPosition, velocity, startTime);
}

void
MovingObjectData::setTimeZeroData(const SbVec2f& position, const SbVec2f& v, const SbTime& time)
{
    startPosition = position;
    velocity = v;
    startTime = time;
    currentPosition = position;
    velocitySquared = v.dot(v);
    positionSquared = position.dot(position);
    twicePositionDotVelocity = 2.0f * position.dot(v);
}

void
MovingObjectData::update(const SbTime& time)
{
    // Subtracts before narrowing, since a float cannot hold a time of day to the second.
    float dt = float(secondsBetween(startTime, time));
    currentPosition = startPosition + velocity * dt;
}

void
MovingObjectData::moveTo(const SbTime& time)
{
    update(time);
    setTimeZeroData(currentPosition, velocity, time);
}

void
MovingObjectData::setRinkCollision(const SbVec2f& point, const SbTime& time, const SbVec2f& normal)
{
    collisionPoint = point;
    collisionTime = time;
    collisionNormal = normal;
}

PuckData::PuckData(const SbVec2f& startPosition, const SbVec2f& velocity, const SbTime& startTime)
    : MovingObjectData(startPosition, velocity, startTime), radius(1), radiusSquared(1),
      collisionType(PUCK_HIT_WALL)
{
}

void
PuckData::setRadius(int r)
{
    radius = r;
    radiusSquared = r * r;
}
