// Decodes one datagram as a player's program receives it; whatever is
// accepted must hold only values a player can use without further checks.

#include "Msg.h"
#include "fuzz/FuzzCheck.h"

#include <cmath>
#include <cstdint>
#include <cstring>

// Runs one input through a round trip: ClientRecord::decode() turns the bytes into a typed record,
// a first switch tests the ranges of its fields, and a second picks the member that encode()
// writes out again for comparison with the input. A refused datagram ends the run early with 0.
// Both switches go by record.type, so a newly accepted type needs a case in the second one.
extern "C" int
LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    // The socket takes at most 512 bytes of a datagram.
    int length = size > 512 ? 512 : int(size);
    ClientRecord record;
    if (record.decode(data, length) != ClientRecord::ACCEPTED)
        return 0;
    // Longer datagrams are accepted, shorter ones must not be: the comparisons further down read a
    // whole record's worth of bytes from data.
    fuzzCheck(length >= Command::sizeOfType(record.type));
    switch (record.type) {
    case START_GAME:
        fuzzCheck(record.startGame.numPlayers == 1 || record.startGame.numPlayers == 2);
        for (int i = 0; i < 2; i++)
            fuzzCheck(std::memchr(record.startGame.names[i], 0, playerNameSize) != nullptr);
        break;
    case PLAYER_ID:
        fuzzCheck(record.playerId.playerId == 0 || record.playerId.playerId == 1);
        break;
    case RENDER_STATE: {
        const RenderState& rs = record.renderState;
        for (int p = 0; p < 2; p++) {
            fuzzCheck(rs.numShots[p] >= 0 && rs.numShots[p] <= maxShotsInFlight);
            // Slots past the count may hold anything, even NaN, so the loop stops at numShots.
            for (int j = 0; j < rs.numShots[p]; j++)
                for (int k = 0; k < 2; k++)
                    fuzzCheck(std::isfinite(rs.shotPosition[p][j][k]) &&
                              std::isfinite(rs.shotDirection[p][j][k]));
        }
        fuzzCheck(std::isfinite(rs.puckPosition[0]) && std::isfinite(rs.puckPosition[1]));
        break;
    }
    case GOAL_SCORED:
        fuzzCheck(record.goalScored.team == 0 || record.goalScored.team == 1);
        break;
    case GAME_OVER:
        fuzzCheck(record.gameOver.winner == 0 || record.gameOver.winner == 1);
        break;
    case PILLAR_UP:
        fuzzCheck(record.pillarUp.pillar >= 0 && record.pillarUp.pillar < numPillars);
        break;
    case COLLISION_STATE:
        fuzzCheck(record.collisionState.collisionType >= SHOT_HIT_PUCK &&
                  record.collisionState.collisionType <= PUCK_HIT_PILLAR);
        break;
    default:
        break;
    }
    // What is accepted goes out again exactly as it came: every byte of
    // the record but the reserved word, which receivers never read.
    const Command* member = nullptr;
    // GAME_FULL and OTHER_PLAYER_LEFT are eight header bytes and no more, so they are encoded from
    // this local command. It has to outlive the use of member below.
    Command header(record.type);
    switch (record.type) {
    case GAME_FULL:
    case OTHER_PLAYER_LEFT:
        member = &header;
        break;
    case START_GAME:
        member = &record.startGame;
        break;
    case PLAYER_ID:
        member = &record.playerId;
        break;
    case RENDER_STATE:
        member = &record.renderState;
        break;
    case DROP_PUCK:
        member = &record.dropPuck;
        break;
    case GOAL_SCORED:
        member = &record.goalScored;
        break;
    case GAME_OVER:
        member = &record.gameOver;
        break;
    case NEW_GAME_REQUEST:
        member = &record.newGameRequest;
        break;
    case PILLAR_UP:
        member = &record.pillarUp;
        break;
    case COLLISION_STATE:
        member = &record.collisionState;
        break;
    case OTHER_GUN:
        member = &record.otherGun;
        break;
    }
    // Still null if decode() accepts a type that has no case above, so the check comes before the
    // pointer is used.
    fuzzCheck(member != nullptr);
    unsigned char again[largestRecordSize];
    int n = member->encode(again);
    fuzzCheck(n == Command::sizeOfType(record.type));
    fuzzCheck(std::memcmp(again, data, 4) == 0);
    // Bytes 4 to 7 go out as zero whatever came in, which is why the comparisons with data skip
    // them.
    fuzzCheck(again[4] == 0 && again[5] == 0 && again[6] == 0 && again[7] == 0);
    if (record.type != START_GAME) {
        // For a header-only record n is 8 and no bytes are compared here.
        fuzzCheck(std::memcmp(again + 8, data + 8, size_t(n - 8)) == 0);
        return 0;
    }
    // A name field holds its text up to the NUL; what follows is undefined
    // and goes out cleared.
    const int namesAt = 20;
    fuzzCheck(std::memcmp(again + 8, data + 8, namesAt - 8) == 0);
    for (int i = 0; i < 2; i++) {
        const char* sent = reinterpret_cast<const char*>(data + namesAt + i * playerNameSize);
        const char* out = reinterpret_cast<const char*>(again + namesAt + i * playerNameSize);
        size_t length = std::strlen(sent);
        // The + 1 takes in the NUL: for a name "bob" four bytes must match, and the other 46 of
        // the 50 must be zero.
        fuzzCheck(std::memcmp(out, sent, length + 1) == 0);
        for (int j = int(length) + 1; j < playerNameSize; j++)
            fuzzCheck(out[j] == 0);
    }
    return 0;
}
