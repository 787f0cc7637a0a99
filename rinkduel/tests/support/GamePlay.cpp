#include "GamePlay.h"

#include <cmath>

namespace {

// Record types and offsets of the wire layout.
const int dropPuckType = 9, goalType = 10, gameOverType = 11, renderStateType = 6;
const int dropPositionOffset = 8, puckPositionOffset = 240;
const double shotInterval = 0.12;
const float shotSpeed = 400.0f;
const float shotBehind = 8.0f;

float
clampTo(float v, float limit)
{
    return v > limit ? limit : (v < -limit ? -limit : v);
}

} // namespace

bool
playToGameOver(WireClient& client, int id, double seconds, GameLog& log)
{
    const float goalY = id == 0 ? 90.0f : -90.0f;
    bool puckInPlay = false;
    float px = 0, py = 0;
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
                log.events.push_back(d);
                break;
            case renderStateType:
                px = d.float32(puckPositionOffset);
                py = d.float32(puckPositionOffset + 4);
                log.renderStates++;
                break;
            case goalType:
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
            float ux = 0 - px, uy = goalY - py;
            float length = std::sqrt(ux * ux + uy * uy);
            if (length < 1e-3f)
                continue;
            ux /= length;
            uy /= length;
            float sx = clampTo(px - shotBehind * ux, 59.0f);
            float sy = clampTo(py - shotBehind * uy, 89.0f);
            client.shoot(id, sx, sy, shotSpeed * ux, shotSpeed * uy, timeOfDay());
            log.shotsFired++;
        }
    }
    return false;
}
