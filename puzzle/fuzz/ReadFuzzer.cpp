// Feeds arbitrary bytes to the puzzle file reader.  Whatever it accepts
// is written back, read again and given to the line solver, so a file the
// reader lets through cannot upset the code that works on it.

#include "Grid.h"
#include "Solver.h"
#include "fuzz/FuzzCheck.h"

#include <cstdint>
#include <cstdio>
#include <cstdlib>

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
        // A refusal always says why.
        fuzzCheck(!grid.getReadError().empty());
        return 0;
    }

    char* text = nullptr;
    size_t length = 0;
    FILE* out = open_memstream(&text, &length);
    grid.write(out, "fuzz", 0);
    std::fclose(out);
    FILE* back = fmemopen(text, length, "r");
    Grid again(Grid::PUZZLE);
    fuzzCheck(again.read(back) != 0);
    std::fclose(back);
    std::free(text);

    // Every line once through the line solver; the whole solver only on
    // small grids, where guessing stays quick.
    Solver solver(&grid);
    solver.solveOne();
    if (grid.getNumSquares() <= 64)
        solver.solve();
    return 0;
}
