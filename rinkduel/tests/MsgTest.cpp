// Records on the wire: sizes, byte layouts, and what decoding refuses.

#include "Msg.h"
#include "WireClient.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <limits>
#include <memory>
#include <vector>

namespace {

// Checks the wire format from both sides. encoded() and asDatagram() turn a record into bytes
// whose fields are then read at fixed offsets, while Packer builds datagrams by hand for decode()
// to take or refuse, so that encoder and decoder are not merely tested against each other.
// recordOfType() supplies a fresh record for a type code, which lets tests loop over allTypes or
// over a table of cases.
std::vector<unsigned char>
encoded(const Command& c)
{
    // The filler is not zero, so a byte that encode() counts but does not write shows up in a
    // comparison instead of passing for a cleared one.
    std::vector<unsigned char> bytes(largestRecordSize, 0xEE);
    int n = c.encode(bytes.data());
    bytes.resize(n);
    return bytes;
}

// Wraps the encoded bytes so that a test can read them by offset with int32(), float32(), time()
// and text().
Datagram
asDatagram(const Command& c)
{
    Datagram d;
    d.bytes = encoded(c);
    return d;
}

// Types without a case, such as 2 and 8, come back as a plain Command, which is a header and
// nothing more.
std::unique_ptr<Command>
recordOfType(int type)
{
    switch (type) {
    case 1: return std::make_unique<JoinGame>();
    case 3: return std::make_unique<StartGame>();
    case 4: return std::make_unique<Shot>();
    case 5: return std::make_unique<PlayerId>();
    case 6: return std::make_unique<RenderState>();
    case 7: return std::make_unique<LeaveGame>();
    case 9: return std::make_unique<DropPuck>();
    case 10: return std::make_unique<GoalScored>();
    case 11: return std::make_unique<GameOver>();
    case 12: return std::make_unique<NewGameRequest>();
    case 14: return std::make_unique<PillarUp>();
    case 15: return std::make_unique<CollisionState>();
    case 16: return std::make_unique<Gun>();
    case 17: return std::make_unique<OtherGun>();
    case 18: return std::make_unique<GameLevel>();
    default: return std::make_unique<Command>(type);
    }
}

// 13 is missing because no record has that type. The size test pairs this list with its own table
// by index, so a type added here needs its size at the same place there.
const int allTypes[] = {1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12, 14, 15, 16, 17, 18};

} // namespace

TEST(Msg, EveryRecordHasTheSizeOfItsTypeAndAHeaderOfTypeAndZero)
{
    // In the order of allTypes. Type 4, for example, is 8 bytes of header, four floats, a player
    // id and 8 bytes of time: 8 + 16 + 4 + 8 = 36.
    const int expected[] = {60, 8, 120, 36, 12, 256, 12, 8, 24, 16, 12, 12, 20, 28, 28, 24, 12};
    for (size_t i = 0; i < sizeof(allTypes) / sizeof(allTypes[0]); i++) {
        int type = allTypes[i];
        SCOPED_TRACE(type);
        std::unique_ptr<Command> c = recordOfType(type);
        EXPECT_EQ(c->type, type);
        EXPECT_EQ(c->size(), expected[i]);
        EXPECT_EQ(Command::sizeOfType(type), expected[i]);
        Datagram d = asDatagram(*c);
        // ASSERT rather than EXPECT, since the lines after it index into the bytes.
        ASSERT_EQ(int(d.bytes.size()), expected[i]);
        EXPECT_EQ(d.bytes[0], 0);
        EXPECT_EQ(d.bytes[3], type);   // big-endian type code
        EXPECT_EQ(d.int32(4), 0);      // reserved
    }
    // Codes in the gap, just outside the range and below zero have size 0, which tells them from
    // real types.
    EXPECT_EQ(Command::sizeOfType(13), 0);
    EXPECT_EQ(Command::sizeOfType(0), 0);
    EXPECT_EQ(Command::sizeOfType(19), 0);
    EXPECT_EQ(Command::sizeOfType(-5), 0);
}

TEST(Msg, ShotIsWrittenFieldByFieldBigEndian)
{
    // The constructor takes the player first, but on the wire the player id follows position and
    // direction, and the time comes last as seconds and microseconds.
    Shot shot(1, 1.5f, -2.0f, 3.25f, 400.0f, SbTime(1700000000, 250001));
    std::vector<unsigned char> bytes = encoded(shot);
    Packer expected(4);
    expected.float32(1.5f).float32(-2.0f).float32(3.25f).float32(400.0f).int32(1);
    expected.int32(1700000000).int32(250001);
    EXPECT_EQ(bytes, expected.bytes);
    // 1.5f is 0x3FC00000: most significant byte first.
    EXPECT_EQ(bytes[8], 0x3F);
    EXPECT_EQ(bytes[9], 0xC0);
    EXPECT_EQ(bytes[10], 0x00);
}

TEST(Msg, FieldsSitAtTheirOffsets)
{
    RenderState rs;
    rs.numShots[0] = 0;
    rs.numShots[1] = 7;
    // Each slot gets different values, so that an index or offset that is off by one cannot read a
    // matching number.
    for (int j = 0; j < 7; j++) {
        rs.shotPosition[1][j].setValue(float(j), float(-j));
        rs.shotDirection[1][j].setValue(10.0f + j, 20.0f + j);
    }
    rs.puckPosition.setValue(4.5f, -8.25f);
    rs.time = SbTime(1234, 999999);
    Datagram r = asDatagram(rs);
    EXPECT_EQ(r.int32(8), 0);
    EXPECT_EQ(r.int32(12), 7);
    // The positions start at 16, after the header and two counts, with room for seven shots of 8
    // bytes per player. Player 1's begin at 16 + 56 = 72, and shot 6 is 48 bytes further on.
    EXPECT_EQ(r.float32(72 + 8 * 6), 6.0f);
    EXPECT_EQ(r.float32(72 + 8 * 6 + 4), -6.0f);
    // Directions follow both players' positions: 16 + 112 = 128, and player 1's begin at 128 + 56
    // = 184. Shot 3 holds 10 + 3 and 20 + 3.
    EXPECT_EQ(r.float32(184 + 8 * 3), 13.0f);
    EXPECT_EQ(r.float32(184 + 8 * 3 + 4), 23.0f);
    EXPECT_EQ(r.float32(240), 4.5f);
    EXPECT_EQ(r.float32(244), -8.25f);
    EXPECT_EQ(r.int32(248), 1234);
    EXPECT_EQ(r.int32(252), 999999);

    const char* names[2] = {"alice", "the puck"};
    // Stamped with the time of day: between a reading before and after,
    // to the microsecond the wire carries.
    const double before = SbTime::getTimeOfDay().getValue();
    StartGame start(2, names);
    const double after = SbTime::getTimeOfDay().getValue();
    Datagram s = asDatagram(start);
    EXPECT_GE(s.time(8), before - 1e-6);
    EXPECT_LE(s.time(8), after + 1e-6);
    EXPECT_EQ(s.int32(16), 2);
    // The two name fields are 50 bytes each and start right after the player count, at 20 and 70.
    EXPECT_EQ(s.text(20, 50), "alice");
    EXPECT_EQ(s.text(70, 50), "the puck");

    Gun gun;
    gun.playerId = 1;
    gun.translation.setValue(1, 2, -90);
    gun.angle = 0.5f;
    Datagram g = asDatagram(gun);
    EXPECT_EQ(g.int32(8), 1);
    EXPECT_EQ(g.float32(12), 1.0f);
    EXPECT_EQ(g.float32(16), 2.0f);
    EXPECT_EQ(g.float32(20), -90.0f);
    EXPECT_EQ(g.float32(24), 0.5f);

    CollisionState cs;
    cs.collisionType = PUCK_HIT_POST;
    cs.point.setValue(9.6f, 90);
    cs.normal.setValue(0, -1);
    Datagram c = asDatagram(cs);
    EXPECT_EQ(c.int32(8), 3);
    EXPECT_EQ(c.float32(12), 9.6f);
    EXPECT_EQ(c.float32(16), 90.0f);
    // The normal follows the point's two floats, so its second component is at 12 + 8 + 4 = 24.
    EXPECT_EQ(c.float32(24), -1.0f);

    GoalScored goal;
    goal.team = 1;
    goal.score = 4;
    Datagram gs = asDatagram(goal);
    EXPECT_EQ(gs.int32(8), 1);
    EXPECT_EQ(gs.int32(12), 4);

    PillarUp pillar;
    pillar.pillar = 10;
    pillar.downTime = SbTime(77, 5);
    Datagram p = asDatagram(pillar);
    EXPECT_EQ(p.int32(8), 10);
    EXPECT_EQ(p.time(12), 77.000005);
}

TEST(Msg, ReadsBackWhatAPeerWritesWhateverTheReservedWord)
{
    Packer shot(4);
    shot.float32(-3).float32(7).float32(0).float32(-150).int32(0).time(1700000001.5);
    shot.reserved(int32_t(0xDEADBEEF));
    Shot s;
    ASSERT_TRUE(s.decode(shot.bytes.data(), int(shot.bytes.size())));
    EXPECT_EQ(s.position, SbVec2f(-3, 7));
    EXPECT_EQ(s.direction, SbVec2f(0, -150));
    EXPECT_EQ(s.playerId, 0);
    time_t sec;
    long usec;
    s.time.getValue(sec, usec);
    EXPECT_EQ(sec, 1700000001);
    // The time was given as a double, so one microsecond of rounding is allowed.
    EXPECT_NEAR(double(usec), 500000.0, 1.0);

    Packer join(1);
    join.text("bob", 52).reserved(-1);
    JoinGame j;
    ASSERT_TRUE(j.decode(join.bytes.data(), int(join.bytes.size())));
    EXPECT_STREQ(j.name, "bob");

    // Longer datagrams are read for their first size() bytes.
    Packer level(18);
    // A GameLevel is 12 bytes. The second number makes the datagram 16 bytes long and must be
    // ignored.
    level.int32(2).int32(12345);
    GameLevel l;
    ASSERT_TRUE(l.decode(level.bytes.data(), int(level.bytes.size())));
    EXPECT_EQ(l.level, 2);
}

TEST(Msg, ADatagramShorterThanItsTypeIsRefused)
{
    for (int type : allTypes) {
        SCOPED_TRACE(type);
        std::unique_ptr<Command> c = recordOfType(type);
        // These two types get values that decode() accepts, so that the length alone decides
        // between the expectations below.
        if (type == 3) {
            const char* names[2] = {"a", "b"};
            c = std::make_unique<StartGame>(1, names);
        } else if (type == 15) {
            static_cast<CollisionState&>(*c).collisionType = PUCK_HIT_WALL;
        }
        std::vector<unsigned char> bytes = encoded(*c);
        std::unique_ptr<Command> back = recordOfType(type);
        EXPECT_TRUE(back->decode(bytes.data(), int(bytes.size())));
        EXPECT_FALSE(back->decode(bytes.data(), int(bytes.size()) - 1));
        // Three bytes do not even hold the type word, and a null pointer with length 0 must be
        // refused as well.
        EXPECT_FALSE(back->decode(bytes.data(), 3));
        EXPECT_FALSE(back->decode(nullptr, 0));
    }
    // A record of another type is not read as this one.
    PlayerId id;
    // LeaveGame and PlayerId are both 12 bytes long, so the length cannot tell them apart; the
    // refusal has to come from the type word.
    std::vector<unsigned char> leave = encoded(LeaveGame());
    EXPECT_FALSE(id.decode(leave.data(), int(leave.size())));
}

TEST(Msg, CountsIndicesIdsNamesAndNumbersOutOfRangeAreRefused)
{
    const float nan = std::numeric_limits<float>::quiet_NaN();
    const float inf = std::numeric_limits<float>::infinity();
    // Fills the 52-byte name field of a JoinGame completely, leaving no room for a NUL.
    std::vector<unsigned char> noNul(52, 'x');
    struct Case {
        const char* what;
        Packer record;
        bool accepted;
    };
    // Builds a full 256-byte state: the two counts, the x of player 0's first shot at offset 16,
    // zeros up to the puck at 240, then puck and time. firstX therefore belongs to a counted shot
    // when n0 is at least 1.
    auto render = [](int n0, int n1, float firstX) {
        Packer p(6);
        p.int32(n0).int32(n1).float32(firstX);
        while (p.bytes.size() < 240)
            p.float32(0);
        p.float32(0).float32(0).time(100);
        return p;
    };
    // This and the next helper write complete records, so a refusal comes from the value under
    // test and not from a short datagram.
    auto pillar = [](int i) { return Packer(14).int32(i).time(100); };
    auto shot = [](int id, float x, double t) {
        return Packer(4).float32(x).float32(0).float32(1).float32(1).int32(id).time(t);
    };
    Packer unterminated(1);
    unterminated.bytes.insert(unterminated.bytes.end(), noNul.begin(), noNul.end());
    // Microseconds run to 999999, so this is the first value past the end.
    Packer badMicro(9);
    badMicro.float32(1).float32(1).int32(100).int32(1000000);

    // Limits are tried on both sides where possible, such as pillars 10 and 11 or seven and eight
    // shots. A NaN normal is refused for a collision of type 2 but taken for type 1. A position of
    // 1e7 is finite and still refused.
    Case cases[] = {
        {"seven shots", render(0, 7, 0), true},
        {"eight shots", render(8, 0, 0), false},
        {"negative shots", render(0, -1, 0), false},
        {"NaN in a counted shot", render(1, 0, nan), false},
        {"NaN in an uncounted shot", render(0, 0, nan), true},
        {"pillar 0", pillar(0), true},
        {"pillar 10", pillar(10), true},
        {"pillar 11", pillar(11), false},
        {"pillar -1", pillar(-1), false},
        {"shot of player 1", shot(1, 0, 100), true},
        {"shot of player 2", shot(2, 0, 100), false},
        {"shot of player -1", shot(-1, 0, 100), false},
        {"shot at infinity", shot(0, inf, 100), false},
        {"shot far outside", shot(0, 1e7f, 100), false},
        {"shot before time zero", shot(0, 0, -5), false},
        {"player id 2", Packer(5).int32(2), false},
        {"leave of player 2", Packer(7).int32(2), false},
        {"new game of player 3", Packer(12).int32(3), false},
        {"gun of player 2", Packer(16).int32(2).float32(0).float32(0).float32(0).float32(0), false},
        {"winner 2", Packer(11).int32(2), false},
        {"goal of team 2", Packer(10).int32(2).int32(1), false},
        {"collision type 5", Packer(15).int32(5).float32(0).float32(90).float32(0).float32(1), false},
        {"collision type 0", Packer(15).int32(0).float32(0).float32(90).float32(0).float32(1), false},
        {"shot hit with NaN normal", Packer(15).int32(1).float32(0).float32(9).float32(nan).float32(1), true},
        {"wall hit with NaN normal", Packer(15).int32(2).float32(0).float32(9).float32(nan).float32(1), false},
        {"name without its NUL", unterminated, false},
        {"microseconds 1000000", badMicro, false},
        {"start game for 3", Packer(3).time(5).int32(3).text("a", 50).text("b", 50), false},
        {"start game for 2", Packer(3).time(5).int32(2).text("a", 50).text("b", 50), true},
    };
    for (Case& c : cases) {
        SCOPED_TRACE(c.what);
        // The type is read from the case's own bytes, so the table need not name the class to
        // decode with.
        std::unique_ptr<Command> record = recordOfType(Datagram{c.record.bytes}.type());
        EXPECT_EQ(record->decode(c.record.bytes.data(), int(c.record.bytes.size())), c.accepted);
    }
}

TEST(Msg, NamesAreCutTo49CharactersAndAlwaysTerminated)
{
    // 80 characters do not fit a 50-byte field: 49 are kept and the byte at 20 + 49 = 69 is the
    // NUL.
    std::string longName(80, 'n');
    const char* names[2] = {longName.c_str(), "the puck"};
    StartGame start(1, names);
    Datagram d = asDatagram(start);
    EXPECT_EQ(d.text(20, 50), std::string(49, 'n'));
    EXPECT_EQ(d.bytes[20 + 49], 0);

    JoinGame join;
    // encode() cannot count on finding a terminator in memory. It must stop at the end of the
    // array and put the NUL in the last of the 52 bytes itself.
    std::memset(join.name, 'z', sizeof(join.name));   // no NUL in memory
    Datagram j = asDatagram(join);
    EXPECT_EQ(j.text(8, 52), std::string(51, 'z'));
    EXPECT_EQ(j.bytes[8 + 51], 0);
}

TEST(Msg, PlayersTakeTheirTypesAndReportOthers)
{
    // Types 1 and 4 are records for the server, so a player reports them as unknown. The bare
    // header of type 4 shows that the type is judged before the length; type 5 without its body is
    // malformed, as are three bytes that hold no complete type.
    struct Case {
        std::vector<unsigned char> bytes;
        ClientRecord::Result result;
    } cases[] = {
        {Packer(2).bytes, ClientRecord::ACCEPTED},
        {Packer(8).bytes, ClientRecord::ACCEPTED},
        {Packer(5).int32(1).bytes, ClientRecord::ACCEPTED},
        {Packer(11).int32(0).bytes, ClientRecord::ACCEPTED},
        {Packer(17).float32(1).float32(2).float32(3).float32(4).bytes, ClientRecord::ACCEPTED},
        {Packer(13).bytes, ClientRecord::UNKNOWN_TYPE},
        {Packer(0).bytes, ClientRecord::UNKNOWN_TYPE},
        {Packer(19).bytes, ClientRecord::UNKNOWN_TYPE},
        {Packer(-7).bytes, ClientRecord::UNKNOWN_TYPE},
        {Packer(1).text("x", 52).bytes, ClientRecord::UNKNOWN_TYPE},
        {Packer(4).bytes, ClientRecord::UNKNOWN_TYPE},
        {Packer(5).bytes, ClientRecord::MALFORMED},
        {{0, 0, 0}, ClientRecord::MALFORMED},
    };
    for (Case& c : cases) {
        ClientRecord r;
        SCOPED_TRACE(Datagram{c.bytes}.type());
        EXPECT_EQ(r.decode(c.bytes.data(), int(c.bytes.size())), c.result);
    }
    // Beyond the result code, an accepted datagram must leave its type and its fields in the
    // record.
    ClientRecord r;
    std::vector<unsigned char> id = Packer(5).int32(1).bytes;
    ASSERT_EQ(r.decode(id.data(), int(id.size())), ClientRecord::ACCEPTED);
    EXPECT_EQ(r.type, PLAYER_ID);
    EXPECT_EQ(r.playerId.playerId, 1);
}
