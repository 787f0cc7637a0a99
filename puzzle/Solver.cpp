#include "Solver.h"

#include <algorithm>

Solver::Solver(Grid* g)
    : grid(g), numRows(0), numCols(0), numRuns(0), line(nullptr),
      squaresChanged(0), runsChanged(0),
      skipUnchanged(true), logging(false), scratchSynced(false)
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
    workSquares.assign(numRows + numCols, Square());
    rowLine.setLength(numCols);
    for (int i = 0; i < numCols; i++)
        rowLine.squares[i] = &workSquares[i];
    colLine.setLength(numRows);
    for (int i = 0; i < numRows; i++)
        colLine.squares[i] = &workSquares[numCols + i];
    runs.reserve(std::max(numRows, numCols) + 1);
    rowQuiet.assign(numRows, 0);
    colQuiet.assign(numCols, 0);
    scratchSynced = false;
}

// ---------------------------------------------------------------- grid

const char*
Solver::testVerdict(int result)
{
    switch (result) {
    case 0:
        return "The program cannot solve\nthe puzzle from this state.";
    case 1:
        return "The program found one\nsolution for the current state.";
    case 3:
        return "An error occurred during solving.\nSome squares must be incorrect.";
    default:
        return "The program found at least two\nsolutions for the current state.";
    }
}

int
Solver::solve()
{
    fitToGrid();
    Grid work(Grid::PUZZLE);
    work.copy(grid);
    Grid* user = grid;
    grid = &work;
    int result = fullSolve();
    grid = user;
    if (result == 1) {
        grid->beginChange();
        for (int r = 0; r < numRows; r++)
            for (int c = 0; c < numCols; c++)
                grid->change(r, c, work.getState(r, c));
        grid->endChange();
    }
    return result;
}

int
Solver::solveOne()
{
    fitToGrid();
    for (int k = 0; k < numRows + numCols; k++) {
        bool isRow = k < numRows;
        int index = isRow ? k : k - numRows;
        Line* work = isRow ? &rowLine : &colLine;
        work->copy(isRow ? grid->getRow(index) : grid->getCol(index));
        int result = solveLine(work);
        if (result == 3)
            return 3;
        if (result == 1) {
            grid->beginChange();
            writeBack(work, isRow, index);
            grid->endChange();
            return 1;
        }
    }
    return 0;
}

int
Solver::solveFull()
{
    fitToGrid();
    return fullSolve();
}

int
Solver::solveDeterministic()
{
    fitToGrid();
    forgetLines();
    return sweep();
}

// What the sweeps know about lines and the guesses' scratch grid holds only
// within one call: between calls the grid may change in any way.
void
Solver::forgetLines()
{
    std::fill(rowQuiet.begin(), rowQuiet.end(), 0);
    std::fill(colQuiet.begin(), colQuiet.end(), 0);
    scratchSynced = false;
}

int
Solver::fullSolve()
{
    forgetLines();
    int result = sweep();
    if (result == 0)
        result = guess();
    return result;
}

int
Solver::sweep()
{
    for (;;) {
        bool progress = false;
        for (int pass = 0; pass < 2; pass++) {
            bool isRow = pass == 0;
            int count = isRow ? numRows : numCols;
            std::vector<char>& quiet = isRow ? rowQuiet : colQuiet;
            Line* work = isRow ? &rowLine : &colLine;
            for (int i = 0; i < count; i++) {
                if (quiet[i])
                    continue;
                work->copy(isRow ? grid->getRow(i) : grid->getCol(i));
                int result = solveLine(work);
                if (result == 3)
                    return 3;
                if (result == 1) {
                    writeBack(work, isRow, i);
                    progress = true;
                } else if (skipUnchanged) {
                    quiet[i] = 1;
                }
            }
            if (grid->isSolved())
                return solvedResult();
        }
        if (!progress)
            return 0;
    }
}

// A grid without UNKNOWN squares is a solution only when every line shows
// the runs of its clue; the line solver alone does not make sure of that.
int
Solver::solvedResult() const
{
    for (int r = 0; r < numRows; r++)
        if (!grid->getRow(r)->matchesSpec())
            return 3;
    for (int c = 0; c < numCols; c++)
        if (!grid->getCol(c)->matchesSpec())
            return 3;
    return 1;
}

int
Solver::writeBack(Line* work, bool isRow, int index)
{
    int changed = 0;
    for (int i = 0; i < work->length; i++) {
        int r = isRow ? index : i;
        int c = isRow ? i : index;
        SqState s = work->stateAt(i);
        if (grid->getState(r, c) == s)
            continue;
        grid->change(r, c, s);
        rowQuiet[r] = 0;
        colQuiet[c] = 0;
        if (logging)
            touched.push_back(r * numCols + c);
        changed++;
    }
    return changed;
}

int
Solver::guess()
{
    for (int i = 0; i < numRows * numCols; i++) {
        int r = i / numCols, c = i % numCols;
        if (grid->getState(r, c) != UNKNOWN)
            continue;
        int result = guessOne(r, c);
        if (result != 0)
            return result;
    }
    return 0;
}

int
Solver::guessOne(int r, int c)
{
    int f = testOne(r, c, FILLED);
    int e = testOne(r, c, EMPTY);
    if ((f == 1 && e == 3) || (f == 3 && e == 1)) {
        grid->change(r, c, f == 1 ? FILLED : EMPTY);
        rowQuiet[r] = 0;
        colQuiet[c] = 0;
        scratchSynced = false;
        sweep();
        return 1;
    }
    if (f == 1 && e == 1)
        return 2;
    if (f == 3 && e == 3)
        return 3;
    return 0;
}

// Sweeps a copy of the grid with one square set.  The copy is made once per
// call and, after each try, put back square by square where the try changed
// it, which is the same as a fresh copy but far cheaper on large grids.
int
Solver::testOne(int r, int c, SqState state)
{
    if (!scratch)
        scratch = std::make_unique<Grid>(Grid::PUZZLE);
    if (!scratchSynced) {
        scratch->copy(grid);
        scratchSynced = true;
    }
    std::vector<char> savedRows(rowQuiet), savedCols(colQuiet);
    Grid* real = grid;
    grid = scratch.get();
    touched.clear();
    logging = true;
    grid->change(r, c, state);
    touched.push_back(r * numCols + c);
    rowQuiet[r] = 0;
    colQuiet[c] = 0;
    int result = sweep();
    logging = false;
    for (int index : touched)
        scratch->change(index / numCols, index % numCols,
                        real->getState(index / numCols, index % numCols));
    grid = real;
    rowQuiet.swap(savedRows);
    colQuiet.swap(savedCols);
    return result;
}

// ---------------------------------------------------------------- line

int
Solver::solveLine(Line* l)
{
    line = l;
    if (!setUpRuns())
        return 3;
    bool lineChanged = false;
    for (;;) {
        squaresChanged = 0;
        runsChanged = 0;
        if (!checkExclusives() || !checkEnds() || !checkSequences() || !updateRuns() ||
            !updateSquares())
            return 3;
        if (squaresChanged) {
            lineChanged = true;
            continue;
        }
        if (!runsChanged)
            break;
    }
    return lineChanged ? 1 : 0;
}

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
    if (i < 0 || i >= line->length)
        return true;
    SqState old = line->squares[i]->state;
    if (old == state)
        return true;
    if (old != UNKNOWN)
        return false;
    line->squares[i]->state = state;
    squaresChanged = 1;
    return true;
}

bool
Solver::setUpRuns()
{
    const Spec* spec = line->getSpec();
    numRuns = spec ? std::min(spec->numRuns, static_cast<int>(spec->runs.size())) : 0;
    runs.assign(numRuns, Run{0, 0, 0, 0, 0});
    painted.assign(numRuns, 0);
    int n = line->length;
    for (int k = 0; k < numRuns; k++) {
        runs[k].length = spec->runs[k];
        // Such a run has no room in the line; the searches below would say
        // the same, here it also keeps the index sums in range.
        if (runs[k].length < 0 || runs[k].length > n)
            return false;
    }
    int p = 0;
    for (int k = 0; k < numRuns; k++) {
        Run& run = runs[k];
        run.start = line->findRoomForward(p, run.length);
        if (run.start < 0)
            return false;
        p = run.start + run.length + 1;
    }
    p = n;
    for (int k = numRuns - 1; k >= 0; k--) {
        Run& run = runs[k];
        run.end = line->findRoomBackward(p - 1, run.length);
        if (run.end < 0)
            return false;
        p = run.end - run.length;
    }
    for (int k = 0; k < numRuns; k++)
        if (!verifyRun(runs[k]))
            return false;
    return true;
}

bool
Solver::adjustRun(Run& run, int a, int b)
{
    int L = run.length, n = line->length;
    int s = b - L + 1;
    if (s > 0 && line->stateAt(s - 1) == FILLED)
        s = b - L + 2;
    int e = a + L - 1;
    if (e < n - 1 && line->stateAt(e + 1) == FILLED)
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

bool
Solver::checkExclusives()
{
    for (int k = 0; k < numRuns; k++) {
        Run& run = runs[k];
        if (!run.exclusive || run.fixed)
            continue;
        int b = line->findMatchForward(run.start, FILLED);
        if (b >= 0 && b <= run.end && !adjustRun(run, b, line->findRunForward(b)))
            return false;
        int c = line->findMatchBackward(run.end, FILLED);
        if (c >= 0 && c >= run.start && !adjustRun(run, line->findRunBackward(c), c))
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
    int a = line->findMatchForward(from, FILLED);
    if (a >= 0) {
        int b = line->findRunForward(a);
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
        while (g <= head.end && line->stateAt(g) != EMPTY)
            g++;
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
    a = line->findMatchBackward(to, FILLED);
    if (a >= 0) {
        int b = line->findRunBackward(a);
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
        while (g >= tail.start && line->stateAt(g) != EMPTY)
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
    int n = line->length;
    // Candidates for a block are the runs whose range holds it.  Ranges
    // usually come in line order (starts and ends both rising); then those
    // runs form a window of indices that only moves right as the blocks do.
    bool ordered = true;
    for (int k = 1; k < numRuns && ordered; k++)
        ordered = runs[k - 1].start <= runs[k].start && runs[k - 1].end <= runs[k].end;
    int lo = 0, hi = 0;     // the window [lo, hi)
    int i = 0;
    for (;;) {
        int b = line->findMatchForward(i, FILLED);
        if (b < 0)
            return true;
        int e = line->findRunForward(b);
        int size = e - b + 1;
        bool closedLeft = b == 0 || line->stateAt(b - 1) == EMPTY;
        bool closedRight = e == n - 1 || line->stateAt(e + 1) == EMPTY;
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
        int changedBefore = squaresChanged, runsBefore = runsChanged;
        squaresChanged = 0;
        runsChanged = 0;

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
        i = squaresChanged ? line->findRunForward(e) + 1 : e + 1;
        squaresChanged |= changedBefore;
        runsChanged |= runsBefore;
    }
}

bool
Solver::updateRuns()
{
    int n = line->length;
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
        while (s < n - 1 && line->stateAt(s) == EMPTY)
            s++;
        while (e > 0 && line->stateAt(e) == EMPTY)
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
        if ((k == 0 || runs[k - 1].end < run.start) &&
            (k == numRuns - 1 || run.end < runs[k + 1].start)) {
            run.exclusive = 1;
            if (!markRunChanged(run))
                return false;
        }
    }
    for (int k = 0; k < numRuns; k++) {
        Run& run = runs[k];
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
    int n = line->length;
    int from = 0;
    Square* const* sq = line->squares.data();
    for (int k = 0; k <= numRuns; k++) {
        int to = std::min(k < numRuns ? runs[k].start : n, n);
        for (int i = from; i < to; i++)
            if (sq[i]->state != EMPTY && !setSquare(i, EMPTY))
                return false;
        if (k < numRuns)
            from = std::max(from, runs[k].end + 1);
    }
    for (int k = 0; k < numRuns; k++) {
        const Run& run = runs[k];
        // A placed run stays put and its squares stay FILLED once painted.
        if (painted[k])
            continue;
        int lo = run.end - run.length + 1, hi = run.start + run.length - 1;
        if (lo < 0 || hi < 0)
            return false;
        hi = std::min(hi, n - 1);
        for (int i = lo; i <= hi; i++)
            if (sq[i]->state != FILLED && !setSquare(i, FILLED))
                return false;
        if (run.fixed)
            painted[k] = 1;
    }
    return true;
}
