/*
 * Runs the solver or writes a file for a menu command and hands back the outcome as a fixed text,
 * null or a success flag. The two tests work on private copies of the grid, so the caller's
 * squares stay as they are, while solveOneLine() and solveAll() let the caller's solver write into
 * the grid it was made for. The message pointers refer to string constants and stay valid for the
 * whole run.
 */
#include "PuzzleCommands.h"

#include <cstdio>

const char* const PuzzleCommands::cannotSolveFromThisState =
    "The program cannot solve\nthe puzzle from this state.";
const char* const PuzzleCommands::oneSolutionForTheState =
    "The program found one\nsolution for the current state.";
const char* const PuzzleCommands::twoSolutionsForTheState =
    "The program found at least two\nsolutions for the current state.";
const char* const PuzzleCommands::errorDuringSolving =
    "An error occurred during solving.\nSome squares must be incorrect.";
const char* const PuzzleCommands::cannotSolveAnotherLine =
    "The program cannot solve another\nrow or column without guessing.";
const char* const PuzzleCommands::cannotSolvePuzzle = "The program cannot\nsolve this puzzle.";
const char* const PuzzleCommands::oneSolutionToPuzzle =
    "The program found one\nsolution to this puzzle.";
const char* const PuzzleCommands::twoSolutionsToPuzzle =
    "The program found at least two\nsolutions to this puzzle.";

const char*
PuzzleCommands::testVerdict(int result)
{
    switch (result) {
    case Solver::STUCK:
        return cannotSolveFromThisState;
    case Solver::SOLVED:
        return oneSolutionForTheState;
    case Solver::CONTRADICTION:
        return errorDuringSolving;
    default:
        return twoSolutionsForTheState;
    }
}

const char*
PuzzleCommands::testSolvability(const Grid& grid)
{
    Grid copy(Grid::PUZZLE);
    copy.copy(&grid);
    Solver solver(&copy);
    return testVerdict(solver.solve());
}

// The solver must have been made over grid: solveOne() writes through its own grid pointer, and
// grid is read here only to tell a finished puzzle from a stuck one.
const char*
PuzzleCommands::solveOneLine(Grid& grid, Solver& solver)
{
    switch (solver.solveOne()) {
    case Solver::LINE_CONTRADICTION:
        return errorDuringSolving;
    case Solver::NOTHING_NEW:
        return grid.isSolved() ? nullptr : cannotSolveAnotherLine;
    default:
        return nullptr;
    }
}

const char*
PuzzleCommands::solveAll(Solver& solver)
{
    switch (solver.solve()) {
    case Solver::SOLVED:
        return nullptr;
    case Solver::STUCK:
        return cannotSolvePuzzle;
    case Solver::AMBIGUOUS:
        return twoSolutionsToPuzzle;
    default:
        return errorDuringSolving;
    }
}

const char*
PuzzleCommands::testDrawing(const Grid& drawing, std::vector<int>* differing)
{
    Grid puzzle(Grid::PUZZLE);
    puzzle.copy(&drawing);
    // The solver would take the drawing's own squares as given, so they go first and the clues are
    // what it has to work from.
    puzzle.clear();
    Solver solver(&puzzle);
    Solver::Result result = solver.solve();
    if (differing)
        *differing =
            result == Solver::AMBIGUOUS ? solver.getDifferingSquares() : std::vector<int>();
    switch (result) {
    case Solver::SOLVED:
        return oneSolutionToPuzzle;
    case Solver::AMBIGUOUS:
        return twoSolutionsToPuzzle;
    default:
        return cannotSolvePuzzle;
    }
}

bool
PuzzleCommands::writePuzzle(const Grid& drawing, const std::string& path)
{
    FILE* fp = std::fopen(path.c_str(), "w");
    if (!fp)
        return false;
    bool written = drawing.write(fp) == 1;
    // fclose() stands first so that the file is closed even when the write failed, and its result
    // counts because buffered data may reach the disk only then.
    return std::fclose(fp) == 0 && written;
}

std::string
PuzzleCommands::cannotWrite(const std::string& path)
{
    return "Can't write to file \"" + path + "\"";
}

bool
PuzzleCommands::emptyFile(const std::string& path)
{
    FILE* fp = std::fopen(path.c_str(), "w");
    if (!fp)
        return false;
    return std::fclose(fp) == 0;
}
