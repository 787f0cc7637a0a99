// rinkduel: the puck-shooting game.  Without a machine name the program
// forks the game server and plays on this machine; with one it joins the
// game served there.

#include "Options.h"
#include "Server.h"

#include <cerrno>
#include <cstdio>
#include <sys/wait.h>

int
main(int argc, char** argv)
{
    Options options;
    if (!options.parse(argc, argv)) {
        Options::printUsage(argv[0]);
        return 0;
    }

    if (!options.startServer) {
        std::printf("connecting to game on machine %s...\n", options.serverMachine);
        std::fflush(stdout);
        // The player's window is not part of this program yet: there is
        // nothing to play a served game with.
        std::fprintf(stderr, "%s: the game window is not available yet\n", argv[0]);
        return 1;
    }

    pid_t server = Server::startInChildProcess();
    if (server < 0)
        return 1;
    int status = 0;
    while (waitpid(server, &status, 0) < 0 && errno == EINTR) {
    }
    return WIFEXITED(status) ? WEXITSTATUS(status) : 1;
}
