// rinkduel: the puck-shooting game.  Without a machine name the program
// forks the game server and plays on this machine; with one it joins the
// game served there.

#include "Server.h"

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <sys/wait.h>
#include <unistd.h>

static const int machineNameSize = 40;   // 39 characters and the NUL

static void
printUsage(const char* program)
{
    std::fprintf(stderr, "Usage: %s [ -hq ] [ machine_name ] \n", program);
    std::fprintf(stderr, "\t-h            Help  (Print this message)\n"
                         "\t-q            Quiet mode  (Disable audio effects)\n"
                         "\tmachine_name  Connect to game on another machine\n");
}

// The child's life: serve games until the last player leaves.
static int
runServer()
{
    Server server;
    server.run();
    return 0;
}

int
main(int argc, char** argv)
{
    char serverMachine[machineNameSize];
    if (gethostname(serverMachine, sizeof(serverMachine)) != 0)
        std::strcpy(serverMachine, "localhost");
    serverMachine[machineNameSize - 1] = '\0';

    int audioOn = 1;
    int option;
    opterr = 0;   // the usage says it all
    while ((option = getopt(argc, argv, "hq")) != -1) {
        switch (option) {
        case 'q':
            audioOn = 0;
            break;
        case 'h':
        default:
            printUsage(argv[0]);
            return 0;
        }
    }

    bool startServer = true;
    if (argc - optind == 1) {
        std::strncpy(serverMachine, argv[optind], machineNameSize - 1);
        serverMachine[machineNameSize - 1] = '\0';
        std::printf("connecting to game on machine %s...\n", serverMachine);
        std::fflush(stdout);
        startServer = false;
    }

    if (!startServer) {
        // The player's window is not part of this program yet: there is
        // nothing to play a served game with.
        std::fprintf(stderr, "%s: the game window is not available yet\n", argv[0]);
        return 1;
    }

    std::fflush(stdout);
    pid_t child = fork();
    if (child < 0) {
        std::fprintf(stderr, "Error - could not start server process\n");
        return 1;
    }
    if (child == 0)
        std::exit(runServer());

    // Until the player's window is part of the program, this process
    // stays with the server it started and ends with it.
    (void)audioOn;
    int status = 0;
    while (waitpid(child, &status, 0) < 0) {
    }
    return WIFEXITED(status) ? WEXITSTATUS(status) : 1;
}
