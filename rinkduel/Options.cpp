/*
 * Settles which machine to play on, and whether to start a server and play sound, first from
 * defaults and then from the command line.
 */
#include "Options.h"

#include <cstdio>
#include <cstring>
#include <unistd.h>

Options::Options()
{
    if (gethostname(serverMachine, sizeof(serverMachine)) != 0)
        std::strcpy(serverMachine, "localhost");
    // gethostname() may leave a cut-off name without its NUL.
    serverMachine[machineNameSize - 1] = '\0';
}

bool
Options::parse(int argc, char** argv)
{
    int option;
    opterr = 0;   // the usage says it all
    while ((option = getopt(argc, argv, "hq")) != -1) {
        switch (option) {
        case 'q':
            audioOn = false;
            break;
        case 'h':
        default:
            return false;
        }
    }
    // For "-q rink" argc is 3 and optind ends at 2, so rink is taken; with no name, or several,
    // the defaults stand.
    if (argc - optind == 1) {
        std::strncpy(serverMachine, argv[optind], machineNameSize - 1);
        serverMachine[machineNameSize - 1] = '\0';
        startServer = false;
    }
    return true;
}

void
Options::printUsage(const char* program)
{
    std::fprintf(stderr, "Usage: %s [ -hq ] [ machine_name ] \n", program);
    std::fprintf(stderr, "\t-h            Help  (Print this message)\n"
                         "\t-q            Quiet mode  (Disable audio effects)\n"
                         "\tmachine_name  Connect to game on another machine\n");
}
