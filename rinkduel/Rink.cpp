/*
 * Predicts a moving object's next contact by solving for the time its straight path meets each
 * surface and keeping the earliest. Walls are tried first and give the time to beat; the raised
 * pillars then replace it only when they come sooner. The setNextCollision methods store the
 * winner in the object, and for a puck they also sort an end wall contact into wall, post or goal.
 * Pillar places are static and shared, filled in by the constructor, so a Rink must exist before
 * they are read.
 */
#include "Rink.h"

#include <cmath>

const float Rink::sideWallX = 60.0f;
const float Rink::endWallY = 90.0f;
const float Rink::cornerLine = 146.0f;
const float Rink::pillarRadius = 2.0f;
const float Rink::goalHalfWidthDefault = 9.6f;

SbVec2f Rink::pillarLocs[numPillars];
float Rink::pillarDotProducts[numPillars];

static const double sqrt2 = 1.4142135623730951;
static const float sqrtHalf = float(1.0 / 1.4142135623730951);

Rink::Rink()
{
    static const float locs[numPillars][2] = {
        {0, -80},  {0, 80},    {-30, -65}, {30, -65}, {30, 65}, {-30, 65},
        {-30, -25}, {30, -25}, {30, 25},   {-30, 25}, {0, 0}};
    // The dot products are kept because objPillarCollision needs each pillar's squared distance
    // from the origin in every test. Every Rink writes the same values again, which leaves the
    // shared tables unchanged.
    for (int i = 0; i < numPillars; i++) {
        pillarLocs[i].setValue(locs[i][0], locs[i][1]);
        pillarDotProducts[i] = pillarLocs[i].dot(pillarLocs[i]);
        pillarUp[i] = 0;
        pillarDownTime[i] = SbTime::zero();
    }
    goalHalfWidth[0] = goalHalfWidth[1] = goalHalfWidthDefault;
}

bool
Rink::objWallCollision(const MovingObjectData* object, float r, SbVec2f& point, SbTime& time,
                       SbVec2f& normal) const
{
    const SbVec2f& p = object->startPosition;
    const SbVec2f& v = object->velocity;
    bool found = false;
    float best = 0;

    // Side walls: the first candidate whenever the object moves across.
    if (v[0] > 0) {
        // The disc's centre stops r short of the wall, while the point reported lies on the wall
        // itself. With p[0] = 0, r = 3 and v[0] = 30 this gives (60 - 0 - 3) / 30 = 1.9 s.
        best = (sideWallX - p[0] - r) / v[0];
        point.setValue(sideWallX, p[1] + v[1] * best);
        normal.setValue(-1, 0);
        found = true;
    } else if (v[0] < 0) {
        best = (-sideWallX - p[0] + r) / v[0];
        point.setValue(-sideWallX, p[1] + v[1] * best);
        normal.setValue(1, 0);
        found = true;
    }

    // End walls.
    if (v[1] != 0) {
        float t = v[1] > 0 ? (endWallY - p[1] - r) / v[1] : (-endWallY - p[1] + r) / v[1];
        if (!found || t < best) {
            best = t;
            if (v[1] > 0) {
                point.setValue(p[0] + v[0] * t, endWallY);
                normal.setValue(0, -1);
            } else {
                point.setValue(p[0] + v[0] * t, -endWallY);
                normal.setValue(0, 1);
            }
            found = true;
        }
    }
    if (!found) {
        time = neverTime();
        return false;
    }

    // Corner walls, first one reached before the candidate wins.  A
    // corner the object moves away from (or along) is never reached.
    const float w = float(cornerLine - r * sqrt2);
    // w is the corner line moved inwards by the radius, 146 - 3 * 1.414 = 141.76 for r = 3, so the
    // centre can be tested as a point. Each row solves its line for t as numerator / denominator.
    struct Corner {
        float numerator, denominator, nx, ny;
    } corners[4] = {
        {(p[0] - p[1]) + w, v[1] - v[0], sqrtHalf, -sqrtHalf},    // y - x = w
        {(p[0] - p[1]) - w, v[1] - v[0], -sqrtHalf, sqrtHalf},    // x - y = w
        {(-p[0] - p[1]) + w, v[1] + v[0], -sqrtHalf, -sqrtHalf},  // x + y = w
        {(-p[0] - p[1]) - w, v[1] + v[0], sqrtHalf, sqrtHalf},    // x + y = -w
    };
    for (const Corner& c : corners) {
        if (c.denominator == 0)
            continue;
        if (v[0] * c.nx + v[1] * c.ny >= 0)
            continue;
        float t = c.numerator / c.denominator;
        // The side and end walls would meet at 60 + 90 = 150, so the line at 146 cuts off only a
        // small triangle. These triangles lie far apart, so a path from inside enters at most one
        // before best, and the search can stop there.
        if (t > 0 && t < best) {
            best = t;
            normal.setValue(c.nx, c.ny);
            SbVec2f centre = p + v * t;
            point = centre - normal * r;
            break;
        }
    }

    time = object->startTime + SbTime(double(best));
    return true;
}

bool
Rink::objPillarCollision(const MovingObjectData* object, float r, SbVec2f& point,
                         SbTime& time, SbVec2f& normal, int i) const
{
    if (i < 0 || i >= numPillars || !pillarUp[i])
        return false;
    const SbVec2f& c = pillarLocs[i];
    const SbVec2f& p = object->startPosition;
    const SbVec2f& v = object->velocity;
    float a = object->velocitySquared;
    if (a == 0)
        return false;
    // Solves |p + v t - c| = reach as a t^2 + b t + k = 0. A puck of radius 3 at (10, 0) moving at
    // (-10, 0) towards the pillar at the origin gives 100 t^2 - 200 t + 75 = 0, so it touches at t
    // = 0.5 with its centre at x = 5.
    float reach = r + pillarRadius;
    float b = object->twicePositionDotVelocity - 2.0f * v.dot(c);
    float k = object->positionSquared + pillarDotProducts[i] - 2.0f * p.dot(c) - reach * reach;
    float t;
    if (!firstContactTime(a, b, k, t))
        return false;
    SbTime contact = object->startTime + SbTime(double(t));
    // A pillar that is down by the time of contact is no obstacle.
    if (!(contact < pillarDownTime[i]))
        return false;
    SbVec2f q = p + v * t;
    SbVec2f n = q - c;
    // Leaving the pillar (from inside it, or grazing): no contact.
    if (n.dot(v) >= 0)
        return false;
    n.normalize();
    normal = n;
    point = c + n * pillarRadius;
    time = contact;
    return true;
}

void
Rink::setNextCollision(PuckData* puck) const
{
    SbVec2f point, normal;
    SbTime time;
    float r = float(puck->radius);
    if (objWallCollision(puck, r, point, time, normal)) {
        puck->setRinkCollision(point, time, normal);
        puck->collisionType = PUCK_HIT_WALL;
        float halfWidth = 0;
        bool endWall = false;
        // Exact comparison works here because objWallCollision copies endWallY into the point
        // unchanged for an end wall.
        if (point[1] == endWallY) {
            halfWidth = goalHalfWidth[0];
            endWall = true;
        } else if (point[1] == -endWallY) {
            halfWidth = goalHalfWidth[1];
            endWall = true;
        }
        if (endWall) {
            float x = point[0];
            // The whole disc must fit between the posts. With a half width of 9.6 and r = 3, |x|
            // below 6.6 is a goal, from there to 9.6 the post, and beyond that plain wall.
            if (std::fabs(x) < halfWidth - r) {
                puck->collisionType = PUCK_IN_GOAL;
            } else if (std::fabs(x) < halfWidth) {
                puck->collisionType = PUCK_HIT_POST;
                puck->collisionPoint.setValue(x < 0 ? -halfWidth : halfWidth, point[1]);
            }
        }
    } else {
        // A puck at rest has no contact ahead; an old prediction from an
        // earlier segment must not fire later.
        puck->collisionTime = neverTime();
    }
    // Must follow the wall step: each pillar is compared with the collisionTime set above.
    for (int i = 0; i < numPillars; i++)
        setNextCollision(puck, i);
}

void
Rink::setNextCollision(PuckData* puck, int i) const
{
    SbVec2f point, normal;
    SbTime time;
    if (objPillarCollision(puck, float(puck->radius), point, time, normal, i) &&
        time < puck->collisionTime) {
        puck->setRinkCollision(point, time, normal);
        puck->collisionType = PUCK_HIT_PILLAR;
    }
}

void
Rink::setNextCollision(ShotData* shot) const
{
    SbVec2f point, normal;
    SbTime time;
    // A shot is a point, so the walls stand at their full distance and a pillar's reach is just
    // its own radius of 2.
    if (objWallCollision(shot, 0, point, time, normal))
        shot->setRinkCollision(point, time, normal);
    for (int i = 0; i < numPillars; i++)
        if (objPillarCollision(shot, 0, point, time, normal, i) && time < shot->collisionTime)
            shot->setRinkCollision(point, time, normal);
}
