// tessamake: draws a picture-grid puzzle.  tessamake numRows numCols outputFile
//
// The author draws on an empty grid of 10 to 50 rows and columns, tests
// that the clues of the drawing have exactly one solution (and sees where
// they have more), and writes the puzzle file that tessa plays.

#include "DisplayCheck.h"
#include "Grid.h"
#include "PuzzleCommands.h"
#include "PuzzleWindow.h"

#include <Inventor/Qt/SoQt.h>

#include <QWidget>

#include <cstdio>
#include <cstdlib>
#include <cstring>

static const int minSize = 10;
static const int maxSize = 50;

static void
usage(const char* program)
{
    std::fprintf(stderr,
                 "usage: %s numRows numCols outputFile\n"
                 "Number of rows and columns must be between %d and %d\n",
                 program, minSize, maxSize);
    std::exit(1);
}

// A decimal number from minSize to maxSize, or usage.
static int
sizeArgument(const char* text, const char* program)
{
    size_t n = std::strlen(text);
    if (n == 0 || n > 3 || std::strspn(text, "0123456789") != n)
        usage(program);
    int value = std::atoi(text);
    if (value < minSize || value > maxSize)
        usage(program);
    return value;
}

int
main(int argc, char** argv)
{
    if (argc != 4)
        usage(argv[0]);
    int rows = sizeArgument(argv[1], argv[0]);
    int cols = sizeArgument(argv[2], argv[0]);
    const char* outputFile = argv[3];

    DisplayCheck::require(argv[0]);
    QWidget* topLevel = SoQt::init(argc, argv, argv[0], "Inventor");
    if (!topLevel)
        return 1;
    Grid grid(Grid::DRAWING);
    grid.setSize(rows, cols);

    // An existing file is emptied now, whether the author writes or not.
    if (!PuzzleCommands::emptyFile(outputFile)) {
        std::fprintf(stderr, "Can't write to file \"%s\"\n", outputFile);
        usage(argv[0]);
    }

    PuzzleWindow window(PuzzleWindow::MAKER, &grid, nullptr, outputFile);
    window.build(topLevel);
    SoQt::show(topLevel);
    PuzzleWindow::fixSize(topLevel);
    SoQt::mainLoop();
    return 0;
}
