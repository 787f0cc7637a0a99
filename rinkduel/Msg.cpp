#include "Msg.h"

#include <cmath>
#include <cstdint>
#include <cstring>

// Largest magnitude a received coordinate, speed or angle may have.  Far
// beyond anything a game produces, small enough that squares and products
// of such values stay finite in single precision.
static const float maxWireMagnitude = 1.0e6f;

// Writes big-endian words at a cursor.  The caller has checked the room.
class WireWriter {
  public:
    explicit WireWriter(unsigned char* out) : p(out) {}

    void putInt(int32_t v)
    {
        uint32_t u = static_cast<uint32_t>(v);
        p[0] = static_cast<unsigned char>(u >> 24);
        p[1] = static_cast<unsigned char>(u >> 16);
        p[2] = static_cast<unsigned char>(u >> 8);
        p[3] = static_cast<unsigned char>(u);
        p += 4;
    }
    void putFloat(float f)
    {
        uint32_t u;
        std::memcpy(&u, &f, 4);
        putInt(static_cast<int32_t>(u));
    }
    void putVec2(const SbVec2f& v)
    {
        putFloat(v[0]);
        putFloat(v[1]);
    }
    void putVec3(const SbVec3f& v)
    {
        putFloat(v[0]);
        putFloat(v[1]);
        putFloat(v[2]);
    }
    // Seconds and microseconds; times beyond the int32 range of seconds
    // (the "never" of the simulation and later) are written as the last
    // representable second.
    void putTime(const SbTime& t)
    {
        double v = t.getValue();
        double sec = std::floor(v);
        long usec = std::lround((v - sec) * 1.0e6);
        if (usec >= 1000000) {
            sec += 1;
            usec -= 1000000;
        }
        if (!(sec >= 0)) {
            sec = 0;
            usec = 0;
        } else if (sec > 2147483647.0) {
            sec = 2147483647.0;
            usec = 999999;
        }
        putInt(static_cast<int32_t>(sec));
        putInt(static_cast<int32_t>(usec));
    }
    void putBytes(const char* bytes, int n)
    {
        std::memcpy(p, bytes, n);
        p += n;
    }

  private:
    unsigned char* p;
};

// Reads big-endian words at a cursor.  Command::decode has checked that
// the datagram holds the whole record, so no read runs past it.  Every
// field is read whatever came before it; a field out of range marks the
// record bad (ok() false) and the reading goes on.
class WireReader {
  public:
    explicit WireReader(const unsigned char* in) : p(in) {}

    // True while every field read so far was in range.
    bool ok() const { return good; }
    // Marks the record bad unless holds.
    void require(bool holds) { good = good && holds; }

    int32_t getInt()
    {
        uint32_t u = (uint32_t(p[0]) << 24) | (uint32_t(p[1]) << 16) |
                     (uint32_t(p[2]) << 8) | uint32_t(p[3]);
        p += 4;
        return static_cast<int32_t>(u);
    }
    // A finite number of sensible magnitude, else the record is bad.
    void getFloat(float& f) { require(getFloatIfSane(f)); }
    void getVec2(SbVec2f& v) { require(getVec2IfSane(v)); }
    void getVec3(SbVec3f& v)
    {
        float x, y, z;
        getFloat(x);
        getFloat(y);
        getFloat(z);
        v.setValue(x, y, z);
    }
    // A vector whose worth depends on other fields: read, and whether it
    // is sane returned instead of counted.
    bool getVec2IfSane(SbVec2f& v)
    {
        float x, y;
        bool ok = getFloatIfSane(x);
        ok = getFloatIfSane(y) && ok;
        v.setValue(x, y);
        return ok;
    }
    void getTime(SbTime& t)
    {
        int32_t sec = getInt();
        int32_t usec = getInt();
        if (sec < 0 || usec < 0 || usec > 999999)
            require(false);
        else
            t = SbTime(sec, usec);
    }
    void getIntIn(int& v, int lo, int hi)
    {
        v = getInt();
        require(v >= lo && v <= hi);
    }
    // A name field of n bytes that holds its NUL.
    void getName(char* field, int n)
    {
        std::memcpy(field, p, n);
        p += n;
        require(std::memchr(field, '\0', n) != nullptr);
    }

  private:
    bool getFloatIfSane(float& f)
    {
        uint32_t u = static_cast<uint32_t>(getInt());
        std::memcpy(&f, &u, 4);
        return std::isfinite(f) && std::fabs(f) <= maxWireMagnitude;
    }

    const unsigned char* p;
    bool good = true;
};

void
copyName(char* field, int width, const char* text)
{
    std::memset(field, 0, width);
    if (text == nullptr)
        return;
    size_t n = strnlen(text, width - 1);
    std::memcpy(field, text, n);
}

int
Command::encode(unsigned char* out) const
{
    WireWriter w(out);
    w.putInt(type);
    w.putInt(0);
    writeFields(w);
    return size();
}

bool
Command::decode(const unsigned char* data, int length)
{
    if (data == nullptr || length < size() || peekType(data, length) != type)
        return false;
    WireReader r(data + headerSize);
    readFields(r);
    return r.ok();
}

int
Command::peekType(const unsigned char* data, int length)
{
    if (data == nullptr || length < 4)
        return 0;
    return WireReader(data).getInt();
}

int
Command::sizeOfType(int type)
{
    static const int sizes[] = {0,  60, 8,  120, 36, 12, 256, 12, 8, 24,
                                16, 12, 12, 0,   20, 28, 28,  24, 12};
    if (type < 0 || type >= int(sizeof(sizes) / sizeof(sizes[0])))
        return 0;
    return sizes[type];
}

// JoinGame

JoinGame::JoinGame() : Command(JOIN_GAME)
{
    std::memset(name, 0, sizeof(name));
}

void
JoinGame::writeFields(WireWriter& w) const
{
    // The field always leaves with its terminator, whatever the caller
    // put into it.
    char field[joinNameSize];
    copyName(field, joinNameSize, name);
    w.putBytes(field, joinNameSize);
}

void
JoinGame::readFields(WireReader& r)
{
    r.getName(name, joinNameSize);
}

// StartGame

StartGame::StartGame() : Command(START_GAME), numPlayers(1)
{
    std::memset(names, 0, sizeof(names));
}

StartGame::StartGame(int numPlayers, const char* const playerNames[2])
    : StartGame(numPlayers, playerNames, SbTime::getTimeOfDay())
{
}

StartGame::StartGame(int numPlayers, const char* const playerNames[2], const SbTime& startTime)
    : Command(START_GAME), startTime(startTime), numPlayers(numPlayers)
{
    copyName(names[0], playerNameSize, playerNames[0]);
    copyName(names[1], playerNameSize, playerNames[1]);
}

void
StartGame::writeFields(WireWriter& w) const
{
    w.putTime(startTime);
    w.putInt(numPlayers);
    for (int i = 0; i < 2; i++) {
        char field[playerNameSize];
        copyName(field, playerNameSize, names[i]);
        w.putBytes(field, playerNameSize);
    }
}

void
StartGame::readFields(WireReader& r)
{
    r.getTime(startTime);
    r.getIntIn(numPlayers, 1, 2);
    r.getName(names[0], playerNameSize);
    r.getName(names[1], playerNameSize);
}

// Shot

Shot::Shot() : Command(SHOT), position(0, 0), direction(0, 0), playerId(0) {}

Shot::Shot(int playerId, float x, float y, float dx, float dy, const SbTime& time)
    : Command(SHOT), position(x, y), direction(dx, dy), playerId(playerId), time(time)
{
}

void
Shot::writeFields(WireWriter& w) const
{
    w.putVec2(position);
    w.putVec2(direction);
    w.putInt(playerId);
    w.putTime(time);
}

void
Shot::readFields(WireReader& r)
{
    r.getVec2(position);
    r.getVec2(direction);
    r.getIntIn(playerId, 0, 1);
    r.getTime(time);
}

// The one-word records

void
PlayerIdRecord::writeFields(WireWriter& w) const
{
    w.putInt(playerId);
}

void
PlayerIdRecord::readFields(WireReader& r)
{
    r.getIntIn(playerId, 0, 1);
}

void
GameOver::writeFields(WireWriter& w) const
{
    w.putInt(winner);
}

void
GameOver::readFields(WireReader& r)
{
    r.getIntIn(winner, 0, 1);
}

void
GameLevel::writeFields(WireWriter& w) const
{
    w.putInt(level);
}

void
GameLevel::readFields(WireReader& r)
{
    level = r.getInt();
}

// RenderState

// RenderState carries two such tables: every player's slots, in order,
// whether in use or not.
typedef SbVec2f ShotTable[2][maxShotsInFlight];

static void
putShotTable(WireWriter& w, const ShotTable& table)
{
    for (int p = 0; p < 2; p++)
        for (int j = 0; j < maxShotsInFlight; j++)
            w.putVec2(table[p][j]);
}

// Entries past a player's count are whatever the sender left there and
// are not looked at; only the meaningful ones must be numbers.
static void
getShotTable(WireReader& r, ShotTable& table, const int numShots[2])
{
    for (int p = 0; p < 2; p++)
        for (int j = 0; j < maxShotsInFlight; j++) {
            bool sane = r.getVec2IfSane(table[p][j]);
            if (j < numShots[p])
                r.require(sane);
        }
}

RenderState::RenderState() : Command(RENDER_STATE), puckPosition(0, 0)
{
    numShots[0] = numShots[1] = 0;
    for (int p = 0; p < 2; p++)
        for (int j = 0; j < maxShotsInFlight; j++) {
            shotPosition[p][j].setValue(0, 0);
            shotDirection[p][j].setValue(0, 0);
        }
}

void
RenderState::writeFields(WireWriter& w) const
{
    w.putInt(numShots[0]);
    w.putInt(numShots[1]);
    putShotTable(w, shotPosition);
    putShotTable(w, shotDirection);
    w.putVec2(puckPosition);
    w.putTime(time);
}

void
RenderState::readFields(WireReader& r)
{
    r.getIntIn(numShots[0], 0, maxShotsInFlight);
    r.getIntIn(numShots[1], 0, maxShotsInFlight);
    getShotTable(r, shotPosition, numShots);
    getShotTable(r, shotDirection, numShots);
    r.getVec2(puckPosition);
    r.getTime(time);
}

// DropPuck, GoalScored, PillarUp

void
DropPuck::writeFields(WireWriter& w) const
{
    w.putVec2(position);
    w.putTime(time);
}

void
DropPuck::readFields(WireReader& r)
{
    r.getVec2(position);
    r.getTime(time);
}

void
GoalScored::writeFields(WireWriter& w) const
{
    w.putInt(team);
    w.putInt(score);
}

void
GoalScored::readFields(WireReader& r)
{
    r.getIntIn(team, 0, 1);
    r.getIntIn(score, 0, 1000000);
}

void
PillarUp::writeFields(WireWriter& w) const
{
    w.putInt(pillar);
    w.putTime(downTime);
}

void
PillarUp::readFields(WireReader& r)
{
    r.getIntIn(pillar, 0, numPillars - 1);
    r.getTime(downTime);
}

// CollisionState, Gun, OtherGun

void
CollisionState::writeFields(WireWriter& w) const
{
    w.putInt(collisionType);
    w.putVec2(point);
    w.putVec2(normal);
}

void
CollisionState::readFields(WireReader& r)
{
    // Goals are handled inside the server and never sent.
    r.getIntIn(collisionType, SHOT_HIT_PUCK, PUCK_HIT_PILLAR);
    r.getVec2(point);
    // A shot's hit carries no normal worth checking.
    bool normalSane = r.getVec2IfSane(normal);
    if (collisionType != SHOT_HIT_PUCK)
        r.require(normalSane);
}

void
Gun::writeFields(WireWriter& w) const
{
    w.putInt(playerId);
    w.putVec3(translation);
    w.putFloat(angle);
}

void
Gun::readFields(WireReader& r)
{
    r.getIntIn(playerId, 0, 1);
    r.getVec3(translation);
    r.getFloat(angle);
}

void
OtherGun::writeFields(WireWriter& w) const
{
    w.putVec3(translation);
    w.putFloat(angle);
}

void
OtherGun::readFields(WireReader& r)
{
    r.getVec3(translation);
    r.getFloat(angle);
}

// ClientRecord

ClientRecord::Result
ClientRecord::decode(const unsigned char* data, int length)
{
    type = Command::peekType(data, length);
    Command* record = nullptr;
    Command header(type);
    switch (type) {
    case GAME_FULL:
    case OTHER_PLAYER_LEFT:
        record = &header;
        break;
    case START_GAME: record = &startGame; break;
    case PLAYER_ID: record = &playerId; break;
    case RENDER_STATE: record = &renderState; break;
    case DROP_PUCK: record = &dropPuck; break;
    case GOAL_SCORED: record = &goalScored; break;
    case GAME_OVER: record = &gameOver; break;
    case NEW_GAME_REQUEST: record = &newGameRequest; break;
    case PILLAR_UP: record = &pillarUp; break;
    case COLLISION_STATE: record = &collisionState; break;
    case OTHER_GUN: record = &otherGun; break;
    default:
        return length >= 4 ? UNKNOWN_TYPE : MALFORMED;
    }
    return record->decode(data, length) ? ACCEPTED : MALFORMED;
}
