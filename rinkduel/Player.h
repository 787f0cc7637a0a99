#ifndef RINKDUEL_PLAYER_H
#define RINKDUEL_PLAYER_H

// The player's side of rinkduel: the window, the connection to the game
// server, and the game as this player sees and plays it.
//
//   joining   the start-up scene; a click on its geometry sends JoinGame
//   joined    waiting for the server's first StartGame; records that
//             need the arena are dropped, input does nothing
//   playing   the arena is built (first StartGame) and drawn every frame
//             from the last accepted RenderState; the mouse aims and
//             slides the gun, keys fire and talk to the server; the
//             server's events sound and show; later StartGames start
//             new games in the same arena
//
// The server's clock is the game's time base: the player keeps a pair of
// server and local times (serverRef, localRef) from the last record that
// carried a server time, and stamps its shots with serverRef + (local now
// - localRef).
//
// Without a parent widget the player has no window (tests): the scenes are
// built and kept all the same, and nothing is drawn.

#include "ArenaEffects.h"
#include "Msg.h"
#include "ShotNodes.h"
#include "SoSocket.h"

#include <Inventor/SbLinear.h>
#include <Inventor/SbTime.h>
#include <Inventor/projectors/SbPlaneProjector.h>

#include <netinet/in.h>
#include <sys/types.h>
#include <vector>

class GameArea;
class QEvent;
class QSocketNotifier;
class QWidget;
class SoAlarmSensor;
class SoCylinder;
class SoIdleSensor;
class SoNode;
class SoPerspectiveCamera;
class SoQtRenderArea;
class SoRotationXYZ;
class SoSensor;
class SoSeparator;
class SoSwitch;
class SoTimerSensor;
class SoTransform;
class SoTranslation;

class Player {
  public:
    // Binds the player's port (the game port + 1), finds the server's
    // machine, opens the window inside parent (none without one) with the
    // start-up scene.  Ends the program when any of that fails.
    Player(const char* serverHost, QWidget* parent, int audioOn,
           int gamePort = SoSocket::gamePort());
    virtual ~Player();

    Player(const Player&) = delete;
    Player& operator=(const Player&) = delete;

    // The process of the server this program started, ended when the
    // player leaves before the server knows it.
    void setOwnServer(pid_t server) { ownServer = server; }

    // The window's render area; nullptr without a window.
    SoQtRenderArea* getRenderArea() const;

    // Connection.
    void sendToServer(const Command& record);
    // Reads and handles every datagram waiting on the socket.
    void processSocket();
    // Handles one datagram: only the server's, by its type.
    void handleDatagram(const unsigned char* data, int length, const sockaddr_in& from);
    void initGame(const StartGame& start);
    void updateState(const RenderState& rs);
    // The window's close: LeaveGame to the server, and the program ends.
    void leaveGame();
    // The estimate of the server's clock now.
    SbTime serverTime() const;

    // Arena.
    void initGraph();
    void renderScene();
    void updateProjector();
    void otherGunMoved(const OtherGun& gun);
    void animatePillarStart(int pillar, const SbTime& downTime);
    void animatePillars();
    void setPillarHeight(int pillar, float height);
    float getPillarHeight(int pillar) const;
    bool isPillarShown(int pillar) const;

    // Input.  Positions are window pixels with y counted from the top;
    // buttons 1, 2, 3 are left, middle, right.
    bool handleEvents(QEvent* event);
    void handleKeyPress(int key);
    void handleButtonPress(int button, const SbVec2s& position);
    void handleButtonRelease(int button);
    void handleMouseMotion(const SbVec2s& position);
    void windowSizeChanged(const SbVec2s& size);
    void translateMyGun();
    void fireShot();
    static void printHelp();

    // Game events.
    void dropPuck(const DropPuck& drop);
    void restlessCrowd();
    void collisionFeedback(const CollisionState& collision);
    void scoreGoal(const GoalScored& goal);
    void gameOver(const GameOver& over);

    // State.
    int getPlayerId() const { return playerId; }
    int getNumPlayers() const { return numPlayers; }
    bool isJoining() const { return joining != 0; }
    bool isArenaBuilt() const { return arenaBuilt; }
    bool isPuckOutOfPlay() const { return puckOutOfPlay != 0; }
    const RenderState& getState() const { return state; }
    const SbVec2f& getAim() const { return aim; }
    const SbVec3f& getGunPosition() const { return gunPosition; }
    const SbVec2s& getWindowSize() const { return windowSize; }
    SoPerspectiveCamera* getCamera() const { return camera; }
    SoTranslation* getMyGunTranslation() const { return myGunTranslation; }
    SoRotationXYZ* getMyGunRotation() const { return myGunRotation; }
    SoTranslation* getOtherGunTranslation() const { return otherGunTranslation; }
    SoRotationXYZ* getOtherGunRotation() const { return otherGunRotation; }
    SoTranslation* getPuckLoc() const { return puckLoc; }
    SoSeparator* getSceneRoot() const { return root; }
    const ShotNodes* getShots() const { return shots; }
    const SoAlarmSensor* getCrowdAlarm() const { return crowdAlarm; }
    SoSocket* getSocket() const { return socket; }

    // The local clock; tests give the player one of their own.
    SbTime now() const;
    void setClock(SbTime (*clock)()) { this->clock = clock; }

    // Limits of the own gun: x strictly inside, z within the player's
    // half and the neutral zone.
    static constexpr float gunSideLimit = 60.0f;
    static constexpr float gunNearLimit = 90.0f;
    static constexpr float gunFarLimit = 30.0f;
    // Frames are drawn at most this often.  The gun slides a fixed step
    // per frame, so a free-running rate would make sliding faster on a
    // faster machine; the server sends 30 states a second.
    static constexpr double frameInterval = 1.0 / 30.0;

  protected:
    // Plays a sound effect once, or looped for seconds of sound.
    virtual void playEffect(int effect, float seconds = 0);

  private:
    // One of the eleven pillars of the arena.
    struct PillarRecord {
        SoSwitch* pillarSwitch;
        SoTransform* transform;
        SbTime downTime;
        SbTime duration;
    };

    static void processSocketCB(void* data);
    static void renderSensorCB(void* data, SoSensor*);
    static void frameAlarmCB(void* data, SoSensor*);
    static void pillarTimerCB(void* data, SoSensor*);
    static void crowdAlarmCB(void* data, SoSensor*);
    static void leaveGameCB(void* data);
    static void signalCB(int signal);

    // The render area inside topLevel, and the socket's and signals' input.
    void openWindow();
    // Interrupted, hung up on or told to end, the program leaves the game
    // as a closed window does, so that the server does not keep the
    // player's place for ever.
    void leaveOnSignals();
    // The next frame is drawn when the program is idle again.
    void nextFrame();
    void showScene(SoSeparator* scene);
    // A click on the start-up scene: JoinGame when it hits geometry.
    void joinClick(const SbVec2s& position);
    bool isFromServer(const sockaddr_in& from) const;
    void initPuck();
    void initGun(int gun);
    void initPillars();
    void attachScoreboard(SoSeparator* scoreboard);
    // Says goodbye to the server as far as it knows this player, then ends
    // the program with the status.
    [[noreturn]] void quit(int status);

    SbTime serverRef;
    SbTime localRef;
    SoSocket* socket;
    sockaddr_in serverAddress;
    int playerId;
    int numPlayers;
    QWidget* topLevel;
    GameArea* renderArea;
    QSocketNotifier* socketNotifier;
    QSocketNotifier* signalNotifier;
    SbVec2s windowSize;
    SoIdleSensor* renderSensor;
    SoAlarmSensor* frameAlarm;
    RenderState state;
    int stateChanged;
    int puckOutOfPlay;
    int joining;
    SbVec2f aim;
    SbVec3f gunPosition;
    SbVec2f mouse;
    int leftDown, middleDown, rightDown;
    int leftSteps, rightSteps;
    int shotJustFired;
    SbPlaneProjector projector;
    SoPerspectiveCamera* camera;
    SoTranslation* puckLoc;
    SoRotationXYZ* myGunRotation;
    SoTranslation* myGunTranslation;
    SoRotationXYZ* otherGunRotation;
    SoTranslation* otherGunTranslation;
    ShotNodes* shots;
    ArenaEffects* effects;
    int overlayDirty;
    SoAlarmSensor* crowdAlarm;
    SoTimerSensor* pillarTimer;
    std::vector<PillarRecord> pillars;

    SoSeparator* root;          // the scene shown: start-up or arena
    SoSeparator* scoreboard;
    bool arenaBuilt;
    bool joinSent;
    bool haveId;
    bool cursorSet;
    pid_t ownServer;
    SbTime (*clock)();
};

#endif
