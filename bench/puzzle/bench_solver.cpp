// Times "Test solvability" (a fresh copy of the puzzle, solve() with
// guessing) on seeded random drawings and on line-solvable pictures, and
// checks every result against the plain sweeps that re-solve every line.
//
//   bench_solver [puzzles-per-case]

#include "Grid.h"
#include "Solver.h"

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <random>
#include <string>
#include <vector>

namespace {

using Clock = std::chrono::steady_clock;

// Squares are drawn row by row from the caller's generator, so the size and number of earlier
// drawings decide what every later one looks like.
void
randomDrawing(Grid& drawing, int n, double fill, std::mt19937& rng)
{
    std::bernoulli_distribution filled(fill);
    drawing.setSize(n, n);
    for (int r = 0; r < n; r++)
        for (int c = 0; c < n; c++)
            drawing.change(r, c, filled(rng) ? FILLED : EMPTY);
}

// The puzzle a player opens: the drawing's clues, every square UNKNOWN.
void
freshPuzzle(Grid& puzzle, const Grid& drawing)
{
    // The copy comes first because the loops below take their bounds from the puzzle itself.
    puzzle.copy(&drawing);
    for (int r = 0; r < puzzle.getNumRows(); r++)
        for (int c = 0; c < puzzle.getNumCols(); c++)
            puzzle.change(r, c, UNKNOWN);
}

std::string
states(const Grid& g)
{
    std::string s;
    // The state's number picks the character, so it must be 0, 1 or 2. Rows are not separated, so
    // two strings are only comparable for grids of the same shape.
    for (int r = 0; r < g.getNumRows(); r++)
        for (int c = 0; c < g.getNumCols(); c++)
            s += "?#."[g.getState(r, c)];
    return s;
}

struct Timing {
    int result;
    double seconds;
    std::string picture;
};

// Solves a copy, so the same puzzle can be handed in again for the other algorithm. The time
// covers the copying and the solving; the picture is built after the clock has been read. With
// skip false the solver runs plain.
Timing
testSolvability(const Grid& puzzle, bool skip)
{
    auto t0 = Clock::now();
    Grid copy(Grid::PUZZLE);
    copy.copy(&puzzle);
    Solver solver(&copy);
    solver.setPlain(!skip);
    int result = solver.solve();
    double s = std::chrono::duration<double>(Clock::now() - t0).count();
    return {result, s, states(copy)};
}

struct Stats {
    std::vector<double> times;
    // Indexed by the result of solve(), which therefore has to lie in 0 to 3.
    int codes[4] = {0, 0, 0, 0};
    // Sorts the times in place, which is why report() takes its Stats by non-const reference. An
    // even count gives the upper of the two middle values: with 20 times, index 10, the eleventh
    // smallest.
    double median()
    {
        std::sort(times.begin(), times.end());
        return times.empty() ? 0 : times[times.size() / 2];
    }
    double worst() const { return times.empty() ? 0 : *std::max_element(times.begin(), times.end()); }
};

// Summed over all cases; main() turns it into the exit status.
int mismatches = 0;

void
report(const char* name, Stats& fast, Stats& plain)
{
    std::printf("%-22s %4zu  %10.3f %10.3f  %10.3f %10.3f   %3d %3d %3d %3d\n", name,
                fast.times.size(), fast.median() * 1e3, fast.worst() * 1e3,
                plain.median() * 1e3, plain.worst() * 1e3, fast.codes[0], fast.codes[1],
                fast.codes[2], fast.codes[3]);
    std::fflush(stdout);
}

void
measure(const Grid& puzzle, Stats& fast, Stats& plain, bool withPlain)
{
    Timing a = testSolvability(puzzle, true);
    fast.times.push_back(a.seconds);
    fast.codes[a.result]++;
    if (withPlain) {
        Timing b = testSolvability(puzzle, false);
        plain.times.push_back(b.seconds);
        plain.codes[b.result]++;
        // A puzzle counts once, whether the code, the final squares or both differ.
        if (a.result != b.result || a.picture != b.picture)
            mismatches++;
    }
}

}  // namespace

int
main(int argc, char** argv)
{
    // Text that is not a number gives 0 from atoi and so becomes 1 puzzle per case.
    int perCase = argc > 1 ? std::max(1, std::atoi(argv[1])) : 20;
    std::printf("Test solvability, %d seeded puzzles per case; times in ms\n", perCase);
    std::printf("%-22s %4s  %10s %10s  %10s %10s   %s\n", "case", "n", "median", "worst",
                "plain med", "plain worst", "codes 0/1/2/3");

    // One generator with a fixed seed runs through all cases, so runs with the same count get the
    // same puzzles, while another count changes those after the first case.
    std::mt19937 rng(1218);
    for (int size : {10, 25, 50}) {
        Stats sizeFast, sizePlain;
        for (int pct : {30, 50, 70}) {
            Stats fast, plain;
            for (int k = 0; k < perCase; k++) {
                Grid drawing(Grid::DRAWING), puzzle(Grid::PUZZLE);
                randomDrawing(drawing, size, pct / 100.0, rng);
                freshPuzzle(puzzle, drawing);
                measure(puzzle, fast, plain, true);
            }
            char name[64];
            std::snprintf(name, sizeof name, "%dx%d at %d%%", size, size, pct);
            report(name, fast, plain);
            // The single times are pooled, so the "all fills" row shows a true median over the
            // three fills, not a median of medians.
            sizeFast.times.insert(sizeFast.times.end(), fast.times.begin(), fast.times.end());
            sizePlain.times.insert(sizePlain.times.end(), plain.times.begin(), plain.times.end());
            for (int c = 0; c < 4; c++)
                sizeFast.codes[c] += fast.codes[c];
        }
        char name[64];
        std::snprintf(name, sizeof name, "%dx%d, all fills", size, size);
        report(name, sizeFast, sizePlain);
    }

    // Line-solvable 50 x 50 pictures: dense random drawings that the sweeps
    // alone solve.
    {
        Stats fast, plain;
        int tried = 0;
        // The limit on tries ends the search when few drawings qualify: with 20 per case it stops
        // after 2000, and the row then shows a smaller n.
        while (static_cast<int>(fast.times.size()) < perCase && tried < 100 * perCase) {
            tried++;
            Grid drawing(Grid::DRAWING), puzzle(Grid::PUZZLE), probe(Grid::PUZZLE);
            randomDrawing(drawing, 50, 0.8, rng);
            freshPuzzle(puzzle, drawing);
            // The sweeps work on the probe, so the puzzle measured below still has every square
            // UNKNOWN.
            probe.copy(&puzzle);
            if (Solver(&probe).solveDeterministic() != 1)
                continue;
            measure(puzzle, fast, plain, true);
        }
        report("50x50 line-solvable", fast, plain);
    }

    std::printf("results differing from the plain sweeps: %d\n", mismatches);
    return mismatches ? 1 : 0;
}
