// bench_server: two figures for the game server.
//
// 1. Simulated game time per CPU second: the simulation stepped at the
//    server's 1/30 s with a moving puck, 14 shots in flight (7 a player,
//    refilled as they die) and all 11 pillars rising again as soon as
//    they are down, each step followed by filling the broadcast record.
// 2. The real server's CPU use while it serves a one-player game for
//    30 s: the program is started on a free port, a client joins and
//    fires a shot every half second, the robot plays its side.

#include "Simulation.h"
#include "WireClient.h"

#include <cmath>
#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <ctime>
#include <fstream>
#include <sstream>
#include <string>
#include <sys/wait.h>
#include <thread>
#include <unistd.h>

static double
cpuSeconds()
{
    timespec t;
    clock_gettime(CLOCK_PROCESS_CPUTIME_ID, &t);
    return double(t.tv_sec) + double(t.tv_nsec) / 1e9;
}

static void
simulationThroughput()
{
    const double step = 1.0 / 30.0;
    const double gameSeconds = 3600.0;
    SimulationState sim;
    SbTime start(1000000, 0);
    unsigned seed = 12345;
    auto rnd = [&seed] {
        seed = seed * 1103515245u + 12345u;
        return float((seed >> 8) & 0xFFFF) / 65536.0f;
    };
    auto newPuck = [&](const SbTime& t) {
        PuckData* p = new PuckData(SbVec2f(0, 0), SbVec2f(90 * rnd() - 45, 90 * rnd() - 45), t);
        p->setRadius(3);
        sim.setPuck(p);
    };
    newPuck(start);
    RenderState rs;
    long events = 0;
    sim.setCollisionCallback([](void* data, CollisionState*) { ++*static_cast<long*>(data); },
                             &events);

    double cpu0 = cpuSeconds();
    int steps = int(gameSeconds / step);
    for (int k = 1; k <= steps; k++) {
        SbTime now = start + SbTime(k * step);
        for (int i = 0; i < numPillars; i++)
            if (!sim.getRink().pillarUp[i] || sim.getRink().pillarDownTime[i] < now)
                sim.setPillarUp(i, now, now + SbTime(3.0));
        for (int p = 0; p < 2; p++)
            while (sim.getNumShots(p) < maxShotsInFlight) {
                float x = 100 * rnd() - 50;
                float angle = float(M_PI) * (rnd() - 0.5f);
                float y = p == 0 ? -85.0f : 85.0f;
                float dir = p == 0 ? 1.0f : -1.0f;
                sim.addShot(p, new ShotData(SbVec2f(x, y),
                                            SbVec2f(150 * std::sin(angle), dir * 150 * std::cos(angle)),
                                            now));
            }
        sim.simulate(now);
        sim.updateRenderState(rs, now);
        // A goal leaves the simulation without a puck: drop a new one.
        if (sim.getNextCollisionType() == NO_COLLISION &&
            (sim.getPuck() == nullptr || sim.getPuck()->velocity == SbVec2f(0, 0))) {
            sim.reset();
            newPuck(now);
        }
    }
    double cpu = cpuSeconds() - cpu0;
    std::printf("simulation: %.0f s of game time in %.3f CPU s: %.0f game seconds per CPU second "
                "(%d steps, %ld events, 14 shots in flight, 11 pillars cycling)\n",
                gameSeconds, cpu, gameSeconds / cpu, steps, events);
}

// utime + stime of a process, in seconds.
static double
processCpu(pid_t pid)
{
    std::ifstream in("/proc/" + std::to_string(pid) + "/stat");
    std::string line;
    std::getline(in, line);
    size_t close = line.rfind(')');
    if (close == std::string::npos)
        return -1;
    std::istringstream fields(line.substr(close + 2));
    std::string f;
    double utime = 0, stime = 0;
    for (int i = 3; i <= 15 && fields >> f; i++) {
        if (i == 14)
            utime = std::stod(f);
        if (i == 15)
            stime = std::stod(f);
    }
    return (utime + stime) / double(sysconf(_SC_CLK_TCK));
}

static pid_t
childOf(pid_t pid)
{
    std::ifstream in("/proc/" + std::to_string(pid) + "/task/" + std::to_string(pid) +
                     "/children");
    pid_t child = 0;
    in >> child;
    return child;
}

static void
serverCpuUse()
{
    const double seconds = 30.0;
    int port = freeUdpPort();
    std::fflush(stdout);
    pid_t program = fork();
    if (program == 0) {
        setenv("PUCK_SOCKET_PORT", std::to_string(port).c_str(), 1);
        if (!freopen("/dev/null", "w", stdout))
            _exit(127);
        execl(RINKDUEL_PROGRAM, RINKDUEL_PROGRAM, "-q", (char*)nullptr);
        _exit(127);
    }
    pid_t server = 0;
    for (int i = 0; i < 200 && server == 0; i++) {
        std::this_thread::sleep_for(std::chrono::milliseconds(10));
        server = childOf(program);
    }
    if (server == 0) {
        std::printf("server: could not find the server process\n");
        kill(program, SIGKILL);
        waitpid(program, nullptr, 0);
        return;
    }
    std::this_thread::sleep_for(std::chrono::milliseconds(200));
    WireClient alice(port);
    alice.join("bench");
    if (!alice.waitFor(9, 5)) {
        std::printf("server: no game started\n");
        kill(program, SIGKILL);
        waitpid(program, nullptr, 0);
        return;
    }
    double cpu0 = processCpu(server);
    double wall0 = steadySeconds();
    double nextShot = wall0;
    long received = 0;
    while (steadySeconds() - wall0 < seconds) {
        alice.poll();
        received += long(alice.inbox.size());
        alice.inbox.clear();
        if (steadySeconds() >= nextShot) {
            nextShot += 0.5;
            alice.shoot(0, 0, -80, 10 * std::sin(nextShot), 120, timeOfDay());
        }
        std::this_thread::sleep_for(std::chrono::milliseconds(5));
    }
    double cpu = processCpu(server) - cpu0;
    double wall = steadySeconds() - wall0;
    alice.leave(0);
    int status = 0;
    waitpid(program, &status, 0);
    std::printf("server: %.2f CPU s in %.1f s of a one-player game: %.2f%% of one core "
                "(%ld records received by the player)\n",
                cpu, wall, 100.0 * cpu / wall, received);
}

int
main()
{
    simulationThroughput();
    serverCpuUse();
    return 0;
}
