/*
 * Solves puzzles from their row and column clues by narrowing, one line at a time, the range in
 * which each run can lie. sweep() feeds stale lines to the line solver until nothing more follows,
 * and when it is stuck guess() tries both states of an UNKNOWN square on a scratch copy. The grid
 * pointer and the packed lines must stay in step, so squares set during a sweep go through
 * setState(). fitToGrid() and forgetLines() come before any sweep, as the grid may have changed
 * since the last call.
 */
#include "Solver.h"

#include <algorithm>

Solver::Solver(Grid* g)
    : grid(g), numRows(0), numCols(0), numRuns(0), spec(nullptr), length(0),
      squaresChanged(0), runsChanged(0),
      plain(false), words(1), logging(false), scratchSynced(false)
{
    fitToGrid();
}

Solver::~Solver() = default;

// Work lines and run room follow the grid's size, also when the grid was
// given a new size after this solver was made.
void
Solver::fitToGrid()
{
    if (numRows == grid->getNumRows() && numCols == grid->getNumCols() &&
        rowLine.length == numCols && colLine.length == numRows)
        return;
    numRows = grid->getNumRows();
    numCols = grid->getNumCols();
    // One array backs both work lines: with 10 rows and 15 columns, rowLine points at squares 0 to
    // 14 and colLine at 15 to 24. The pointers are set anew because assign() may move the array.
    workSquares.assign(numRows + numCols, Square());
    rowLine.setLength(numCols);
    for (int i = 0; i < numCols; i++)
        rowLine.squares[i] = &workSquares[i];
    colLine.setLength(numRows);
    for (int i = 0; i < numRows; i++)
        colLine.squares[i] = &workSquares[numCols + i];
    runs.reserve(std::max(numRows, numCols) + 1);
    rowStale.resize(numRows);
    colStale.resize(numCols);
    cache.reset(std::max(numRows, numCols));
    words = cache.getWords();
    key.assign(words, 0);
    after.assign(words, 0);
    scratchSynced = false;
}

// ---------------------------------------------------------------- grid

Solver::Result
Solver::solve()
{
    // The work is done on a copy through a swapped grid pointer, so on STUCK, AMBIGUOUS or
    // CONTRADICTION the user's grid is untouched. The pointer goes back before the solution is
    // written.
    fitToGrid();
    Grid work(Grid::PUZZLE);
    work.copy(grid);
    Grid* user = grid;
    grid = &work;
    Result result = fullSolve();
    grid = user;
    if (result == SOLVED) {
        grid->beginChange();
        for (int r = 0; r < numRows; r++)
            for (int c = 0; c < numCols; c++)
                grid->change(r, c, work.getState(r, c));
        grid->endChange();
    }
    return result;
}

// Goes through the rows, then the columns (with 10 rows, k = 12 is column 2), and stops at the
// first line that decides a square or contradicts itself. Solving a work copy keeps a failed line
// out of the grid.
Solver::LineResult
Solver::solveOne()
{
    fitToGrid();
    forgetLines();
    for (int k = 0; k < numRows + numCols; k++) {
        bool isRow = k < numRows;
        int index = isRow ? k : k - numRows;
        Line* work = isRow ? &rowLine : &colLine;
        work->copy(isRow ? grid->getRow(index) : grid->getCol(index));
        LineResult result = solveLine(work);
        if (result == LINE_CONTRADICTION)
            return LINE_CONTRADICTION;
        if (result == DECIDED) {
            grid->beginChange();
            writeBack([work](int i) { return work->stateAt(i); }, isRow, index);
            grid->endChange();
            return DECIDED;
        }
    }
    return NOTHING_NEW;
}

// Works in the grid itself, without opening a change group, and what the sweeps decided stays
// there even when the result is not SOLVED.
Solver::Result
Solver::solveFull()
{
    fitToGrid();
    return fullSolve();
}

Solver::Result
Solver::solveDeterministic()
{
    fitToGrid();
    forgetLines();
    return sweep();
}

// Compares the two solutions guessOne() stores for AMBIGUOUS; after other results both are empty
// and so is the list. Indices count along the rows: with 10 columns, 23 is row 2, column 3.
std::vector<int>
Solver::getDifferingSquares() const
{
    std::vector<int> differ;
    const std::vector<SqState>& a = solutions[0];
    const std::vector<SqState>& b = solutions[1];
    for (size_t i = 0; i < a.size() && i < b.size(); i++)
        if (a[i] != b[i])
            differ.push_back(static_cast<int>(i));
    return differ;
}

// What the sweeps know about lines and the guesses' scratch grid holds only
// within one call: between calls the grid may change in any way.
void
Solver::forgetLines()
{
    rowStale.setAll();
    colStale.setAll();
    cache.reset(std::max(numRows, numCols));
    packGrid();
    scratchSynced = false;
    solutions[0].clear();
    solutions[1].clear();
}

void
Solver::packGrid()
{
    rowBits.assign(static_cast<size_t>(numRows) * words, 0);
    colBits.assign(static_cast<size_t>(numCols) * words, 0);
    for (int r = 0; r < numRows; r++)
        cache.pack(grid->getRow(r), &rowBits[static_cast<size_t>(r) * words]);
    for (int c = 0; c < numCols; c++)
        cache.pack(grid->getCol(c), &colBits[static_cast<size_t>(c) * words]);
}

// Every change the solver makes to the grid it works on comes here, so
// that the packed lines stay the grid's.
void
Solver::setState(int r, int c, SqState s)
{
    grid->change(r, c, s);
    // A word holds 32 squares of two bits: column 37 lies in word 1 at bits 10 and 11. The old
    // pair is masked out before the new state goes in.
    uint64_t* rowWord = &rowBits[static_cast<size_t>(r) * words + (c >> 5)];
    *rowWord = (*rowWord & ~(3ull << ((c & 31) * 2))) | static_cast<uint64_t>(s) << ((c & 31) * 2);
    uint64_t* colWord = &colBits[static_cast<size_t>(c) * words + (r >> 5)];
    *colWord = (*colWord & ~(3ull << ((r & 31) * 2))) | static_cast<uint64_t>(s) << ((r & 31) * 2);
}

Solver::Result
Solver::fullSolve()
{
    forgetLines();
    Result result = sweep();
    if (result == STUCK)
        result = guess();
    return result;
}

// A line that decided something stays stale, as its new squares may allow more; one with nothing
// new is cleared until a change in it marks it again. In plain mode nothing is cleared, so the
// passes take in every line. The loop ends because squares only go from UNKNOWN to decided.
Solver::Result
Solver::sweep()
{
    for (;;) {
        bool progress = false;
        for (int pass = 0; pass < 2; pass++) {
            bool isRow = pass == 0;
            LineSet& stale = isRow ? rowStale : colStale;
            for (int i = stale.next(0); i >= 0; i = stale.next(i + 1)) {
                LineResult result = solveGridLine(isRow, i);
                if (result == LINE_CONTRADICTION)
                    return CONTRADICTION;
                if (result == DECIDED)
                    progress = true;
                else if (!plain)
                    stale.clear(i);
            }
            if (grid->isSolved())
                return solvedResult();
        }
        if (!progress)
            return STUCK;
    }
}

// One line of the grid through the line solver, or its answer from the
// cache; what it decides goes into the grid.
Solver::LineResult
Solver::solveGridLine(bool isRow, int index)
{
    const Line* source = isRow ? grid->getRow(index) : grid->getCol(index);
    if (plain) {
        Line* work = isRow ? &rowLine : &colLine;
        work->copy(source);
        LineResult result = solveLine(work);
        if (result == DECIDED)
            writeBack([work](int i) { return work->stateAt(i); }, isRow, index);
        return result;
    }

    // Rows take ids from 0 and columns follow from numRows, so a row and a column never share a
    // cache entry.
    int id = isRow ? index : numRows + index;
    const uint64_t* packed = &(isRow ? rowBits : colBits)[static_cast<size_t>(index) * words];
    // A copy is needed because writeBackPacked() changes the packed line through setState() while
    // it still compares against the old states.
    std::copy(packed, packed + words, key.begin());
    int code;
    const uint64_t* known;
    if (cache.find(id, key.data(), code, known)) {
        if (code == DECIDED)
            writeBackPacked(known, isRow, index);
        return static_cast<LineResult>(code);
    }
    spec = source->getSpec();
    length = source->length;
    cells.resize(length + 3);
    LineCache::unpackCells(key.data(), length, cells.data());
    LineResult result = solveCells();
    if (result == DECIDED) {
        cache.packCells(cells.data(), length, after.data());
        cache.insert(id, key.data(), result, after.data());
        writeBackPacked(after.data(), isRow, index);
    } else {
        cache.insert(id, key.data(), result, nullptr);
    }
    return result;
}

Solver::Result
Solver::solvedResult() const
{
    // The last row pass may have completed columns that the line solver has not looked at since,
    // so the clues are checked in both directions before SOLVED is reported.
    for (int r = 0; r < numRows; r++)
        if (!grid->getRow(r)->matchesSpec())
            return CONTRADICTION;
    for (int c = 0; c < numCols; c++)
        if (!grid->getCol(c)->matchesSpec())
            return CONTRADICTION;
    return SOLVED;
}

// The squares of a solved line (stateAt(i) for square i) into the grid.
template <class StateAt>
void
Solver::writeBack(StateAt stateAt, bool isRow, int index)
{
    int length = isRow ? numCols : numRows;
    for (int i = 0; i < length; i++) {
        int r = isRow ? index : i;
        int c = isRow ? i : index;
        SqState s = stateAt(i);
        if (grid->getState(r, c) == s)
            continue;
        // Both directions become stale: the crossing line has a new square to work with, and this
        // line may yield more. The log in touched lets testOne() undo the change.
        setState(r, c, s);
        rowStale.set(r);
        colStale.set(c);
        if (logging)
            touched.push_back(r * numCols + c);
    }
}

// The same for a line whose new states are packed; the key holds the old
// ones, so only the squares whose bits differ are visited, first to last.
void
Solver::writeBackPacked(const uint64_t* newStates, bool isRow, int index)
{
    for (int w = 0; w < words; w++) {
        // A changed square leaves one or both bits of its pair set. Rounding the lowest set bit
        // down to even finds the pair: in word 1, bit 11 becomes 10, which is square 37.
        uint64_t diff = key[w] ^ newStates[w];
        while (diff) {
            int bit = __builtin_ctzll(diff) & ~1;
            diff &= ~(3ull << bit);
            int i = w * 32 + bit / 2;
            int r = isRow ? index : i;
            int c = isRow ? i : index;
            setState(r, c, static_cast<SqState>((newStates[w] >> bit) & 3));
            rowStale.set(r);
            colStale.set(c);
            if (logging)
                touched.push_back(r * numCols + c);
        }
    }
}

Solver::Result
Solver::guess()
{
    for (int i = 0; i < numRows * numCols; i++) {
        int r = i / numCols, c = i % numCols;
        if (grid->getState(r, c) != UNKNOWN)
            continue;
        Result result = guessOne(r, c);
        if (result != STUCK)
            return result;
    }
    return STUCK;
}

// Only a try that solves the puzzle or contradicts it counts: when the
// FILLED try is stuck, the square decides nothing whatever the EMPTY try
// gives, and the shortcut form does not make it.
Solver::Result
Solver::guessOne(int r, int c)
{
    Result f = testOne(r, c, FILLED);
    if (f == STUCK && !plain)
        return STUCK;
    std::vector<SqState> filledSolution;
    // The EMPTY try below overwrites trySolution, so the first solution is moved aside.
    if (f == SOLVED)
        filledSolution.swap(trySolution);
    Result e = testOne(r, c, EMPTY);
    // One state solves and the other is impossible, so the solution is unique. sweep() repeats on
    // the real grid the steps that solved the scratch copy, so its result is not needed.
    if ((f == SOLVED && e == CONTRADICTION) || (f == CONTRADICTION && e == SOLVED)) {
        setState(r, c, f == SOLVED ? FILLED : EMPTY);
        rowStale.set(r);
        colStale.set(c);
        scratchSynced = false;
        sweep();
        return SOLVED;
    }
    if (f == SOLVED && e == SOLVED) {
        solutions[0].swap(filledSolution);
        solutions[1].swap(trySolution);
        return AMBIGUOUS;
    }
    if (f == CONTRADICTION && e == CONTRADICTION)
        return CONTRADICTION;
    return STUCK;
}

// Sweeps a copy of the grid with one square set.  The copy is made once per
// call and, after each try, put back square by square where the try changed
// it, which is the same as a fresh copy but far cheaper on large grids.
Solver::Result
Solver::testOne(int r, int c, SqState state)
{
    if (!scratch)
        scratch = std::make_unique<Grid>(Grid::PUZZLE);
    if (!scratchSynced) {
        scratch->copy(grid);
        scratchRowBits = rowBits;
        scratchColBits = colBits;
        scratchSynced = true;
    }
    savedRowStale = rowStale;
    savedColStale = colStale;
    // From here setState() and sweep() act on the scratch grid; the stale sets were saved above
    // because the sweep alters them.
    Grid* real = grid;
    grid = scratch.get();
    rowBits.swap(scratchRowBits);
    colBits.swap(scratchColBits);
    touched.clear();
    logging = true;
    // setState() does not log, so the tried square is added to touched by hand; otherwise it would
    // stay set in the scratch grid for the next try.
    setState(r, c, state);
    touched.push_back(r * numCols + c);
    rowStale.set(r);
    colStale.set(c);
    Result result = sweep();
    logging = false;
    if (result == SOLVED) {
        trySolution.resize(numRows * numCols);
        for (int i = 0; i < numRows * numCols; i++)
            trySolution[i] = scratch->getState(i / numCols, i % numCols);
    }
    // Must run while grid and the packed lines are still the scratch ones. A square listed twice
    // does no harm, since its value comes from the real grid.
    for (int index : touched)
        setState(index / numCols, index % numCols,
                 real->getState(index / numCols, index % numCols));
    grid = real;
    rowBits.swap(scratchRowBits);
    colBits.swap(scratchColBits);
    rowStale.swap(savedRowStale);
    colStale.swap(savedColStale);
    return result;
}

// ---------------------------------------------------------------- line

Solver::LineResult
Solver::solveLine(Line* l)
{
    spec = l->getSpec();
    length = l->length;
    cells.resize(length);
    for (int i = 0; i < length; i++)
        cells[i] = static_cast<uint8_t>(l->squares[i]->state);
    LineResult result = solveCells();
    for (int i = 0; i < length; i++)
        l->squares[i]->state = static_cast<SqState>(cells[i]);
    return result;
}

// The line solver proper, on cells (length squares) with the clue spec.
Solver::LineResult
Solver::solveCells()
{
    if (!setUpRuns())
        return LINE_CONTRADICTION;
    bool lineChanged = false;
    // Repeats the passes until a round changes neither squares nor runs; it ends because ranges
    // only shrink. A change to runs alone asks for another round but does not make the line
    // DECIDED.
    for (;;) {
        squaresChanged = 0;
        runsChanged = 0;
        if (!checkExclusives() || !checkEnds() || !checkSequences() || !updateRuns() ||
            !updateSquares())
            return LINE_CONTRADICTION;
        if (squaresChanged) {
            lineChanged = true;
            continue;
        }
        if (!runsChanged)
            break;
    }
    return lineChanged ? DECIDED : NOTHING_NEW;
}

// The searches of Line, over the cells.

int
Solver::roomForward(int i, int n) const
{
    // Returns the first square, from i on, of n squares in a row that are not EMPTY, or -1. With
    // only square 2 EMPTY and n = 3, the try at 0 fails and the search resumes at 3.
    for (;;) {
        int p = nonMatchForward(i, EMPTY);
        if (p < 0)
            return -1;
        int k = 1;
        while (k < n) {
            if (p + k >= length)
                return -1;
            if (cells[p + k] == EMPTY)
                break;
            k++;
        }
        if (k >= n)
            return p;
        i = p + k + 1;
    }
}

int
Solver::roomBackward(int i, int n) const
{
    for (;;) {
        int p = nonMatchBackward(i, EMPTY);
        if (p < 0)
            return -1;
        int k = 1;
        while (k < n) {
            if (p - k < 0)
                return -1;
            if (cells[p - k] == EMPTY)
                break;
            k++;
        }
        if (k >= n)
            return p;
        i = p - k - 1;
    }
}

// The range from start to end is inclusive and must have room for the run; a fixed run must fill
// it exactly, as length 3 in 4 to 6 does.
bool
Solver::verifyRun(const Run& run) const
{
    if (run.start < 0 || run.end < run.start || run.end < run.start + run.length - 1)
        return false;
    if (run.fixed && run.start + run.length != run.end + 1)
        return false;
    return true;
}

bool
Solver::markRunChanged(Run& run)
{
    runsChanged = 1;
    return verifyRun(run);
}

// Writes a square of the current line.  Squares only ever go from UNKNOWN
// to decided: a pass that wants to turn a decided square over has found the
// line contradicts itself (or the user), and the line fails.
bool
Solver::setSquare(int i, SqState state)
{
    // Squares outside the line count as done, so checkSequences() can close a block at either edge
    // without testing for it.
    if (i < 0 || i >= length)
        return true;
    int old = cells[i];
    if (old == state)
        return true;
    if (old != UNKNOWN)
        return false;
    cells[i] = static_cast<uint8_t>(state);
    squaresChanged = 1;
    return true;
}

bool
Solver::setUpRuns()
{
    numRuns = spec ? std::min(spec->numRuns, static_cast<int>(spec->runs.size())) : 0;
    runs.assign(numRuns, Run{0, 0, 0, 0, 0});
    painted.assign(numRuns, 0);
    int n = length;
    for (int k = 0; k < numRuns; k++) {
        runs[k].length = spec->runs[k];
        // Such a run has no room in the line; the searches below would say
        // the same, here it also keeps the index sums in range.
        if (runs[k].length < 0 || runs[k].length > n)
            return false;
    }
    // Packs the runs as far left as EMPTY squares allow for the starts, then as far right for the
    // ends. Clue 3,2 in 10 unknown squares gives the ranges 0 to 6 and 4 to 9.
    int p = 0;
    for (int k = 0; k < numRuns; k++) {
        Run& run = runs[k];
        run.start = roomForward(p, run.length);
        if (run.start < 0)
            return false;
        p = run.start + run.length + 1;
    }
    p = n;
    for (int k = numRuns - 1; k >= 0; k--) {
        Run& run = runs[k];
        run.end = roomBackward(p - 1, run.length);
        if (run.end < 0)
            return false;
        p = run.end - run.length;
    }
    for (int k = 0; k < numRuns; k++)
        if (!verifyRun(runs[k]))
            return false;
    return true;
}

// Narrows the range of a run known to cover the FILLED block a to b. With length 4 and block 5 to
// 6 it lies within 3 to 8; a FILLED square at 2 or 9 would touch it and takes one more off that
// side. A block longer than the run leaves too short a range and fails.
bool
Solver::adjustRun(Run& run, int a, int b)
{
    int L = run.length, n = length;
    int s = b - L + 1;
    if (s > 0 && stateAt(s - 1) == FILLED)
        s = b - L + 2;
    int e = a + L - 1;
    if (e < n - 1 && stateAt(e + 1) == FILLED)
        e = a + L - 2;
    if (run.start < s) {
        run.start = s;
        if (!markRunChanged(run))
            return false;
    }
    if (e < run.end) {
        run.end = e;
        if (!markRunChanged(run))
            return false;
    }
    return true;
}

// No neighbour's range overlaps an exclusive run's, so FILLED squares in it are its own. Length 4
// in 2 to 9 with 5 and 7 FILLED: the first cuts the end to 8, the last lifts the start to 4.
bool
Solver::checkExclusives()
{
    for (int k = 0; k < numRuns; k++) {
        Run& run = runs[k];
        if (!run.exclusive || run.fixed)
            continue;
        int b = matchForward(run.start, FILLED);
        if (b >= 0 && b <= run.end && !adjustRun(run, b, runForward(b)))
            return false;
        int c = matchBackward(run.end, FILLED);
        if (c >= 0 && c >= run.start && !adjustRun(run, runBackward(c), c))
            return false;
    }
    return true;
}

bool
Solver::checkEnds()
{
    int first = -1, last = -1;
    for (int k = 0; k < numRuns; k++)
        if (!runs[k].fixed) {
            if (first < 0)
                first = k;
            last = k;
        }
    if (first < 0)
        return true;

    // The FILLED square looked at must not lie in a placed run on the other
    // side: a neighbour fixed late in the last pass may still overlap this
    // run's range, and taking its square for this run's would wrongly find
    // the line impossible.
    int from = runs[first].start;
    for (int k = 0; k < first; k++)
        from = std::max(from, runs[k].end + 1);
    Run& head = runs[first];
    int a = matchForward(from, FILLED);
    if (a >= 0) {
        int b = runForward(a);
        // When the run fits before the block with a gap, the block may belong to a later run, and
        // only one too long for this run tells something: length 2 before block 5 to 7 must end by
        // 3. Otherwise even the leftmost placement reaches or touches the block, which must be
        // this run's.
        if (head.start + head.length < a) {
            if (b - a >= head.length && head.end > a - 2) {
                head.end = a - 2;
                if (!markRunChanged(head))
                    return false;
            }
        } else if (!adjustRun(head, a, b)) {
            return false;
        }
        // Only an EMPTY square up to the run's end matters.
        int g = a + 1;
        while (g <= head.end && stateAt(g) != EMPTY)
            g++;
        // The run cannot lie wholly beyond this EMPTY square, as no other unplaced run could then
        // cover the FILLED square at a.
        if (g <= head.end) {
            head.end = g - 1;
            if (!markRunChanged(head))
                return false;
        }
    }

    int to = runs[last].end;
    for (int k = last + 1; k < numRuns; k++)
        to = std::min(to, runs[k].start - 1);
    Run& tail = runs[last];
    a = matchBackward(to, FILLED);
    if (a >= 0) {
        int b = runBackward(a);
        if (a < tail.end - tail.length) {
            if (a - b >= tail.length && tail.start < b + 2) {
                tail.start = b + 2;
                if (!markRunChanged(tail))
                    return false;
            }
        } else if (!adjustRun(tail, b, a)) {
            return false;
        }
        int g = a - 1;
        while (g >= tail.start && stateAt(g) != EMPTY)
            g--;
        if (g >= tail.start) {
            tail.start = g + 1;
            if (!markRunChanged(tail))
                return false;
        }
    }
    return true;
}

bool
Solver::checkSequences()
{
    int n = length;
    // Candidates for a block are the runs whose range holds it.  Ranges
    // usually come in line order (starts and ends both rising); then those
    // runs form a window of indices that only moves right as the blocks do.
    bool ordered = true;
    for (int k = 1; k < numRuns && ordered; k++)
        ordered = runs[k - 1].start <= runs[k].start && runs[k - 1].end <= runs[k].end;
    int lo = 0, hi = 0;     // the window [lo, hi)
    int i = 0;
    for (;;) {
        int b = matchForward(i, FILLED);
        if (b < 0)
            return true;
        int e = runForward(b);
        int size = e - b + 1;
        bool closedLeft = b == 0 || stateAt(b - 1) == EMPTY;
        bool closedRight = e == n - 1 || stateAt(e + 1) == EMPTY;
        if (ordered) {
            while (lo < numRuns && runs[lo].end < e)
                lo++;
            if (hi < lo)
                hi = lo;
            while (hi < numRuns && runs[hi].start <= b)
                hi++;
        } else {
            lo = 0;
            hi = numRuns;
        }
        // The flags are set aside and zeroed to learn what this one block changes, then merged
        // back before the next block.
        int changedBefore = squaresChanged, runsBefore = runsChanged;
        squaresChanged = 0;
        runsChanged = 0;

        // EMPTY or the line's edge on both sides makes the block a whole run, so only runs of
        // exactly its size qualify. A single candidate gets the block as its range, and
        // updateRuns() then marks it fixed.
        if (closedLeft && closedRight) {
            int found = -1, count = 0;
            for (int k = lo; k < hi; k++)
                if (runs[k].length == size && runs[k].start <= b && runs[k].end >= e) {
                    found = k;
                    count++;
                }
            if (count == 1 && (runs[found].start != b || runs[found].end != e)) {
                runs[found].start = b;
                runs[found].end = e;
                if (!markRunChanged(runs[found]))
                    return false;
            }
        } else {
            int found = -1, count = 0;
            bool sameLength = true;
            for (int k = lo; k < hi; k++)
                if (runs[k].length >= size && runs[k].start <= b && runs[k].end >= e) {
                    if (count > 0 && runs[k].length != runs[found].length)
                        sameLength = false;
                    found = k;
                    count++;
                }
            if (count == 0)
                return false;
            if (count == 1) {
                if (!adjustRun(runs[found], b, e))
                    return false;
            } else if (sameLength) {
                // Whichever candidate it is, the length is known, so one closed side settles the
                // run: closed left at 4 with length 3 fills 4 to 6 and empties 7; closed right at
                // 9 fills 7 to 9 and empties 6.
                int L = runs[found].length;
                if (closedLeft) {
                    for (int j = b; j < b + L; j++)
                        if (!setSquare(j, FILLED))
                            return false;
                    if (!setSquare(b + L, EMPTY))
                        return false;
                } else if (closedRight) {
                    for (int j = e - L + 1; j <= e; j++)
                        if (!setSquare(j, FILLED))
                            return false;
                    if (!setSquare(e - L, EMPTY))
                        return false;
                }
            }
        }
        // A run changed above may break the order; squares set above may
        // have grown the block, so go on after its new end.
        if (ordered && runsChanged)
            for (int k = 1; k < numRuns && ordered; k++)
                ordered = runs[k - 1].start <= runs[k].start && runs[k - 1].end <= runs[k].end;
        i = squaresChanged ? runForward(e) + 1 : e + 1;
        squaresChanged |= changedBefore;
        runsChanged |= runsBefore;
    }
}

bool
Solver::updateRuns()
{
    int n = length;
    // An unplaced run of length 3 that starts at 2 or later takes at least 2 to 4 with a gap at 5,
    // so the next one starts at 6 or later. Going left to right hands each new bound on; the
    // second loop mirrors this for the ends.
    for (int k = 1; k < numRuns; k++) {
        const Run& p = runs[k - 1];
        int bound = p.fixed ? p.end : p.start + p.length;
        if (runs[k].start < bound + 1) {
            runs[k].start = bound + 1;
            if (!markRunChanged(runs[k]))
                return false;
        }
    }
    for (int k = numRuns - 2; k >= 0; k--) {
        const Run& next = runs[k + 1];
        int bound = next.fixed ? next.start : next.end - next.length;
        if (runs[k].end > bound - 1) {
            runs[k].end = bound - 1;
            if (!markRunChanged(runs[k]))
                return false;
        }
    }
    for (int k = 0; k < numRuns; k++) {
        Run& run = runs[k];
        if (run.fixed)
            continue;
        int s = run.start, e = run.end;
        while (s < n - 1 && stateAt(s) == EMPTY)
            s++;
        while (e > 0 && stateAt(e) == EMPTY)
            e--;
        if (s != run.start || e != run.end) {
            run.start = s;
            run.end = e;
            if (!markRunChanged(run))
                return false;
        }
    }
    for (int k = 0; k < numRuns; k++) {
        Run& run = runs[k];
        if (run.exclusive)
            continue;
        // Ranges only shrink, so once clear of both neighbours a run stays so and the flag is
        // never taken back.
        if ((k == 0 || runs[k - 1].end < run.start) &&
            (k == numRuns - 1 || run.end < runs[k + 1].start)) {
            run.exclusive = 1;
            if (!markRunChanged(run))
                return false;
        }
    }
    for (int k = 0; k < numRuns; k++) {
        Run& run = runs[k];
        // The range is just as long as the run, so its place is known. Setting the flag counts as
        // a change, so that another round can use it.
        if (!run.fixed && run.end + 1 == run.start + run.length) {
            run.fixed = 1;
            if (!markRunChanged(run))
                return false;
        }
    }
    return true;
}

bool
Solver::updateSquares()
{
    int n = length;
    int from = 0;
    // Squares that no range covers become EMPTY: ranges 0 to 3 and 6 to 9 leave 4 and 5. The extra
    // turn at k == numRuns takes the squares after the last run, or the whole line when there are
    // no runs.
    for (int k = 0; k <= numRuns; k++) {
        int to = std::min(k < numRuns ? runs[k].start : n, n);
        for (int i = from; i < to; i++)
            if (cells[i] != EMPTY && !setSquare(i, EMPTY))
                return false;
        if (k < numRuns)
            from = std::max(from, runs[k].end + 1);
    }
    for (int k = 0; k < numRuns; k++) {
        const Run& run = runs[k];
        // A placed run stays put and its squares stay FILLED once painted.
        if (painted[k])
            continue;
        // The squares shared by the leftmost and the rightmost placement are FILLED in any case:
        // length 5 in 2 to 8 gives 4 to 6. With lo above hi there are none.
        int lo = run.end - run.length + 1, hi = run.start + run.length - 1;
        if (lo < 0 || hi < 0)
            return false;
        hi = std::min(hi, n - 1);
        for (int i = lo; i <= hi; i++)
            if (cells[i] != FILLED && !setSquare(i, FILLED))
                return false;
        if (run.fixed)
            painted[k] = 1;
    }
    return true;
}
