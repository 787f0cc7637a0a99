/*
 * Drives a player's program from a test without a real server. Records are packed by byte layout
 * and given straight to the player's datagram handler, while what the player sends travels over
 * loopback to the fake server, where sent() collects it. SetUp() needs its order: clock, port,
 * server, then the player that uses them. Named scene nodes and engines are read back to see what
 * the player would show.
 */
#include "PlayerFixture.h"

#include <Inventor/SoDB.h>
#include <Inventor/engines/SoEngine.h>
#include <Inventor/engines/SoEngineOutput.h>
#include <Inventor/fields/SoMFString.h>
#include <Inventor/fields/SoSFBool.h>
#include <Inventor/nodes/SoNode.h>

#include <QMouseEvent>

std::vector<int>
RecordingPlayer::takeEffects()
{
    std::vector<int> effects;
    for (const Request& r : requests)
        effects.push_back(r.effect);
    // Clearing makes each call report only what was asked for since the one before.
    requests.clear();
    return effects;
}

Packer
startGameRecord(double time, int numPlayers, const std::string& name0, const std::string& name1)
{
    Packer p(T_START);
    p.time(time).int32(numPlayers).text(name0, 50).text(name1, 50);
    return p;
}

Packer
playerIdRecord(int id)
{
    Packer p(T_ID);
    p.int32(id);
    return p;
}

Packer
dropRecord(float x, float y, double time)
{
    Packer p(T_DROP);
    p.float32(x).float32(y).time(time);
    return p;
}

Packer
goalRecord(int team, int score)
{
    Packer p(T_GOAL);
    p.int32(team).int32(score);
    return p;
}

Packer
gameOverRecord(int winner)
{
    Packer p(T_OVER);
    p.int32(winner);
    return p;
}

Packer
pillarRecord(int pillar, double downTime)
{
    Packer p(T_PILLAR);
    p.int32(pillar).time(downTime);
    return p;
}

Packer
collisionRecord(int type, float px, float py, float nx, float ny)
{
    Packer p(T_COLLISION);
    p.int32(type).float32(px).float32(py).float32(nx).float32(ny);
    return p;
}

Packer
otherGunRecord(float x, float y, float z, float angle)
{
    Packer p(T_OTHERGUN);
    p.float32(x).float32(y).float32(z).float32(angle);
    return p;
}

// Both shot counts come first, then seven slots per player, positions of both players before
// directions of both. Unused slots are packed as zeros, so the size is fixed: 8 bytes of header, 8
// of counts and 28 * 8 of slots put the puck at offset 240. Pass at most seven shots per player,
// because the count is written as given.
Packer
renderRecord(const std::vector<ShotValues>& shots0, const std::vector<ShotValues>& shots1,
             float puckX, float puckY, double time)
{
    const std::vector<ShotValues>* shots[2] = {&shots0, &shots1};
    Packer p(T_RENDER);
    p.int32(int(shots0.size())).int32(int(shots1.size()));
    for (int field = 0; field < 2; field++)        // positions, then directions
        for (int player = 0; player < 2; player++)
            for (int j = 0; j < 7; j++) {
                const std::vector<ShotValues>& mine = *shots[player];
                ShotValues v = j < int(mine.size()) ? mine[j] : ShotValues{0, 0, 0, 0};
                p.float32(field == 0 ? v.x : v.dx).float32(field == 0 ? v.y : v.dy);
            }
    p.float32(puckX).float32(puckY).time(time);
    return p;
}

double PlayerTest::clockNow = 0;

SbTime
PlayerTest::testClock()
{
    return SbTime(clockNow);
}

void
PlayerTest::advance(double seconds)
{
    clockNow += seconds;
}

void
PlayerTest::SetUp()
{
    SoDB::init();
    // The clock is static and keeps its value between tests, so each test sets it again.
    clockNow = 1700000000.0;
    port = freeUdpPort();
    ASSERT_GT(port, 0);
    server = std::make_unique<FakeServer>(port);
    ASSERT_GE(server->fd, 0);
    makePlayer();
}

void
PlayerTest::TearDown()
{
    player.reset();
    server.reset();
}

void
PlayerTest::makePlayer()
{
    // The old player has to go first. A plain assignment would build the new one while the old one
    // was still alive.
    player.reset();
    ::testing::internal::CaptureStdout();
    player = std::make_unique<RecordingPlayer>("127.0.0.1", nullptr, 0, port);
    ::testing::internal::GetCapturedStdout();
    player->setClock(testClock);
}

void
PlayerTest::fromServer(const Packer& record)
{
    // The record doesn't pass through a socket, so it has been handled when this call returns.
    sockaddr_in from = server->address();
    player->handleDatagram(record.bytes.data(), int(record.bytes.size()), from);
}

std::string
PlayerTest::printed(const std::function<void()>& call)
{
    ::testing::internal::CaptureStdout();
    call();
    return ::testing::internal::GetCapturedStdout();
}

void
PlayerTest::join()
{
    QMouseEvent press(QEvent::MouseButtonPress, QPointF(320, 300), Qt::LeftButton, Qt::LeftButton,
                      Qt::NoModifier);
    player->handleEvents(&press);
    EXPECT_FALSE(player->isJoining());
    // Takes the JoinGame off the server's socket, so that a later sent() starts with what the test
    // itself caused.
    EXPECT_TRUE(server->waitFor(T_JOIN, 1));
}

void
PlayerTest::startAs(int id, int numPlayers, float dropX, float dropY)
{
    join();
    // The id comes first, then the start, then the drop. Their printed text is swallowed here and
    // their sound requests are discarded below, which leaves a test with only its own.
    printed([&] {
        fromServer(playerIdRecord(id));
        fromServer(startGameRecord(clockNow, numPlayers, "alice", "the puck"));
        fromServer(dropRecord(dropX, dropY, clockNow));
    });
    player->takeEffects();
}

std::vector<Datagram>
PlayerTest::sent(double seconds)
{
    return server->receive(seconds);
}

std::string
textOf(const char* name)
{
    SoNode* node = SoNode::getByName(name);
    // The two marker texts let a failed check tell a missing node or a node without strings from
    // an empty text.
    if (!node)
        return "(missing)";
    SoField* field = node->getField("string");
    if (!field || !field->isOfType(SoMFString::getClassTypeId()))
        return "(no text)";
    SoMFString* text = static_cast<SoMFString*>(field);
    return text->getNum() > 0 ? (*text)[0].getString() : "";
}

bool
engineActive(const char* name)
{
    SoEngine* engine = SoEngine::getByName(name);
    if (!engine)
        return false;
    SoEngineOutput* output = engine->getOutput("isActive");
    if (!output)
        return false;
    // Reading a field connected to the output makes the engine evaluate it now. The connection
    // ends with the field at the end of the function.
    SoSFBool probe;
    probe.connectFrom(output);
    return probe.getValue();
}
