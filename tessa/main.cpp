#include <cstdio>

int
main(int argc, char** argv)
{
    std::fprintf(stderr, "usage: %s inputfile\n", argv[0]);
    return 1;
}
