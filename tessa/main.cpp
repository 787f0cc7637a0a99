// tessa: plays a picture-grid puzzle.  tessa inputfile
//
// The puzzle file is in our format or the ".non" format.  The player
// paints squares with the mouse, undoes and redoes whole strokes, and asks
// the solver to test, to solve one line or to solve everything.

#include "DisplayCheck.h"
#include "Grid.h"
#include "PuzzleWindow.h"
#include "Solver.h"

#include <Inventor/Qt/SoQt.h>

#include <QWidget>

#include <cstdio>

static void
usage(const char* program)
{
    std::fprintf(stderr, "usage: %s inputfile\n", program);
}

int
main(int argc, char** argv)
{
    if (argc != 2) {
        usage(argv[0]);
        return 1;
    }
    FILE* fp = std::fopen(argv[1], "r");
    if (!fp) {
        std::fprintf(stderr, "Can't read from file \"%s\"\n", argv[1]);
        usage(argv[0]);
        return 1;
    }

    DisplayCheck::require(argv[0]);
    QWidget* topLevel = SoQt::init(argc, argv, argv[0], "Inventor");
    if (!topLevel)
        return 1;

    Grid grid(Grid::PUZZLE);
    int read = grid.read(fp);
    std::fclose(fp);
    if (!read) {
        std::fprintf(stderr, "Can't read grid from file \"%s\"\n", argv[1]);
        std::fprintf(stderr, "%s\n", grid.getReadError().c_str());
        usage(argv[0]);
        return 1;
    }
    Solver solver(&grid);

    PuzzleWindow window(PuzzleWindow::PLAYER, &grid, &solver, "");
    window.build(topLevel);
    SoQt::show(topLevel);
    PuzzleWindow::fixSize(topLevel);
    SoQt::mainLoop();
    return 0;
}
