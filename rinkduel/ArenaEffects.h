#ifndef RINKDUEL_ARENAEFFECTS_H
#define RINKDUEL_ARENAEFFECTS_H

// What the game's events show in the arena and on the scoreboard: the
// collision marker, the celebration of a goal, the scores and team names,
// the end-of-game light, the victory dance and the loser's animation.
// The animations live in the data files as named engines; this only
// places, parameterises and triggers them.
//
//   arena       "CollisionTrans" translation, "CollisionRot" rotation,
//               "CollisionTrigger" trigger;  "GoalTrigger" trigger;
//               "endGameLight" switch;  "dancePuckPos" translation,
//               "stageZero" float interpolator, "stageOneTrans",
//               "stageTwoTrans", "stageThreeTrans" vector interpolators,
//               "stageOneRot", "stageTwoRot", "stageThreeRot" float
//               interpolators, "victoryOneShot" trigger, "victoryStages"
//               switch;  "loserTransform" transform, "loserShadow" switch,
//               "loserOneShot" trigger
//   scoreboard  "Team0", "Team1", "Team0Score", "Team1Score" texts
//
// (A trigger is an engine with an SoSFTrigger input named "trigger".)

#include <Inventor/SbLinear.h>

#include <vector>

class SoBase;
class SoInterpolateFloat;
class SoInterpolateVec3f;
class SoMFString;
class SoSFFloat;
class SoSFTrigger;
class SoSwitch;
class SoTransform;
class SoTranslation;

class ArenaEffects {
  public:
    ArenaEffects();
    ~ArenaEffects();

    ArenaEffects(const ArenaEffects&) = delete;
    ArenaEffects& operator=(const ArenaEffects&) = delete;

    // Finds every named node and engine among those read; false, after a
    // report naming each one missing, when any is.
    bool find();

    // The marker where the puck hit a surface (rink point and the
    // surface's normal).
    void showCollision(const SbVec2f& point, const SbVec2f& normal);
    // The angle that turns the marker, drawn for the end board at rink
    // y = +90 (normal (0, -1)), to a surface of this normal.
    static float markerAngle(const SbVec2f& normal);

    void celebrateGoal();
    void setScore(int team, int score);
    void setTeamName(int team, const char* name);

    void showEndLight(int playerId);
    // The dance from a rink position; mirrored toward -z for player 1.
    void startVictory(const SbVec2f& puckPosition, int playerId);
    void hideVictory();
    // The loser's animation 60 ahead of the player's gun (scene
    // position), turned toward player 1 for player 1.
    void startLoser(const SbVec3f& gunPosition, int playerId);

  private:
    void keep(SoBase* base);
    static void touch(SoSFTrigger* trigger);

    std::vector<SoBase*> kept;
    SoTranslation* collisionTrans = nullptr;
    SoSFFloat* collisionRot = nullptr;
    SoSFTrigger* collisionTrigger = nullptr;
    SoSFTrigger* goalTrigger = nullptr;
    SoMFString* teamName[2] = {nullptr, nullptr};
    SoMFString* teamScore[2] = {nullptr, nullptr};
    SoSwitch* endGameLight = nullptr;
    SoTranslation* dancePuckPos = nullptr;
    SoInterpolateFloat* stageZero = nullptr;
    SoInterpolateVec3f* stageTrans[3] = {nullptr, nullptr, nullptr};
    SoInterpolateFloat* stageRot[3] = {nullptr, nullptr, nullptr};
    SoSFTrigger* victoryOneShot = nullptr;
    SoSwitch* victoryStages = nullptr;
    SoTransform* loserTransform = nullptr;
    SoSwitch* loserShadow = nullptr;
    SoSFTrigger* loserOneShot = nullptr;
};

#endif
