#ifndef RINKDUEL_SIMULATION_H
#define RINKDUEL_SIMULATION_H

// The authoritative motion of one game: the puck, the shots of both
// players and the rink with its pillars.
//
// Between events everything moves on exact straight lines.  The state
// keeps the time and kind of the next event (a shot reaching the puck,
// or the puck reaching a wall, post, pillar or the goal mouth); simulate()
// handles every event up to the present in time order, reports each
// through the collision callback, and brings all objects to the present.
//
// The simulation owns its shots, the puck it is given and the one
// CollisionState record it reports with.

#include "MovingObject.h"
#include "Msg.h"
#include "Rink.h"

#include <Inventor/SbPList.h>

class SimulationState {
  public:
    typedef void CollisionCB(void* userData, CollisionState* state);

    SimulationState();
    ~SimulationState();

    SimulationState(const SimulationState&) = delete;
    SimulationState& operator=(const SimulationState&) = delete;

    // Releases all shots and the puck; pillars stay as they are.
    void reset();
    void setPuck(PuckData* puck);
    // Takes over the shot, or releases it when it cannot fly (no puck in
    // play, or it dies at once).
    void addShot(int player, ShotData* shot);
    void setPillarUp(int i, const SbTime& upTime, const SbTime& downTime);
    // Advances to now; true if anything moved or collided.
    SbBool simulate(const SbTime& now);
    void updateRenderState(RenderState& rs, const SbTime& now) const;

    void setCollisionCallback(CollisionCB* cb, void* data)
    {
        collisionCallback = cb;
        userData = data;
    }

    // Shot-puck contact; both must share the same start time.
    static SbBool willCollide(const ShotData& shot, const PuckData& puck, SbVec2f& point,
                              SbTime& time);

    int getNumShots(int player) const { return shots[player].getLength(); }
    ShotData* getShot(int player, int j) const { return static_cast<ShotData*>(shots[player][j]); }
    PuckData* getPuck() const { return puck; }
    Rink& getRink() { return rink; }
    const Rink& getRink() const { return rink; }
    int getNextCollisionType() const { return nextCollisionType; }
    const SbTime& getNextCollisionTime() const { return nextCollisionTime; }

    // Events handled in one call at most; a safety net against any
    // endless run of contacts at one instant.
    static const int maxEventsPerStep = 10000;

  private:
    void computeShotPuckCollision(int player, int j);
    void computeShotPuckCollisions(const SbTime& time);
    void markNextCollision();
    void puckWallCollision();
    void shotPuckCollision();
    void computeNewPuckDir(ShotData* shot);
    void lowerPillars(const SbTime& time);
    void removeShot(int player, int j);
    void report();

    SbPList shots[2];
    PuckData* puck;
    Rink rink;
    SbVec2f shotPuckPoint;
    SbTime shotPuckTime;
    int shotPuckPlayer;
    ShotData* shotPuckShot;
    int nextCollisionType;
    SbTime nextCollisionTime;
    CollisionCB* collisionCallback;
    void* userData;
    CollisionState* collisionState;
};

#endif
