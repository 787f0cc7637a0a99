/*
 * Runs one player's side of the game: it joins a server over datagrams, shows the arena and turns
 * mouse and keyboard input into records for that server. Datagrams change the stored state or
 * start effects, and renderScene later copies that state into the scene nodes, one frame at a
 * time. A click on the startup scene sends JoinGame; the player id has to arrive before the first
 * StartGame, because building the arena depends on it. Game coordinates (x, y) lie on the ice as
 * scene (x, -y). The pair serverRef and localRef ties the server's clock to the local one.
 */
#include "Player.h"

#include "GameArea.h"
#include "GameFiles.h"
#include "Sound.h"

#include <Inventor/SoDB.h>
#include <Inventor/SoPickedPoint.h>
#include <Inventor/actions/SoRayPickAction.h>
#include <Inventor/nodes/SoComplexity.h>
#include <Inventor/nodes/SoCone.h>
#include <Inventor/nodes/SoCylinder.h>
#include <Inventor/nodes/SoDirectionalLight.h>
#include <Inventor/nodes/SoGroup.h>
#include <Inventor/nodes/SoLightModel.h>
#include <Inventor/nodes/SoMaterial.h>
#include <Inventor/nodes/SoPerspectiveCamera.h>
#include <Inventor/nodes/SoRotationXYZ.h>
#include <Inventor/nodes/SoSeparator.h>
#include <Inventor/nodes/SoShapeHints.h>
#include <Inventor/nodes/SoSwitch.h>
#include <Inventor/nodes/SoTransform.h>
#include <Inventor/nodes/SoTranslation.h>
#include <Inventor/sensors/SoAlarmSensor.h>
#include <Inventor/sensors/SoIdleSensor.h>
#include <Inventor/sensors/SoTimerSensor.h>

#include <QEvent>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QSocketNotifier>
#include <QWidget>

#include <arpa/inet.h>
#include <cmath>
#include <csignal>
#include <cstdarg>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <fcntl.h>
#include <pwd.h>
#include <unistd.h>

namespace {

// Single-precision copy of M_PI, since the scene fields it is stored in hold floats.
const float pi = float(M_PI);

// Written to by the signal handler, read by the main loop.
int signalPipe[2] = {-1, -1};
const int socketBufferSize = 512;

// The arena as each player sees it.
const float cameraHeight = 50.08f;
const float cameraDistance = 184.152f;
// Radians, as SbRotation takes them: the camera looks down by about 18 degrees, and
// cameraHeightAngle spans about 20 degrees.
const float cameraTilt = 0.314159f;
const float cameraHeightAngle = 0.349066f;
const float cameraNear = 100.0f;
const float cameraFar = 500.0f;
const float gunHeight = 2.0f;
const float gunEnd = 90.0f;
const float puckHeight = 0.75f;
const float puckRadius = 3.0f;
const float puckThickness = 1.5f;
// Where the puck waits while none is in play: behind the camera.
const float puckAway = 180.0f;

// Gun and shot arithmetic.
const float shotSpeed = 360.0f;
// Equal to the length of the cone built in initGun, so a shot starts at the gun's tip. The muzzle
// marker at 9.6 stands 1.6 units beyond it.
const float muzzleDistance = 8.0f;
const float markerDistance = 9.6f;
const float depthPerWindow = 157.5f;   // middle-button travel per window height
// Sideways travel per rendered frame while a button is held: the first three frames move 2 units
// each, later ones 4. Five frames thus give 2 + 2 + 2 + 4 + 4 = 14 units.
const float firstStep = 2.0f, laterStep = 4.0f;
const int firstSteps = 3;

// The crowd grows restless this long after a drop, and again after that.
const double crowdFirstWait = 30.0;
const double crowdAgainWait = 60.0;
const float victorySoundSeconds = 14.46f;

const float pillarTopHeight = 7.0f;
// Seconds between two steps of the pillar animation, about 33 ms. It has its own timer and does
// not depend on the frame alarm.
const double pillarFrame = 1.0 / 30.0;

// The format must match its arguments as for printf. Flushing after each message makes it appear
// at once even when stdout is a pipe, which is otherwise buffered in blocks.
void
say(const char* format, ...)
{
    va_list args;
    va_start(args, format);
    std::vprintf(format, args);
    va_end(args);
    std::fflush(stdout);
}

bool
isLoopback(const sockaddr_in& a)
{
    return (ntohl(a.sin_addr.s_addr) >> 24) == 127;
}

// The user's login name, for JoinGame.
const char*
loginName()
{
    // The result of getpwuid points to storage that a later call may overwrite, so callers have to
    // copy the name at once, as joinClick does.
    if (const passwd* entry = getpwuid(getuid()))
        if (entry->pw_name && *entry->pw_name)
            return entry->pw_name;
    if (const char* user = std::getenv("USER"))
        if (*user)
            return user;
    return "player";
}

// A NaN fails both comparisons and comes back unchanged, so callers must keep such values out
// themselves.
float
clamp(float v, float lo, float hi)
{
    return v < lo ? lo : v > hi ? hi : v;
}

} // namespace

// Prepares the socket, sound and startup scene, but does not join yet: that waits for joinClick. A
// null parent gives a player without window, socket notifier or signal handling; processSocket and
// renderScene then have to be called from outside. Failures end the process through quit, so no
// half-built Player is returned.
Player::Player(const char* serverHost, QWidget* parent, int audioOn, int gamePort)
    : socket(nullptr), playerId(0), numPlayers(0), topLevel(parent), renderArea(nullptr),
      socketNotifier(nullptr), signalNotifier(nullptr), windowSize(640, 512), renderSensor(nullptr), frameAlarm(nullptr),
      stateChanged(0), puckOutOfPlay(1), joining(1), aim(0, 1), gunPosition(0, gunHeight, gunEnd),
      mouse(0.5f, 0.5f), leftDown(0), middleDown(0), rightDown(0), leftSteps(0), rightSteps(0),
      shotJustFired(0), projector(SbPlane(SbVec3f(0, 1, 0), 0)), camera(nullptr),
      puckLoc(nullptr), myGunRotation(nullptr), myGunTranslation(nullptr),
      otherGunRotation(nullptr), otherGunTranslation(nullptr), shots(nullptr), effects(nullptr),
      overlayDirty(0), crowdAlarm(nullptr), pillarTimer(nullptr), root(nullptr),
      scoreboard(nullptr), arenaBuilt(false), joinSent(false), haveId(false), cursorSet(false),
      ownServer(-1), clock(nullptr)
{
    // Has to come before the first Inventor node, sensor or file read below.
    SoDB::init();
    // The socket is opened with gamePort + 1, while the server is addressed at gamePort itself:
    // 5001 and 5000 if gamePort is 5000.
    socket = new SoSocket(gamePort + 1, 1, socketBufferSize);
    if (socket->getFd() == -1) {
        std::fprintf(stderr, "Cannot start game, sorry.\n");
        quit(0);
    }

    std::memset(&serverAddress, 0, sizeof(serverAddress));
    if (!SoSocket::getAddress(serverHost, gamePort, &serverAddress)) {
        std::fprintf(stderr, "Cannot find the game's machine %s, sorry.\n",
                     serverHost ? serverHost : "");
        quit(1);
    }

    Sound::init();
    Sound::doAudio = audioOn;

    if (topLevel != nullptr)
        openWindow();

    SoSeparator* startup = GameFiles::read("data/startup.iv");
    if (startup == nullptr)
        quit(0);
    showScene(startup);

    // While this is set, a mouse press goes to joinClick and the other input is swallowed.
    joining = 1;
    crowdAlarm = new SoAlarmSensor(crowdAlarmCB, this);
    if (renderArea)
        renderArea->show();
}

// Notifiers and sensors go first, because their callbacks use the nodes and the socket released
// below. The socket goes last, after the notifier that watches its descriptor.
Player::~Player()
{
    delete socketNotifier;
    delete signalNotifier;
    delete renderSensor;
    delete frameAlarm;
    delete crowdAlarm;
    delete pillarTimer;
    delete effects;
    if (renderArea) {
        renderArea->setSceneGraph(nullptr);
        renderArea->setOverlaySceneGraph(nullptr);
        delete renderArea;
    }
    // These pointers stay null until the arena is built, hence the check. Each non-null one holds
    // a reference of its own besides the scene graph's, which must be given back here.
    for (SoBase* node : {static_cast<SoBase*>(camera), static_cast<SoBase*>(puckLoc),
                         static_cast<SoBase*>(myGunRotation), static_cast<SoBase*>(myGunTranslation),
                         static_cast<SoBase*>(otherGunRotation),
                         static_cast<SoBase*>(otherGunTranslation)})
        if (node)
            node->unref();
    for (PillarRecord& pillar : pillars) {
        pillar.pillarSwitch->unref();
        pillar.transform->unref();
    }
    delete shots;
    if (scoreboard)
        scoreboard->unref();
    if (root)
        root->unref();
    delete socket;
}

void
Player::openWindow()
{
    renderArea = new GameArea(topLevel);
    renderArea->setTitle("Puck");
    renderArea->setBackgroundColor(SbColor(0.9f, 0.9f, 0.9f));
    // The glass round the rink and the shadows are see-through.
    renderArea->setTransparencyType(SoGLRenderAction::SORTED_OBJECT_BLEND);
    renderArea->setSize(windowSize);
    renderArea->onEvent = [this](QEvent* event) { return handleEvents(event); };
    renderArea->onSizeChanged = [this](const SbVec2s& size) { windowSizeChanged(size); };
    renderArea->onClose = [this] { leaveGameCB(this); };

    // Lets the Qt main loop call processSocket when a datagram is waiting, so no thread or polling
    // is needed.
    socketNotifier = new QSocketNotifier(socket->getFd(), QSocketNotifier::Read);
    QObject::connect(socketNotifier, &QSocketNotifier::activated,
                     [this](int) { processSocketCB(this); });
    leaveOnSignals();
}

// Turns SIGINT, SIGTERM and SIGHUP into an ordinary leaveGame call on the main loop, where sending
// a record and calling exit are allowed; inside a signal handler they are not. If no pipe can be
// made, the signals keep the effect they had.
void
Player::leaveOnSignals()
{
    // The handler only writes a byte; the main loop reads it and leaves.
    if (pipe(signalPipe) != 0)
        return;
    // Non-blocking, so that the handler can never hang on a full pipe; close-on-exec, so that a
    // program started from here does not inherit the descriptors.
    for (int fd : signalPipe) {
        fcntl(fd, F_SETFL, fcntl(fd, F_GETFL) | O_NONBLOCK);
        fcntl(fd, F_SETFD, FD_CLOEXEC);
    }
    struct sigaction action;
    std::memset(&action, 0, sizeof(action));
    action.sa_handler = signalCB;
    sigemptyset(&action.sa_mask);
    for (int signal : {SIGINT, SIGTERM, SIGHUP})
        sigaction(signal, &action, nullptr);
    // A signal that arrives between sigaction and this line is not lost: its byte stays in the
    // pipe and triggers the notifier once the loop runs.
    signalNotifier = new QSocketNotifier(signalPipe[0], QSocketNotifier::Read);
    QObject::connect(signalNotifier, &QSocketNotifier::activated,
                     [this](int) { leaveGameCB(this); });
}

SoQtRenderArea*
Player::getRenderArea() const
{
    return renderArea;
}

// Makes the scene the current root and owns one reference to it. The new scene is referenced
// before the old one is released, so passing the current root again would not destroy it, and the
// render area has switched over before the old scene can go.
void
Player::showScene(SoSeparator* scene)
{
    scene->ref();
    if (renderArea)
        renderArea->setSceneGraph(scene);
    if (root)
        root->unref();
    root = scene;
}

// All game timing goes through here, so setting clock replaces the time of day for everything that
// calls it, including the frame, pillar and crowd times.
SbTime
Player::now() const
{
    return clock ? clock() : SbTime::getTimeOfDay();
}

// Extends the last known server time by the local time passed since then. With serverRef 100,
// localRef 20 and a local time of 20.2, the result is 100.2. The two clocks need not agree, only
// run at the same rate.
SbTime
Player::serverTime() const
{
    return serverRef + (now() - localRef);
}

// Does not return. A LeaveGame is sent only once a JoinGame has gone out, so failures during
// start-up send nothing to the server.
void
Player::quit(int status)
{
    if (joinSent) {
        LeaveGame leave;
        leave.playerId = playerId;
        sendToServer(leave);
    }
    // A server of our own that never took us in would wait for us for
    // ever, holding the game port.
    if (ownServer > 0 && !haveId)
        kill(ownServer, SIGTERM);
    std::exit(status);
}

// Connection

void
Player::sendToServer(const Command& record)
{
    unsigned char bytes[largestRecordSize];
    int n = record.encode(bytes);
    socket->send(bytes, n, &serverAddress);
}

// Takes datagrams until get returns null, so one notification can handle a whole burst of them
// before control returns to the main loop.
void
Player::processSocket()
{
    sockaddr_in from;
    int length = 0;
    const unsigned char* data;
    while ((data = socket->get(&from, &length)) != nullptr)
        handleDatagram(data, length, from);
}

// The port must match in every case; only the address may differ, and then only between two
// loopback addresses.
bool
Player::isFromServer(const sockaddr_in& from) const
{
    if (from.sin_port != serverAddress.sin_port)
        return false;
    if (from.sin_addr.s_addr == serverAddress.sin_addr.s_addr)
        return true;
    // The machine's own name may stand for another loopback address
    // (127.0.1.1) than the one its server answers from.
    return isLoopback(from) && isLoopback(serverAddress);
}

// Datagrams from other senders and malformed ones are dropped silently; an unknown type is
// reported first. Records about joining and leaving are handled at once, whereas those that touch
// scene nodes wait for the arena, since the pointers they use are null before it exists.
void
Player::handleDatagram(const unsigned char* data, int length, const sockaddr_in& from)
{
    if (!isFromServer(from))
        return;
    ClientRecord record;
    switch (record.decode(data, length)) {
    case ClientRecord::UNKNOWN_TYPE:
        say("unknown msg received: %d\n", record.type);
        return;
    case ClientRecord::MALFORMED:
        return;
    case ClientRecord::ACCEPTED:
        break;
    }

    switch (record.type) {
    case GAME_FULL:
        say("sorry, game in progress.\n");
        // Exits without quit, so no LeaveGame is sent. Without an id from the server, playerId
        // would still be the initial 0, which is also the id of a real player.
        std::exit(0);
    case START_GAME:
        say("start the game!\n");
        initGame(record.startGame);
        return;
    case PLAYER_ID:
        // The id picks the camera side, the player's own gun and the switch children when the
        // arena is built. It is read there only once, so an id that came after the first StartGame
        // would not turn the view.
        playerId = record.playerId.playerId;
        haveId = true;
        say("we can play! player id is %d\n", playerId);
        return;
    case OTHER_PLAYER_LEFT:
        say("other player left the game!\n");
        return;
    case NEW_GAME_REQUEST:
        say("other player requested a new game\n");
        return;
    default:
        break;
    }

    // The rest is shown in the arena, which the first StartGame builds.
    if (!arenaBuilt)
        return;
    switch (record.type) {
    case RENDER_STATE:
        updateState(record.renderState);
        break;
    case DROP_PUCK:
        dropPuck(record.dropPuck);
        break;
    case GOAL_SCORED:
        scoreGoal(record.goalScored);
        break;
    case GAME_OVER:
        gameOver(record.gameOver);
        break;
    case PILLAR_UP:
        animatePillarStart(record.pillarUp.pillar, record.pillarUp.downTime);
        break;
    case COLLISION_STATE:
        collisionFeedback(record.collisionState);
        break;
    case OTHER_GUN:
        otherGunMoved(record.otherGun);
        break;
    default:
        break;
    }
}

// Runs at the start of each game. The first call builds the arena, sensors and timer; later ones
// keep them and only reset scores, names and the victory display. The arena must exist before the
// effects calls below, because initGraph creates effects.
void
Player::initGame(const StartGame& start)
{
    stateChanged = 0;
    puckOutOfPlay = 1;
    overlayDirty = 1;
    numPlayers = start.numPlayers;

    if (!arenaBuilt) {
        // From here on renderScene draws at its own pace, so a change to a node must not trigger a
        // redraw of its own.
        if (renderArea)
            renderArea->setAutoRedraw(FALSE);
        initGraph();
        leftDown = middleDown = rightDown = 0;
        projector.setPlane(SbPlane(SbVec3f(0, 1, 0), 0));
        playEffect(Sound::CHANT);
        renderSensor = new SoIdleSensor(renderSensorCB, this);
        // Together these drive the frames: the idle sensor calls renderScene, which sets the
        // alarm, and the alarm calls nextFrame, which schedules the idle sensor again. Without a
        // window the cycle is not started.
        frameAlarm = new SoAlarmSensor(frameAlarmCB, this);
        if (renderArea)
            renderSensor->schedule();
        shotJustFired = 0;
        pillarTimer = new SoTimerSensor(pillarTimerCB, this);
        pillarTimer->setInterval(SbTime(pillarFrame));
    } else {
        effects->setScore(0, 0);
        effects->setScore(1, 0);
        playEffect(Sound::CHANT);
    }
    effects->setTeamName(0, start.names[0]);
    effects->setTeamName(1, start.names[1]);
    effects->hideVictory();

    // Both halves of the clock pair are set together; setting one alone would shift every time
    // computed from them.
    serverRef = start.startTime;
    localRef = now();
}

// Stores the snapshot without touching the scene; renderScene shows it at the next frame. If
// several snapshots arrive between two frames, only the last is drawn.
void
Player::updateState(const RenderState& rs)
{
    // Older than what we know already: it came late.
    if (rs.time < serverRef)
        return;
    for (int p = 0; p < 2; p++) {
        state.numShots[p] = rs.numShots[p];
        for (int j = 0; j < maxShotsInFlight; j++) {
            state.shotPosition[p][j] = rs.shotPosition[p][j];
            state.shotDirection[p][j] = rs.shotDirection[p][j];
        }
    }
    state.puckPosition = rs.puckPosition;
    state.time = rs.time;
    stateChanged = 1;
    serverRef = rs.time;
    localRef = now();
}

void
Player::leaveGame()
{
    quit(0);
}

// Arena

void
Player::initGraph()
{
    SoSeparator* arenaRoot = new SoSeparator;
    // Everything in the arena moves; game over lets the toolkit decide.
    arenaRoot->renderCaching = SoSeparator::OFF;
    showScene(arenaRoot);

    camera = new SoPerspectiveCamera;
    camera->ref();
    camera->nearDistance = cameraNear;
    camera->farDistance = cameraFar;
    camera->heightAngle = cameraHeightAngle;
    // A positive angle about the negative x axis turns the view downward. For player 1 the tilt is
    // applied first and the half turn about y after it, so that player looks down the rink from
    // the opposite end at the same slope.
    SbRotation tilt(SbVec3f(-1, 0, 0), cameraTilt);
    if (playerId == 1) {
        camera->position.setValue(0, cameraHeight, -cameraDistance);
        camera->orientation = tilt * SbRotation(SbVec3f(0, 1, 0), pi);
    } else {
        camera->position.setValue(0, cameraHeight, cameraDistance);
        camera->orientation = tilt;
    }
    root->addChild(camera);
    updateProjector();

    SoSeparator* arena = GameFiles::read("data/arena.iv");
    if (arena == nullptr)
        quit(0);
    root->addChild(arena);

    scoreboard = GameFiles::read("data/scoreboard.iv");
    if (scoreboard == nullptr)
        quit(0);
    scoreboard->ref();

    // For player 1 both goal parts get an angle of pi, to match the camera at the opposite end.
    SoSFFloat* goalTurn[2] = {GameFiles::findAngle("oppGoalRotation"),
                              GameFiles::findAngle("myGoalRotation")};
    effects = new ArenaEffects;
    bool found = effects->find();
    if (!goalTurn[0] || !goalTurn[1] || !found)
        quit(1);
    if (playerId == 1) {
        goalTurn[0]->setValue(pi);
        goalTurn[1]->setValue(pi);
    }

    initPuck();
    initGun(0);
    initGun(1);
    shots = new ShotNodes;
    root->addChild(shots->getRoot());
    initPillars();
    attachScoreboard(scoreboard);
    // Set last: it opens the way for input and for the records that use the nodes created above.
    arenaBuilt = true;
}

// Looks up the puck's nodes and sets its size. The three switches have a child per player, so
// playerId, 0 or 1, serves directly as the child index.
void
Player::initPuck()
{
    SoSwitch* perPlayer[3] = {GameFiles::find<SoSwitch>("puckLight", "switch"),
                              GameFiles::find<SoSwitch>("puckShadowXform", "switch"),
                              GameFiles::find<SoSwitch>("pillarShadowXform", "switch")};
    SoNode* thePuck = GameFiles::find<SoNode>("thePuck", "node");
    puckLoc = GameFiles::find<SoTranslation>("puckLoc", "translation");
    SoCylinder* shapes[2] = {GameFiles::find<SoCylinder>("puckGeom", "cylinder"),
                             GameFiles::find<SoCylinder>("puckShadow", "cylinder")};
    if (!perPlayer[0] || !perPlayer[1] || !perPlayer[2] || !thePuck || !puckLoc || !shapes[0] ||
        !shapes[1])
        quit(1);
    for (SoSwitch* s : perPlayer)
        s->whichChild = playerId;
    puckLoc->ref();
    puckLoc->translation.setValue(0, puckHeight, 0);
    // The puck and its shadow get the same size, so both have to be changed together.
    for (SoCylinder* c : shapes) {
        c->radius = puckRadius;
        c->height = puckThickness;
    }
}

// Builds a gun under its own separator, which keeps its light and material off the rest of the
// arena. Gun 0 stands at z = 90 and gun 1 at z = -90; the one whose number equals playerId becomes
// the player's own, the other follows OtherGun records.
void
Player::initGun(int gun)
{
    SoSeparator* sep = new SoSeparator;
    SoDirectionalLight* light = new SoDirectionalLight;
    light->direction.setValue(0, -1, playerId == 1 ? 0.25f : -0.25f);
    sep->addChild(light);
    SoLightModel* model = new SoLightModel;
    model->model = SoLightModel::PHONG;
    sep->addChild(model);
    SoMaterial* material = new SoMaterial;
    material->diffuseColor.setValue(1, 0.4f, 0);
    material->ambientColor.setValue(1, 0.4f, 0);
    material->specularColor.setValue(0.5f, 0.2f, 0);
    sep->addChild(material);
    SoShapeHints* hints = new SoShapeHints;
    hints->vertexOrdering = SoShapeHints::COUNTERCLOCKWISE;
    hints->shapeType = SoShapeHints::SOLID;
    sep->addChild(hints);
    SoComplexity* complexity = new SoComplexity;
    complexity->value = 0.2f;
    sep->addChild(complexity);

    // Order matters: the translation comes before the rotation, so the gun turns about its own
    // place and not about the centre of the rink.
    SoTranslation* translation = new SoTranslation;
    translation->translation.setValue(0, gunHeight, gun == 0 ? gunEnd : -gunEnd);
    sep->addChild(translation);
    SoRotationXYZ* rotation = new SoRotationXYZ;
    rotation->axis = SoRotationXYZ::Y;
    sep->addChild(rotation);
    // The cone's base stands at the gun's place, its point toward the far end.
    SoTranslation* forward = new SoTranslation;
    forward->translation.setValue(0, 0, gun == 0 ? -4.0f : 4.0f);
    sep->addChild(forward);
    if (gun == 1) {
        SoRotationXYZ* turn = new SoRotationXYZ;
        turn->axis = SoRotationXYZ::Y;
        turn->angle = pi;
        sep->addChild(turn);
    }
    // An Inventor cone stands upright, centred on its origin. For gun 0, the turn about x sends
    // its tip from (0, 4, 0) to (0, 0, -4), and the shift of -4 then puts the base at 0 and the
    // tip at -8.
    SoRotationXYZ* lie = new SoRotationXYZ;
    lie->axis = SoRotationXYZ::X;
    lie->angle = -pi / 2;
    sep->addChild(lie);
    SoCone* cone = new SoCone;
    cone->bottomRadius = 2;
    cone->height = 8;
    sep->addChild(cone);

    // Referenced because these pointers are kept beyond this method; the destructor releases them.
    translation->ref();
    rotation->ref();
    if (gun == playerId) {
        myGunTranslation = translation;
        myGunRotation = rotation;
        gunPosition = translation->translation.getValue();
        aim.setValue(0, playerId == 1 ? -1.0f : 1.0f);
    } else {
        otherGunTranslation = translation;
        otherGunRotation = rotation;
    }
    root->addChild(sep);
}

// Collects the switch and transform of each pillar, in the order of the group's children. That
// order is the numbering used by PillarUp records, so reordering the file's children would raise
// the wrong pillars.
void
Player::initPillars()
{
    SoSwitch* light = GameFiles::find<SoSwitch>("pillarLight", "switch");
    SoGroup* group = GameFiles::find<SoGroup>("pillars", "group");
    if (!light || !group)
        quit(1);
    light->whichChild = playerId;
    // The count is checked before the loop, as getChild with an index past the end is not allowed.
    if (group->getNumChildren() != numPillars) {
        GameFiles::reportMissing("pillars", "group of 11 pillar switches");
        quit(1);
    }
    for (int i = 0; i < numPillars; i++) {
        // Each pillar: a switch whose first child begins with the pillar's
        // transform.
        SoNode* child = group->getChild(i);
        SoNode* first = nullptr;
        SoNode* transform = nullptr;
        if (child->isOfType(SoSwitch::getClassTypeId()) &&
            static_cast<SoSwitch*>(child)->getNumChildren() > 0)
            first = static_cast<SoSwitch*>(child)->getChild(0);
        if (first && first->isOfType(SoGroup::getClassTypeId()) &&
            static_cast<SoGroup*>(first)->getNumChildren() > 0)
            transform = static_cast<SoGroup*>(first)->getChild(0);
        if (!transform || !transform->isOfType(SoTransform::getClassTypeId())) {
            GameFiles::reportMissing("pillars", "group of 11 pillar switches");
            quit(1);
        }
        PillarRecord record;
        record.pillarSwitch = static_cast<SoSwitch*>(child);
        record.transform = static_cast<SoTransform*>(transform);
        record.pillarSwitch->ref();
        record.transform->ref();
        pillars.push_back(record);
    }
}

// Without a window there is nothing to attach to; the scoreboard then stays alive through the
// reference taken in initGraph.
void
Player::attachScoreboard(SoSeparator* board)
{
    if (renderArea == nullptr)
        return;
    // Drawn before the logo's viewport callback: over the whole window.
    SoNode* overlay = renderArea->getOverlaySceneGraph();
    if (overlay && overlay->isOfType(SoGroup::getClassTypeId()))
        static_cast<SoGroup*>(overlay)->insertChild(board, 0);
    else
        renderArea->setOverlaySceneGraph(board);
}

// Produces one frame: copies changed state into the nodes, moves the player's gun, reports it to
// the server and draws. Held mouse buttons take effect here, so sideways speed depends on the
// frame rate.
void
Player::renderScene()
{
    SbTime frameStart = now();
    if (stateChanged) {
        // While no puck is in play it is parked away from the ice on the player's own side. In
        // play, game y becomes scene -z: a puck at (10, 30) is placed at x = 10, z = -30.
        if (puckOutOfPlay)
            puckLoc->translation.setValue(0, 0, playerId == 1 ? -puckAway : puckAway);
        else
            puckLoc->translation.setValue(state.puckPosition[0], puckHeight, -state.puckPosition[1]);
        shots->show(state);
        stateChanged = 0;
    }

    // The marker shows for a single frame, as the flag is cleared here and the next frame hides
    // it. For player 0 at z = 90 aiming straight ahead, it stands at 90 - 9.6 = 80.4.
    if (shotJustFired) {
        SbVec3f at(gunPosition[0] + markerDistance * aim[0], ShotNodes::shotHeight,
                   gunPosition[2] - markerDistance * aim[1]);
        shots->showMuzzle(at, ShotNodes::headingOf(aim));
        shotJustFired = 0;
    } else {
        shots->hideMuzzle();
    }

    // Kept for the comparison below, so a gun at rest sends nothing. With a single player no Gun
    // record is sent at all.
    float oldAngle = myGunRotation->angle.getValue();
    SbVec3f oldTranslation = myGunTranslation->translation.getValue();
    myGunRotation->angle = ShotNodes::headingOf(aim);
    translateMyGun();

    if (numPlayers == 2 && (myGunRotation->angle.getValue() != oldAngle ||
                            myGunTranslation->translation.getValue() != oldTranslation)) {
        Gun gun;
        gun.playerId = playerId;
        gun.translation = myGunTranslation->translation.getValue();
        gun.angle = myGunRotation->angle.getValue();
        sendToServer(gun);
    }

    if (renderArea) {
        renderArea->render();
        overlayDirty = 0;
        // Counted from the start of the frame, so drawing time is part of the interval and not
        // added to it. If drawing took longer, the alarm is already due and fires at the next
        // chance.
        frameAlarm->setTime(frameStart + SbTime(frameInterval));
        frameAlarm->schedule();
    } else {
        overlayDirty = 0;
    }
}

void
Player::nextFrame()
{
    renderSensor->schedule();
}

// Has to be called whenever the camera moves or the window changes shape; otherwise the pointer
// would be projected through an old view and the aim would be off.
void
Player::updateProjector()
{
    if (camera == nullptr)
        return;
    // Width over height, 1.25 for 640 by 512. A window with no width or height falls back to 1,
    // which avoids a division by zero and an empty view volume.
    float aspect = windowSize[1] > 0 ? float(windowSize[0]) / float(windowSize[1]) : 1.0f;
    if (!(aspect > 0))
        aspect = 1.0f;
    projector.setViewVolume(camera->getViewVolume(aspect));
}

void
Player::otherGunMoved(const OtherGun& gun)
{
    otherGunRotation->angle = gun.angle;
    otherGunTranslation->translation.setValue(gun.translation);
}

// Shows the pillar and lets animatePillars raise and lower it until the down time. An index out of
// range is ignored, as it comes from the network.
void
Player::animatePillarStart(int pillar, const SbTime& downTime)
{
    if (pillar < 0 || pillar >= int(pillars.size()))
        return;
    PillarRecord& record = pillars[size_t(pillar)];
    // The server's down time on this machine's clock.
    SbTime localDown = downTime - serverRef + localRef;
    record.pillarSwitch->whichChild = SO_SWITCH_ALL;
    record.downTime = localDown;
    record.duration = localDown - now();
    setPillarHeight(pillar, 0);
    if (!pillarTimer->isScheduled())
        pillarTimer->schedule();
}

// Moves each shown pillar along half a sine wave: height 0 at the start, 7 half-way and 0 again at
// the end. One sixth of the way through, the sine is 0.5 and the height 3.5.
void
Player::animatePillars()
{
    SbTime t = now();
    for (size_t i = 0; i < pillars.size(); i++) {
        PillarRecord& record = pillars[i];
        if (record.pillarSwitch->whichChild.getValue() != SO_SWITCH_ALL)
            continue;
        // The duration test also catches a record that arrived after its down time, and keeps the
        // division below from dividing by zero.
        if (record.downTime < t || record.duration.getValue() <= 0) {
            record.pillarSwitch->whichChild = SO_SWITCH_NONE;
            continue;
        }
        double remaining = (record.downTime - t).getValue();
        double part = 1.0 - remaining / record.duration.getValue();
        setPillarHeight(int(i), float(pillarTopHeight * std::sin(M_PI * part)));
    }
}

// Raising the centre by half the height keeps the foot of a unit-high, centred shape on the ice
// while it is stretched. The x and z of the transform are left as the file placed them.
void
Player::setPillarHeight(int pillar, float height)
{
    if (pillar < 0 || pillar >= int(pillars.size()))
        return;
    SoTransform* transform = pillars[size_t(pillar)].transform;
    SbVec3f at = transform->translation.getValue();
    transform->scaleFactor.setValue(1, height, 1);
    transform->translation.setValue(at[0], height / 2, at[2]);
}

// Reads the height back from the y scale, where setPillarHeight stores it.
float
Player::getPillarHeight(int pillar) const
{
    if (pillar < 0 || pillar >= int(pillars.size()))
        return 0;
    return pillars[size_t(pillar)].transform->scaleFactor.getValue()[1];
}

bool
Player::isPillarShown(int pillar) const
{
    if (pillar < 0 || pillar >= int(pillars.size()))
        return false;
    return pillars[size_t(pillar)].pillarSwitch->whichChild.getValue() != SO_SWITCH_NONE;
}

// Input

bool
Player::handleEvents(QEvent* event)
{
    auto buttonOf = [](Qt::MouseButton b) {
        return b == Qt::LeftButton ? 1 : b == Qt::MiddleButton ? 2 : b == Qt::RightButton ? 3 : 0;
    };
    switch (event->type()) {
    case QEvent::KeyPress: {
        QString text = static_cast<QKeyEvent*>(event)->text();
        // Keys such as Shift or the arrows give an empty text, for which at(0) would be invalid.
        if (!joining && arenaBuilt && !text.isEmpty())
            handleKeyPress(text.at(0).unicode());
        return true;
    }
    case QEvent::MouseButtonPress: {
        QMouseEvent* mouseEvent = static_cast<QMouseEvent*>(event);
        SbVec2s at(short(mouseEvent->pos().x()), short(mouseEvent->pos().y()));
        if (joining)
            joinClick(at);
        else if (arenaBuilt)
            handleButtonPress(buttonOf(mouseEvent->button()), at);
        return true;
    }
    case QEvent::MouseButtonRelease: {
        if (!joining && arenaBuilt)
            handleButtonRelease(buttonOf(static_cast<QMouseEvent*>(event)->button()));
        return true;
    }
    case QEvent::MouseMove: {
        QMouseEvent* mouseEvent = static_cast<QMouseEvent*>(event);
        if (!joining && arenaBuilt)
            handleMouseMotion(SbVec2s(short(mouseEvent->pos().x()), short(mouseEvent->pos().y())));
        return true;
    }
    case QEvent::KeyRelease:
    case QEvent::MouseButtonDblClick:
        return true;
    default:
        return false;
    }
}

// Any part of the startup scene counts as a hit; a click on the bare background leaves the player
// in the joining stage.
void
Player::joinClick(const SbVec2s& position)
{
    if (!joining || root == nullptr)
        return;
    SoRayPickAction pick{SbViewportRegion(windowSize)};
    // Qt counts rows from the top and Inventor from the bottom. In a window 512 high, row 0
    // becomes 511 and row 511 becomes 0.
    pick.setPoint(SbVec2s(position[0], short(windowSize[1] - 1 - position[1])));
    pick.apply(root);
    if (pick.getPickedPoint() == nullptr)
        return;
    JoinGame join;
    copyName(join.name, playerNameSize, loginName());
    sendToServer(join);
    joinSent = true;
    joining = 0;
}

void
Player::windowSizeChanged(const SbVec2s& size)
{
    windowSize = size;
    // Before the arena exists, storing the size is enough, since initGraph sets up the projector
    // from it.
    if (arenaBuilt)
        updateProjector();
}

void
Player::handleKeyPress(int key)
{
    switch (key) {
    case ' ':
        // Shots are allowed only between a puck drop and the next goal or the end of the game.
        if (!puckOutOfPlay)
            fireShot();
        break;
    case 'g':
    case 'G': {
        NewGameRequest request;
        request.playerId = playerId;
        sendToServer(request);
        say("you requested a new game\n");
        break;
    }
    case '0':
    case '1':
    case '2': {
        static const char* const names[] = {"Pracice (very slow)", "Beginner (slow)",
                                            "Advanced (fast)"};
        GameLevel level;
        // The digit's value is both the level sent and the index into names: '2' - '0' is 2, the
        // advanced level. The case labels keep it within the array.
        level.level = key - '0';
        sendToServer(level);
        say("game level set to: %s\n", names[level.level]);
        break;
    }
    case 'h':
    case 'H':
        printHelp();
        break;
    default:
        break;
    }
}

void
Player::printHelp()
{
    static const char* const lines[] = {
        "\n***** Puck player interface *****\n\n",
        "To aim the gun:\n",
        "\tmove the mouse cursor\n",
        "To move the gun left/right:\n",
        "\thold down the left/right mouse button\n",
        "To move the gun up/down:\n",
        "\thold down the middle mouse button and move the mouse\n",
        "To fire a shot:\n",
        "\thit the spacebar\n",
        "To request a new game:\n",
        "\thit the 'g' key\n",
        "To set the game level in a single player game:\n",
        "\thit the '1' key for a beginner level game (slow opponent)\n",
        "\thit the '2' key for an advanced level game (fast opponent)\n",
        "\thit the '0' key for a practice session (very slow opponent)\n",
        "To print this help message:\n",
        "\thit the 'h' key\n",
    };
    for (const char* line : lines)
        std::fputs(line, stdout);
    std::fflush(stdout);
}

// Only records that a button is held; the movement itself happens in translateMyGun or
// handleMouseMotion. Resetting the step count makes each new press start with the short steps.
void
Player::handleButtonPress(int button, const SbVec2s&)
{
    switch (button) {
    case 1:
        leftDown = 1;
        leftSteps = 0;
        break;
    case 2:
        middleDown = 1;
        break;
    case 3:
        rightDown = 1;
        rightSteps = 0;
        break;
    default:
        break;
    }
}

void
Player::handleButtonRelease(int button)
{
    switch (button) {
    case 1:
        leftDown = 0;
        break;
    case 2:
        middleDown = 0;
        break;
    case 3:
        rightDown = 0;
        break;
    default:
        break;
    }
}

// Aims the gun at the point on the ice under the pointer and, with the middle button held, moves
// it along the rink. Window positions are scaled to 0..1 with y upward, so row 128 of 512 gives
// 0.75.
void
Player::handleMouseMotion(const SbVec2s& position)
{
    if (!cursorSet && renderArea) {
        renderArea->useCrossHairCursor();
        cursorSet = true;
    }
    float x = windowSize[0] > 0 ? float(position[0]) / float(windowSize[0]) : 0;
    float y = windowSize[1] > 0 ? float(windowSize[1] - position[1]) / float(windowSize[1]) : 0;

    // Aim at the point of the ice under the pointer.
    SbVec3f onIce = projector.project(SbVec2f(x, y));
    SbVec2f toward(onIce[0] - gunPosition[0], onIce[2] - gunPosition[2]);
    // If the pointer lies exactly on the gun or the projection gives no finite point, the previous
    // aim stays. That keeps aim at unit length, which fireShot relies on for the shot's speed.
    if (toward.length() > 0 && std::isfinite(toward[0]) && std::isfinite(toward[1])) {
        toward.normalize();
        aim.setValue(toward[0], -toward[1]);
    }

    // Dragging up by a tenth of the window moves the gun 15.75 units toward the far end: z falls
    // for player 0 and rises for player 1. The limits are mirrored in the same way.
    if (middleDown) {
        float delta = (y - mouse[1]) * depthPerWindow;
        float z = playerId == 1 ? clamp(gunPosition[2] + delta, -gunNearLimit, gunFarLimit)
                                : clamp(gunPosition[2] - delta, -gunFarLimit, gunNearLimit);
        if (z != gunPosition[2]) {
            // The camera moves by the same amount as the gun, which keeps their distance fixed;
            // the projector must then follow the camera.
            SbVec3f eye = camera->position.getValue();
            camera->position.setValue(eye[0], eye[1], eye[2] + (z - gunPosition[2]));
            gunPosition[2] = z;
            myGunTranslation->translation.setValue(gunPosition);
            updateProjector();
        }
    }
    // Stored on every motion, not just during a drag, so that a drag starts from the pointer's
    // latest place and the gun does not jump.
    mouse.setValue(x, y);
}

// Applies one step of sideways movement per call. The sign turns left and right round for player
// 1, who looks from the other end. With both buttons down the steps subtract, and cancel when both
// are in the same phase.
void
Player::translateMyGun()
{
    if (!leftDown && !rightDown)
        return;
    float sign = playerId == 1 ? -1.0f : 1.0f;
    float x = gunPosition[0];
    if (leftDown) {
        x -= sign * (leftSteps < firstSteps ? firstStep : laterStep);
        leftSteps++;
    }
    if (rightDown) {
        x += sign * (rightSteps < firstSteps ? firstStep : laterStep);
        rightSteps++;
    }
    // A step that would reach the side limit is dropped whole, not shortened, so the gun stops at
    // its last place inside it.
    if (std::fabs(x) < gunSideLimit) {
        gunPosition[0] = x;
        SbVec3f eye = camera->position.getValue();
        camera->position.setValue(x, eye[1], eye[2]);
        myGunTranslation->translation.setValue(gunPosition);
        updateProjector();
    }
}

// Sends the shot in game coordinates, stamped with the estimated server time. Player 0 at z = 90
// aiming straight ahead fires from y = -90 + 8 = -82 with velocity (0, 360). The shot is not added
// to the local state here; just the muzzle marker is requested.
void
Player::fireShot()
{
    SbVec2f direction = aim * shotSpeed;
    SbVec2f position(gunPosition[0] + muzzleDistance * aim[0],
                     -gunPosition[2] + muzzleDistance * aim[1]);
    shotJustFired = 1;
    sendToServer(Shot(playerId, position[0], position[1], direction[0], direction[1],
                      serverTime()));
}

// Game events

void
Player::dropPuck(const DropPuck& drop)
{
    playEffect(Sound::BELL);
    // Restarts the wait, so an alarm left over from an earlier drop cannot go off too soon.
    crowdAlarm->unschedule();
    crowdAlarm->setTime(now() + SbTime(crowdFirstWait));
    crowdAlarm->schedule();
    serverRef = drop.time;
    localRef = now();
    state.puckPosition = drop.position;
    stateChanged = 1;
    puckOutOfPlay = 0;
}

// Re-arms itself, so the chant returns every 60 seconds until a goal unschedules the alarm or a
// drop restarts it.
void
Player::restlessCrowd()
{
    playEffect(Sound::CHANT);
    crowdAlarm->unschedule();
    crowdAlarm->setTime(now() + SbTime(crowdAgainWait));
    crowdAlarm->schedule();
}

// A shot striking the puck gives a sound only; hits on wall, post or pillar also reach
// showCollision. Unknown types do nothing.
void
Player::collisionFeedback(const CollisionState& collision)
{
    switch (collision.collisionType) {
    case SHOT_HIT_PUCK:
        playEffect(Sound::SHOT_PUCK);
        return;
    case PUCK_HIT_WALL:
        playEffect(Sound::PUCK_WALL);
        break;
    case PUCK_HIT_POST:
        playEffect(Sound::PUCK_POST);
        // A post of the goal this player attacks: so close.
        if ((playerId == 0 && collision.point[1] > 0) || (playerId == 1 && collision.point[1] < 0))
            playEffect(Sound::AHH);
        break;
    case PUCK_HIT_PILLAR:
        playEffect(Sound::PUCK_PILLAR);
        break;
    default:
        return;
    }
    effects->showCollision(collision.point, collision.normal);
}

// Also ends play until the next drop and silences the restless crowd for that time.
void
Player::scoreGoal(const GoalScored& goal)
{
    crowdAlarm->unschedule();
    effects->setScore(goal.team, goal.score);
    if (goal.team == playerId) {
        effects->celebrateGoal();
        playEffect(Sound::CHEER);
    } else {
        playEffect(Sound::BOO);
    }
    puckOutOfPlay = 1;
    // The nodes and the stored counts must both be emptied: the next frame calls show with the
    // state, which would otherwise bring the old shots back.
    shots->clear();
    state.numShots[0] = state.numShots[1] = 0;
    stateChanged = 1;
    overlayDirty = 1;
}

void
Player::gameOver(const GameOver& over)
{
    root->renderCaching = SoSeparator::AUTO;
    effects->showEndLight(playerId);
    if (over.winner == playerId) {
        playEffect(Sound::VICTORY, victorySoundSeconds);
        // Uses the last stored puck position, which stays valid because parking the puck moves
        // only its node and not the state.
        effects->startVictory(state.puckPosition, playerId);
    } else {
        playEffect(Sound::LOSER);
        effects->startLoser(gunPosition, playerId);
    }
    puckOutOfPlay = 1;
    stateChanged = 1;
}

// A positive time limits how long the sound plays; zero or less plays it once.
void
Player::playEffect(int effect, float seconds)
{
    if (seconds > 0)
        Sound::playForDuration(effect, seconds);
    else
        Sound::playOnce(effect);
}

// Callbacks: each forwards to the operation that does the work.

void
Player::processSocketCB(void* data)
{
    static_cast<Player*>(data)->processSocket();
}

void
Player::renderSensorCB(void* data, SoSensor*)
{
    static_cast<Player*>(data)->renderScene();
}

void
Player::frameAlarmCB(void* data, SoSensor*)
{
    static_cast<Player*>(data)->nextFrame();
}

void
Player::pillarTimerCB(void* data, SoSensor*)
{
    static_cast<Player*>(data)->animatePillars();
}

void
Player::crowdAlarmCB(void* data, SoSensor*)
{
    static_cast<Player*>(data)->restlessCrowd();
}

// Runs in signal context, where only async-signal-safe calls such as write are permitted. It gets
// no object pointer, which is why the pipe is a global.
void
Player::signalCB(int)
{
    char byte = 1;
    ssize_t written = write(signalPipe[1], &byte, 1);
    (void)written;
}

// Shared by the window's close handler and the signal notifier, so both ways out send the same
// LeaveGame.
void
Player::leaveGameCB(void* data)
{
    static_cast<Player*>(data)->leaveGame();
}
