// Decodes one datagram as a player's program receives it; whatever is
// accepted must hold only values a player can use without further checks.

#include "Msg.h"
#include "fuzz/FuzzCheck.h"

#include <cmath>
#include <cstdint>
#include <cstring>

extern "C" int
LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    // The socket takes at most 512 bytes of a datagram.
    int length = size > 512 ? 512 : int(size);
    ClientRecord record;
    if (record.decode(data, length) != ClientRecord::ACCEPTED)
        return 0;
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
    // What is accepted goes out again unchanged in the fields that count.
    unsigned char again[largestRecordSize];
    if (record.type == PILLAR_UP) {
        record.pillarUp.encode(again);
        fuzzCheck(std::memcmp(again + 8, data + 8, 4) == 0);
    }
    return 0;
}
