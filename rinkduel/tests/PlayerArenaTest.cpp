// The arena as each player's program builds and draws it: cameras, goals,
// guns, the puck, the shots, the pillars and the guns' records.

#include "PlayerFixture.h"
#include "ShotNodes.h"

#include <Inventor/fields/SoSFFloat.h>
#include <Inventor/nodes/SoCylinder.h>
#include <Inventor/nodes/SoPerspectiveCamera.h>
#include <Inventor/nodes/SoRotationXYZ.h>
#include <Inventor/nodes/SoSeparator.h>
#include <Inventor/nodes/SoSwitch.h>
#include <Inventor/nodes/SoTransform.h>
#include <Inventor/nodes/SoTranslation.h>

#include <gtest/gtest.h>

#include <cmath>

namespace {

// Drives a player with records like those a server sends and looks at the scene that results,
// through the player's getters or through nodes found by name. A test starts the player, with
// startAs() or with an id and a start record, feeds it further records with fromServer(), and
// calls renderScene() or animatePillars() where the scene is brought up to date per frame. Rink
// (x, y) appears in the scene at (x, height, -y). The tilt is the camera's downward angle in
// radians, about 18 degrees.
const float tilt = 0.314159f;

// A missing node or field gives -99, which matches no expected angle, so the test fails without
// following a null pointer. The cast relies on the field named angle being a single float.
float
angleOf(const char* name)
{
    SoNode* node = SoNode::getByName(name);
    SoField* field = node ? node->getField("angle") : nullptr;
    return field ? static_cast<SoSFFloat*>(field)->getValue() : -99.0f;
}

// -99 marks a missing node and differs from Inventor's own negative values for none, inherit and
// all. The name must belong to a switch, since the cast is not checked.
int
childShown(const char* name)
{
    SoNode* node = SoNode::getByName(name);
    return node ? static_cast<SoSwitch*>(node)->whichChild.getValue() : -99;
}

void
expectNear(const SbVec3f& got, const SbVec3f& want, float within = 1e-4f)
{
    for (int i = 0; i < 3; i++)
        EXPECT_NEAR(got[i], want[i], within) << "component " << i;
}

} // namespace

TEST_F(PlayerTest, EachPlayerSeesTheArenaFromBehindItsOwnGoal)
{
    // The two cases mirror each other: z and the aim change sign, and the goals are turned by half
    // a circle.
    struct Case {
        int id;
        float cameraZ, gunZ, aimY, goalAngle, lookZ;
    } cases[] = {
        {0, 184.152f, 90, 1, 0, -1},
        {1, -184.152f, -90, -1, float(M_PI), 1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.id);
        makePlayer();
        startAs(c.id);
        SoPerspectiveCamera* camera = player->getCamera();
        ASSERT_NE(camera, nullptr);
        expectNear(camera->position.getValue(), SbVec3f(0, 50.08f, c.cameraZ));
        EXPECT_FLOAT_EQ(camera->heightAngle.getValue(), 0.349066f);
        EXPECT_FLOAT_EQ(camera->nearDistance.getValue(), 100);
        EXPECT_FLOAT_EQ(camera->farDistance.getValue(), 500);
        SbVec3f look;
        // An Inventor camera looks along -z before it is rotated, so turning that vector gives the
        // line of sight. For player 0 it is about (0, -0.309, -0.951).
        camera->orientation.getValue().multVec(SbVec3f(0, 0, -1), look);
        expectNear(look, SbVec3f(0, -std::sin(tilt), c.lookZ * std::cos(tilt)));

        EXPECT_FLOAT_EQ(angleOf("oppGoalRotation"), c.goalAngle);
        EXPECT_FLOAT_EQ(angleOf("myGoalRotation"), c.goalAngle);
        // These switches hold one child per player, chosen by the player's id.
        for (const char* perPlayer : {"puckLight", "puckShadowXform", "pillarShadowXform", "pillarLight"})
            EXPECT_EQ(childShown(perPlayer), c.id) << perPlayer;

        expectNear(player->getGunPosition(), SbVec3f(0, 2, c.gunZ));
        expectNear(player->getMyGunTranslation()->translation.getValue(), SbVec3f(0, 2, c.gunZ));
        // The opponent's gun stands at the opposite end, hence the negated z.
        expectNear(player->getOtherGunTranslation()->translation.getValue(), SbVec3f(0, 2, -c.gunZ));
        EXPECT_EQ(player->getAim(), SbVec2f(0, c.aimY));
        // Aiming straight ahead turns neither gun.
        player->renderScene();
        EXPECT_FLOAT_EQ(player->getMyGunRotation()->angle.getValue(), 0);

        SoCylinder* puck = static_cast<SoCylinder*>(SoNode::getByName("puckGeom"));
        ASSERT_NE(puck, nullptr);
        EXPECT_FLOAT_EQ(puck->radius.getValue(), 3);
        EXPECT_FLOAT_EQ(puck->height.getValue(), 1.5f);
    }
}

TEST_F(PlayerTest, ThePuckIsWhereTheStateSaysAndBehindTheCameraWhileOutOfPlay)
{
    for (int id : {0, 1}) {
        SCOPED_TRACE(id);
        makePlayer();
        startAs(id, 1, 2, 3);
        player->renderScene();
        // Rink (2, 3) becomes x 2 and z -3. The height 0.75 is half the puck's 1.5, which rests it
        // on the ice.
        expectNear(player->getPuckLoc()->translation.getValue(), SbVec3f(2, 0.75f, -3));
        fromServer(renderRecord({}, {}, -20, 40, clockNow + 1));
        player->renderScene();
        expectNear(player->getPuckLoc()->translation.getValue(), SbVec3f(-20, 0.75f, -40));

        printed([&] { fromServer(goalRecord(1, 1)); });
        EXPECT_TRUE(player->isPuckOutOfPlay());
        player->renderScene();
        // At z 180 or -180 the puck is about 19 units along the line of sight from the camera at
        // 184.152 or -184.152. That is closer than the near distance of 100, so it is out of view.
        expectNear(player->getPuckLoc()->translation.getValue(), SbVec3f(0, 0, id == 0 ? 180 : -180));
    }
}

TEST_F(PlayerTest, TheShotsShownAreTheCountedShotsOfTheLastState)
{
    startAs(0);
    std::vector<ShotValues> seven;
    for (int j = 0; j < 7; j++)
        seven.push_back({float(j * 10), float(20 - j), 100, 300});
    // Player 0 has no shots and player 1 has seven, the largest count a record may carry.
    fromServer(renderRecord({}, seven, 0, 0, clockNow + 1));
    player->renderScene();
    EXPECT_EQ(player->getShots()->numShown(), 7);

    // The first one: 2 above the ice at (x, -y), heading atan(dx / -dy).
    SoSeparator* group = static_cast<SoSeparator*>(SoNode::getByName("shots"));
    ASSERT_NE(group, nullptr);
    // With none from player 0, child 0 is player 1's first shot. Its own first two children are
    // the translation and the rotation.
    SoSeparator* first = static_cast<SoSeparator*>(group->getChild(0));
    expectNear(static_cast<SoTranslation*>(first->getChild(0))->translation.getValue(),
               SbVec3f(0, 2, -20));
    // atan(100 / -300) is about -0.322 radians.
    EXPECT_FLOAT_EQ(static_cast<SoRotationXYZ*>(first->getChild(1))->angle.getValue(),
                    std::atan(100.0f / -300.0f));

    fromServer(renderRecord({{1, 1, 0, 1}}, {{2, 2, 0, -1}}, 0, 0, clockNow + 2));
    player->renderScene();
    // Going from seven shots to one per player shows that nodes of the earlier state do not stay
    // visible.
    EXPECT_EQ(player->getShots()->numShown(), 2);

    // A goal clears the ice of shots at once.
    printed([&] { fromServer(goalRecord(0, 1)); });
    // No renderScene() comes between: the goal record itself must hide the shots, and the counts
    // must drop too.
    EXPECT_EQ(player->getShots()->numShown(), 0);
    EXPECT_EQ(player->getState().numShots[0] + player->getState().numShots[1], 0);
}

TEST_F(PlayerTest, APillarRisesToSevenAtHalfItsLifeAndIsHiddenWhenDown)
{
    printed([&] { fromServer(playerIdRecord(0)); });
    // The server's clock differs from this machine's: the down time is
    // taken on the server's clock.
    const double server0 = 5000.0;
    // Sent by hand instead of through startAs(), because this record's time of 5000 is what
    // relates the server's clock to the player's.
    printed([&] { fromServer(startGameRecord(server0, 1, "a", "b")); });
    fromServer(pillarRecord(4, server0 + 3.0));
    EXPECT_TRUE(player->isPillarShown(4));
    EXPECT_FALSE(player->isPillarShown(3));

    // The height follows 7 * sin(pi * t / 3) over a life of three seconds: about 4.95 at 0.75, 7
    // at 1.5 and 4.95 again at 2.25. The last step lies just past the down time.
    struct Step {
        double after;
        float height;
        bool shown;
    } steps[] = {
        {0.0, 0.0f, true},
        {0.75, 7 * float(std::sin(M_PI / 4)), true},
        {1.5, 7.0f, true},
        {2.25, 7 * float(std::sin(3 * M_PI / 4)), true},
        {3.01, 0.0f, false},
    };
    double at = 0;
    for (const Step& s : steps) {
        SCOPED_TRACE(s.after);
        // The steps are times since the start, so the clock moves by the difference: 0.75 three
        // times, then 0.76.
        advance(s.after - at);
        at = s.after;
        player->animatePillars();
        EXPECT_EQ(player->isPillarShown(4), s.shown);
        // Once the pillar is hidden its height no longer matters and is not compared.
        if (s.shown) {
            EXPECT_NEAR(player->getPillarHeight(4), s.height, 1e-3);
        }
    }
}

TEST_F(PlayerTest, SettingAPillarsHeightScalesItAndStandsItOnTheIce)
{
    startAs(0);
    player->setPillarHeight(2, 5);
    EXPECT_FLOAT_EQ(player->getPillarHeight(2), 5);
    SoGroup* group = static_cast<SoGroup*>(SoNode::getByName("pillars"));
    ASSERT_NE(group, nullptr);
    // Under the group there is one switch per pillar; its child 0 is a group that begins with the
    // transform.
    SoNode* holder = static_cast<SoSwitch*>(group->getChild(2))->getChild(0);
    SoTransform* transform = static_cast<SoTransform*>(static_cast<SoGroup*>(holder)->getChild(0));
    // Pillar 2 stands at rink (-30, -65).
    expectNear(transform->translation.getValue(), SbVec3f(-30, 2.5f, 65));
    // A height of 5 is a y scale of 5, and the centre is raised by half of it, 2.5, so that the
    // foot stays at 0.
    expectNear(transform->scaleFactor.getValue(), SbVec3f(1, 5, 1));
}

TEST_F(PlayerTest, GunRecordsGoOutInTwoPlayerGamesWhenTheGunMovedOrTurned)
{
    for (int players : {1, 2}) {
        SCOPED_TRACE(players);
        makePlayer();
        startAs(0, players);
        player->renderScene();
        // Throws away what the start-up and first frame sent, so that the count below covers the
        // mouse motion alone.
        sent();
        player->handleMouseMotion(SbVec2s(100, 200));
        player->renderScene();
        std::vector<Datagram> out = sent();
        // With one player there is no opponent to tell, so moving the gun sends nothing.
        if (players == 1) {
            EXPECT_TRUE(out.empty());
            continue;
        }
        ASSERT_EQ(out.size(), 1u);
        EXPECT_EQ(out[0].type(), T_GUN);
        // 8 bytes of header, the player id, three floats of position and one of angle: 8 + 4 + 12
        // + 4 = 28.
        EXPECT_EQ(out[0].bytes.size(), 28u);
        EXPECT_EQ(out[0].int32(8), 0);
        EXPECT_FLOAT_EQ(out[0].float32(12), 0);
        EXPECT_FLOAT_EQ(out[0].float32(16), 2);
        EXPECT_FLOAT_EQ(out[0].float32(20), 90);
        EXPECT_FLOAT_EQ(out[0].float32(24), player->getMyGunRotation()->angle.getValue());
        // Guards the comparison above, which would also hold if both angles had stayed 0.
        EXPECT_NE(out[0].float32(24), 0);
        // Nothing moved since: nothing to say.
        player->renderScene();
        EXPECT_TRUE(sent().empty());
    }
}

TEST_F(PlayerTest, TheOtherGunStandsAndTurnsAsItsRecordSays)
{
    startAs(1, 2);
    fromServer(otherGunRecord(-12, 2, 90, 0.4f));
    // Player 1 sees player 0's gun, so z is 90. The record takes effect without a frame being
    // drawn.
    expectNear(player->getOtherGunTranslation()->translation.getValue(), SbVec3f(-12, 2, 90));
    EXPECT_FLOAT_EQ(player->getOtherGunRotation()->angle.getValue(), 0.4f);
}
