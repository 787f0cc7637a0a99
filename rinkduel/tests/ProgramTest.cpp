// The real rinkduel program's command line without a display, and the
// server process it forks, serving a whole game over loopback to a
// byte-layout client.  (The program with its window is driven by the
// real-window checks.)

#include "GamePlay.h"
#include "Server.h"
#include "SoSocket.h"
#include "WireClient.h"

#include <gtest/gtest.h>

#include <arpa/inet.h>
#include <cerrno>
#include <csignal>
#include <cstring>
#include <netinet/in.h>
#include <poll.h>
#include <string>
#include <sys/socket.h>
#include <sys/wait.h>
#include <unistd.h>
#include <vector>

namespace {

// The program running with its standard output and error in pipes.
class Program {
  public:
    Program(const std::vector<std::string>& args, int port, bool display = true)
    {
        int out[2], err[2];
        if (pipe(out) != 0 || pipe(err) != 0)
            return;
        pid = fork();
        if (pid == 0) {
            dup2(out[1], 1);
            dup2(err[1], 2);
            close(out[0]);
            close(err[0]);
            if (port > 0)
                setenv("PUCK_SOCKET_PORT", std::to_string(port).c_str(), 1);
            if (!display)
                for (const char* name : {"DISPLAY", "WAYLAND_DISPLAY", "QT_QPA_PLATFORM"})
                    unsetenv(name);
            std::vector<char*> argv;
            argv.push_back(const_cast<char*>(RINKDUEL_PROGRAM));
            for (const std::string& a : args)
                argv.push_back(const_cast<char*>(a.c_str()));
            argv.push_back(nullptr);
            execv(RINKDUEL_PROGRAM, argv.data());
            _exit(127);
        }
        close(out[1]);
        close(err[1]);
        outFd = out[0];
        errFd = err[0];
    }

    ~Program()
    {
        if (pid > 0 && !ended) {
            kill(pid, SIGKILL);
            waitpid(pid, nullptr, 0);
        }
        if (outFd >= 0)
            close(outFd);
        if (errFd >= 0)
            close(errFd);
    }

    // Reads what is there into out and err for up to the given time;
    // stops early when stdout holds text.
    void read(double seconds, const std::string& until = "")
    {
        double end = steadySeconds() + seconds;
        while (steadySeconds() < end) {
            if (!until.empty() && out.find(until) != std::string::npos)
                return;
            pollfd fds[2] = {{outFd, POLLIN, 0}, {errFd, POLLIN, 0}};
            if (poll(fds, 2, 20) <= 0)
                continue;
            char buffer[4096];
            for (int i = 0; i < 2; i++)
                if (fds[i].revents & (POLLIN | POLLHUP)) {
                    ssize_t n = ::read(fds[i].fd, buffer, sizeof(buffer));
                    if (n > 0)
                        (i == 0 ? out : err).append(buffer, size_t(n));
                }
        }
    }

    // Waits for the program to end; its exit status, or -1 if it did not
    // end in time.
    int wait(double seconds)
    {
        double end = steadySeconds() + seconds;
        while (steadySeconds() < end) {
            int status = 0;
            pid_t r = waitpid(pid, &status, WNOHANG);
            if (r == pid) {
                ended = true;
                read(0.1);
                return WIFEXITED(status) ? WEXITSTATUS(status) : 128 + WTERMSIG(status);
            }
            read(0.02);
        }
        return -1;
    }

    pid_t pid = -1;
    int outFd = -1, errFd = -1;
    bool ended = false;
    std::string out, err;
};

const char* const usage = "\t-h            Help  (Print this message)\n"
                          "\t-q            Quiet mode  (Disable audio effects)\n"
                          "\tmachine_name  Connect to game on another machine\n";

} // namespace

TEST(Program, PrintsItsUsageForHelpAndUnknownOptions)
{
    for (const char* option : {"-h", "-x", "-qh", "--nonsense"}) {
        SCOPED_TRACE(option);
        Program p({option}, 0);
        EXPECT_EQ(p.wait(10), 0);
        EXPECT_EQ(p.err, std::string("Usage: ") + RINKDUEL_PROGRAM + " [ -hq ] [ machine_name ] \n" + usage);
        EXPECT_EQ(p.out, "");
    }
}

TEST(Program, WithAMachineNameItConnectsAndStartsNoServer)
{
    int port = freeUdpPort();
    Program p({"-q", "elsewhere"}, port, false);
    EXPECT_EQ(p.wait(10), 1);
    EXPECT_EQ(p.out, "connecting to game on machine elsewhere...\n");
}

TEST(Program, WithoutADisplayItSaysSoAndStartsNoServer)
{
    int port = freeUdpPort();
    Program p({"-q"}, port, false);
    EXPECT_EQ(p.wait(10), 1);
    EXPECT_NE(p.err.find("no display"), std::string::npos) << p.err;
    EXPECT_EQ(p.out, "");
    // Nobody serves the game port.
    WireClient probe(port);
    probe.join("alice");
    EXPECT_FALSE(probe.waitFor(5, 0.5));
}

namespace {

// Runs Server::startInChildProcess with the game port from the
// environment, standard output and error of the server in a pipe.
struct ServerProcess {
    explicit ServerProcess(int port)
    {
        setenv("PUCK_SOCKET_PORT", std::to_string(port).c_str(), 1);
        int fds[2];
        if (pipe(fds) != 0)
            return;
        int savedOut = dup(1), savedErr = dup(2);
        dup2(fds[1], 1);
        dup2(fds[1], 2);
        pid = Server::startInChildProcess();
        dup2(savedOut, 1);
        dup2(savedErr, 2);
        close(savedOut);
        close(savedErr);
        close(fds[1]);
        outFd = fds[0];
        unsetenv("PUCK_SOCKET_PORT");
    }
    ~ServerProcess()
    {
        if (pid > 0 && !ended) {
            kill(pid, SIGKILL);
            waitpid(pid, nullptr, 0);
        }
        if (outFd >= 0)
            close(outFd);
    }
    // Its output until the text appears or the time is up.
    std::string read(double seconds, const std::string& until)
    {
        double end = steadySeconds() + seconds;
        while (steadySeconds() < end && out.find(until) == std::string::npos) {
            pollfd p = {outFd, POLLIN, 0};
            if (poll(&p, 1, 20) > 0) {
                char buffer[4096];
                ssize_t n = ::read(outFd, buffer, sizeof buffer);
                if (n <= 0)
                    break;
                out.append(buffer, size_t(n));
            }
        }
        return out;
    }
    // Its exit status, or -1 when it did not end in time.
    int wait(double seconds)
    {
        double end = steadySeconds() + seconds;
        while (steadySeconds() < end) {
            int status = 0;
            if (waitpid(pid, &status, WNOHANG) == pid) {
                ended = true;
                return WIFEXITED(status) ? WEXITSTATUS(status) : 128 + WTERMSIG(status);
            }
            usleep(20000);
        }
        return -1;
    }
    pid_t pid = -1;
    int outFd = -1;
    bool ended = false;
    std::string out;
};

} // namespace

TEST(ServerProcess, AHeldGamePortEndsItWithStatus1)
{
    int port = freeUdpPort();
    int holder = socket(AF_INET, SOCK_DGRAM, 0);
    sockaddr_in a = SoSocket::ipv4Address(INADDR_ANY, port);
    ASSERT_EQ(bind(holder, reinterpret_cast<sockaddr*>(&a), sizeof(a)), 0);
    ServerProcess server(port);
    ASSERT_GT(server.pid, 0);
    EXPECT_EQ(server.wait(10), 1);
    EXPECT_NE(server.read(1, "\n").find("Could not bind socket name: "), std::string::npos)
        << server.out;
    close(holder);
}

TEST(ServerProcess, ServesAWholeGameOnThePortOfTheEnvironmentAndEndsWhenLeft)
{
    int port = freeUdpPort();
    ASSERT_GT(port, 0);
    ServerProcess server(port);
    ASSERT_GT(server.pid, 0);
    ASSERT_EQ(server.read(10, "server is ready.\n"), "server is ready.\n");

    WireClient alice(port);
    alice.join("alice");
    Datagram id, start;
    ASSERT_TRUE(alice.waitFor(5, 5, &id));
    EXPECT_EQ(id.int32(8), 0);
    ASSERT_TRUE(alice.waitFor(3, 2, &start));
    EXPECT_EQ(start.text(20, 50), "alice");
    EXPECT_EQ(start.text(70, 50), "the puck");

    // A third party on the same machine is a stranger: ignored.
    WireClient stranger(port);
    stranger.leave(0);

    GameLog log;
    ASSERT_TRUE(playToGameOver(alice, 0, 300, log));
    int goals = 0;
    for (const Datagram& d : log.events)
        goals += d.type() == 10;
    EXPECT_GE(goals, 5);
    EXPECT_LE(goals, 9);
    EXPECT_EQ(log.events.back().type(), 11);

    // Leaving ends the server process.
    alice.leave(0);
    EXPECT_EQ(server.wait(10), 0);
}
