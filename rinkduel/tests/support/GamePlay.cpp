/*
 * Plays one side of a game over the wire, without any game code. Each round polls the client,
 * reads the new records to learn where the puck is and how fast it moves, and then fires at most
 * one shot to steer it to the goal. Drops, goals and the game's end are copied to the log, so the
 * inbox can be emptied after each round.
 */
#include "GamePlay.h"

#include <cmath>

namespace {

// Record types and offsets of the wire layout.
const int dropPuckType = 9, goalType = 10, gameOverType = 11, renderStateType = 6;
const int dropPositionOffset = 8, puckPositionOffset = 240, stateTimeOffset = 248;
const double shotInterval = 0.12;
const float shotSpeed = 400.0f;
const float shotBehind = 8.0f;
const float wantedSpeed = 60.0f;

float
clampTo(float v, float limit)
{
    return v > limit ? limit : (v < -limit ? -limit : v);
}

} // namespace

bool
playToGameOver(WireClient& client, int id, double seconds, GameLog& log)
{
    // Player 0 shoots toward positive y, the other player toward negative y.
    const float goalY = id == 0 ? 90.0f : -90.0f;
    bool puckInPlay = false;
    float px = 0, py = 0, vx = 0, vy = 0;
    double stateTime = 0;
    double lastShot = 0;
    double end = steadySeconds() + seconds;
    size_t seen = 0;
    while (steadySeconds() < end) {
        client.poll();
        for (; seen < client.inbox.size(); seen++) {
            const Datagram& d = client.inbox[seen];
            switch (d.type()) {
            case dropPuckType:
                puckInPlay = true;
                px = d.float32(dropPositionOffset);
                py = d.float32(dropPositionOffset + 4);
                vx = vy = 0;
                // Zero marks that no state has come since the drop, so the first one gives a
                // position but no velocity.
                stateTime = 0;
                log.events.push_back(d);
                break;
            case renderStateType: {
                // The puck's velocity from two states in a row.
                float x = d.float32(puckPositionOffset), y = d.float32(puckPositionOffset + 4);
                double t = d.time(stateTimeOffset);
                // States with equal or older times are kept out of the division.
                if (stateTime > 0 && t > stateTime + 1e-3) {
                    vx = float((x - px) / (t - stateTime));
                    vy = float((y - py) / (t - stateTime));
                }
                px = x;
                py = y;
                stateTime = t;
                log.renderStates++;
                break;
            }
            case goalType:
                // No shots until the next drop, as there is no puck to aim at.
                puckInPlay = false;
                log.events.push_back(d);
                break;
            case gameOverType:
                log.events.push_back(d);
                client.inbox.clear();
                return true;
            default:
                break;
            }
        }
        client.inbox.clear();
        seen = 0;
        double now = steadySeconds();
        if (puckInPlay && now - lastShot > shotInterval) {
            lastShot = now;
            // Push the puck so that its new velocity points at the goal
            // centre: along the difference of the wanted and present ones.
            float gx = 0 - px, gy = goalY - py;
            float g = std::sqrt(gx * gx + gy * gy);
            if (g < 1e-3f)
                continue;
            // For a puck at (0, 0) moving at (60, 0) and a goal at (0, 90), the wanted velocity is
            // (0, 60) and the push (-60, 60). Its direction is (-0.707, 0.707), so the shot starts
            // 8 units behind, at (5.66, -5.66).
            float ux = wantedSpeed * gx / g - vx, uy = wantedSpeed * gy / g - vy;
            float length = std::sqrt(ux * ux + uy * uy);
            if (length < 1e-3f)
                continue;
            ux /= length;
            uy /= length;
            // The limits keep the start one unit inside the walls at 60 and 90, since a shot that
            // starts beyond them is refused.
            float sx = clampTo(px - shotBehind * ux, 59.0f);
            float sy = clampTo(py - shotBehind * uy, 89.0f);
            client.shoot(id, sx, sy, shotSpeed * ux, shotSpeed * uy, timeOfDay());
            log.shotsFired++;
        }
    }
    return false;
}
