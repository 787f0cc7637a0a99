#ifndef RINKDUEL_OPTIONS_H
#define RINKDUEL_OPTIONS_H

// The program's command line:  rinkduel [ -hq ] [ machine_name ]

class Options {
  public:
    static const int machineNameSize = 40;   // 39 characters and the NUL

    // The host's own name until a machine name is read.
    Options();

    // Reads the options and the machine name, if any.  False when the
    // usage is to be printed instead (-h or an option it does not know).
    bool parse(int argc, char** argv);

    static void printUsage(const char* program);

    bool audioOn = true;
    // No machine name: serve the game on this machine.
    bool startServer = true;
    char serverMachine[machineNameSize];
};

#endif
