/*
 * Shows game events by writing values into nodes and engines of the loaded scene and then touching
 * the trigger that starts the animation. find() has to return true before any effect is used,
 * because the effects follow the stored pointers without checking them. Everything found is
 * referenced until the destructor runs. Rink points (x, y) become scene points (x, height, -y).
 */
#include "ArenaEffects.h"

#include "GameFiles.h"

#include <Inventor/engines/SoInterpolateFloat.h>
#include <Inventor/engines/SoInterpolateVec3f.h>
#include <Inventor/fields/SoMFString.h>
#include <Inventor/fields/SoSFFloat.h>
#include <Inventor/fields/SoSFTrigger.h>
#include <Inventor/nodes/SoSwitch.h>
#include <Inventor/nodes/SoTransform.h>
#include <Inventor/nodes/SoTranslation.h>

#include <cmath>
#include <cstdio>

// The height of the collision marker above the ice.
static const float markerHeight = 1.5f;
// How far in front of the loser's gun its animation stands.
static const float loserDistance = 60.0f;
static const float pi = 3.14159f;

ArenaEffects::ArenaEffects() {}

// Gives back one reference for each entry. An object kept twice, as when two fields share a
// container, is in the list twice and so is released twice.
ArenaEffects::~ArenaEffects()
{
    for (SoBase* base : kept)
        base->unref();
}

// The reference stops the object from being deleted while this class still points to it or to one
// of its fields. Null is skipped, so the destructor can release every entry unchecked.
void
ArenaEffects::keep(SoBase* base)
{
    if (base == nullptr)
        return;
    base->ref();
    kept.push_back(base);
}

// On failure some pointers are set but nothing has been referenced, so the effects must not be
// used after a false.
bool
ArenaEffects::find()
{
    static const char* const textNames[2][2] = {{"Team0", "Team0Score"}, {"Team1", "Team1Score"}};
    static const char* const transNames[3] = {"stageOneTrans", "stageTwoTrans", "stageThreeTrans"};
    static const char* const rotNames[3] = {"stageOneRot", "stageTwoRot", "stageThreeRot"};
    bool found = true;
    // Each one looked for, so that every missing name is reported.
    auto got = [&found](const void* p) { found = found && p != nullptr; };

    // The lookup is an argument of got, so it runs and stores its pointer even after an earlier
    // name was missing.
    got(collisionTrans = GameFiles::find<SoTranslation>("CollisionTrans", "translation"));
    got(collisionRot = GameFiles::findAngle("CollisionRot"));
    got(collisionTrigger = GameFiles::findTrigger("CollisionTrigger"));
    got(goalTrigger = GameFiles::findTrigger("GoalTrigger"));
    for (int team = 0; team < 2; team++) {
        got(teamName[team] = GameFiles::findText(textNames[team][0]));
        got(teamScore[team] = GameFiles::findText(textNames[team][1]));
    }
    got(endGameLight = GameFiles::find<SoSwitch>("endGameLight", "switch"));
    got(dancePuckPos = GameFiles::find<SoTranslation>("dancePuckPos", "translation"));
    got(stageZero = GameFiles::findEngine<SoInterpolateFloat>("stageZero", "float interpolator"));
    for (int i = 0; i < 3; i++) {
        got(stageTrans[i] = GameFiles::findEngine<SoInterpolateVec3f>(transNames[i], "vector interpolator"));
        got(stageRot[i] = GameFiles::findEngine<SoInterpolateFloat>(rotNames[i], "float interpolator"));
    }
    got(victoryOneShot = GameFiles::findTrigger("victoryOneShot"));
    got(victoryStages = GameFiles::find<SoSwitch>("victoryStages", "switch"));
    got(loserTransform = GameFiles::find<SoTransform>("loserTransform", "transform"));
    got(loserShadow = GameFiles::find<SoSwitch>("loserShadow", "switch"));
    got(loserOneShot = GameFiles::findTrigger("loserOneShot"));
    if (!found)
        return false;

    // Fields have no reference count of their own and live as long as their container, so the
    // container is kept in their place. This has to follow the check above, as getContainer is
    // called through each field pointer.
    SoBase* all[] = {collisionTrans, collisionRot->getContainer(), collisionTrigger->getContainer(),
                     goalTrigger->getContainer(), teamName[0]->getContainer(),
                     teamName[1]->getContainer(), teamScore[0]->getContainer(),
                     teamScore[1]->getContainer(), endGameLight, dancePuckPos, stageZero,
                     stageTrans[0], stageTrans[1], stageTrans[2], stageRot[0], stageRot[1],
                     stageRot[2], victoryOneShot->getContainer(), victoryStages, loserTransform,
                     loserShadow, loserOneShot->getContainer()};
    for (SoBase* base : all)
        keep(base);
    return true;
}

// Expects a unit normal, whose dot product with (0, -1) is -normal[1]. Normal (0, -1) gives 0, (1,
// 0) gives pi/2, (-1, 0) gives -pi/2 and (0, 1) gives pi.
float
ArenaEffects::markerAngle(const SbVec2f& normal)
{
    // The angle between the normal and (0, -1), on the side of the normal.
    float cosine = -normal[1];
    // Rounding can push the cosine just past 1 or -1, where acos would return NaN.
    cosine = cosine > 1 ? 1 : cosine < -1 ? -1 : cosine;
    float angle = std::acos(cosine);
    return normal[0] < 0 ? -angle : angle;
}

void
ArenaEffects::showCollision(const SbVec2f& point, const SbVec2f& normal)
{
    // Angle and place are set before the trigger is touched, so the animation starts where the
    // puck hit. Rink point (10, 90) becomes (10, 1.5, -90).
    collisionRot->setValue(markerAngle(normal));
    collisionTrans->translation.setValue(point[0], markerHeight, -point[1]);
    touch(collisionTrigger);
}

void
ArenaEffects::celebrateGoal()
{
    touch(goalTrigger);
}

void
ArenaEffects::setScore(int team, int score)
{
    if (team < 0 || team > 1)
        return;
    // Sixteen characters hold any 32-bit int: the longest, -2147483648, takes 11 and the
    // terminator.
    char text[16];
    std::snprintf(text, sizeof text, "%d", score);
    teamScore[team]->setValue(text);
}

void
ArenaEffects::setTeamName(int team, const char* name)
{
    if (team < 0 || team > 1)
        return;
    teamName[team]->setValue(name);
}

void
ArenaEffects::showEndLight(int playerId)
{
    // The player's number is used directly as the child index, so the switch needs its children in
    // player order.
    endGameLight->whichChild = playerId;
}

void
ArenaEffects::startVictory(const SbVec2f& puckPosition, int playerId)
{
    dancePuckPos->translation.setValue(puckPosition[0], 0.75f, -puckPosition[1]);
    if (playerId == 1) {
        // The file's dance goes toward player 0's end, +z.
        stageZero->input1.setValue(-1.57079f);
        // Each stage starts where the one before ended, so the dance moves without a jump: to -30,
        // then -60, then -90 along z.
        stageTrans[0]->input1.setValue(SbVec3f(0, 0, -30));
        stageTrans[1]->input0.setValue(SbVec3f(0, 0, -30));
        stageTrans[1]->input1.setValue(SbVec3f(0, 0, -60));
        stageTrans[2]->input0.setValue(SbVec3f(0, 0, -60));
        stageTrans[2]->input1.setValue(SbVec3f(0, 0, -90));
        for (SoInterpolateFloat* turn : stageRot) {
            // From pi to -pi is one full turn in each stage.
            turn->input0.setValue(pi);
            turn->input1.setValue(-pi);
        }
    }
    touch(victoryOneShot);
}

void
ArenaEffects::hideVictory()
{
    victoryStages->whichChild = SO_SWITCH_NONE;
}

void
ArenaEffects::startLoser(const SbVec3f& gunPosition, int playerId)
{
    if (playerId == 1) {
        // A gun at z = -100 puts the animation at z = -40; for player 0 a gun at z = 100 puts it
        // at z = 40. The height is 0 whatever the gun's own height.
        loserTransform->translation.setValue(gunPosition[0], 0, gunPosition[2] + loserDistance);
        // Half a turn about the vertical axis makes the animation face the other end.
        loserTransform->rotation.setValue(SbVec3f(0, 1, 0), pi);
        loserShadow->whichChild = 1;
    } else {
        loserTransform->translation.setValue(gunPosition[0], 0, gunPosition[2] - loserDistance);
    }
    touch(loserOneShot);
}

void
ArenaEffects::touch(SoSFTrigger* trigger)
{
    trigger->touch();
}
