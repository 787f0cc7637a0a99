// Feeds arbitrary bytes to the puzzle file reader (both formats).  What it
// accepts must mean what it says: written out in our format and read again
// it gives the same clues; solved, its picture shows every clue; and the
// two solutions of an ambiguous puzzle both do.  A refusal says why.

#include "Grid.h"
#include "Solver.h"
#include "fuzz/FuzzCheck.h"

#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

namespace {

std::vector<int>
runsOf(const Line* line)
{
    const Spec* s = line->getSpec();
    if (!s)
        return {};
    return std::vector<int>(s->runs.begin(), s->runs.begin() + s->numRuns);
}

bool
sameClues(const Grid& a, const Grid& b)
{
    if (a.getNumRows() != b.getNumRows() || a.getNumCols() != b.getNumCols())
        return false;
    for (int r = 0; r < a.getNumRows(); r++)
        if (runsOf(a.getRow(r)) != runsOf(b.getRow(r)))
            return false;
    for (int c = 0; c < a.getNumCols(); c++)
        if (runsOf(a.getCol(c)) != runsOf(b.getCol(c)))
            return false;
    return true;
}

// Reads what a writer puts out into `back`.
template <class Write>
bool
readBack(Write write, Grid& back)
{
    char* text = nullptr;
    size_t length = 0;
    FILE* out = open_memstream(&text, &length);
    bool written = write(out) == 1;
    std::fclose(out);
    FILE* in = fmemopen(text, length ? length : 1, "r");
    bool read = written && length > 0 && back.read(in) == 1;
    std::fclose(in);
    std::free(text);
    return read;
}

// Every line of the grid shows the runs of its clue.
bool
pictureMeetsClues(const Grid& grid)
{
    for (int r = 0; r < grid.getNumRows(); r++)
        if (!grid.getRow(r)->matchesSpec())
            return false;
    for (int c = 0; c < grid.getNumCols(); c++)
        if (!grid.getCol(c)->matchesSpec())
            return false;
    return true;
}

}  // namespace

extern "C" int
LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    FILE* fp = fmemopen(const_cast<uint8_t*>(size ? data : reinterpret_cast<const uint8_t*>("")),
                        size ? size : 1, "r");
    if (!fp)
        return 0;
    Grid grid(Grid::PUZZLE);
    int ok = grid.read(fp);
    std::fclose(fp);
    if (!ok) {
        fuzzCheck(!grid.getReadError().empty());
        return 0;
    }

    // The clues survive a trip through our format.
    Grid again(Grid::PUZZLE);
    fuzzCheck(readBack([&](FILE* out) { return grid.writeClues(out, "fuzz", 0); }, again));
    fuzzCheck(sameClues(grid, again));

    // Every line once through the line solver; the whole solver only on
    // small grids, where guessing stays quick.
    Solver solver(&grid);
    if (solver.solveOne() == Solver::LINE_CONTRADICTION || grid.getNumSquares() > 64)
        return 0;
    Grid fresh(Grid::PUZZLE);
    fresh.copy(&again);
    Solver freshSolver(&fresh);
    switch (freshSolver.solve()) {
    case Solver::SOLVED: {
        fuzzCheck(fresh.isSolved());
        fuzzCheck(pictureMeetsClues(fresh));
        // The picture written as a puzzle has the clues it was solved from.
        Grid fromPicture(Grid::PUZZLE);
        fuzzCheck(readBack([&](FILE* out) { return fresh.write(out, "fuzz", 0); }, fromPicture));
        fuzzCheck(sameClues(fromPicture, again));
        break;
    }
    case Solver::AMBIGUOUS: {
        fuzzCheck(!freshSolver.getDifferingSquares().empty());
        for (int k = 0; k < 2; k++) {
            const std::vector<SqState>& found = freshSolver.getSolution(k);
            fuzzCheck(static_cast<int>(found.size()) == fresh.getNumSquares());
            Grid shown(Grid::PUZZLE);
            shown.copy(&again);
            for (int i = 0; i < shown.getNumSquares(); i++)
                shown.change(i / shown.getNumCols(), i % shown.getNumCols(), found[i]);
            fuzzCheck(shown.isSolved() && pictureMeetsClues(shown));
        }
        break;
    }
    default:
        break;
    }
    return 0;
}
