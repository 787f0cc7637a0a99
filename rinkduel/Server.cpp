/*
 * Runs the game that both players see. One loop waits for a datagram or the next due timer, then
 * changes the simulation and sends the resulting records to the players. A sender's address
 * decides its slot, and the slot number is the player id; a slot without an address is the robot's
 * while one player is in the game. Joining, asking for a new game and leaving a game of two all
 * pass through restartGame, which clears the simulation and timers before the first puck drops.
 * Collisions come back through collisionCB, where a goal leads to the next puck or the end of the
 * game.
 */
#include "Server.h"

#include <Inventor/SoDB.h>
#include <Inventor/sensors/SoSensorManager.h>

#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <sys/select.h>
#include <sys/wait.h>
#include <unistd.h>

const char* const Server::robotName = "the puck";
const double Server::animationInterval = 1.0 / 30.0;
const double Server::pillarInterval = 0.5;
const double Server::pillarLifetime = 3.0;
// Robot firing interval by level: practice, beginner, advanced.
const double Server::robotIntervals[3] = {5.0, 3.0, 1.25};

static const int socketBufferSize = 512;
static const int winningScore = 5;
static const float puckRadius = 3.0f;
// Robot aim: how far ahead it leads the puck, the puck speed it wants,
// how far behind the puck it aims, and the shot's speed factor (the
// shot reaches the aim point in about 0.3 s).
static const float robotLead = 0.3f;
static const float robotWantedSpeed = 60.0f;
static const float robotAimBehind = 3.0f;
static const float robotShotFactor = 3.3333333f;
static const float robotGunHeight = 2.0f;
// How far off the ice a shot may start, and how far from the server's
// time its stamp may be (a player's estimate of the server's clock).
static const float shotPlaceTolerance = 5.0f;
static const double shotTimeTolerance = 1.0;

// The direction of v, or of fallback when v has no length.
static SbVec2f
unitOr(const SbVec2f& v, const SbVec2f& fallback)
{
    float length = v.length();
    return length > 0 ? v / length : fallback;
}

static bool
sameAddress(const sockaddr_in& a, const sockaddr_in& b)
{
    return a.sin_addr.s_addr == b.sin_addr.s_addr && a.sin_port == b.sin_port;
}

Server::Server(int port, ServerClock* clock)
    : socket(nullptr), numPlayers(0),
      clock(clock ? clock : ServerClock::timeOfDay()),
      animationTimer(animationInterval, &Server::updateState),
      pillarTimer(pillarInterval, &Server::pillarUp),
      robotGunTimer(robotIntervals[GameLevel::BEGINNER], &Server::shootRobotGun),
      gameStarted(0), goalPause(5.0), finished(false)
{
    // Inventor must be initialised before processEvents uses its sensor manager.
    SoDB::init();
    playerAddress[0] = playerAddress[1] = nullptr;
    score[0] = score[1] = 0;

    socket = new SoSocket(port, 0, socketBufferSize);
    if (socket->getFd() == -1) {
        std::perror("Could not create the game socket");
        std::exit(0);
    }
    playerName[0] = robotName;
    playerName[1] = robotName;

    simulation.setCollisionCallback(collisionCB, this);
    std::printf("server is ready.\n");
    std::fflush(stdout);
}

Server::~Server()
{
    // An address is owned by its slot, and deleting an empty slot's null pointer does nothing. The
    // clock is not deleted here, so one passed in remains the caller's.
    delete playerAddress[0];
    delete playerAddress[1];
    delete socket;
}

void
Server::run()
{
    while (!finished)
        processEvents(1.0);
}

int
Server::runInChildProcess()
{
    // Output still in the buffer would be copied by fork and printed by both processes.
    std::fflush(stdout);
    pid_t child = fork();
    if (child < 0) {
        std::fprintf(stderr, "Error - could not start server process\n");
        return 1;
    }
    if (child == 0) {
        {
            // The inner block destroys the server before std::exit, which does not run the
            // destructors of local objects.
            Server server;
            server.run();
        }
        std::exit(0);
    }
    int status = 0;
    while (waitpid(child, &status, 0) < 0) {
    }
    // A child ended by a signal has no exit status and is reported as 1.
    return WIFEXITED(status) ? WEXITSTATUS(status) : 1;
}

void
Server::processEvents(double maxWait)
{
    double wait = maxWait;
    SbTime due;
    // Sleeps no longer than the earliest timer allows. An overdue timer makes the wait negative;
    // it is then raised to 0, so select only polls.
    if (nextTimerDue(due)) {
        double untilDue = (due - clock->now()).getValue();
        if (untilDue < wait)
            wait = untilDue;
    }
    if (wait < 0)
        wait = 0;

    fd_set readable;
    FD_ZERO(&readable);
    FD_SET(socket->getFd(), &readable);
    timeval timeout;
    // Whole seconds and the remaining microseconds: a wait of 0.25 becomes 0 and 250000.
    timeout.tv_sec = long(wait);
    timeout.tv_usec = long((wait - double(timeout.tv_sec)) * 1e6);
    int ready = select(socket->getFd() + 1, &readable, nullptr, nullptr, &timeout);
    // Handles one datagram a turn; others still waiting keep the socket readable, so the next
    // select returns at once. When select fails or times out, the timers still get their turn.
    if (ready > 0 && FD_ISSET(socket->getFd(), &readable))
        processSocketCB(this);
    // The datagram may have been the last player's LeaveGame, after which no timer may fire.
    if (!finished) {
        runDueTimers();
        // No Inventor main loop runs in this process, so the delay queue has to be worked off by
        // hand.
        SoDB::getSensorManager()->processDelayQueue(FALSE);
    }
}

void
Server::schedule(Timer& timer)
{
    // Scheduling a timer that is already running starts its interval afresh.
    timer.due = clock->now() + timer.interval;
    timer.scheduled = true;
}

bool
Server::nextTimerDue(SbTime& due) const
{
    bool any = false;
    for (const Timer* t : {&animationTimer, &pillarTimer, &robotGunTimer})
        if (t->scheduled && (!any || t->due < due)) {
            due = t->due;
            any = true;
        }
    return any;
}

void
Server::runDueTimers()
{
    // Each timer is due again beyond now before it fires, so every one
    // fires at most once here, whatever the callbacks schedule.
    for (;;) {
        // Picks the earliest due timer anew each round, because the callback just run may have
        // stopped or rescheduled any of them.
        Timer* next = nullptr;
        for (Timer* t : {&animationTimer, &pillarTimer, &robotGunTimer})
            if (t->scheduled && t->due <= clock->now() && (next == nullptr || t->due < next->due))
                next = t;
        if (next == nullptr || finished)
            return;
        // Counting from the old due time keeps the rate steady despite small delays. After a long
        // delay the missed firings are skipped: due at 10.0 with an interval of 0.5 and now at
        // 10.7, 10.5 is already past, so the next is 11.2. This precedes the callback so that its
        // own schedule or unschedule has the last word.
        next->due += next->interval;
        if (next->due <= clock->now())
            next->due = clock->now() + next->interval;
        (this->*(next->fire))();
    }
}

// Compares both address and port; -1 means that the sender holds no slot.
int
Server::slotOf(const sockaddr_in& from) const
{
    for (int slot = 0; slot < 2; slot++)
        if (playerAddress[slot] && sameAddress(*playerAddress[slot], from))
            return slot;
    return -1;
}

void
Server::processSocket()
{
    sockaddr_in from;
    int length = 0;
    const unsigned char* data = socket->get(&from, &length);
    if (data == nullptr)
        return;
    handleDatagram(data, length, from);
}

// Decodes a record that names its player.  It counts only when it comes
// from that player's own address: nobody moves, fires or leaves for the
// other player.
template <class Record>
static bool
fromItsPlayer(Record& record, const unsigned char* data, int length, int sender)
{
    // The test for sender >= 0 matters: a stranger has slot -1, and a record naming player -1
    // would otherwise match it. The id is compared only after decoding has succeeded.
    return record.decode(data, length) && sender >= 0 && record.playerId == sender;
}

void
Server::handleDatagram(const unsigned char* data, int length, const sockaddr_in& from)
{
    int type = Command::peekType(data, length);
    int sender = slotOf(from);
    switch (type) {
    // Accepted from any address, since a newcomer has no slot yet.
    case JOIN_GAME: {
        JoinGame join;
        if (join.decode(data, length))
            joinGame(from, join);
        break;
    }
    case SHOT: {
        Shot shot;
        if (fromItsPlayer(shot, data, length, sender))
            shotFired(shot);
        break;
    }
    case LEAVE_GAME: {
        LeaveGame leave;
        if (fromItsPlayer(leave, data, length, sender))
            leaveGame(leave);
        break;
    }
    case NEW_GAME_REQUEST: {
        NewGameRequest request;
        if (fromItsPlayer(request, data, length, sender))
            requestNewGame(request.playerId);
        break;
    }
    case GUN: {
        Gun gun;
        if (fromItsPlayer(gun, data, length, sender))
            gunMoved(gun);
        break;
    }
    // Either player may set the level; there is no player id to compare, so holding a slot is
    // enough.
    case GAME_LEVEL: {
        GameLevel level;
        if (level.decode(data, length) && sender >= 0)
            setRobotGunRate(level.level);
        break;
    }
    default:
        // A datagram too short to carry a type has none to report.
        if (length >= 4) {
            std::printf("Unknown message: %ld\n", long(type));
            std::fflush(stdout);
        }
        break;
    }
}

void
Server::sendToPlayers(const Command& record)
{
    sendToPlayer(record, playerAddress[0]);
    sendToPlayer(record, playerAddress[1]);
}

void
Server::sendToPlayer(const Command& record, const sockaddr_in* to)
{
    // An empty slot has no address, so callers can send to both slots without asking which one is
    // the robot's.
    if (to == nullptr)
        return;
    unsigned char bytes[largestRecordSize];
    int n = record.encode(bytes);
    socket->send(bytes, n, to);
}

void
Server::setName(int slot, const char* name)
{
    // A null name becomes an empty one, and a long one is cut to maxNameLength bytes.
    std::string copy(name ? name : "");
    if (copy.size() > size_t(maxNameLength))
        copy.resize(maxNameLength);
    playerName[slot] = copy;
}

void
Server::joinGame(const sockaddr_in& from, const JoinGame& join)
{
    // A player whose PlayerId was lost may ask again: it keeps its slot
    // rather than taking the other one as well.
    int known = slotOf(from);
    if (known >= 0) {
        PlayerId id;
        id.playerId = known;
        sendToPlayer(id, &from);
        return;
    }
    if (numPlayers == 2) {
        sendToPlayer(Command(GAME_FULL), &from);
        return;
    }
    // Slot 0 is filled first. It can be the free one even with a player present, when the earlier
    // player 0 has left and player 1 stayed.
    int id = playerAddress[0] == nullptr ? 0 : 1;
    playerAddress[id] = new sockaddr_in(from);
    setName(id, join.name);
    PlayerId reply;
    reply.playerId = id;
    // Sent ahead of the StartGame from restartGame, so the newcomer is told its id before the game
    // begins.
    sendToPlayer(reply, &from);

    numPlayers += 1;
    if (numPlayers == 1)
        setName(1 - id, robotName);
    // A second player joining ends the game against the robot: the scores return to zero and both
    // players get a new StartGame.
    restartGame();
}

void
Server::startGame()
{
    gameStarted = 1;
    const char* names[2] = {playerName[0].c_str(), playerName[1].c_str()};
    // StartGame goes out before the puck is dropped, because a player still waiting for its first
    // one drops records that need the arena.
    sendToPlayers(StartGame(numPlayers, names, clock->now()));
    dropPuck();
    schedule(animationTimer);
    schedule(pillarTimer);
}

void
Server::restartGame()
{
    // resetState sets numPlayers to 0, so the count is carried across it. Addresses and names are
    // not touched by the reset and need no saving.
    int players = numPlayers;
    resetState();
    numPlayers = players;
    startGame();
}

void
Server::resetState()
{
    unschedule(animationTimer);
    unschedule(pillarTimer);
    unschedule(robotGunTimer);
    gameStarted = 0;
    numPlayers = 0;
    score[0] = score[1] = 0;
    renderState.numShots[0] = renderState.numShots[1] = 0;
    simulation.reset();
}

void
Server::dropPuck()
{
    // Gives 0 to 4.95 in steps of 0.05, so the puck lands close to the centre but not always on
    // the same spot.
    float x = float(random() % 100) / 20.0f;
    float y = float(random() % 100) / 20.0f;
    SbTime now = clock->now();
    DropPuck drop;
    drop.position.setValue(x, y);
    drop.time = now;
    sendToPlayers(drop);
    renderState.puckPosition = drop.position;

    // Starts at rest at the very place and time sent in the record. The puck is handed to the
    // simulation, and nothing in this class deletes it.
    PuckData* puck = new PuckData(drop.position, SbVec2f(0, 0), now);
    puck->setRadius(int(puckRadius));
    simulation.setPuck(puck);
    // goalScored and resetState stop the robot's timer, so each new puck has to start it again.
    if (numPlayers == 1)
        schedule(robotGunTimer);
}

// Runs on every animation tick and right after each accepted shot. The players get a new state
// only when simulate returns true.
void
Server::updateState()
{
    SbTime now = clock->now();
    if (simulation.simulate(now)) {
        if (numPlayers == 1)
            updateRobotGun();
        simulation.updateRenderState(renderState, now);
        sendToPlayers(renderState);
    }
}

void
Server::shotFired(const Shot& shot)
{
    if (shot.playerId < 0 || shot.playerId > 1)
        return;
    // Shots beyond the limit are dropped without a reply, the robot's as well, since it fires
    // through this method too.
    if (simulation.getNumShots(shot.playerId) >= maxShotsInFlight)
        return;
    if (simulation.getPuck() == nullptr)
        return;
    // A shot starts on the ice (guns stand at the end walls) and close to
    // the server's present: one from far away or far in the past or
    // future would fly where no record can carry it, and move the puck to
    // its time.
    if (std::fabs(shot.position[0]) > Rink::sideWallX + shotPlaceTolerance ||
        std::fabs(shot.position[1]) > Rink::endWallY + shotPlaceTolerance ||
        std::fabs((shot.time - clock->now()).getValue()) > shotTimeTolerance)
        return;
    simulation.addShot(shot.playerId, new ShotData(shot.position, shot.direction, shot.time));
    // Sends the new state at once rather than leaving the shot unseen until the next tick.
    updateState();
}

void
Server::gunMoved(const Gun& gun)
{
    OtherGun other;
    other.translation = gun.translation;
    other.angle = gun.angle;
    // The record goes to the opposite slot. For the robot's gun that is the lone player; a lone
    // player's own gun is addressed to the empty slot and goes nowhere.
    sendToPlayer(other, playerAddress[gun.playerId != 0 ? 0 : 1]);
}

void
Server::pillarUp()
{
    // One random pick per firing: if that pillar is up already or the puck is in its way, nothing
    // rises until the timer's next turn.
    int i = int(random() % numPillars);
    if (simulation.getRink().pillarUp[i])
        return;
    const PuckData* puck = simulation.getPuck();
    // A pillar rising closer than 3 + 2 = 5 units to the puck's centre would overlap the puck.
    if (puck && (Rink::pillarLocs[i] - puck->currentPosition).length() <
                    float(puck->radius) + Rink::pillarRadius)
        return;
    SbTime now = clock->now();
    SbTime down = now + SbTime(pillarLifetime);
    simulation.setPillarUp(i, now, down);
    // Carries the same end time that the simulation was given, so the players can lower the pillar
    // in step with it.
    PillarUp record;
    record.pillar = i;
    record.downTime = down;
    sendToPlayers(record);
}

void
Server::shootRobotGun()
{
    const PuckData* puck = simulation.getPuck();
    if (puck == nullptr)
        return;
    int robot = robotId();
    SbVec2f c = puck->currentPosition;
    SbVec2f v = puck->velocity;
    SbVec2f gunPosition(c[0], robot == 0 ? -Rink::endWallY : Rink::endWallY);
    SbVec2f goalCentre(0, robot == 0 ? Rink::endWallY : -Rink::endWallY);

    // Aims at where the puck will be when the shot arrives. For robot 0 and a puck at rest at the
    // origin, lead is (0, 0), push is (0, 1) and aim is (0, -3). From the gun at (0, -90) that is
    // 87 units, so the velocity becomes (0, 290), which covers them in 0.3 s.
    SbVec2f lead = c + v * robotLead;
    SbVec2f towardGoal = unitOr(goalCentre - lead, SbVec2f(0, robot == 0 ? 1.0f : -1.0f));
    SbVec2f wanted = towardGoal * robotWantedSpeed;
    // Already moving as wanted: push along the way it goes.
    SbVec2f push = unitOr(wanted - v, towardGoal);
    SbVec2f aim = lead - push * robotAimBehind;
    SbVec2f velocity = (aim - gunPosition) * robotShotFactor;

    // Takes the same path as a player's shot, including its limits on place, time and number.
    shotFired(Shot(robot, gunPosition[0], gunPosition[1], velocity[0], velocity[1],
                   clock->now()));
}

void
Server::updateRobotGun()
{
    const PuckData* puck = simulation.getPuck();
    if (puck == nullptr)
        return;
    int robot = robotId();
    Gun gun;
    gun.playerId = robot;
    // Scene coordinates: the robot's end of the rink, rink y = -90 for
    // robot 0, is scene z = +90.
    gun.translation.setValue(puck->currentPosition[0], robotGunHeight,
                             robot == 0 ? Rink::endWallY : -Rink::endWallY);
    gun.angle = 0;
    // gunMoved sends the gun on to the slot opposite the robot, which is the human player's.
    gunMoved(gun);
}

void
Server::collision(const CollisionState& state)
{
    // The goal at y = +90 is defended by player 1, so a puck going in there scores for team 0.
    if (state.collisionType == PUCK_IN_GOAL)
        goalScored(state.point[1] > 0 ? 0 : 1);
    else
        sendToPlayers(state);
}

void
Server::goalScored(int team)
{
    score[team] += 1;
    GoalScored goal;
    goal.team = team;
    goal.score = score[team];
    sendToPlayers(goal);

    // Takes the scored puck and any shots out of play before the next drop. The robot's timer
    // stops with them, as it has nothing to aim at; dropPuck starts it again.
    simulation.reset();
    if (numPlayers == 1)
        unschedule(robotGunTimer);
    if (score[team] < winningScore) {
        // The pause comes before dropPuck because the drop is stamped with this clock's time.
        clock->pause(goalPause);
        dropPuck();
    } else {
        GameOver over;
        over.winner = team;
        sendToPlayers(over);
        // Only the timers stop. gameStarted stays set, so a request for a new game is still
        // accepted after the fifth goal.
        unschedule(animationTimer);
        unschedule(pillarTimer);
    }
}

void
Server::requestNewGame(int id)
{
    if (!gameStarted)
        return;
    // The other player is told who asked before its game restarts; against the robot there is
    // nobody to tell.
    if (numPlayers == 2) {
        NewGameRequest forward;
        forward.playerId = id;
        sendToPlayer(forward, playerAddress[id != 0 ? 0 : 1]);
    }
    restartGame();
}

void
Server::leaveGame(const LeaveGame& leave)
{
    // With no second player to carry on, the game is over for good: finished ends the loop in run.
    if (numPlayers != 2) {
        resetState();
        finished = true;
        return;
    }
    int leaver = leave.playerId;
    delete playerAddress[leaver];
    // slotOf and sendToPlayer take a non-null address for a present player, so the pointer must
    // not outlive the deleted object. It also frees the slot for the next JoinGame.
    playerAddress[leaver] = nullptr;
    setName(leaver, robotName);
    // Goes out before the restart, so the remaining player hears why a new game begins. That
    // player keeps its slot, and the robot takes over the other.
    sendToPlayer(Command(OTHER_PLAYER_LEFT), playerAddress[1 - leaver]);
    numPlayers -= 1;
    restartGame();
}

void
Server::setRobotGunRate(int level)
{
    // The level indexes robotIntervals and comes from a datagram, so values outside the table are
    // ignored and the old rate stays.
    if (level < GameLevel::PRACTICE || level > GameLevel::ADVANCED)
        return;
    // Takes effect from the timer's next firing.
    robotGunTimer.interval = SbTime(robotIntervals[level]);
}

double
Server::getRobotInterval() const
{
    return robotGunTimer.interval.getValue();
}

// Callbacks: each forwards to the operation that does the work.

void
Server::processSocketCB(void* data)
{
    static_cast<Server*>(data)->processSocket();
}

void
Server::collisionCB(void* data, CollisionState* state)
{
    // The cast relies on the constructor having registered this server as the callback's data.
    static_cast<Server*>(data)->collision(*state);
}
