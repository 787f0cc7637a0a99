#ifndef RINKDUEL_SERVER_H
#define RINKDUEL_SERVER_H

// The game server: the referee of one rink.
//
// It listens on the game port, admits at most two players, runs the
// simulation on a timer, raises pillars at random, plays the robot gun
// in the free slot of a one-player game, keeps the score and tells every
// player what happens.  It has no window; its loop waits on the socket
// and its timers.
//
//   Idle       no players, sensors off
//   Playing    animation (1/30 s) and pillar (0.5 s) timers running;
//              in one-player games the robot timer runs from each drop
//              to the next goal
//   Paused     the wait after a goal, inside goalScored(): the whole
//              server waits, datagrams queue up in the socket
//   Game over  timers off, scores and names kept until a new game is
//              asked for or a player leaves
//
// Records that act on a game (shots, leaving, new game, guns, levels) are
// taken only from the address of a joined player and, where they carry a
// player id, only with that player's own id.
//
// Its time, and so its timers, come from a ServerClock: the time of day
// unless it is given one of its own.

#include "Msg.h"
#include "ServerClock.h"
#include "Simulation.h"
#include "SoSocket.h"

#include <netinet/in.h>
#include <string>

class Server {
  public:
    // Binds the game port (port 0: any free port, for tests).  The clock,
    // when given, stays the caller's and must outlive the server.
    explicit Server(int port = SoSocket::gamePort(), ServerClock* clock = nullptr);
    ~Server();

    Server(const Server&) = delete;
    Server& operator=(const Server&) = delete;

    // Serves until the last player has left.
    void run();
    // Forks a process that serves games on the game port until the last
    // player leaves, and waits for it.  Returns its exit status, or 1 when
    // it could not be started.
    static int runInChildProcess();
    // One round of the loop: waits at most maxWait seconds for a datagram
    // or a due timer and handles what came.
    void processEvents(double maxWait);
    // True once the last player has left: the process should end.
    bool isFinished() const { return finished; }

    // The earliest time a timer is due, false when none is running.
    bool nextTimerDue(SbTime& due) const;
    // Fires every timer due by the clock's time, earliest first, each
    // once; a timer that fired is due again one interval on (or, if the
    // clock has passed that too, one interval from now).
    void runDueTimers();

    // The wait after a goal, 5 s in a game; tests shorten it.
    void setGoalPause(double seconds) { goalPause = seconds; }

    SoSocket* getSocket() const { return socket; }
    int getNumPlayers() const { return numPlayers; }
    int getScore(int team) const { return score[team]; }
    const char* getPlayerName(int slot) const { return playerName[slot].c_str(); }
    double getRobotInterval() const;
    SimulationState& getSimulation() { return simulation; }
    int robotId() const { return playerAddress[0] == nullptr ? 0 : 1; }

    static const char* const robotName;   // "the puck"
    static const double animationInterval;
    static const double pillarInterval;
    static const double pillarLifetime;
    static const double robotIntervals[3];

    // Game operations, public so that tests can drive them in-process.
    void processSocket();
    // Acts on one received datagram of length bytes from an address.
    void handleDatagram(const unsigned char* data, int length, const sockaddr_in& from);
    void joinGame(const sockaddr_in& from, const JoinGame& join);
    void startGame();
    void restartGame();
    void resetState();
    void dropPuck();
    void updateState();
    void shotFired(const Shot& shot);
    void gunMoved(const Gun& gun);
    void pillarUp();
    void shootRobotGun();
    void updateRobotGun();
    void collision(const CollisionState& state);
    void goalScored(int team);
    void requestNewGame(int id);
    void leaveGame(const LeaveGame& leave);
    void setRobotGunRate(int level);

    void sendToPlayers(const Command& record);
    void sendToPlayer(const Command& record, const sockaddr_in* to);
    void setName(int slot, const char* name);

  private:
    // A repeating timer on the server's clock.
    struct Timer {
        Timer(double seconds, void (Server::*fire)()) : interval(seconds), fire(fire) {}
        SbTime interval;
        SbTime due;
        bool scheduled = false;
        void (Server::*fire)();
    };
    void schedule(Timer& timer);
    void unschedule(Timer& timer) { timer.scheduled = false; }

    static void processSocketCB(void* data);
    static void collisionCB(void* data, CollisionState* state);

    // The slot whose address sent a datagram, or -1.
    int slotOf(const sockaddr_in& from) const;

    SoSocket* socket;
    int numPlayers;
    sockaddr_in* playerAddress[2];
    int score[2];
    std::string playerName[2];
    ServerClock* clock;
    Timer animationTimer;
    Timer pillarTimer;
    Timer robotGunTimer;
    int gameStarted;
    RenderState renderState;
    SimulationState simulation;
    double goalPause;
    bool finished;
};

#endif
