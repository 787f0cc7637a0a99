/*
 * Advances the puck and the shots from event to event. When a path changes, its contact with the
 * rink is searched again, shots are tested against the puck, and markNextCollision() picks the
 * earlier candidate as the pending event. simulate() works through pending events up to the
 * present, reporting each before it changes any motion, and then updates the current positions
 * that updateRenderState() copies out.
 */
#include "Simulation.h"

#include <cmath>

// A shot that hits the puck dead centre adds this speed along its line.
static const float shotImpulse = 60.0f;
// Share of its speed the puck keeps at a bounce.
static const float bounceFactor = 0.75f;

SimulationState::SimulationState()
    : puck(nullptr), collisionCallback(nullptr), userData(nullptr),
      collisionState(new CollisionState)
{
    reset();
}

SimulationState::~SimulationState()
{
    reset();
    delete collisionState;
}

void
SimulationState::reset()
{
    for (int p = 0; p < 2; p++) {
        for (int j = 0; j < shots[p].getLength(); j++)
            delete static_cast<ShotData*>(shots[p][j]);
        shots[p].truncate(0);
    }
    delete puck;
    puck = nullptr;
    shotPuckPoint.setValue(0, 0);
    shotPuckTime = neverTime();
    shotPuckPlayer = -1;
    shotPuckShot = nullptr;
    nextCollisionType = NO_COLLISION;
    nextCollisionTime = neverTime();
}

void
SimulationState::setPuck(PuckData* newPuck)
{
    // Handing in the puck already held must not delete it; only a different one replaces and
    // releases it.
    if (newPuck != puck)
        delete puck;
    puck = newPuck;
    shotPuckTime = neverTime();
    shotPuckShot = nullptr;
    shotPuckPlayer = -1;
    if (puck && puck->velocity != SbVec2f(0, 0))
        rink.setNextCollision(puck);
    markNextCollision();
}

// Solves |dp + dv t|^2 = radius^2 for the shot's centre as seen from the puck. With a still puck
// at (0, 0), radiusSquared 4 and a shot at (0, -10) moving at (0, 20), a is 400, b is -400 and k
// is 96. The roots are 0.4 and 0.6 s, and the earlier one gives the point (0, -2).
SbBool
SimulationState::willCollide(const ShotData& shot, const PuckData& puck, SbVec2f& point,
                             SbTime& time)
{
    SbVec2f dp = shot.startPosition - puck.startPosition;
    SbVec2f dv = shot.velocity - puck.velocity;
    float a = dv.dot(dv);
    if (a == 0)
        return FALSE;
    float b = 2.0f * dp.dot(dv);
    float k = dp.dot(dp) - float(puck.radiusSquared);
    float t;
    if (!firstContactTime(a, b, k, t))
        return FALSE;
    point = shot.startPosition + shot.velocity * t;
    time = shot.startTime + SbTime(double(t));
    return TRUE;
}

void
SimulationState::computeShotPuckCollision(int player, int j)
{
    if (puck == nullptr)
        return;
    ShotData* shot = getShot(player, j);
    SbVec2f point;
    SbTime time;
    // Keeps the earliest contact found since shotPuckTime was last set to never, and ignores one
    // that comes no sooner than the shot's own collisionTime.
    if (willCollide(*shot, *puck, point, time) && time < shotPuckTime &&
        time < shot->collisionTime) {
        shotPuckTime = time;
        shotPuckPoint = point;
        shotPuckPlayer = player;
        shotPuckShot = shot;
    }
}

// Later shots move down one index, so loops that remove shots run from the last to the first.
// Clearing shotPuckShot keeps markNextCollision() from scheduling a deleted shot.
void
SimulationState::removeShot(int player, int j)
{
    ShotData* shot = getShot(player, j);
    if (shot == shotPuckShot)
        shotPuckShot = nullptr;
    shots[player].remove(j);
    delete shot;
}

// Rebuilds the shot-puck candidate after the puck's path has changed. The puck must already start
// at the given time, since moveTo() brings the surviving shots to that same start for
// willCollide().
void
SimulationState::computeShotPuckCollisions(const SbTime& time)
{
    shotPuckTime = neverTime();
    shotPuckShot = nullptr;
    shotPuckPlayer = -1;
    for (int p = 0; p < 2; p++)
        for (int j = shots[p].getLength() - 1; j >= 0; j--) {
            ShotData* shot = getShot(p, j);
            if (shot->collisionTime < time) {
                removeShot(p, j);
            } else {
                shot->moveTo(time);
                computeShotPuckCollision(p, j);
            }
        }
}

void
SimulationState::markNextCollision()
{
    nextCollisionType = NO_COLLISION;
    nextCollisionTime = neverTime();
    SbTime puckTime = puck ? puck->collisionTime : neverTime();
    // On a tie the puck's own event wins: with both at 2.0 s, the bounce or goal is handled first.
    if (shotPuckShot && shotPuckTime < puckTime) {
        nextCollisionType = SHOT_HIT_PUCK;
        nextCollisionTime = shotPuckTime;
    } else if (puck && puckTime != neverTime()) {
        nextCollisionType = puck->collisionType;
        nextCollisionTime = puckTime;
    }
}

void
SimulationState::addShot(int player, ShotData* shot)
{
    if (shot == nullptr)
        return;
    if (puck == nullptr || player < 0 || player > 1) {
        delete shot;
        return;
    }
    // A late shot is brought forward to the puck's start; for one fired before the next event, the
    // puck is brought to the shot's start. A shot starting at or after that event is not tested
    // here, because a bounce or hit will change the puck's path and computeShotPuckCollisions()
    // then tests every shot again.
    bool testPair = false;
    if (shot->startTime < puck->startTime) {
        shot->moveTo(puck->startTime);
        testPair = true;
    } else if (shot->startTime < nextCollisionTime) {
        puck->moveTo(shot->startTime);
        testPair = true;
    }
    rink.setNextCollision(shot);
    if (shot->startTime < shot->collisionTime) {
        shots[player].append(shot);
        if (testPair) {
            computeShotPuckCollision(player, shots[player].getLength() - 1);
            markNextCollision();
        }
    } else {
        delete shot;
    }
}

void
SimulationState::setPillarUp(int i, const SbTime& upTime, const SbTime& downTime)
{
    if (i < 0 || i >= numPillars)
        return;
    rink.pillarUp[i] = 1;
    rink.pillarDownTime[i] = downTime;
    // A pillar rising before the pending event may block the path, so the puck's contact is
    // searched again from upTime. Otherwise the bounce or hit that comes first searches again with
    // pillarUp already set.
    if (puck && upTime < nextCollisionTime) {
        puck->moveTo(upTime);
        rink.setNextCollision(puck, i);
        markNextCollision();
    }
}

void
SimulationState::puckWallCollision()
{
    const SbTime t = nextCollisionTime;
    puck->update(t);
    SbVec2f v = puck->velocity;
    SbVec2f n = puck->collisionNormal;
    // Mirrors the velocity about the normal, then slows it: (10, 4) against the normal (-1, 0)
    // becomes (-10, 4) and, at 0.75, (-7.5, 3).
    SbVec2f bounced = (v - n * (2.0f * v.dot(n))) * bounceFactor;
    puck->setTimeZeroData(puck->currentPosition, bounced, t);
    rink.setNextCollision(puck);
    computeShotPuckCollisions(t);
    markNextCollision();
}

void
SimulationState::computeNewPuckDir(ShotData* shot)
{
    // The push runs from the contact point through the puck's centre, scaled by the cosine between
    // that line and the shot's path: 60 head on, 30 at 60 degrees.
    SbVec2f n = puck->currentPosition - shotPuckPoint;
    SbVec2f s = shot->velocity;
    float nLength = n.length(), sLength = s.length();
    if (nLength == 0 || sLength == 0)
        return;
    n /= nLength;
    s /= sLength;
    puck->velocity += n * (shotImpulse * n.dot(s));
}

void
SimulationState::shotPuckCollision()
{
    const SbTime t = shotPuckTime;
    ShotData* shot = shotPuckShot;
    puck->update(t);
    shot->update(t);
    computeNewPuckDir(shot);
    puck->setTimeZeroData(puck->currentPosition, puck->velocity, t);
    rink.setNextCollision(puck);
    int player = shotPuckPlayer;
    int j = shots[player].find(shot);
    if (j >= 0)
        removeShot(player, j);
    // Must follow the removal, or the spent shot would be tested against the puck it has just hit.
    computeShotPuckCollisions(t);
    markNextCollision();
}

void
SimulationState::lowerPillars(const SbTime& time)
{
    // The comparison is strict, so a pillar whose down time equals an event's time still stands
    // for that event.
    for (int i = 0; i < numPillars; i++)
        if (rink.pillarUp[i] && rink.pillarDownTime[i] < time)
            rink.pillarUp[i] = 0;
}

void
SimulationState::report()
{
    if (collisionCallback)
        collisionCallback(userData, collisionState);
}

SbBool
SimulationState::simulate(const SbTime& now)
{
    SbBool result = FALSE;
    int events = 0;
    while (nextCollisionType != NO_COLLISION && nextCollisionTime <= now &&
           events++ < maxEventsPerStep) {
        lowerPillars(nextCollisionTime);
        if (nextCollisionType == SHOT_HIT_PUCK) {
            if (puck == nullptr || shotPuckShot == nullptr) {
                markNextCollision();
                continue;
            }
            collisionState->collisionType = SHOT_HIT_PUCK;
            collisionState->point = shotPuckPoint;
            report();
            shotPuckCollision();
            result = TRUE;
        } else if (nextCollisionType == PUCK_IN_GOAL) {
            collisionState->collisionType = PUCK_IN_GOAL;
            collisionState->point = puck->collisionPoint;
            // Cleared before the report, so that a puck the callback hands to setPuck() keeps its
            // schedule; returning at once avoids touching the old puck afterwards.
            nextCollisionTime = neverTime();
            nextCollisionType = NO_COLLISION;
            report();
            return FALSE;
        } else {
            if (puck == nullptr) {
                markNextCollision();
                continue;
            }
            collisionState->collisionType = nextCollisionType;
            collisionState->point = puck->collisionPoint;
            collisionState->normal = puck->collisionNormal;
            report();
            puckWallCollision();
            result = TRUE;
        }
    }
    lowerPillars(now);
    if (puck) {
        if (puck->velocity != SbVec2f(0, 0))
            result = TRUE;
        puck->update(now);
    }
    for (int p = 0; p < 2; p++) {
        if (shots[p].getLength() > 0)
            result = TRUE;
        for (int j = shots[p].getLength() - 1; j >= 0; j--) {
            ShotData* shot = getShot(p, j);
            if (shot->collisionTime < now)
                removeShot(p, j);
            else
                shot->update(now);
        }
    }
    return result;
}

void
SimulationState::updateRenderState(RenderState& rs, const SbTime& now) const
{
    for (int p = 0; p < 2; p++) {
        int n = shots[p].getLength();
        if (n > maxShotsInFlight)
            n = maxShotsInFlight;
        rs.numShots[p] = n;
        for (int j = 0; j < n; j++) {
            const ShotData* shot = getShot(p, j);
            rs.shotPosition[p][j] = shot->currentPosition;
            rs.shotDirection[p][j] = shot->velocity;
        }
    }
    // Without a puck the record keeps the position it had before.
    if (puck)
        rs.puckPosition = puck->currentPosition;
    rs.time = now;
}
