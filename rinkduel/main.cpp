#include <cstdio>

int
main(int argc, char** argv)
{
    std::fprintf(stderr, "Usage: %s [ -hq ] [ machine_name ] \n", argv[0]);
    std::fprintf(stderr, "\t-h            Help  (Print this message)\n"
                         "\t-q            Quiet mode  (Disable audio effects)\n"
                         "\tmachine_name  Connect to game on another machine\n");
    return 0;
}
