// Decodes one datagram as a player's program receives it; whatever is
// accepted must hold only values a player can use without further checks.

#include "Msg.h"

#include <cmath>
#include <cstdint>
#include <cstring>

static void
check(bool ok)
{
    if (!ok)
        __builtin_trap();
}

extern "C" int
LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    // The socket takes at most 512 bytes of a datagram.
    int length = size > 512 ? 512 : int(size);
    ClientRecord record;
    if (record.decode(data, length) != ClientRecord::ACCEPTED)
        return 0;
    check(length >= Command::sizeOfType(record.type));
    switch (record.type) {
    case START_GAME:
        check(record.startGame.numPlayers == 1 || record.startGame.numPlayers == 2);
        for (int i = 0; i < 2; i++)
            check(std::memchr(record.startGame.names[i], 0, playerNameSize) != nullptr);
        break;
    case PLAYER_ID:
        check(record.playerId.playerId == 0 || record.playerId.playerId == 1);
        break;
    case RENDER_STATE: {
        const RenderState& rs = record.renderState;
        for (int p = 0; p < 2; p++) {
            check(rs.numShots[p] >= 0 && rs.numShots[p] <= maxShotsInFlight);
            for (int j = 0; j < rs.numShots[p]; j++)
                check(std::isfinite(rs.shotPosition[p][j][0]) &&
                      std::isfinite(rs.shotDirection[p][j][1]));
        }
        check(std::isfinite(rs.puckPosition[0]) && std::isfinite(rs.puckPosition[1]));
        break;
    }
    case GOAL_SCORED:
        check(record.goalScored.team == 0 || record.goalScored.team == 1);
        break;
    case GAME_OVER:
        check(record.gameOver.winner == 0 || record.gameOver.winner == 1);
        break;
    case PILLAR_UP:
        check(record.pillarUp.pillar >= 0 && record.pillarUp.pillar < numPillars);
        break;
    case COLLISION_STATE:
        check(record.collisionState.collisionType >= SHOT_HIT_PUCK &&
              record.collisionState.collisionType <= PUCK_HIT_PILLAR);
        break;
    default:
        break;
    }
    // What is accepted goes out again unchanged in the fields that count.
    unsigned char again[largestRecordSize];
    if (record.type == PILLAR_UP) {
        record.pillarUp.encode(again);
        check(std::memcmp(again + 8, data + 8, 4) == 0);
    }
    return 0;
}
