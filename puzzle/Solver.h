#ifndef PUZZLE_SOLVER_H
#define PUZZLE_SOLVER_H

// Decides squares of a puzzle-mode grid from its clues.
//
// The line solver keeps, for every run of a line's clue, the leftmost start
// and the rightmost end still possible and narrows them by a fixed set of
// passes until nothing changes; then it marks the squares every placement
// agrees on.  The grid solver sweeps rows and columns with it, and when
// stuck tries single squares both ways.
//
// Result codes of the grid solver: 0 stuck, 1 solved, 2 at least two
// solutions, 3 contradiction.  Of the line solver: 0 nothing new, 1 some
// square decided, 3 contradiction.

#include "Grid.h"
#include "Line.h"

#include <memory>
#include <vector>

class Solver {
  public:
    struct Run {
        int length;     // from the clue
        int start;      // smallest index the run may start at
        int end;        // largest index the run may end at
        int exclusive;  // range clear of the neighbours' ranges
        int fixed;      // end - start + 1 == length: the run is placed
    };

    explicit Solver(Grid* grid);
    ~Solver();

    Solver(const Solver&) = delete;
    Solver& operator=(const Solver&) = delete;

    // Solves a copy of the grid; on 1 the solution goes into the grid as
    // one history group, otherwise the grid is left alone.
    int solve();

    // Solves the first row, else column, that can be advanced, as one
    // history group.  1 when a line was filled in, 0 when none could be,
    // 3 when a line met on the way contradicts itself.
    int solveOne();

    // solveDeterministic, then guessing when that is stuck.
    int solveFull();

    // Sweeps rows and columns with the line solver until solved or stuck;
    // changes the grid without history.
    int solveDeterministic();

    // The line solver, on a work line copied from the grid.
    int solveLine(Line* line);

    // What "Test solvability" says about a result of solve() on a copy of
    // the player's grid (line breaks included).
    static const char* testVerdict(int result);

    // A line whose squares have not changed since it last gave 0 gives 0
    // again; the sweeps skip such lines unless this is turned off (the
    // results are the same either way, only slower).
    void setSkipUnchangedLines(bool skip) { skipUnchanged = skip; }

  private:
    void fitToGrid();
    void forgetLines();
    int fullSolve();
    int sweep();
    int solvedResult() const;
    int writeBack(Line* work, bool isRow, int index);
    int guess();
    int guessOne(int r, int c);
    int testOne(int r, int c, SqState state);

    bool setUpRuns();
    bool checkExclusives();
    bool adjustRun(Run& run, int a, int b);
    bool checkEnds();
    bool checkSequences();
    bool updateRuns();
    bool updateSquares();
    bool setSquare(int i, SqState state);
    bool markRunChanged(Run& run);
    bool verifyRun(const Run& run) const;

    Grid* grid;
    int numRows, numCols;
    std::vector<Run> runs;
    std::vector<char> painted;  // fixed runs whose squares are all FILLED
    int numRuns;
    Line* line;
    Line rowLine, colLine;
    std::vector<Square> workSquares;
    int squaresChanged;
    int runsChanged;

    // Lines that gave 0 and have not changed since, within one call.
    bool skipUnchanged;
    std::vector<char> rowQuiet, colQuiet;

    // The copy a guess is tried on, and the squares a try changed in it.
    std::unique_ptr<Grid> scratch;
    bool logging;
    bool scratchSynced;
    std::vector<int> touched;
};

#endif
