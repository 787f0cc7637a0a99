// Aiming, sliding, moving and firing the gun, and the keys.

#include "PlayerFixture.h"
#include "ShotNodes.h"

#include <Inventor/SbViewVolume.h>
#include <Inventor/nodes/SoPerspectiveCamera.h>
#include <Inventor/nodes/SoRotationXYZ.h>
#include <Inventor/nodes/SoSwitch.h>
#include <Inventor/nodes/SoTranslation.h>

#include <QKeyEvent>
#include <QMouseEvent>

#include <gtest/gtest.h>

#include <cmath>

namespace {

// Compared character for character with the output for 'h' and 'H', tabs and blank lines included,
// so a change of the player's wording has to be made here too.
const char* const helpText =
    "\n***** Puck player interface *****\n\n"
    "To aim the gun:\n"
    "\tmove the mouse cursor\n"
    "To move the gun left/right:\n"
    "\thold down the left/right mouse button\n"
    "To move the gun up/down:\n"
    "\thold down the middle mouse button and move the mouse\n"
    "To fire a shot:\n"
    "\thit the spacebar\n"
    "To request a new game:\n"
    "\thit the 'g' key\n"
    "To set the game level in a single player game:\n"
    "\thit the '1' key for a beginner level game (slow opponent)\n"
    "\thit the '2' key for an advanced level game (fast opponent)\n"
    "\thit the '0' key for a practice session (very slow opponent)\n"
    "To print this help message:\n"
    "\thit the 'h' key\n";

// Key code 0, with the character in the text: 'g' and 'G' reach the player as different texts,
// with no modifier to go by.
void
key(Player& player, const char* text)
{
    QKeyEvent press(QEvent::KeyPress, 0, Qt::NoModifier, QString(text));
    player.handleEvents(&press);
}

// Qt reports the buttons held after the event, hence the button itself for a press and none for a
// release. The default place is the middle of a window of 640 by 512.
void
button(Player& player, QEvent::Type type, Qt::MouseButton which, int x = 320, int y = 256)
{
    QMouseEvent event(type, QPointF(x, y), which, type == QEvent::MouseButtonPress ? which : Qt::NoButton,
                      Qt::NoModifier);
    player.handleEvents(&event);
}

// The event says that no button is held, even in the middle of a drag. A drag in these tests
// therefore works through the player's own memory of the press.
void
moveTo(Player& player, int x, int y)
{
    QMouseEvent event(QEvent::MouseMove, QPointF(x, y), Qt::NoButton, Qt::NoButton, Qt::NoModifier);
    player.handleEvents(&event);
}

// The window pixel (y from the top) where a point on the ice shows.
SbVec2s
pixelOf(const Player& player, const SbVec3f& point)
{
    const SbVec2s size = player.getWindowSize();
    // The width is divided as a float; as whole numbers, 640 / 512 would come out as 1 and the
    // view would be too narrow.
    SbViewVolume view = player.getCamera()->getViewVolume(float(size[0]) / size[1]);
    SbVec3f screen;
    view.projectToScreen(point, screen);
    // projectToScreen gives 0 to 1 counted from the lower left, while the window counts from the
    // top: 0.75 in a window 512 high becomes 512 - 384 = 128.
    return SbVec2s(short(std::lround(screen[0] * size[0])),
                   short(std::lround(size[1] - screen[1] * size[1])));
}

} // namespace

TEST_F(PlayerTest, TheGunAimsAtThePointOfTheIceUnderThePointer)
{
    struct Case {
        int id;
        SbVec3f onIce;   // scene coordinates
        SbVec2s window;
    } cases[] = {
        {0, SbVec3f(30, 0, 0), SbVec2s(640, 512)},
        {0, SbVec3f(-45, 0, -80), SbVec2s(640, 512)},
        {1, SbVec3f(-20, 0, 10), SbVec2s(640, 512)},
        {1, SbVec3f(50, 0, 60), SbVec2s(640, 512)},
        // A window made wider and lower sees more of the rink's width.
        {0, SbVec3f(70, 0, -40), SbVec2s(1000, 400)},
        {1, SbVec3f(-70, 0, 40), SbVec2s(1000, 400)},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.id);
        makePlayer();
        startAs(c.id);
        // The size has to be set before pixelOf is asked, as both the view's shape and the pixel
        // depend on it.
        player->windowSizeChanged(c.window);
        SbVec3f gun = player->getGunPosition();
        SbVec2s at = pixelOf(*player, c.onIce);
        moveTo(*player, at[0], at[1]);
        // The same direction in rink coordinates: y is -z.
        SbVec2f want(c.onIce[0] - gun[0], -(c.onIce[2] - gun[2]));
        want.normalize();
        // The pointer stands on a whole pixel, so the aim can miss the exact point a little. The
        // length has no such excuse and is held to a much finer limit.
        EXPECT_NEAR(player->getAim()[0], want[0], 0.01);
        EXPECT_NEAR(player->getAim()[1], want[1], 0.01);
        EXPECT_NEAR(player->getAim().length(), 1, 1e-5);
        player->renderScene();
        // The turn comes from the ratio alone: an aim of (0.6, 0.8) gives atan(-0.75), and so does
        // the opposite aim (-0.6, -0.8). The gun's node thus turns by less than a quarter turn
        // either way.
        EXPECT_FLOAT_EQ(player->getMyGunRotation()->angle.getValue(),
                        std::atan(player->getAim()[0] / -player->getAim()[1]));
    }
}

TEST_F(PlayerTest, AHeldButtonSlidesTheGunTwoAFrameThenFourUpToTheBoards)
{
    struct Case {
        int id;
        Qt::MouseButton held;
        float sign;   // of the steps along scene x
    } cases[] = {
        {0, Qt::LeftButton, -1},
        {0, Qt::RightButton, 1},
        // Left and right as player 1 sees them from the other end.
        {1, Qt::LeftButton, 1},
        {1, Qt::RightButton, -1},
    };
    // The gun's distance from the middle after each frame: three steps of 2, then steps of 4 up to
    // 58. The repeated 58s are frames with the button still held, where the gun must stay at the
    // boards.
    const float path[] = {2, 4, 6, 10, 14, 18, 22, 26, 30, 34, 38, 42, 46, 50, 54, 58, 58, 58};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.id * 10 + (c.held == Qt::LeftButton ? 1 : 3));
        makePlayer();
        startAs(c.id);
        button(*player, QEvent::MouseButtonPress, c.held);
        for (float expected : path) {
            // The steps go by frames drawn and not by time, so the test needs no waiting.
            player->renderScene();
            EXPECT_FLOAT_EQ(player->getGunPosition()[0], c.sign * expected);
            EXPECT_FLOAT_EQ(player->getMyGunTranslation()->translation.getValue()[0], c.sign * expected);
            // The camera slides by the same amount as the gun, which keeps the gun in the same
            // place in the view.
            EXPECT_FLOAT_EQ(player->getCamera()->position.getValue()[0], c.sign * expected);
        }
        button(*player, QEvent::MouseButtonRelease, c.held);
        player->renderScene();
        EXPECT_FLOAT_EQ(player->getGunPosition()[0], c.sign * 58);
    }
}

TEST_F(PlayerTest, TheMiddleButtonMovesGunAndCameraUpTheRinkNoFurtherThanTheBlueLine)
{
    struct Case {
        int id;
        float farZ;
    } cases[] = {{0, -30}, {1, 30}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.id);
        makePlayer();
        startAs(c.id);
        const float cameraZ = player->getCamera()->position.getValue()[2];
        const float gunZ = player->getGunPosition()[2];
        // Sets the pointer at the bottom before the press, so that the drag is measured from y =
        // 511 and not from wherever it was last.
        moveTo(*player, 320, 511);
        button(*player, QEvent::MouseButtonPress, Qt::MiddleButton, 320, 511);
        // A quarter of the window up: a quarter of 157.5 toward the centre.
        moveTo(*player, 320, 383);
        // From 511 to 383 is 128 pixels of 512, and a quarter of 157.5 is 39.375.
        float moved = 157.5f * 128 / 512;
        float toward = c.id == 0 ? -1.0f : 1.0f;
        EXPECT_NEAR(player->getGunPosition()[2], gunZ + toward * moved, 1e-3);
        EXPECT_NEAR(player->getCamera()->position.getValue()[2], cameraZ + toward * moved, 1e-3);
        // Goes on up to y = 31. Those 352 pixels would be worth about 108 more, so it is the limit
        // and not the end of the drag that stops the gun.
        for (int y = 383; y >= 0; y -= 32)
            moveTo(*player, 320, y);
        EXPECT_FLOAT_EQ(player->getGunPosition()[2], c.farZ);
        EXPECT_FLOAT_EQ(player->getMyGunTranslation()->translation.getValue()[2], c.farZ);
        // The camera has gone exactly as far as the gun: it stops when the gun stops, though the
        // pointer moved on. Otherwise the distance between them would grow with each drag against
        // the limit.
        EXPECT_NEAR(player->getCamera()->position.getValue()[2], cameraZ + (c.farZ - gunZ), 1e-3);

        // Back down, with the button: no further back than the own goal.
        for (int y = 0; y <= 511; y += 16)
            moveTo(*player, 320, y);
        EXPECT_LE(std::fabs(player->getGunPosition()[2]), 90);
        button(*player, QEvent::MouseButtonRelease, Qt::MiddleButton, 320, 511);
        // Without it the pointer only aims.
        float z = player->getGunPosition()[2];
        moveTo(*player, 320, 100);
        EXPECT_FLOAT_EQ(player->getGunPosition()[2], z);
    }
}

TEST_F(PlayerTest, AShotLeavesEightAheadOfTheGunAtShotSpeedOnTheServersClock)
{
    join();
    printed([&] { fromServer(playerIdRecord(0)); });
    // Far from the test's own clock, so a shot stamped with local time would stand out.
    const double server0 = 7000.0;
    printed([&] {
        fromServer(startGameRecord(server0, 1, "a", "b"));
        // The space bar does nothing without a puck in play, so the shot needs this drop. It also
        // sets the server's clock to 7001.
        fromServer(dropRecord(2, 3, server0 + 1));
    });
    button(*player, QEvent::MouseButtonPress, Qt::RightButton);
    // Four frames of sliding: 2 + 2 + 2 + 4 = 10, the x checked below. It keeps the gun off the
    // middle, so a shot that ignored its x would be noticed.
    for (int i = 0; i < 4; i++)
        player->renderScene();
    button(*player, QEvent::MouseButtonRelease, Qt::RightButton);
    moveTo(*player, 400, 200);
    const SbVec2f aim = player->getAim();
    const SbVec3f gun = player->getGunPosition();
    ASSERT_FLOAT_EQ(gun[0], 10);
    sent();
    advance(0.25);
    key(*player, " ");
    std::vector<Datagram> out = sent();
    ASSERT_EQ(out.size(), 1u);
    const Datagram& shot = out[0];
    EXPECT_EQ(shot.type(), T_SHOT);
    // Eight bytes ahead of the values, four floats, one whole number and an eight-byte time: 8 +
    // 16 + 4 + 8 = 36.
    EXPECT_EQ(shot.bytes.size(), 36u);
    // The record is in rink coordinates, so the gun's z changes sign. With the gun at x 10 and z
    // 90 and an aim of (0.6, 0.8), the shot starts at (14.8, -83.6) with a velocity of (216, 288).
    EXPECT_FLOAT_EQ(shot.float32(8), gun[0] + 8 * aim[0]);
    EXPECT_FLOAT_EQ(shot.float32(12), -gun[2] + 8 * aim[1]);
    EXPECT_FLOAT_EQ(shot.float32(16), 360 * aim[0]);
    EXPECT_FLOAT_EQ(shot.float32(20), 360 * aim[1]);
    EXPECT_EQ(shot.int32(24), 0);
    // The drop set the clock to 7001 and a quarter of a second has passed since, so the shot is
    // stamped 7001.25.
    EXPECT_NEAR(shot.time(28), server0 + 1.25, 1e-6);

    // The muzzle marker shows for the next frame only.
    player->renderScene();
    ASSERT_TRUE(player->getShots()->isMuzzleShown());
    SoTranslation* at = static_cast<SoTranslation*>(SoNode::getByName("firedShotLoc"));
    SoRotationXYZ* turn = static_cast<SoRotationXYZ*>(SoNode::getByName("firedShotRot"));
    ASSERT_TRUE(at && turn);
    SbVec3f marker = at->translation.getValue();
    EXPECT_FLOAT_EQ(marker[0], gun[0] + 9.6f * aim[0]);
    EXPECT_FLOAT_EQ(marker[1], 2);
    // The marker is placed in the scene, so the aim's y is taken off z here, where the record
    // above added it to -z. It sits 9.6 ahead of the gun, a little beyond the shot's start.
    EXPECT_FLOAT_EQ(marker[2], gun[2] - 9.6f * aim[1]);
    EXPECT_FLOAT_EQ(turn->angle.getValue(), std::atan(aim[0] / -aim[1]));
    // The first frame after the shot showed the marker; this second one has to take it away
    // without any further input.
    player->renderScene();
    EXPECT_FALSE(player->getShots()->isMuzzleShown());
}

// Play is off after the start, on after a drop, off after a goal and on again after the next drop.
// A key pressed while it is off is lost: the counts of 1 show that no earlier press is sent later.
TEST_F(PlayerTest, TheSpaceBarFiresOnlyWhileAPuckIsInPlay)
{
    join();
    printed([&] {
        fromServer(playerIdRecord(0));
        fromServer(startGameRecord(clockNow, 1, "a", "b"));
    });
    key(*player, " ");
    EXPECT_TRUE(sent().empty());
    fromServer(dropRecord(1, 1, clockNow));
    key(*player, " ");
    EXPECT_EQ(sent().size(), 1u);
    printed([&] { fromServer(goalRecord(1, 1)); });
    key(*player, " ");
    EXPECT_TRUE(sent().empty());
    fromServer(dropRecord(1, 1, clockNow));
    key(*player, " ");
    EXPECT_EQ(sent().size(), 1u);
}

// Goes through the keys on one started player. Keys without a meaning must neither print nor send,
// and the help prints without sending.
TEST_F(PlayerTest, KeysSendTheirRecordsAndPrintTheirLines)
{
    startAs(1);
    struct Case {
        const char* key;
        int type;       // of the record sent, 0 for none
        int value;      // its word at offset 8
        std::string line;
    } cases[] = {
        {"g", T_NEWGAME, 1, "you requested a new game\n"},
        {"G", T_NEWGAME, 1, "you requested a new game\n"},
        {"0", T_LEVEL, 0, "game level set to: Pracice (very slow)\n"},
        {"1", T_LEVEL, 1, "game level set to: Beginner (slow)\n"},
        {"2", T_LEVEL, 2, "game level set to: Advanced (fast)\n"},
        {"h", 0, 0, helpText},
        {"H", 0, 0, helpText},
        {"3", 0, 0, ""},
        {"x", 0, 0, ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.key);
        EXPECT_EQ(printed([&] { key(*player, c.key); }), c.line);
        // Collected for each key in turn, so a record sent late or twice would count against the
        // case that follows or make this one's size wrong.
        std::vector<Datagram> out = sent(0.05);
        if (c.type == 0) {
            EXPECT_TRUE(out.empty());
            continue;
        }
        ASSERT_EQ(out.size(), 1u);
        EXPECT_EQ(out[0].type(), c.type);
        // Eight bytes ahead of the value and one four-byte word, the one compared next.
        EXPECT_EQ(out[0].bytes.size(), 12u);
        EXPECT_EQ(out[0].int32(8), c.value);
    }
}
