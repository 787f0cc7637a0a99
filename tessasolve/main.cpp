// tessasolve: checks puzzle files from the command line.  For each file it
// prints the verdict tessa's "Test solvability" gives on the fresh puzzle,
// and the picture when there is exactly one; when there are at least two,
// the squares (row and column from 1) on which two solutions it found
// differ, where an author would add or move squares.  Files may be in our
// format or in the ".non" format.

#include "Grid.h"
#include "PuzzleCommands.h"
#include "Solver.h"

#include <cstdio>
#include <string>

static void
usage(const char* program)
{
    std::fprintf(stderr, "usage: %s puzzlefile ...\n"
                         "Puzzles may have from 1 to %d rows and columns\n",
                 program, Grid::maxSize);
}

static std::string
oneLine(const char* text)
{
    std::string s(text);
    for (char& c : s)
        if (c == '\n')
            c = ' ';
    return s;
}

// Returns 1 when the file was read.
static int
check(const char* path)
{
    FILE* fp = std::fopen(path, "r");
    if (!fp) {
        std::fprintf(stderr, "Can't read from file \"%s\"\n", path);
        return 0;
    }
    Grid grid(Grid::PUZZLE);
    int ok = grid.read(fp);
    std::fclose(fp);
    if (!ok) {
        std::fprintf(stderr, "Can't read grid from file \"%s\": %s\n", path,
                     grid.getReadError().c_str());
        return 0;
    }

    Grid test(Grid::PUZZLE);
    test.copy(&grid);
    Solver solver(&test);
    Solver::Result result = solver.solve();
    std::printf("%s: %d %s\n", path, static_cast<int>(result),
                oneLine(PuzzleCommands::testVerdict(result)).c_str());
    if (result == Solver::SOLVED)
        for (int r = 0; r < test.getNumRows(); r++) {
            std::string row;
            for (int c = 0; c < test.getNumCols(); c++)
                row += test.getState(r, c) == FILLED ? '#' : '.';
            std::printf("%s\n", row.c_str());
        }
    if (result == Solver::AMBIGUOUS)
        for (int square : solver.getDifferingSquares())
            std::printf("%d %d\n", square / test.getNumCols() + 1, square % test.getNumCols() + 1);
    std::fflush(stdout);
    return 1;
}

int
main(int argc, char** argv)
{
    if (argc < 2) {
        usage(argv[0]);
        return 1;
    }
    // Options: -h asks for the usage; any other is a mistake.  A puzzle file
    // whose name starts with '-' is named as ./-name.
    for (int i = 1; i < argc; i++)
        if (argv[i][0] == '-' && argv[i][1] != '\0') {
            usage(argv[0]);
            return argv[i][1] == 'h' && argv[i][2] == '\0' ? 0 : 1;
        }
    int allRead = 1;
    for (int i = 1; i < argc; i++)
        allRead &= check(argv[i]);
    return allRead ? 0 : 1;
}
