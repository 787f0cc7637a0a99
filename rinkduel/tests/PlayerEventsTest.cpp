// What the server's events sound like and show: drops, the crowd,
// collisions, goals, and the ends of a game.

#include "PlayerFixture.h"
#include "Sound.h"

#include <Inventor/engines/SoInterpolateFloat.h>
#include <Inventor/engines/SoInterpolateVec3f.h>
#include <Inventor/fields/SoSFFloat.h>
#include <Inventor/nodes/SoSwitch.h>
#include <Inventor/nodes/SoTransform.h>
#include <Inventor/nodes/SoTranslation.h>
#include <Inventor/sensors/SoAlarmSensor.h>

#include <gtest/gtest.h>

#include <cmath>

namespace {

// Sounds in the order they were asked for. Lists are compared whole, so a sound too many or in the
// wrong place fails a test.
typedef std::vector<int> Effects;

// Gives -1 for a switch that shows no child and -99 for a name not in the scene, so the two cannot
// be confused. The cast is unchecked: the name has to belong to an SoSwitch.
int
childShown(const char* name)
{
    SoNode* node = SoNode::getByName(name);
    return node ? static_cast<SoSwitch*>(node)->whichChild.getValue() : -99;
}

// Reads the first value of an engine's input, or -99 if the engine or the input is missing. The
// field is cast unchecked to SoMFFloat, so this suits the inputs of SoInterpolateFloat but not
// those of the vector engines.
float
floatInput(const char* engine, const char* input)
{
    SoEngine* e = SoEngine::getByName(engine);
    SoField* f = e ? e->getField(input) : nullptr;
    return f ? (*static_cast<SoMFFloat*>(f))[0] : -99.0f;
}

// The same for the inputs of SoInterpolateVec3f, with -99 in all three parts for something
// missing.
SbVec3f
vecInput(const char* engine, const char* input)
{
    SoEngine* e = SoEngine::getByName(engine);
    SoField* f = e ? e->getField(input) : nullptr;
    return f ? (*static_cast<SoMFVec3f*>(f))[0] : SbVec3f(-99, -99, -99);
}

} // namespace

TEST_F(PlayerTest, CollisionsSoundAndMarkTheSurfaceThePuckHit)
{
    // Both parts of a unit normal at 45 degrees, for the corner and the pillar.
    const float r = float(M_SQRT1_2);
    struct Case {
        const char* what;
        int id, type;
        float px, py, nx, ny;
        Effects effects;
        bool marked;
        // The turn of the mark about the upright axis, which fits atan2(nx, -ny): a normal of (0,
        // -1) gives 0, (1, 0) gives a quarter turn, (0, 1) a half turn, and (r, r) gives atan2(r,
        // -r), three eighths of a turn.
        float angle;
    } cases[] = {
        {"a shot hits the puck", 0, 1, 3, 4, 0, 0, {Sound::SHOT_PUCK}, false, 0},
        {"the far end board", 0, 2, 20, 90, 0, -1, {Sound::PUCK_WALL}, true, 0},
        {"a side board", 0, 2, -60, 10, 1, 0, {Sound::PUCK_WALL}, true, float(M_PI / 2)},
        {"the other side board", 1, 2, 60, 10, -1, 0, {Sound::PUCK_WALL}, true, -float(M_PI / 2)},
        {"the near end board", 1, 2, 30, -90, 0, 1, {Sound::PUCK_WALL}, true, float(M_PI)},
        {"a corner", 0, 2, 58, 88, -r, -r, {Sound::PUCK_WALL}, true, -float(M_PI / 4)},
        {"a post of the goal player 0 attacks", 0, 3, 9.6f, 90, 0, -1,
         {Sound::PUCK_POST, Sound::AHH}, true, 0},
        {"that post, for player 1", 1, 3, 9.6f, 90, 0, -1, {Sound::PUCK_POST}, true, 0},
        {"a post of the goal player 1 attacks", 1, 3, -9.6f, -90, 0, 1,
         {Sound::PUCK_POST, Sound::AHH}, true, float(M_PI)},
        {"a pillar", 1, 4, 2, 2, r, r, {Sound::PUCK_PILLAR}, true, float(3 * M_PI / 4)},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // A new player for each case, so a trigger set off by the last collision cannot pass for
        // this one's.
        makePlayer();
        startAs(c.id);
        fromServer(collisionRecord(c.type, c.px, c.py, c.nx, c.ny));
        EXPECT_EQ(player->takeEffects(), c.effects);
        EXPECT_EQ(engineActive("CollisionTrigger"), c.marked);
        // The puck struck by a shot makes a sound but leaves no mark, so there is no place or turn
        // to check.
        if (!c.marked)
            continue;
        SoNode* rot = SoNode::getByName("CollisionRot");
        ASSERT_NE(rot, nullptr);
        EXPECT_NEAR(static_cast<SoSFFloat*>(rot->getField("angle"))->getValue(), c.angle, 1e-5);
        SoTranslation* at = static_cast<SoTranslation*>(SoNode::getByName("CollisionTrans"));
        // Rink y becomes scene -z, and the mark sits at height 1.5: a hit at (20, 90) is marked at
        // (20, 1.5, -90).
        EXPECT_EQ(at->translation.getValue(), SbVec3f(c.px, 1.5f, -c.py));
    }
}

TEST_F(PlayerTest, AGoalOfTheOwnTeamIsCheeredAndCelebratedOneOfTheOtherBooed)
{
    struct Case {
        int id, team;
        Effects effects;
        bool celebrated;
    } cases[] = {
        {0, 0, {Sound::CHEER}, true},
        {0, 1, {Sound::BOO}, false},
        {1, 1, {Sound::CHEER}, true},
        {1, 0, {Sound::BOO}, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.id * 10 + c.team);
        makePlayer();
        startAs(c.id);
        // Puts one shot on the ice and draws it, so that finding none after the goal means they
        // were cleared.
        fromServer(renderRecord({{1, 1, 0, 300}}, {}, 5, 5, clockNow + 1));
        player->renderScene();
        fromServer(goalRecord(c.team, 3));
        EXPECT_EQ(player->takeEffects(), c.effects);
        EXPECT_EQ(engineActive("GoalTrigger"), c.celebrated);
        // The score shown is the one in the record, not a count of goals seen: a single goal
        // record carrying 3 makes it "3" at once, and the other team's stays at "0".
        EXPECT_EQ(textOf(c.team == 0 ? "Team0Score" : "Team1Score"), "3");
        EXPECT_EQ(textOf(c.team == 0 ? "Team1Score" : "Team0Score"), "0");
        EXPECT_TRUE(player->isPuckOutOfPlay());
        EXPECT_EQ(player->getShots()->numShown(), 0);
    }
}

TEST_F(PlayerTest, StartsDropsAndTheRestlessCrowdHaveTheirSounds)
{
    // startAs leaves no sounds to be taken, so this test sends the opening records itself to hear
    // the chant of the start.
    join();
    printed([&] {
        fromServer(playerIdRecord(0));
        fromServer(startGameRecord(clockNow, 1, "alice", "the puck"));
    });
    EXPECT_EQ(player->takeEffects(), Effects{Sound::CHANT});
    EXPECT_EQ(textOf("Team0"), "alice");
    EXPECT_EQ(textOf("Team1"), "the puck");

    fromServer(dropRecord(1, 2, clockNow));
    EXPECT_EQ(player->takeEffects(), Effects{Sound::BELL});
    const SoAlarmSensor* crowd = player->getCrowdAlarm();
    ASSERT_TRUE(crowd->isScheduled());
    // The alarm is set against the test's clock, which stands still between calls of advance, so
    // the time can be compared exactly.
    EXPECT_DOUBLE_EQ(crowd->getTime().getValue(), clockNow + 30);

    // When the alarm goes off: the chant, and again a minute later.
    advance(30);
    // Called by hand in place of the sensor queue. It has to schedule the alarm anew, as an alarm
    // sensor goes off once.
    player->restlessCrowd();
    EXPECT_EQ(player->takeEffects(), Effects{Sound::CHANT});
    ASSERT_TRUE(crowd->isScheduled());
    // The clock has moved on by 30 in the meantime, so this is 90 after the drop.
    EXPECT_DOUBLE_EQ(crowd->getTime().getValue(), clockNow + 60);

    // A goal calms the crowd until the next drop.
    fromServer(goalRecord(1, 1));
    // Left scheduled, the alarm would start the chant while no puck is in play.
    EXPECT_FALSE(crowd->isScheduled());
}

TEST_F(PlayerTest, ALaterStartGameBeginsAgainAtNilWithTheNamesAndNoDance)
{
    startAs(0);
    // Unequal scores other than zero and a finished dance give the new game something to reset in
    // each text and in the switch.
    fromServer(goalRecord(0, 4));
    fromServer(goalRecord(1, 2));
    fromServer(gameOverRecord(0));
    EXPECT_EQ(childShown("victoryStages"), 0);
    // Throws away the sounds of the goals and the victory, so the chant below stands alone.
    player->takeEffects();

    printed([&] { fromServer(startGameRecord(clockNow, 2, "alice", "bob")); });
    EXPECT_EQ(player->takeEffects(), Effects{Sound::CHANT});
    EXPECT_EQ(textOf("Team0Score"), "0");
    EXPECT_EQ(textOf("Team1Score"), "0");
    EXPECT_EQ(textOf("Team1"), "bob");
    EXPECT_EQ(childShown("victoryStages"), -1);
    EXPECT_EQ(player->getNumPlayers(), 2);
    // Starting again does not bring the puck back; that takes a drop.
    EXPECT_TRUE(player->isPuckOutOfPlay());
}

TEST_F(PlayerTest, WinningDancesFromThePucksLastPlaceMirroredForPlayer1)
{
    struct Case {
        int id;
        // The quarter turn that stage zero ends on, and the direction along z in which the later
        // stages travel.
        float zero, sign;
        float turn0, turn1;
    } cases[] = {
        // Player 0's dance is the file's own.
        {0, 1.57079f, 1, 0, 6.28318f},
        {1, -1.57079f, -1, 3.14159f, -3.14159f},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.id);
        makePlayer();
        startAs(c.id);
        // The last place the puck is seen, close to the goal the player attacks. The goal record
        // then takes it out of play, yet the dance must still begin from here.
        fromServer(renderRecord({}, {}, 4, c.id == 0 ? 88 : -88, clockNow + 1));
        fromServer(goalRecord(c.id, 5));
        // Empties the requests as well, so the single one counted below is the victory and not the
        // cheer for the goal.
        player->takeEffects();
        fromServer(gameOverRecord(c.id));

        ASSERT_EQ(player->requests.size(), 1u);
        EXPECT_EQ(player->requests[0].effect, Sound::VICTORY);
        EXPECT_FLOAT_EQ(player->requests[0].seconds, 14.46f);
        EXPECT_TRUE(engineActive("victoryOneShot"));
        EXPECT_FALSE(engineActive("loserOneShot"));
        EXPECT_EQ(childShown("endGameLight"), c.id);
        SoTranslation* from = static_cast<SoTranslation*>(SoNode::getByName("dancePuckPos"));
        // Rink y of 88 turns into scene z of -88, and the other way round for player 1.
        EXPECT_EQ(from->translation.getValue(), SbVec3f(4, 0.75f, c.id == 0 ? -88 : 88));

        EXPECT_FLOAT_EQ(floatInput("stageZero", "input1"), c.zero);
        const char* trans[] = {"stageOneTrans", "stageTwoTrans", "stageThreeTrans"};
        const char* rots[] = {"stageOneRot", "stageTwoRot", "stageThreeRot"};
        for (int stage = 0; stage < 3; stage++) {
            SCOPED_TRACE(stage);
            // The stages join up, each starting where the one before ended: 0 to 30, 30 to 60, 60
            // to 90. For player 1 the same steps run to -90. A gap between them would make the
            // dancer jump.
            EXPECT_EQ(vecInput(trans[stage], "input0"), SbVec3f(0, 0, c.sign * 30 * stage));
            EXPECT_EQ(vecInput(trans[stage], "input1"), SbVec3f(0, 0, c.sign * 30 * (stage + 1)));
            // Either way one full turn: player 0 from 0 to two pi, player 1 from pi down to -pi,
            // so the mirrored dancer starts facing the other way and spins in the other direction.
            EXPECT_FLOAT_EQ(floatInput(rots[stage], "input0"), c.turn0);
            EXPECT_FLOAT_EQ(floatInput(rots[stage], "input1"), c.turn1);
        }
        EXPECT_TRUE(player->isPuckOutOfPlay());
    }
}

TEST_F(PlayerTest, LosingFellsTheLoserSixtyAheadOfTheGunTurnedForPlayer1)
{
    struct Case {
        int id;
        // Sixty toward the centre from a gun at 90 or -90, which makes 30 and -30.
        float z;
        float turn;
        int shadow;
    } cases[] = {
        {0, 90 - 60, 0, 0},
        {1, -90 + 60, float(M_PI), 1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.id);
        makePlayer();
        startAs(c.id);
        // Slid a little to the player's right first.
        player->handleButtonPress(3, SbVec2s(0, 0));
        // The slide happens as a frame is drawn, so the button has to be held across one. It takes
        // the gun off x = 0; otherwise a figure placed at a fixed x of 0 would pass the check on
        // its place.
        player->renderScene();
        player->handleButtonRelease(3);
        const SbVec3f gun = player->getGunPosition();
        fromServer(goalRecord(1 - c.id, 5));
        player->takeEffects();
        fromServer(gameOverRecord(1 - c.id));

        EXPECT_EQ(player->takeEffects(), Effects{Sound::LOSER});
        EXPECT_TRUE(engineActive("loserOneShot"));
        EXPECT_FALSE(engineActive("victoryOneShot"));
        EXPECT_EQ(childShown("endGameLight"), c.id);
        EXPECT_EQ(childShown("loserShadow"), c.shadow);
        SoTransform* place = static_cast<SoTransform*>(SoNode::getByName("loserTransform"));
        ASSERT_NE(place, nullptr);
        EXPECT_EQ(place->translation.getValue(), SbVec3f(gun[0], 0, c.z));
        SbVec3f axis;
        float angle;
        place->rotation.getValue().getValue(axis, angle);
        EXPECT_NEAR(angle, c.turn, 1e-5);
        // A rotation by 0 has no meaningful axis, so the axis is looked at just for the half turn,
        // where it has to point straight up.
        if (c.turn != 0) {
            EXPECT_NEAR(axis[1], 1, 1e-5);
        }
    }
}
