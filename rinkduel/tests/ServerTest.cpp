// The server driven in-process over loopback UDP by test clients that
// speak the byte layout only.

#include "GamePlay.h"
#include "Server.h"
#include "WireClient.h"

#include <gtest/gtest.h>

#include <memory>
#include <vector>

namespace {

// Record type codes of the protocol.
enum {
    // Code 13 is left out here; the bad datagram test sends it as one the server does not know.
    T_JOIN = 1, T_FULL = 2, T_START = 3, T_SHOT = 4, T_ID = 5, T_RENDER = 6,
    T_LEAVE = 7, T_LEFT = 8, T_DROP = 9, T_GOAL = 10, T_OVER = 11, T_NEWGAME = 12,
    T_PILLAR = 14, T_COLLISION = 15, T_GUN = 16, T_OTHERGUN = 17, T_LEVEL = 18
};

// Server and clients share one thread. The server handles its events when a client's pump or a
// test calls it, so a test that sends something must let some client collect or wait before it
// looks at the server's state.
class ServerTest : public ::testing::Test {
  protected:
    ServerTest()
    {
        ::testing::internal::CaptureStdout();
        // The server prints its greeting while it is being built, so the capture has to surround
        // the construction. Clients ask the server's socket for the port to use instead of
        // assuming one.
        server = std::make_unique<Server>(0);
        greeting = ::testing::internal::GetCapturedStdout();
        // With no pause after a goal, the drop that follows it arrives within the short collecting
        // times used by the tests.
        server->setGoalPause(0);
    }

    // A server whose time is the test's clock: its timers fire only when
    // the test moves the clock on (stepTimers), at exactly their times.
    void onManualClock()
    {
        // The old server is destroyed before the new one is built, so the two do not exist side by
        // side. Call this before making clients: a client keeps a plain pointer to the server it
        // was made for.
        server.reset();
        ::testing::internal::CaptureStdout();
        server = std::make_unique<Server>(0, &clock);
        ::testing::internal::GetCapturedStdout();
        server->setGoalPause(0);
    }

    // Moves the clock to the next timer's time and fires what is due.
    bool stepTimers()
    {
        // False means that no timer is pending, which lets a loop over the steps end.
        SbTime due;
        if (!server->nextTimerDue(due))
            return false;
        // A timer that is already overdue fires at the present time; the clock is not turned back
        // to it.
        if (due > clock.now())
            clock.set(due);
        server->runDueTimers();
        return true;
    }

    std::unique_ptr<WireClient> client()
    {
        auto c = std::make_unique<WireClient>(server->getSocket()->getLocalPort());
        Server* s = server.get();
        // The pump lets a client's waiting drive the server. It captures a plain pointer, so the
        // client must not be pumped once that server has been replaced or destroyed.
        c->pump = [s] { s->processEvents(0.002); };
        return c;
    }

    // Joins and reads the replies up to the drop.
    std::unique_ptr<WireClient> joined(const char* name, int expectedId)
    {
        auto c = client();
        c->join(name);
        Datagram id;
        // EXPECT is used because ASSERT needs a function returning void. A failure here is
        // recorded, but the client is still returned and the test goes on.
        EXPECT_TRUE(c->waitFor(T_ID, 2, &id));
        EXPECT_EQ(id.int32(8), expectedId);
        EXPECT_TRUE(c->waitFor(T_DROP, 2));
        return c;
    }

    // Runs the server for a while without a client.
    void run(double seconds)
    {
        double end = steadySeconds() + seconds;
        while (steadySeconds() < end)
            server->processEvents(0.005);
    }

    // Declared before the server, and so destroyed after it, because the server may hold the
    // clock's address.
    ManualClock clock{SbTime(1700000000.0)};
    std::unique_ptr<Server> server;
    std::string greeting;
};

// Drops the records whose number depends on timing, so that the remaining order can be compared
// exactly: {T_START, T_DROP, T_RENDER, T_PILLAR} becomes {T_START, T_DROP}.
std::vector<int>
withoutMotion(const std::vector<int>& types)
{
    std::vector<int> kept;
    for (int t : types)
        if (t != T_RENDER && t != T_COLLISION && t != T_PILLAR && t != T_OTHERGUN)
            kept.push_back(t);
    return kept;
}

} // namespace

TEST_F(ServerTest, GreetsWhenReady)
{
    // An exact comparison, so anything else printed during construction fails the test too.
    EXPECT_EQ(greeting, "server is ready.\n");
}

TEST_F(ServerTest, TheFirstPlayerGetsId0AndPlaysTheRobot)
{
    onManualClock();
    auto alice = client();
    alice->join("alice");
    alice->collect(0.3);
    // The records at 0, 1 and 2 are read by position below, so the size is asserted first.
    ASSERT_GE(alice->inbox.size(), 3u);
    EXPECT_EQ(alice->inbox[0].type(), T_ID);
    EXPECT_EQ(alice->inbox[0].int32(8), 0);
    const Datagram& start = alice->inbox[1];
    ASSERT_EQ(start.type(), T_START);
    // The fields fill the record without gaps: the time at 8, the number of players at 16, and two
    // names of 50 bytes at 20 and 70, which ends at 120.
    ASSERT_EQ(start.bytes.size(), 120u);
    EXPECT_EQ(start.int32(16), 1);
    EXPECT_EQ(start.text(20, 50), "alice");
    EXPECT_EQ(start.text(70, 50), "the puck");
    // Stamped with the server's time.
    EXPECT_NEAR(start.time(8), clock.now().getValue(), 1e-6);
    const Datagram& drop = alice->inbox[2];
    ASSERT_EQ(drop.type(), T_DROP);
    // The puck lands just beside the centre, on a grid of 0.05.
    for (int k = 0; k < 2; k++) {
        // The two coordinates are floats at offsets 8 and 12.
        float v = drop.float32(8 + 4 * k);
        EXPECT_GE(v, 0.0f);
        EXPECT_LE(v, 4.95f);
        // A multiple of 0.05 becomes a whole number when multiplied by 20, from 0 up to 4.95 * 20
        // = 99. The tolerance covers float rounding.
        EXPECT_NEAR(v * 20, std::round(v * 20), 1e-3);
    }
    EXPECT_EQ(server->getNumPlayers(), 1);

    // A puck at rest and no shots: nothing to send until the robot fires.
    alice->inbox.clear();
    // A second of real time passes, but the manual clock stands still, so the robot's timer does
    // not come due.
    alice->collect(1.0);
    EXPECT_EQ(alice->count(T_RENDER), 0);
    EXPECT_EQ(alice->count(T_OTHERGUN), 0);
}

TEST_F(ServerTest, ASecondPlayerRestartsTheGameForTwoAndAThirdIsTurnedAway)
{
    auto alice = joined("alice", 0);
    // Gives the second join a score to wipe out; without it the zero checks below would pass even
    // if nothing were reset.
    server->goalScored(1);
    ASSERT_EQ(server->getScore(1), 1);
    // Reads the records caused by the goal, so that clearing the inbox leaves just what bob's
    // arrival brings.
    alice->collect(0.05);
    alice->inbox.clear();

    auto bob = client();
    bob->join("bob");
    bob->collect(0.2);
    alice->collect(0.1);
    EXPECT_EQ(withoutMotion(bob->types()), (std::vector<int>{T_ID, T_START, T_DROP}));
    EXPECT_EQ(bob->inbox[0].int32(8), 1);
    // Alice gets a new start and drop but no second id: she keeps the one she has.
    EXPECT_EQ(withoutMotion(alice->types()), (std::vector<int>{T_START, T_DROP}));
    EXPECT_EQ(server->getScore(0), 0);
    EXPECT_EQ(server->getScore(1), 0);
    EXPECT_EQ(server->getNumPlayers(), 2);

    alice->inbox.clear();
    bob->inbox.clear();
    auto carol = client();
    carol->join("carol");
    carol->collect(0.3);
    EXPECT_EQ(carol->types(), std::vector<int>{T_FULL});
    // The record has no fields: in the other records they begin at offset 8.
    EXPECT_EQ(carol->inbox[0].bytes.size(), 8u);
    alice->collect(0.05);
    EXPECT_EQ(withoutMotion(alice->types()), std::vector<int>{});
    EXPECT_EQ(server->getNumPlayers(), 2);
}

TEST_F(ServerTest, StartGameForTwoCarriesBothNames)
{
    auto alice = joined("alice", 0);
    auto bob = client();
    bob->join(std::string(51, 'b'));   // cut to 49 when stored
    Datagram start;
    ASSERT_TRUE(alice->waitFor(T_START, 2, &start));
    EXPECT_EQ(start.int32(16), 2);
    EXPECT_EQ(start.text(20, 50), "alice");
    // The field has 50 bytes, so 49 characters leave room for the terminating zero.
    EXPECT_EQ(start.text(70, 50), std::string(49, 'b'));
}

TEST_F(ServerTest, AGameRunsToFiveGoalsThenEndsWithoutADrop)
{
    auto alice = joined("alice", 0);
    // Level 0 gives the robot its longest interval, 5 s between shots.
    alice->level(0);
    GameLog log;
    ASSERT_TRUE(playToGameOver(*alice, 0, 240, log));
    EXPECT_GT(log.renderStates, 0);

    int score[2] = {0, 0};
    int lastGoal = -1;
    for (size_t i = 0; i < log.events.size(); i++) {
        const Datagram& d = log.events[i];
        if (d.type() == T_GOAL) {
            int team = d.int32(8);
            ASSERT_TRUE(team == 0 || team == 1);
            // A goal record carries the scoring team at 8 and that team's new score at 12. Goals
            // by teams 0, 1, 0 must therefore carry 1, 1, 2.
            EXPECT_EQ(d.int32(12), ++score[team]);
            lastGoal = int(i);
            // Every goal short of five is followed by a new puck.
            if (score[team] < 5) {
                // Asserted before the next record is indexed, since a log that broke off after a
                // goal would be read past its end.
                ASSERT_LT(i + 1, log.events.size());
                EXPECT_EQ(log.events[i + 1].type(), T_DROP);
            }
        }
    }
    ASSERT_GE(lastGoal, 0);
    int winner = log.events[lastGoal].int32(8);
    EXPECT_EQ(score[winner], 5);
    // The last goal must be the last record but one. With the check for T_OVER below, this rules
    // out a drop between the final goal and the end of the game.
    ASSERT_EQ(size_t(lastGoal) + 2, log.events.size());
    EXPECT_EQ(log.events.back().type(), T_OVER);
    EXPECT_EQ(log.events.back().int32(8), winner);

    // The simulation has stopped: no drop, no motion, and shots are ignored.
    alice->shoot(0, 0, -50, 0, 300, timeOfDay());
    alice->collect(0.5);
    EXPECT_EQ(alice->count(T_DROP), 0);
    // A shot that had been accepted would be flying during this half second and would show up as
    // render records.
    EXPECT_EQ(alice->count(T_RENDER), 0);

    // A new game starts from nothing.
    alice->newGame(0);
    alice->collect(0.2);
    EXPECT_EQ(withoutMotion(alice->types()), (std::vector<int>{T_START, T_DROP}));
    EXPECT_EQ(server->getScore(winner), 0);
}

TEST_F(ServerTest, NewGameInATwoPlayerGameIsForwardedToTheOther)
{
    auto alice = joined("alice", 0);
    auto bob = joined("bob", 1);
    server->goalScored(0);
    alice->collect(0.05);
    bob->collect(0.05);
    alice->inbox.clear();
    bob->inbox.clear();
    bob->newGame(1);
    alice->collect(0.2);
    bob->collect(0.05);
    // The request reaches alice with the asking player's id ahead of the restart, while bob, who
    // sent it, gets no copy of his own request.
    EXPECT_EQ(withoutMotion(alice->types()), (std::vector<int>{T_NEWGAME, T_START, T_DROP}));
    EXPECT_EQ(alice->inbox[0].int32(8), 1);
    EXPECT_EQ(withoutMotion(bob->types()), (std::vector<int>{T_START, T_DROP}));
    EXPECT_EQ(server->getScore(0), 0);
}

TEST_F(ServerTest, WhenPlayer0LeavesPlayer1GoesOnAgainstTheRobot)
{
    auto alice = joined("alice", 0);
    auto bob = joined("bob", 1);
    alice->leave(0);
    bob->collect(0.3);
    std::vector<int> types = withoutMotion(bob->types());
    // Bob gets no new id: he stays player 1 and the robot takes the empty slot 0. The names go by
    // slot, so "the puck" now comes first.
    ASSERT_EQ(types, (std::vector<int>{T_LEFT, T_START, T_DROP}));
    Datagram start;
    // A timeout of 0 is enough because the record was already collected above.
    ASSERT_TRUE(bob->waitFor(T_START, 0, &start));
    EXPECT_EQ(start.int32(16), 1);
    EXPECT_EQ(start.text(20, 50), "the puck");
    EXPECT_EQ(start.text(70, 50), "bob");
    EXPECT_EQ(server->getNumPlayers(), 1);
    EXPECT_EQ(server->robotId(), 0);

    // After a step that moved something, the robot's gun is shown to bob
    // at its end of the rink: rink y = -90 is scene z = +90.
    bob->inbox.clear();
    bob->shoot(1, 30, 50, 0, -100, timeOfDay());
    Datagram gun;
    ASSERT_TRUE(bob->waitFor(T_OTHERGUN, 2, &gun));
    // Eight bytes come before the first field, then four floats at 8, 12, 16 and 20. The one at 8
    // is not checked here.
    EXPECT_EQ(gun.bytes.size(), 24u);
    EXPECT_EQ(gun.float32(12), 2.0f);
    EXPECT_EQ(gun.float32(16), 90.0f);
    EXPECT_EQ(gun.float32(20), 0.0f);
    EXPECT_FALSE(server->isFinished());

    // The last player leaving ends the server.
    bob->leave(1);
    // The leave is handled only when the server runs, so it is pumped before isFinished is asked.
    bob->collect(0.1);
    EXPECT_TRUE(server->isFinished());
}

TEST_F(ServerTest, TheRobotFiresAtTheIntervalOfItsLevel)
{
    onManualClock();
    auto alice = joined("alice", 0);
    // The clock does not move while alice joins, so this is also the time at which the robot's
    // timer was started.
    const SbTime dropped = clock.now();
    EXPECT_DOUBLE_EQ(server->getRobotInterval(), 3.0);
    struct {
        int level;
        double interval;
    } levels[] = {{2, 1.25}, {7, 1.25}, {-1, 1.25}, {0, 5.0}, {1, 3.0}, {2, 1.25}};
    // Levels 0, 1 and 2 set 5, 3 and 1.25 s. Levels 7 and -1 are unknown and leave the interval as
    // it was, which is why they are tried after level 2 and expect 1.25.
    for (auto& l : levels) {
        alice->level(l.level);
        alice->collect(0.05);
        EXPECT_DOUBLE_EQ(server->getRobotInterval(), l.interval) << l.level;
    }

    // Robot shots show up as new shots of player 1, at these times after
    // the drop: the first at the old interval's end, then every 1.25 s.
    // The puck is put back at rest after every step, so that no goal
    // restarts the robot's timer.
    std::vector<double> fired;
    int lastCount = 0;
    while (fired.size() < 4 && stepTimers()) {
        ASSERT_EQ(server->getScore(0) + server->getScore(1), 0);
        int n = server->getSimulation().getNumShots(1);
        // A rise in the count marks a new shot. The count may also fall when a shot ends, so it is
        // compared with the last step and not with the highest value so far.
        if (n > lastCount)
            fired.push_back((clock.now() - dropped).getValue());
        lastCount = n;
        PuckData* puck = new PuckData(SbVec2f(1, 1), SbVec2f(0, 0), clock.now());
        puck->setRadius(3);
        server->getSimulation().setPuck(puck);
    }
    ASSERT_EQ(fired.size(), 4u);
    // A change of level does not move a timer that is already running. The first shot comes at the
    // 3 s set at the drop, and the later ones follow 1.25 s apart.
    const double expected[] = {3.0, 4.25, 5.5, 6.75};
    for (size_t i = 0; i < fired.size(); i++)
        EXPECT_NEAR(fired[i], expected[i], 1e-6) << i;
}

TEST_F(ServerTest, APillarIsNeverRaisedUnderThePuck)
{
    onManualClock();
    auto alice = joined("alice", 0);
    // The puck rests at (1, 1), about 1.4 from the centre of pillar 10 at (0, 0) and well within
    // the 5 at which they touch.
    PuckData* puck = new PuckData(SbVec2f(1, 1), SbVec2f(0, 0), clock.now());
    puck->setRadius(3);
    server->getSimulation().setPuck(puck);
    alice->inbox.clear();
    // There are far more calls than pillars, so that each of the other ten gets raised. The clock
    // stands still meanwhile, so none comes due to go down again.
    for (int k = 0; k < 300; k++)
        server->pillarUp();
    const Rink& rink = server->getSimulation().getRink();
    for (int i = 0; i < numPillars; i++)
        EXPECT_EQ(rink.pillarUp[i], i == 10 ? 0 : 1) << i;
    alice->collect(0.1);
    // One record for each pillar raised: of the 300 calls, those that raise nothing must send
    // nothing.
    EXPECT_EQ(alice->count(T_PILLAR), numPillars - 1);
    Datagram pillar;
    ASSERT_TRUE(alice->waitFor(T_PILLAR, 0, &pillar));
    // The record carries a time 3 s after the raising.
    EXPECT_NEAR(pillar.time(12), clock.now().getValue() + 3.0, 1e-6);
}

TEST_F(ServerTest, BadDatagramsAreIgnoredAndTheServerGoesOnServing)
{
    auto alice = joined("alice", 0);
    auto bob = joined("bob", 1);
    // The stranger has a socket of its own but does not join, so the server cannot match its
    // address to a player.
    auto stranger = client();
    alice->collect(0.05);
    alice->inbox.clear();
    bob->inbox.clear();

    struct Case {
        const char* what;
        // Not owned; the clients live in the test's own variables. The sender is part of the case,
        // because some of these records would be valid if another client had sent them.
        WireClient* from;
        std::vector<unsigned char> bytes;
    } cases[] = {
        {"empty-ish", alice.get(), {1, 2}},
        {"short shot", alice.get(), [] {
             auto b = Packer(T_SHOT).float32(0).float32(-50).float32(0).float32(100).int32(0).time(1).bytes;
             b.pop_back();
             return b;
         }()},
        {"short join", stranger.get(), Packer(T_JOIN).text("x", 40).bytes},
        {"unterminated join", stranger.get(), Packer(T_JOIN).text(std::string(52, 'q'), 52).bytes},
        {"shot of player 2", alice.get(),
         Packer(T_SHOT).float32(0).float32(-50).float32(0).float32(100).int32(2).time(timeOfDay()).bytes},
        {"shot with NaN", alice.get(),
         Packer(T_SHOT).float32(std::nanf("")).float32(-50).float32(0).float32(100).int32(0).time(timeOfDay()).bytes},
        {"shot with bad microseconds", alice.get(),
         Packer(T_SHOT).float32(0).float32(-50).float32(0).float32(100).int32(0).int32(5).int32(2000000).bytes},
        {"spoofed shot", stranger.get(),
         Packer(T_SHOT).float32(0).float32(-50).float32(0).float32(100).int32(0).time(timeOfDay()).bytes},
        {"shot in the other's name", bob.get(),
         Packer(T_SHOT).float32(0).float32(-50).float32(0).float32(100).int32(0).time(timeOfDay()).bytes},
        {"spoofed leave", stranger.get(), Packer(T_LEAVE).int32(0).bytes},
        {"leave in the other's name", bob.get(), Packer(T_LEAVE).int32(0).bytes},
        {"leave of player 5", alice.get(), Packer(T_LEAVE).int32(5).bytes},
        {"spoofed new game", stranger.get(), Packer(T_NEWGAME).int32(0).bytes},
        {"new game in the other's name", alice.get(), Packer(T_NEWGAME).int32(1).bytes},
        {"spoofed gun", stranger.get(), Packer(T_GUN).int32(0).float32(1).float32(2).float32(3).float32(0).bytes},
        {"gun in the other's name", bob.get(), Packer(T_GUN).int32(0).float32(1).float32(2).float32(3).float32(0).bytes},
        {"spoofed level", stranger.get(), Packer(T_LEVEL).int32(0).bytes},
        {"unknown level", alice.get(), Packer(T_LEVEL).int32(3).bytes},
        {"oversized junk", alice.get(), std::vector<unsigned char>(4000, 0x41)},
        {"a record the server sends", alice.get(), Packer(T_RENDER).bytes},
        {"the unused code", stranger.get(), Packer(13).bytes},
        {"a code beyond the table", alice.get(), Packer(99).int32(1).bytes},
    };
    ::testing::internal::CaptureStdout();
    // The server does not run during this loop. The datagrams wait in its socket and are handled
    // during the collecting that follows, still inside the capture.
    for (Case& c : cases)
        c.from->send(c.bytes);
    alice->collect(0.3);
    bob->collect(0.05);
    stranger->collect(0.05);
    std::string out = ::testing::internal::GetCapturedStdout();

    // Only unknown type codes are reported; broken or spoofed records of known types are dropped
    // silently. The junk's first four bytes, 0x41414141, read as the type 1094795585. Code 6 is
    // reported because the server sends it and does not accept it.
    EXPECT_EQ(out, "Unknown message: 1094795585\nUnknown message: 6\nUnknown message: 13\n"
                   "Unknown message: 99\n");
    // Each kind of bad record would leave its own trace: a leave would change the players, a shot
    // the shot counts, a level the interval, a new game would send starts and a gun would be
    // forwarded.
    EXPECT_EQ(server->getNumPlayers(), 2);
    EXPECT_FALSE(server->isFinished());
    EXPECT_EQ(server->getSimulation().getNumShots(0), 0);
    EXPECT_EQ(server->getSimulation().getNumShots(1), 0);
    EXPECT_DOUBLE_EQ(server->getRobotInterval(), 3.0);
    EXPECT_EQ(alice->count(T_START) + bob->count(T_START), 0);
    EXPECT_EQ(alice->count(T_OTHERGUN) + bob->count(T_OTHERGUN), 0);
    EXPECT_TRUE(stranger->inbox.empty());

    // Still serving: a proper shot flies, a proper gun is forwarded.
    alice->shoot(0, 20, -50, 0, 100, timeOfDay());
    EXPECT_TRUE(bob->waitFor(T_RENDER, 2));
    bob->gun(1, 1, 2, -90, 0.25f);
    Datagram gun;
    ASSERT_TRUE(alice->waitFor(T_OTHERGUN, 2, &gun));
    // The forwarded record leaves out the sender's id, so the position that followed the id in
    // bob's record starts at offset 8 here.
    EXPECT_EQ(gun.float32(8), 1.0f);
    EXPECT_EQ(gun.float32(16), -90.0f);
    EXPECT_EQ(gun.float32(20), 0.25f);
}

TEST_F(ServerTest, ARepeatedJoinKeepsItsSlot)
{
    auto alice = joined("alice", 0);
    alice->join("alice");
    Datagram id;
    ASSERT_TRUE(alice->waitFor(T_ID, 1, &id));
    EXPECT_EQ(id.int32(8), 0);
    // The second join comes from the same socket and is taken as the same player, not as a second
    // one.
    EXPECT_EQ(server->getNumPlayers(), 1);
}

TEST_F(ServerTest, NoMoreThanSevenShotsFlyPerPlayer)
{
    auto alice = joined("alice", 0);
    // These shots are slow and start away from the puck. At 10 per second they move about 2 units
    // while alice collects, so none ends and makes room for another.
    for (int k = 0; k < 10; k++)
        alice->shoot(0, -40 + 2 * k, -80, 0, 10, timeOfDay());
    alice->collect(0.2);
    EXPECT_EQ(server->getSimulation().getNumShots(0), 7);
}

TEST_F(ServerTest, AShotFromOffTheIceOrFarFromTheServersTimeIsIgnored)
{
    onManualClock();
    auto alice = joined("alice", 0);
    const double now = clock.now().getValue();
    struct {
        float x, y;
        double time;
        // The number of shots in flight after this row, counted over the whole table: the first
        // four leave it at 0 and the last brings it to 1.
        int flying;
    } shots[] = {
        {0, -80, now + 10, 0},      // from the future: would move the puck there
        {0, -80, now - 1000, 0},    // from long ago
        {500, -80, now, 0},         // off the ice at the side
        {0, -9000, now, 0},         // far behind the end wall
        {0, -90, now - 0.5, 1},     // from the player's end, a moment ago
    };
    // Each shot is handled before the next is sent, so a wrong count points to its own row.
    for (auto& shot : shots) {
        alice->shoot(0, shot.x, shot.y, 0, 100, shot.time);
        alice->collect(0.05);
        // The accepted shot is half a second old and has come from y = -90 to about -40 at 100 per
        // second, still short of the puck, so it counts as flying.
        EXPECT_EQ(server->getSimulation().getNumShots(0), shot.flying) << shot.x << " " << shot.y;
    }
}

TEST_F(ServerTest, TheRobotShootsThePuckTowardThePlayersGoal)
{
    auto alice = joined("alice", 0);   // the robot is player 1, at y = +90
    // From rest the puck goes into the goal mouth; a moving puck, led by
    // 0.3 s, at least heads for that end of the rink.
    struct Case {
        float x, y, vx, vy;
        // How far from the middle the puck may cross the goal line. A reach of 6.6 is the half
        // width 9.6 less the radius 3, so the puck fits between the posts; 56 is just inside the
        // 57 at which it would touch a side wall.
        float reach;
    } cases[] = {{2, 2, 0, 0, 6.6f},    {-30, 40, 0, 0, 6.6f}, {25, -10, 0, 0, 6.6f},
                 {10, 20, 20, 0, 56.0f}, {-5, 30, 0, 15, 56.0f}};
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.x << ", " << c.y << " moving " << c.vx << ", " << c.vy);
        SimulationState& sim = server->getSimulation();
        // Clears what the previous case left behind, so that exactly one shot of player 1 is
        // expected below.
        sim.reset();
        SbTime now = SbTime::getTimeOfDay();
        PuckData* puck = new PuckData(SbVec2f(c.x, c.y), SbVec2f(c.vx, c.vy), now);
        puck->setRadius(3);
        sim.setPuck(puck);
        // Fired directly instead of by its timer. The server's events are not run inside this
        // loop, so the simulation moves on only by the call to simulate.
        server->shootRobotGun();
        ASSERT_EQ(sim.getNumShots(1), 1);
        const ShotData* shot = sim.getShot(1, 0);
        EXPECT_NEAR(shot->currentPosition[0], c.x, 0.5);   // the gun follows the puck
        EXPECT_LT(shot->velocity[1], 0);

        // Let the shot arrive; the puck then heads for the goal mouth at
        // y = -90.
        ASSERT_EQ(sim.getNextCollisionType(), SHOT_HIT_PUCK);
        SbTime hit = sim.getNextCollisionTime();
        // Goes just past the hit, so that the velocity read below is the one the shot gave the
        // puck.
        sim.simulate(hit + SbTime(0.001));
        const PuckData* p = sim.getPuck();
        // Also guards the division below: a puck not moving towards negative y would give an
        // infinite or negative time.
        ASSERT_LT(p->velocity[1], 0);
        // Follows a straight line to y = -90. A puck at (2, 2) moving at (-1, -46) needs -92 / -46
        // = 2 s and crosses at x = 2 - 2 = 0.
        float t = (-90 - p->currentPosition[1]) / p->velocity[1];
        float xAtGoal = p->currentPosition[0] + p->velocity[0] * t;
        EXPECT_LT(std::fabs(xAtGoal), c.reach);
    }
    alice->collect(0.05);
}
