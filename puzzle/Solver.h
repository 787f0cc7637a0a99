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
// The result codes keep the numbers the puzzle programs have always
// printed (0 to 3).
//
// Guessing on a large puzzle spends nearly all its time in the line
// solver, on lines it has solved before in the same state; those answers
// come from a cache (LineCache).  Together with the skipping of lines
// whose squares have not changed and one guess rule below, this is the
// shortcut form; setPlain(true) runs the algorithm without any shortcut,
// which gives the same results.

#include "Grid.h"
#include "Line.h"
#include "LineCache.h"

#include <algorithm>
#include <cstdint>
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

    // Of the grid solver (solve, solveFull, solveDeterministic, solveOne).
    enum Result {
        STUCK = 0,          // unsolved, and no more squares can be decided
        SOLVED = 1,         // no UNKNOWN square left
        AMBIGUOUS = 2,      // at least two solutions exist
        CONTRADICTION = 3   // the clues cannot be met from this state
    };

    // Of the line solver.
    enum LineResult {
        NOTHING_NEW = 0,
        DECIDED = 1,            // at least one square of the line decided
        LINE_CONTRADICTION = 3
    };

    explicit Solver(Grid* grid);
    ~Solver();

    Solver(const Solver&) = delete;
    Solver& operator=(const Solver&) = delete;

    // Solves a copy of the grid; on 1 the solution goes into the grid as
    // one history group, otherwise the grid is left alone.
    Result solve();

    // Solves the first row, else column, that can be advanced, as one
    // history group.  DECIDED when a line was filled in, NOTHING_NEW when
    // none could be, LINE_CONTRADICTION when a line met on the way
    // contradicts itself.
    LineResult solveOne();

    // solveDeterministic, then guessing when that is stuck.
    Result solveFull();

    // Sweeps rows and columns with the line solver until solved or stuck;
    // changes the grid without history.
    Result solveDeterministic();

    // The line solver, on a work line copied from the grid.
    LineResult solveLine(Line* line);

    // After solve() or solveFull() gave AMBIGUOUS: two different solutions
    // it found (0 and 1), each the states of the squares in row-major
    // order, and the squares (row-major indices, rising) on which they
    // differ.  Empty after any other result.
    const std::vector<SqState>& getSolution(int which) const { return solutions[which & 1]; }
    std::vector<int> getDifferingSquares() const;

    // Runs the algorithm without shortcuts: every line is solved afresh in
    // every sweep, and a guess always tries both states.  The results are
    // the same; only slower.
    void setPlain(bool p) { plain = p; }

  private:
    void fitToGrid();
    void forgetLines();
    Result fullSolve();
    Result sweep();
    LineResult solveGridLine(bool isRow, int index);
    Result solvedResult() const;
    template <class StateAt> void writeBack(StateAt stateAt, bool isRow, int index);
    void writeBackPacked(const uint64_t* newStates, bool isRow, int index);
    void packGrid();
    void setState(int r, int c, SqState s);
    Result guess();
    Result guessOne(int r, int c);
    Result testOne(int r, int c, SqState state);

    LineResult solveCells();
    SqState stateAt(int i) const { return static_cast<SqState>(cells[i]); }
    int matchForward(int i, SqState s) const;
    int matchBackward(int i, SqState s) const;
    int nonMatchForward(int i, SqState s) const;
    int nonMatchBackward(int i, SqState s) const;
    int runForward(int i) const;
    int runBackward(int i) const;
    int roomForward(int i, int n) const;
    int roomBackward(int i, int n) const;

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

    // The line being solved: its clue and its squares' states, one byte
    // each.  The passes scan a line many times; bytes side by side scan far
    // faster than squares reached through pointers.
    const Spec* spec;
    int length;
    std::vector<uint8_t> cells;
    Line rowLine, colLine;
    std::vector<Square> workSquares;
    int squaresChanged;
    int runsChanged;

    bool plain;

    // A set of line numbers, visited in rising order.
    class LineSet {
      public:
        void resize(int n) { bits.assign((n + 63) / 64, 0), size = n; }
        void setAll();
        void set(int i) { bits[i >> 6] |= 1ull << (i & 63); }
        void clear(int i) { bits[i >> 6] &= ~(1ull << (i & 63)); }
        // The smallest member >= i, or -1.
        int next(int i) const;
        void swap(LineSet& other) { bits.swap(other.bits), std::swap(size, other.size); }

      private:
        std::vector<uint64_t> bits;
        int size = 0;
    };

    // The lines the sweeps must solve: all at the start of a call; a line
    // that gave NOTHING_NEW leaves the set until one of its squares
    // changes, as solving it again would give the same.
    LineSet rowStale, colStale;
    LineSet savedRowStale, savedColStale;

    // Line answers within one call; the grid's rows and columns packed as
    // the cache keys them (words each), and those of the scratch grid.
    LineCache cache;
    int words;
    std::vector<uint64_t> rowBits, colBits;
    std::vector<uint64_t> scratchRowBits, scratchColBits;
    std::vector<uint64_t> key, after;

    // The copy a guess is tried on, and the squares a try changed in it.
    std::unique_ptr<Grid> scratch;
    bool logging;
    bool scratchSynced;
    std::vector<int> touched;

    // The last solution a try reached, and the two of an AMBIGUOUS result.
    std::vector<SqState> trySolution;
    std::vector<SqState> solutions[2];
};

inline void
Solver::LineSet::setAll()
{
    std::fill(bits.begin(), bits.end(), ~0ull);
    if (size & 63)
        bits.back() = (1ull << (size & 63)) - 1;
}

inline int
Solver::LineSet::next(int i) const
{
    if (i >= size)
        return -1;
    size_t w = i >> 6;
    uint64_t word = bits[w] & (~0ull << (i & 63));
    while (word == 0) {
        if (++w >= bits.size())
            return -1;
        word = bits[w];
    }
    return static_cast<int>(w * 64 + __builtin_ctzll(word));
}

// The searches of Line over the cells, with the same results; inline, as
// the passes call them in their innermost loops.

inline int
Solver::matchForward(int i, SqState s) const
{
    for (i = std::max(i, 0); i < length; i++)
        if (cells[i] == s)
            return i;
    return -1;
}

inline int
Solver::matchBackward(int i, SqState s) const
{
    for (i = std::min(i, length - 1); i >= 0; i--)
        if (cells[i] == s)
            return i;
    return -1;
}

inline int
Solver::nonMatchForward(int i, SqState s) const
{
    for (i = std::max(i, 0); i < length; i++)
        if (cells[i] != s)
            return i;
    return -1;
}

inline int
Solver::nonMatchBackward(int i, SqState s) const
{
    for (i = std::min(i, length - 1); i >= 0; i--)
        if (cells[i] != s)
            return i;
    return -1;
}

inline int
Solver::runForward(int i) const
{
    if (i < 0 || i >= length)
        return -1;
    uint8_t s = cells[i];
    while (i + 1 < length && cells[i + 1] == s)
        i++;
    return i;
}

inline int
Solver::runBackward(int i) const
{
    if (i < 0 || i >= length)
        return -1;
    uint8_t s = cells[i];
    while (i > 0 && cells[i - 1] == s)
        i--;
    return i;
}

#endif
