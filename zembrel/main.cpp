/*
 * Prints the usage text to standard error and returns 0; of the arguments it reads only argv[0].
 */
#include <cstdio>

int
main(int argc, char** argv)
{
    std::fprintf(stderr, "Usage: %s [ -hq] [ infiles ]\n", argv[0]);
    std::fprintf(stderr, "\t-h       Help (Print this message)\n"
                         "\t-q       Quiet mode (Disable audio effects)\n"
                         "\tinfiles  Inventor Files to read into Scene\n");
    return 0;
}
