// bench_card_window: the card in a real window, two figures.
//
// 1. Idle CPU: the card program itself on its own card.iv, left alone for
//    a while (20 s by default); its CPU time (all threads, from /proc) as a
//    share of one core.
// 2. Frames per second with many flakes (100,000 by default) in the card's
//    own render area: animation step and render back to back, as fast as
//    they go, settling and shaken.  This is what the window can show at
//    most; the program itself draws no more than its frame rate.
//
//   bench_card_window [-n flakes] [-t idle-seconds] [-p card-program] [-s scene]
//
// -s names another scene than card.iv (with an "nflakes 1000" string) for
// the frames per second.
//
// Without a display the benchmark runs itself on an Xvfb of its own.

#include "card.h"

#include <Inventor/Qt/SoQt.h>
#include <Inventor/Qt/SoQtRenderArea.h>

#include <QCoreApplication>

#include <chrono>
#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <sstream>
#include <string>
#include <sys/wait.h>
#include <thread>
#include <vector>
#include <unistd.h>

namespace {

using Clock = std::chrono::steady_clock;

double
seconds(Clock::duration d)
{
    return std::chrono::duration<double>(d).count();
}

// utime + stime of a process and all its threads, in seconds.
double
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

void
idleCpu(const std::string& program, double idleSeconds)
{
    std::fflush(stdout);
    pid_t pid = fork();
    if (pid == 0) {
        if (chdir(CARD_DIR) != 0)
            _exit(127);
        execl(program.c_str(), program.c_str(), (char*)nullptr);
        _exit(127);
    }
    // The start-up (reading the scene, the first frames) is not idling.
    std::this_thread::sleep_for(std::chrono::seconds(2));
    double cpu0 = processCpu(pid);
    auto t0 = Clock::now();
    std::this_thread::sleep_for(std::chrono::duration<double>(idleSeconds));
    double cpu = processCpu(pid) - cpu0;
    double wall = seconds(Clock::now() - t0);
    kill(pid, SIGTERM);
    int status = 0;
    waitpid(pid, &status, 0);
    if (cpu0 < 0) {
        std::printf("idle: %s did not run\n", program.c_str());
        return;
    }
    std::printf("idle: card.iv left alone for %.0f s: %.2f CPU s, %.0f %% of a core\n", wall, cpu,
                100.0 * cpu / wall);
}

// card.iv with another number of flakes, in a scratch file.
std::string
sceneWithFlakes(const std::string& from, int count)
{
    std::ifstream in(from);
    std::stringstream text;
    text << in.rdbuf();
    std::string scene = text.str();
    const std::string nflakes = "\"nflakes 1000\"";
    size_t at = scene.find(nflakes);
    if (at == std::string::npos)
        return "";
    scene.replace(at, nflakes.size(), "\"nflakes " + std::to_string(count) + "\"");
    char name[] = "/tmp/bench_card_windowXXXXXX";
    int fd = mkstemp(name);
    if (fd < 0)
        return "";
    close(fd);
    std::ofstream(name) << scene;
    return name;
}

void
pump(double forSeconds)
{
    auto end = Clock::now() + std::chrono::duration<double>(forSeconds);
    while (Clock::now() < end) {
        QCoreApplication::processEvents();
        std::this_thread::sleep_for(std::chrono::milliseconds(10));
    }
}

struct Rate {
    double framesPerSecond;
    double stepMs, renderMs;
};

// Steps and renders back to back for a while.  Shaken: a button held and
// the pointer rubbed 40 pixels to and fro every frame.
Rate
frames(bool shaken, double forSeconds)
{
    const float dt = 1.0f / 60.0f;
    const SbVec2s centre(240, 300);
    mouseButton = shaken;
    mouseDownPos = lastMousePos = mousePos = centre;
    downRot = curRot;
    int n = 0;
    Clock::duration step{}, render{};
    auto t0 = Clock::now();
    while (seconds(Clock::now() - t0) < forSeconds) {
        if (shaken)
            mousePos = SbVec2s(centre[0] + (n % 2 ? 40 : -40), centre[1] + (n % 3) * 12);
        auto a = Clock::now();
        StepAnimation(dt);
        auto b = Clock::now();
        renderArea->render();
        QCoreApplication::processEvents();
        auto c = Clock::now();
        step += b - a;
        render += c - b;
        n++;
    }
    mouseButton = 0;
    double wall = seconds(Clock::now() - t0);
    return {n / wall, 1000.0 * seconds(step) / n, 1000.0 * seconds(render) / n};
}

}  // namespace

int
main(int argc, char** argv)
{
    int count = 100000;
    double idleSeconds = 20;
    std::string program = CARD_PROGRAM;
    std::string from = std::string(CARD_DIR) + "/card.iv";
    int opt;
    while ((opt = getopt(argc, argv, "n:t:p:s:")) != -1) {
        switch (opt) {
        case 'n':
            count = std::atoi(optarg);
            break;
        case 't':
            idleSeconds = std::atof(optarg);
            break;
        case 'p':
            program = optarg;
            break;
        case 's':
            from = optarg;
            break;
        default:
            std::fprintf(stderr,
                         "usage: %s [-n flakes] [-t idle-seconds] [-p card-program] [-s scene]\n",
                         argv[0]);
            return 2;
        }
    }
    if (!getenv("DISPLAY") || !*getenv("DISPLAY")) {
        std::vector<char*> args{(char*)WITH_XVFB};
        for (int i = 0; i < argc; i++)
            args.push_back(argv[i]);
        args.push_back(nullptr);
        execv(WITH_XVFB, args.data());
        std::perror(WITH_XVFB);
        return 1;
    }

    if (idleSeconds > 0)
        idleCpu(program, idleSeconds);

    std::string scene = sceneWithFlakes(from, count);
    if (scene.empty()) {
        std::fprintf(stderr, "bench_card_window: cannot make a scene from %s\n", from.c_str());
        return 1;
    }
    static char name[] = "bench_card_window";
    static char* cardArgv[] = {name, nullptr};
    ParseArgs(1, cardArgv);
    InitRenderArea();
    BuildScene(scene.c_str());
    std::remove(scene.c_str());
    SoQt::show(mainWindow);
    pump(1.0);
    for (bool shaken : {false, true}) {
        frames(shaken, 1.0);  // warming up
        Rate r = frames(shaken, 5.0);
        std::printf("frames: %d flakes %s: %.1f frames per second (step %.2f ms, render %.2f ms)\n",
                    count, shaken ? "shaken" : "settling", r.framesPerSecond, r.stepMs, r.renderMs);
    }
    return 0;
}
