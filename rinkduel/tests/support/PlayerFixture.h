#ifndef RINKDUEL_TESTS_PLAYERFIXTURE_H
#define RINKDUEL_TESTS_PLAYERFIXTURE_H

// A player's program without a window for tests: it talks to a FakeServer
// on loopback, reads the game's real data files, runs on a clock the test
// sets, and records the sound effects it asks for instead of playing them.
// Records reach it from the server's address, packed by byte layout.

#include "FakeServer.h"
#include "Player.h"
#include "WireClient.h"

#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <string>
#include <vector>

// Type codes of the protocol.
enum {
    T_JOIN = 1, T_FULL = 2, T_START = 3, T_SHOT = 4, T_ID = 5, T_RENDER = 6,
    T_LEAVE = 7, T_LEFT = 8, T_DROP = 9, T_GOAL = 10, T_OVER = 11, T_NEWGAME = 12,
    T_PILLAR = 14, T_COLLISION = 15, T_GUN = 16, T_OTHERGUN = 17, T_LEVEL = 18
};

class RecordingPlayer : public Player {
  public:
    using Player::Player;

    struct Request {
        int effect;
        float seconds;
    };
    std::vector<Request> requests;
    // The effects asked for since the last call, in order.
    std::vector<int> takeEffects();

  protected:
    void playEffect(int effect, float seconds) override { requests.push_back({effect, seconds}); }
};

// Records as the server packs them.
Packer startGameRecord(double time, int numPlayers, const std::string& name0,
                       const std::string& name1);
Packer playerIdRecord(int id);
Packer dropRecord(float x, float y, double time);
Packer goalRecord(int team, int score);
Packer gameOverRecord(int winner);
Packer pillarRecord(int pillar, double downTime);
Packer collisionRecord(int type, float px, float py, float nx, float ny);
Packer otherGunRecord(float x, float y, float z, float angle);

// A RenderState with each player's shots, (x, y, dx, dy) each.
struct ShotValues {
    float x, y, dx, dy;
};
Packer renderRecord(const std::vector<ShotValues>& shots0, const std::vector<ShotValues>& shots1,
                    float puckX, float puckY, double time);

class PlayerTest : public ::testing::Test {
  protected:
    void SetUp() override;
    void TearDown() override;

    // A player made here replaces the fixture's.
    void makePlayer();
    // Hands the player a record from the server's address.
    void fromServer(const Packer& record);
    // What a call prints on standard output.
    std::string printed(const std::function<void()>& call);
    // A click on the start-up scene; the JoinGame it sends is taken.
    void join();
    // Joins; then the id, a StartGame at the current test time, a drop at
    // (x, y).
    void startAs(int id, int numPlayers = 1, float dropX = 2, float dropY = 3);
    // Datagrams the player has sent since the last call.
    std::vector<Datagram> sent(double seconds = 0.1);

    // Moves the test clock.
    static void advance(double seconds);
    static double clockNow;
    static SbTime testClock();

    int port = 0;
    std::unique_ptr<FakeServer> server;
    std::unique_ptr<RecordingPlayer> player;
};

// The text of a named text node, its first string.
std::string textOf(const char* name);
// Whether a named engine with an isActive output is running now.
bool engineActive(const char* name);

#endif
