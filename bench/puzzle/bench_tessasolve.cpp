// Times what tessasolve does for one large puzzle file: read the puzzle,
// copy it and solve the copy with guessing.  Seeded random 200 x 200
// drawings at three fills and pictures of concentric rings.  Each puzzle
// is decided `repeats` times and the fastest time shown (the machine is
// shared).  With "plain" the plain algorithm (no shortcuts) decides each
// puzzle once as well, and the codes must agree; that takes minutes.
//
//   bench_tessasolve [drawings-per-fill [repeats [plain]]]

#include "Grid.h"
#include "Solver.h"

#include <algorithm>
#include <chrono>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <random>
#include <string>
#include <vector>

namespace {

using Clock = std::chrono::steady_clock;

constexpr int size = 200;

// The puzzle file of a drawing, as tessamake writes it.
std::string
puzzleText(const Grid& drawing)
{
    char* text = nullptr;
    size_t length = 0;
    FILE* out = open_memstream(&text, &length);
    drawing.write(out, "bench", 0);
    std::fclose(out);
    std::string s(text, length);
    std::free(text);
    return s;
}

struct Outcome {
    int code;
    double seconds;
};

Outcome
decide(const std::string& text, bool plain)
{
    auto t0 = Clock::now();
    FILE* fp = fmemopen(const_cast<char*>(text.data()), text.size(), "r");
    Grid grid(Grid::PUZZLE);
    if (!grid.read(fp)) {
        std::fprintf(stderr, "bench_tessasolve: puzzle not read: %s\n",
                     grid.getReadError().c_str());
        std::exit(2);
    }
    std::fclose(fp);
    Grid test(Grid::PUZZLE);
    test.copy(&grid);
    Solver solver(&test);
    if (plain)
        solver.setPlain(true);
    int code = solver.solve();
    return {code, std::chrono::duration<double>(Clock::now() - t0).count()};
}

void
randomDrawing(Grid& drawing, double fill, std::mt19937& rng)
{
    std::bernoulli_distribution filled(fill);
    drawing.setSize(size, size);
    for (int r = 0; r < size; r++)
        for (int c = 0; c < size; c++)
            drawing.change(r, c, filled(rng) ? FILLED : EMPTY);
}

// Rings of the given width around the centre, as wide apart as they are
// wide.
void
ringsDrawing(Grid& drawing, int width)
{
    drawing.setSize(size, size);
    for (int r = 0; r < size; r++)
        for (int c = 0; c < size; c++) {
            double dx = c - size / 2.0 + 0.5, dy = r - size / 2.0 + 0.5;
            int ring = static_cast<int>(std::sqrt(dx * dx + dy * dy)) / width;
            drawing.change(r, c, ring % 2 == 0 ? FILLED : EMPTY);
        }
}

int mismatches = 0;

int repeats = 3;

void
run(const char* name, const Grid& drawing, bool withPlain, double& worst)
{
    std::string text = puzzleText(drawing);
    Outcome now = decide(text, false);
    for (int k = 1; k < repeats; k++)
        now.seconds = std::min(now.seconds, decide(text, false).seconds);
    worst = std::max(worst, now.seconds);
    std::printf("%-16s code %d  %8.3f s", name, now.code, now.seconds);
    if (withPlain) {
        Outcome plain = decide(text, true);
        std::printf("   plain: code %d  %8.3f s%s", plain.code, plain.seconds,
                    plain.code == now.code ? "" : "   DIFFERENT");
        mismatches += plain.code != now.code;
    }
    std::printf("\n");
    std::fflush(stdout);
}

}  // namespace

int
main(int argc, char** argv)
{
    int perFill = argc > 1 ? std::max(1, std::atoi(argv[1])) : 3;
    repeats = argc > 2 ? std::max(1, std::atoi(argv[2])) : 3;
    bool withPlain = argc > 3 && std::strcmp(argv[3], "plain") == 0;
    std::printf(
        "tessasolve on %d x %d puzzles: read, copy, solve; %d drawings per fill, "
        "best of %d%s\n",
        size, size, perFill, repeats, withPlain ? ", against the plain algorithm" : "");
    std::mt19937 rng(200);
    double worst = 0;
    for (int pct : {30, 50, 70})
        for (int k = 0; k < perFill; k++) {
            Grid drawing(Grid::DRAWING);
            randomDrawing(drawing, pct / 100.0, rng);
            char name[32];
            std::snprintf(name, sizeof name, "%d%% fill #%d", pct, k + 1);
            run(name, drawing, withPlain, worst);
        }
    for (int width : {2, 3, 5}) {
        Grid drawing(Grid::DRAWING);
        ringsDrawing(drawing, width);
        char name[32];
        std::snprintf(name, sizeof name, "rings of %d", width);
        run(name, drawing, withPlain, worst);
    }
    std::printf("worst %.3f s\n", worst);
    if (withPlain)
        std::printf("codes differing from the plain algorithm: %d\n", mismatches);
    return mismatches ? 1 : 0;
}
