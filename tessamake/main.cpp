#include <cstdio>

int
main(int argc, char** argv)
{
    std::fprintf(stderr, "usage: %s numRows numCols outputFile\n"
                         "Number of rows and columns must be between 10 and 50\n", argv[0]);
    return 1;
}
