#ifndef RINKDUEL_MSG_H
#define RINKDUEL_MSG_H

// The game's records.  Every datagram between the server and a player
// carries exactly one record; each record is a class derived from Command
// whose size() is the record's size on the wire.
//
// On the wire every field is big-endian and four bytes wide (vectors and
// times are runs of such words), packed behind an 8-byte header of the
// type code and a reserved word that senders write as 0 and receivers
// never read.  The in-memory classes are plain data; encode() writes a
// record field by field, decode() reads one back after checking the
// datagram's length against the record's size and every count, index and
// name that the receiver will use.
//
//   offset 0  int32 type
//   offset 4  int32 reserved (0)
//   offset 8  the record's fields in declaration order
//
// Names travel in fixed fields (52 bytes in JoinGame, 50 per name in
// StartGame) and must be NUL-terminated inside their field.

#include <Inventor/SbLinear.h>
#include <Inventor/SbTime.h>

class WireWriter;
class WireReader;

enum MessageType {
    JOIN_GAME        = 1,
    GAME_FULL        = 2,   // header only
    START_GAME       = 3,
    SHOT             = 4,
    PLAYER_ID        = 5,
    RENDER_STATE     = 6,
    LEAVE_GAME       = 7,
    OTHER_PLAYER_LEFT = 8,  // header only
    DROP_PUCK        = 9,
    GOAL_SCORED      = 10,
    GAME_OVER        = 11,
    NEW_GAME_REQUEST = 12,
    PILLAR_UP        = 14,
    COLLISION_STATE  = 15,
    GUN              = 16,
    OTHER_GUN        = 17,
    GAME_LEVEL       = 18
};

// Kinds of contact carried by CollisionState; GOAL never leaves the server.
enum CollisionType {
    NO_COLLISION   = 0,
    SHOT_HIT_PUCK  = 1,
    PUCK_HIT_WALL  = 2,
    PUCK_HIT_POST  = 3,
    PUCK_HIT_PILLAR = 4,
    PUCK_IN_GOAL   = 5
};

const int maxShotsInFlight = 7;     // per player
const int numPillars = 11;
const int joinNameSize = 52;        // name field of JoinGame
const int playerNameSize = 50;      // each name field of StartGame
const int maxNameLength = playerNameSize - 1;
const int largestRecordSize = 256;  // RenderState

class Command {
  public:
    explicit Command(int type = 0) : type(type) {}
    virtual ~Command() {}

    // Size of the whole record on the wire, in bytes.
    virtual int size() const { return headerSize; }

    // Writes the record's size() bytes to out, which holds at least
    // largestRecordSize bytes; returns size().
    int encode(unsigned char* out) const;

    // Reads the record from a datagram.  False, with the record partly
    // overwritten, when the datagram is shorter than size(), carries
    // another type, or holds a count, index, name or number out of range.
    bool decode(const unsigned char* data, int length);

    // The type code of a datagram, or 0 when it is too short to hold one.
    static int peekType(const unsigned char* data, int length);

    // Size of the record of a type, or 0 for a code that names no record.
    static int sizeOfType(int type);

    int type;

    static const int headerSize = 8;

  protected:
    virtual void writeFields(WireWriter&) const {}
    // Read the fields behind the header; a field out of range marks the
    // reader bad.
    virtual void readFields(WireReader&) {}
};

class JoinGame : public Command {
  public:
    JoinGame();
    int size() const override { return 60; }
    char name[joinNameSize];

  protected:
    void writeFields(WireWriter&) const override;
    void readFields(WireReader&) override;
};

class StartGame : public Command {
  public:
    StartGame();
    // Stamps the record with the time of day (or the time given) and
    // copies the names (each cut to maxNameLength characters).
    StartGame(int numPlayers, const char* const names[2]);
    StartGame(int numPlayers, const char* const names[2], const SbTime& startTime);
    int size() const override { return 120; }

    SbTime startTime;
    int numPlayers;
    char names[2][playerNameSize];

  protected:
    void writeFields(WireWriter&) const override;
    void readFields(WireReader&) override;
};

class Shot : public Command {
  public:
    Shot();
    Shot(int playerId, float x, float y, float dx, float dy, const SbTime& time);
    int size() const override { return 36; }

    SbVec2f position;
    SbVec2f direction;
    int playerId;
    SbTime time;

  protected:
    void writeFields(WireWriter&) const override;
    void readFields(WireReader&) override;
};

// The four 12-byte records that carry one player id.
class PlayerIdRecord : public Command {
  public:
    int size() const override { return 12; }
    int playerId = 0;

  protected:
    explicit PlayerIdRecord(int type) : Command(type) {}
    void writeFields(WireWriter&) const override;
    void readFields(WireReader&) override;
};

class PlayerId : public PlayerIdRecord {
  public:
    PlayerId() : PlayerIdRecord(PLAYER_ID) {}
};

class LeaveGame : public PlayerIdRecord {
  public:
    LeaveGame() : PlayerIdRecord(LEAVE_GAME) {}
};

class NewGameRequest : public PlayerIdRecord {
  public:
    NewGameRequest() : PlayerIdRecord(NEW_GAME_REQUEST) {}
};

class GameOver : public Command {
  public:
    GameOver() : Command(GAME_OVER) {}
    int size() const override { return 12; }
    int winner = 0;

  protected:
    void writeFields(WireWriter&) const override;
    void readFields(WireReader&) override;
};

class GameLevel : public Command {
  public:
    enum Level { PRACTICE = 0, BEGINNER = 1, ADVANCED = 2 };
    GameLevel() : Command(GAME_LEVEL) {}
    int size() const override { return 12; }
    // Any value arrives; the server ignores levels it does not know.
    int level = BEGINNER;

  protected:
    void writeFields(WireWriter&) const override;
    void readFields(WireReader&) override;
};

class RenderState : public Command {
  public:
    RenderState();
    int size() const override { return 256; }

    int numShots[2];
    SbVec2f shotPosition[2][maxShotsInFlight];
    SbVec2f shotDirection[2][maxShotsInFlight];
    SbVec2f puckPosition;
    SbTime time;

  protected:
    void writeFields(WireWriter&) const override;
    void readFields(WireReader&) override;
};

class DropPuck : public Command {
  public:
    DropPuck() : Command(DROP_PUCK) {}
    int size() const override { return 24; }
    SbVec2f position{0, 0};
    SbTime time;

  protected:
    void writeFields(WireWriter&) const override;
    void readFields(WireReader&) override;
};

class GoalScored : public Command {
  public:
    GoalScored() : Command(GOAL_SCORED) {}
    int size() const override { return 16; }
    int team = 0;
    int score = 0;

  protected:
    void writeFields(WireWriter&) const override;
    void readFields(WireReader&) override;
};

class PillarUp : public Command {
  public:
    PillarUp() : Command(PILLAR_UP) {}
    int size() const override { return 20; }
    int pillar = 0;
    SbTime downTime;

  protected:
    void writeFields(WireWriter&) const override;
    void readFields(WireReader&) override;
};

class CollisionState : public Command {
  public:
    CollisionState() : Command(COLLISION_STATE) {}
    int size() const override { return 28; }
    int collisionType = NO_COLLISION;
    SbVec2f point{0, 0};
    SbVec2f normal{0, 0};

  protected:
    void writeFields(WireWriter&) const override;
    void readFields(WireReader&) override;
};

class Gun : public Command {
  public:
    Gun() : Command(GUN) {}
    int size() const override { return 28; }
    int playerId = 0;
    SbVec3f translation{0, 0, 0};
    float angle = 0;

  protected:
    void writeFields(WireWriter&) const override;
    void readFields(WireReader&) override;
};

class OtherGun : public Command {
  public:
    OtherGun() : Command(OTHER_GUN) {}
    int size() const override { return 24; }
    SbVec3f translation{0, 0, 0};
    float angle = 0;

  protected:
    void writeFields(WireWriter&) const override;
    void readFields(WireReader&) override;
};

// A record as a player's program receives it from the server: decode()
// finds the type, checks the datagram and fills the matching member.
class ClientRecord {
  public:
    enum Result {
        ACCEPTED,       // type is the record's type, its member is filled
        UNKNOWN_TYPE,   // a code players do not take (report it)
        MALFORMED       // short, or a field out of range (drop it)
    };
    Result decode(const unsigned char* data, int length);

    int type = 0;
    StartGame startGame;
    PlayerId playerId;
    RenderState renderState;
    DropPuck dropPuck;
    GoalScored goalScored;
    GameOver gameOver;
    NewGameRequest newGameRequest;
    PillarUp pillarUp;
    CollisionState collisionState;
    OtherGun otherGun;
};

// Copies text into a fixed name field: at most width - 1 characters, then
// NUL, the rest of the field cleared.
void copyName(char* field, int width, const char* text);

#endif
