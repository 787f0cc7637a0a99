#ifndef RINKDUEL_TESTS_GAMEPLAY_H
#define RINKDUEL_TESTS_GAMEPLAY_H

// A test player that plays a game to its end: it follows the puck from the
// server's records and keeps shooting it toward the opponent's goal.

#include "WireClient.h"

#include <vector>

struct GameLog {
    std::vector<Datagram> events;   // drops, goals and the game's end, in order
    int renderStates = 0;
    int shotsFired = 0;
};

// Plays as player id until GameOver arrives or the time is up; true on
// GameOver.  Collects everything else the server sends into log.
bool playToGameOver(WireClient& client, int id, double seconds, GameLog& log);

#endif
