// The player's connection: joining from the start-up scene, the records
// it takes and what it prints for them, the server's clock, leaving, and
// the ways start-up can fail.

#include "PlayerFixture.h"

#include <Inventor/nodes/SoSeparator.h>

#include <QKeyEvent>
#include <QMouseEvent>

#include <gtest/gtest.h>

#include <csignal>
#include <cstring>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <pwd.h>
#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

namespace {

// Looks up the real user id in the password database. A missing entry or a missing name gives an
// empty string, since building a std::string from a null pointer is undefined.
std::string
expectedLoginName()
{
    const passwd* entry = getpwuid(getuid());
    // getpwuid may reuse its storage on a later call, so the name is copied into the returned
    // string at once.
    return entry && entry->pw_name ? entry->pw_name : "";
}

// For death tests whose dying child would print the game's lines.
void
quietStdout()
{
    // This redirects the stream for the rest of the process and nothing puts it back, so call it
    // just where the process is about to end, as in the child of an EXPECT_EXIT.
    std::freopen("/dev/null", "w", stdout);
}

// Hands a left press at window pixel (x, y), y counted from the top, straight to the player. No
// event loop is involved, so the effects can be checked as soon as this returns. No release
// follows.
void
click(Player& player, int x, int y)
{
    QMouseEvent press(QEvent::MouseButtonPress, QPointF(x, y), Qt::LeftButton, Qt::LeftButton,
                      Qt::NoModifier);
    player.handleEvents(&press);
}

// The event has key code 0 and carries just the text, so the tests rely on the player telling keys
// apart by their text.
void
key(Player& player, const char* text)
{
    QKeyEvent press(QEvent::KeyPress, 0, Qt::NoModifier, QString(text));
    player.handleEvents(&press);
}

// A scratch folder with the game's data files, one of them changed.
class ScratchData {
  public:
    // The source folder is relative, so build this before any chdir. The copy lands in dir/data,
    // which is why the names given to write, read and remove begin with "data/".
    ScratchData()
    {
        // mkdtemp replaces the six X's in place, so the pattern has to be a writable array and not
        // a pointer to a literal.
        char pattern[] = "/tmp/playerdata.XXXXXX";
        dir = mkdtemp(pattern);
        std::string cmd = "cp -r data '" + dir + "/'";
        EXPECT_EQ(std::system(cmd.c_str()), 0);
    }
    // Removes the whole tree, whatever a test has added to it. A death test's child ends by
    // exiting, which does not destroy the test's local objects, so the folder survives the child
    // and goes when the test itself returns.
    ~ScratchData()
    {
        std::string cmd = "rm -rf '" + dir + "'";
        (void)std::system(cmd.c_str());
    }
    // Replaces the file's whole content. The stream is a temporary, closed at the end of the
    // statement, so the text is on disk before a child process opens the file.
    void write(const std::string& name, const std::string& text)
    {
        std::ofstream(dir + "/" + name) << text;
    }
    void remove(const std::string& name) { std::remove((dir + "/" + name).c_str()); }
    // A file that cannot be opened reads as an empty string, with no error; a caller that depends
    // on the content has to check for that.
    std::string read(const std::string& name)
    {
        std::ifstream in(dir + "/" + name);
        return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
    }
    // An absolute path without a closing slash, so it stays valid after the test has changed
    // folder.
    std::string dir;
};

} // namespace

TEST_F(PlayerTest, AClickJoinsOnlyOnTheStartUpScenesGeometryAndOnlyOnce)
{
    EXPECT_TRUE(player->isJoining());
    // The grey corner of the window is no part of the scene.
    click(*player, 4, 4);
    EXPECT_TRUE(player->isJoining());
    EXPECT_TRUE(sent().empty());

    // The middle of the window shows the patch of ice and the puck.
    click(*player, 320, 300);
    EXPECT_FALSE(player->isJoining());
    // sent() hands over what has arrived since the last call, so this holds the join of this click
    // and leaves nothing behind for the check after the next one.
    std::vector<Datagram> joins = sent();
    ASSERT_EQ(joins.size(), 1u);
    EXPECT_EQ(joins[0].type(), T_JOIN);
    // The name field starts at byte 8 and takes 52 bytes: 8 + 52 = 60.
    ASSERT_EQ(joins[0].bytes.size(), 60u);
    // Longer login names are cut: one of 55 characters is expected as its first 49, which leaves 3
    // bytes of the field over.
    EXPECT_EQ(joins[0].text(8, 52), expectedLoginName().substr(0, 49));

    // The same pixel hit the scene a moment ago, so it is the end of joining that silences this
    // click, not its place.
    click(*player, 320, 300);
    EXPECT_TRUE(sent().empty());
}

// The cases run in order on one player, so the state one record leaves is what the next one meets.
// The whole output is compared, which makes an extra line fail as surely as a missing one.
TEST_F(PlayerTest, EachRecordTypeIsPrintedAsItsLineOrNotAtAll)
{
    startAs(0);
    // The last two rows are player id records without an id: one stops before the value, the other
    // is cut to two bytes below. Neither may print a line with an id that was not there.
    struct Case {
        const char* what;
        Packer record;
        std::string line;
    } cases[] = {
        {"player id", playerIdRecord(0), "we can play! player id is 0\n"},
        {"start game", startGameRecord(clockNow, 1, "bob", "the puck"), "start the game!\n"},
        {"other player left", Packer(T_LEFT), "other player left the game!\n"},
        {"new game request", Packer(T_NEWGAME).int32(1), "other player requested a new game\n"},
        {"render state", renderRecord({}, {}, 1, 1, clockNow + 1), ""},
        {"drop", dropRecord(1, 1, clockNow + 1), ""},
        {"goal", goalRecord(1, 1), ""},
        {"pillar", pillarRecord(3, clockNow + 3), ""},
        {"collision", collisionRecord(2, 60, 0, -1, 0), ""},
        {"other gun", otherGunRecord(5, 2, -90, 0.5f), ""},
        {"game over", gameOverRecord(1), ""},
        {"the unused code", Packer(13), "unknown msg received: 13\n"},
        {"a code beyond the table", Packer(99), "unknown msg received: 99\n"},
        {"a record players send", Packer(T_SHOT).float32(0).float32(0).float32(0).float32(0).int32(0).time(1),
         "unknown msg received: 4\n"},
        {"a record cut short", Packer(T_ID), ""},
        {"two bytes", Packer(T_ID), ""},
    };
    // Index 15 is the "two bytes" row, the last of the sixteen. A row added ahead of it moves it,
    // and this number has to follow.
    cases[15].record.bytes.resize(2);
    for (Case& c : cases) {
        SCOPED_TRACE(c.what);
        EXPECT_EQ(printed([&] { fromServer(c.record); }), c.line);
    }
}

TEST_F(PlayerTest, AGameInProgressEndsTheProgramWithStatus0)
{
    // The exit happens in a child process, so the test's own player lives on. The death test
    // matches standard error, and the anchors ask for this one line and nothing around it.
    EXPECT_EXIT(
        {
            // Standard output to where the death test looks.
            dup2(2, 1);
            fromServer(Packer(T_FULL));
        },
        ::testing::ExitedWithCode(0), "^sorry, game in progress.\n$");
}

TEST_F(PlayerTest, OnlyTheServersDatagramsCount)
{
    // The id is 1 while the player still has 0, so taking the record would show both in the output
    // and in getPlayerId.
    Packer id = playerIdRecord(1);
    // Each of the two false senders differs from the server in one respect, here the port and
    // below the address, so a check of just one of them would let the other through.
    sockaddr_in otherPort = SoSocket::ipv4Address(INADDR_LOOPBACK, port + 2);
    sockaddr_in otherMachine = SoSocket::ipv4Address(0x0a000001, port);   // 10.0.0.1
    EXPECT_EQ(printed([&] {
                  player->handleDatagram(id.bytes.data(), int(id.bytes.size()), otherPort);
                  player->handleDatagram(id.bytes.data(), int(id.bytes.size()), otherMachine);
              }),
              "");
    EXPECT_EQ(player->getPlayerId(), 0);

    // The machine's own name may stand for another loopback address than
    // the one its server answers from: still the server.
    sockaddr_in alias = SoSocket::ipv4Address(0x7f000101, port);   // 127.0.1.1
    // The same bytes that were refused above are taken now, which shows that the sender decided it
    // and not the content.
    EXPECT_EQ(printed([&] { player->handleDatagram(id.bytes.data(), int(id.bytes.size()), alias); }),
              "we can play! player id is 1\n");
    EXPECT_EQ(player->getPlayerId(), 1);
}

TEST_F(PlayerTest, EveryDatagramWaitingOnTheSocketIsHandled)
{
    // The datagrams below are addressed to this port and leave from the server's own socket, as
    // the player drops those of other senders.
    int playerPort = player->getSocket()->getLocalPort();
    sockaddr_in to = SoSocket::ipv4Address(INADDR_LOOPBACK, playerPort);
    // Alternating ids make the printed lines show the order as well as the number: a lost middle
    // record would leave 1, 1.
    for (int id : {1, 0, 1}) {
        Packer p = playerIdRecord(id);
        ASSERT_EQ(sendto(server->fd, p.bytes.data(), p.bytes.size(), 0,
                         reinterpret_cast<sockaddr*>(&to), sizeof(to)),
                  ssize_t(p.bytes.size()));
    }
    // Gives the loopback datagrams time to be queued, so that the single call below finds the
    // three of them waiting.
    usleep(50000);
    EXPECT_EQ(printed([&] { player->processSocket(); }),
              "we can play! player id is 1\nwe can play! player id is 0\n"
              "we can play! player id is 1\n");
}

TEST_F(PlayerTest, RecordsOfTheArenaAndInputWaitForTheFirstStartGame)
{
    click(*player, 320, 300);
    // Takes the join record out of the way, so the later checks see nothing but what the keys
    // send.
    sent();
    printed([&] {
        fromServer(playerIdRecord(0));
        fromServer(renderRecord({}, {}, 1, 2, clockNow));
        fromServer(dropRecord(1, 2, clockNow));
        fromServer(goalRecord(0, 1));
        fromServer(pillarRecord(2, clockNow + 3));
        fromServer(collisionRecord(2, 60, 0, -1, 0));
        fromServer(gameOverRecord(0));
    });
    EXPECT_FALSE(player->isArenaBuilt());
    EXPECT_TRUE(player->requests.empty());
    // The render and drop records both put the puck at (1, 2); (0, 0) shows that neither was kept.
    EXPECT_EQ(player->getState().puckPosition, SbVec2f(0, 0));
    // Keys do nothing yet.
    key(*player, "g");
    key(*player, " ");
    EXPECT_TRUE(sent().empty());

    printed([&] { fromServer(startGameRecord(clockNow, 1, "alice", "the puck")); });
    EXPECT_TRUE(player->isArenaBuilt());
    EXPECT_EQ(printed([&] { key(*player, "g"); }), "you requested a new game\n");
    // Exactly one record: the "g" pressed before the start was dropped, not saved up for later.
    EXPECT_EQ(sent().size(), 1u);
}

// The player keeps the server's time as a reading that runs on with its own clock between records.
// The test moves that clock by hand and gives each record a time that differs from the running
// value, so a record that failed to set it would show.
TEST_F(PlayerTest, TheServersClockIsTakenFromStartDropAndEveryNewerState)
{
    printed([&] { fromServer(playerIdRecord(0)); });
    const double server0 = 5000.0;   // the server's clock is not ours
    printed([&] { fromServer(startGameRecord(server0, 1, "alice", "the puck")); });
    EXPECT_DOUBLE_EQ(player->serverTime().getValue(), server0);
    advance(2.5);
    EXPECT_DOUBLE_EQ(player->serverTime().getValue(), server0 + 2.5);

    // By its own reckoning the player is at 5002.5 here; the drop moves it to 5010.
    fromServer(dropRecord(1, 2, server0 + 10));
    EXPECT_DOUBLE_EQ(player->serverTime().getValue(), server0 + 10);
    advance(1);

    fromServer(renderRecord({{5, 6, 0, 100}}, {}, 7, 8, server0 + 12));
    EXPECT_DOUBLE_EQ(player->serverTime().getValue(), server0 + 12);
    EXPECT_EQ(player->getState().puckPosition, SbVec2f(7, 8));
    EXPECT_EQ(player->getState().numShots[0], 1);

    // A state older than the one taken came late: dropped whole.
    advance(0.5);
    // This state is stamped 5011.9 and the last one taken 5012, while the running clock is at
    // 5012.5. Puck, shots and clock must stay as they are, so the comparison is with the last
    // stamp and nothing is applied before it.
    fromServer(renderRecord({}, {{1, 1, 0, 1}}, 30, 30, server0 + 11.9));
    EXPECT_EQ(player->getState().puckPosition, SbVec2f(7, 8));
    EXPECT_EQ(player->getState().numShots[0], 1);
    EXPECT_EQ(player->getState().numShots[1], 0);
    EXPECT_DOUBLE_EQ(player->serverTime().getValue(), server0 + 12.5);

    // One of the same time is no older.
    fromServer(renderRecord({}, {}, 31, 32, server0 + 12));
    EXPECT_EQ(player->getState().puckPosition, SbVec2f(31, 32));
    // An equal stamp is taken and sets the clock back from 5012.5 to 5012, so serverTime can step
    // backwards.
    EXPECT_DOUBLE_EQ(player->serverTime().getValue(), server0 + 12);
}

TEST_F(PlayerTest, LeavingSendsLeaveGameWithTheIdAndEndsWithStatus0)
{
    click(*player, 320, 300);
    printed([&] { fromServer(playerIdRecord(1)); });
    sent();
    // leaveGame runs in the death test's child, which shares the player's socket; its last record
    // therefore still reaches the server checked below.
    EXPECT_EXIT(player->leaveGame(), ::testing::ExitedWithCode(0), "");
    Datagram leave;
    ASSERT_TRUE(server->waitFor(T_LEAVE, 2, &leave));
    // Eight bytes ahead of the value and four for the id make 12.
    EXPECT_EQ(leave.bytes.size(), 12u);
    EXPECT_EQ(leave.int32(8), 1);
}

TEST_F(PlayerTest, LeavingBeforeTheServerTookThePlayerEndsItsOwnServer)
{
    // A stand-in for the server process the program started.
    pid_t own = fork();
    if (own == 0) {
        pause();
        _exit(0);
    }
    player->setOwnServer(own);
    click(*player, 320, 300);   // JoinGame went out, no PlayerId came back
    EXPECT_EXIT(player->leaveGame(), ::testing::ExitedWithCode(0), "");
    int status = 0;
    ASSERT_EQ(waitpid(own, &status, 0), own);
    EXPECT_TRUE(WIFSIGNALED(status));
    EXPECT_EQ(WTERMSIG(status), SIGTERM);
}

TEST_F(PlayerTest, AServerMachineThatCannotBeFoundEndsTheProgram)
{
    player.reset();
    // Names under .invalid are reserved and do not resolve, so the lookup fails on any machine.
    // The constructor itself ends the program, with status 1 where a bad start-up scene gives 0.
    EXPECT_EXIT(RecordingPlayer("no-such-machine.invalid", nullptr, 0, port),
                ::testing::ExitedWithCode(1), "Cannot find the game's machine no-such-machine.invalid");
}

TEST_F(PlayerTest, AMissingOrUnreadableStartUpSceneEndsTheProgramWithStatus0)
{
    player.reset();
    ScratchData data;
    char here[4096];
    ASSERT_NE(getcwd(here, sizeof here), nullptr);
    // The player opens its scene by a path relative to the current folder, so moving into the
    // scratch folder is what makes it meet the changed file.
    ASSERT_EQ(chdir(data.dir.c_str()), 0);
    // The file opens and has a valid header, but width takes a single number, so reading fails at
    // the second one. That calls for a different message from a file that cannot be opened.
    data.write("data/startup.iv", "#Inventor V2.1 ascii\nSeparator { Cube { width 1 2 } }\n");
    EXPECT_EXIT(RecordingPlayer("127.0.0.1", nullptr, 0, port), ::testing::ExitedWithCode(0),
                "can't read file data/startup.iv");
    data.remove("data/startup.iv");
    EXPECT_EXIT(RecordingPlayer("127.0.0.1", nullptr, 0, port), ::testing::ExitedWithCode(0),
                "can't open data/startup.iv");
    // A pipe would keep the reader waiting for ever: not a file to open.
    ASSERT_EQ(mkfifo((data.dir + "/data/startup.iv").c_str(), 0600), 0);
    EXPECT_EXIT(RecordingPlayer("127.0.0.1", nullptr, 0, port), ::testing::ExitedWithCode(0),
                "can't open data/startup.iv");
    // Later tests in this process look for data/ from the old folder, and the scratch folder is
    // about to be removed.
    ASSERT_EQ(chdir(here), 0);
}

TEST_F(PlayerTest, AMissingNodeOfTheArenaOrScoreboardEndsTheProgramNamingIt)
{
    ScratchData data;
    const std::string arena = data.read("data/arena.iv");
    const std::string board = data.read("data/scoreboard.iv");
    ASSERT_FALSE(arena.empty());
    // Each case renames a node or engine (where it is defined and used) or
    // defines it as something of another kind.
    struct Case {
        const char* file;
        const char* from;
        const char* to;
        // The quoted name expected in the error output. It is the old name in every case, as that
        // is the one the program still looks for.
        const char* named;
    } cases[] = {
        {"data/arena.iv", "puckLoc", "puckSpot", "\"puckLoc\""},
        {"data/arena.iv", "GoalTrigger", "GoalLamp", "\"GoalTrigger\""},
        {"data/arena.iv", "oppGoalRotation", "oppGoalTurn", "\"oppGoalRotation\""},
        {"data/arena.iv", "DEF puckLoc Translation", "DEF puckLoc Transform", "\"puckLoc\""},
        {"data/scoreboard.iv", "Team1Score", "Team1Points", "\"Team1Score\""},
        {"data/arena.iv", "stageTwoRot", "stageTwoTurn", "\"stageTwoRot\""},
    };
    char here[4096];
    ASSERT_NE(getcwd(here, sizeof here), nullptr);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.from);
        std::string text = c.file == std::string("data/arena.iv") ? arena : board;
        // A blank in the text marks a case that changes the kind: it already contains its DEF and
        // is replaced as it stands. A plain name is replaced twice, once after "DEF " and once
        // after "USE ", so the scene file stays readable under the new name.
        const bool kind = std::strchr(c.from, ' ') != nullptr;
        const std::string whats[2] = {"DEF ", "USE "};
        for (const std::string& what : kind ? std::vector<std::string>{""}
                                            : std::vector<std::string>(whats, whats + 2)) {
            const std::string from = what + c.from, to = what + c.to;
            // The search resumes at the start of the replacement, so the new text must not contain
            // the old: puckLoc to puckSpot ends, puckLoc to puckLoc2 would loop for ever.
            for (size_t at = text.find(from); at != std::string::npos; at = text.find(from, at))
                text.replace(at, from.size(), to);
        }
        ASSERT_EQ(text.find(std::string("DEF ") + c.from), std::string::npos);
        data.write(c.file, text);
        // The id goes to the player in this process, the start of the game just to the child
        // below. The arena is therefore not built here, and the next case again meets a player
        // that has yet to load it.
        printed([&] { fromServer(playerIdRecord(0)); });
        ASSERT_EQ(chdir(data.dir.c_str()), 0);
        EXPECT_EXIT(
            {
                quietStdout();
                fromServer(startGameRecord(clockNow, 1, "a", "b"));
            },
            ::testing::ExitedWithCode(1), c.named);
        ASSERT_EQ(chdir(here), 0);
        // Both files are put back whichever was changed, so that the changes do not add up from
        // case to case.
        data.write("data/arena.iv", arena);
        data.write("data/scoreboard.iv", board);
    }
}
