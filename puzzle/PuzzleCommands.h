#ifndef PUZZLE_PUZZLE_COMMANDS_H
#define PUZZLE_PUZZLE_COMMANDS_H

// What the solver and file commands of the two puzzle programs do to a
// grid, and the message each then shows (null for none).  No window
// system here: the programs' menus call these and show the messages.

#include "Grid.h"
#include "Solver.h"

#include <string>
#include <vector>

class PuzzleCommands {
  public:
    // The messages, word for word.
    static const char* const cannotSolveFromThisState;
    static const char* const oneSolutionForTheState;
    static const char* const twoSolutionsForTheState;
    static const char* const errorDuringSolving;
    static const char* const cannotSolveAnotherLine;
    static const char* const cannotSolvePuzzle;
    static const char* const oneSolutionToPuzzle;
    static const char* const twoSolutionsToPuzzle;

    // What "Test solvability" in tessa says about a result of solve() on a
    // copy of the player's grid.
    static const char* testVerdict(int result);

    // tessa's "Test solvability": solves a copy of the player's grid, the
    // squares filled in so far included; the grid stays as it is.
    static const char* testSolvability(const Grid& grid);

    // tessa's "Solve one line": one more line into the grid as one
    // history group, if the solver can find one.
    static const char* solveOneLine(Grid& grid, Solver& solver);

    // tessa's "Solve all": the whole solution into the grid as one history
    // group, if there is exactly one.
    static const char* solveAll(Solver& solver);

    // tessamake's "Test solvability": the puzzle the drawing makes, solved
    // from scratch; the drawing stays as it is.  When there are at least
    // two solutions, differing (if given) gets the squares on which two
    // of them differ, otherwise it is emptied.
    static const char* testDrawing(const Grid& drawing, std::vector<int>* differing);

    // tessamake's "Write to file": the puzzle of the drawing into the file,
    // replacing what it held.  False when it cannot be written.
    static bool writePuzzle(const Grid& drawing, const std::string& path);
    // What the maker says then.
    static std::string cannotWrite(const std::string& path);

    // Opens the file for writing and closes it again, so that an existing
    // file is emptied.  False when it cannot be opened.
    static bool emptyFile(const std::string& path);
};

#endif
