// The sample puzzles that come with tessa: each reads, is 10 x 10 to
// 50 x 50 and has exactly one solution; the one in the .non format reads
// to the clues of its twin in ours.

#include "Grid.h"
#include "PuzzleCommands.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <string>
#include <vector>

namespace {

const std::string samples = std::string(TESSA_DIR) + "/puzzles/";

bool
readFile(Grid& grid, const std::string& path)
{
    FILE* fp = std::fopen(path.c_str(), "r");
    // A file that will not open fails before the grid reads anything, so the read error printed by
    // the caller then says nothing about the path.
    if (!fp)
        return false;
    // Only a result of 1 counts as read. It is stored first so that the file is closed on success
    // and on failure alike.
    bool read = grid.read(fp) == 1;
    std::fclose(fp);
    return read;
}

std::vector<std::vector<int>>
cluesOf(const Grid& g)
{
    std::vector<std::vector<int>> clues;
    // One index runs over the rows and then the columns: with 15 rows, k = 14 is the last row and
    // k = 15 is column 0.
    for (int k = 0; k < g.getNumRows() + g.getNumCols(); k++) {
        const Line* line = k < g.getNumRows() ? g.getRow(k) : g.getCol(k - g.getNumRows());
        const Spec* s = line->getSpec();
        // Only the first numRuns entries belong to the clue, so anything runs holds beyond them
        // cannot make equal clues differ.
        clues.emplace_back(s->runs.begin(), s->runs.begin() + s->numRuns);
    }
    return clues;
}

TEST(SamplePuzzles, EachHasExactlyOneSolution)
{
    struct Sample {
        const char* file;
        int rows, cols;
    } list[] = {{"cup.txt", 10, 10},
                {"house.non", 15, 15},
                {"sailboat.txt", 20, 20},
                {"cat.txt", 25, 25},
                {"snowman.txt", 50, 50}};
    for (const Sample& s : list) {
        Grid g(Grid::PUZZLE);
        ASSERT_TRUE(readFile(g, samples + s.file)) << s.file << ": " << g.getReadError();
        EXPECT_EQ(g.getNumRows(), s.rows) << s.file;
        EXPECT_EQ(g.getNumCols(), s.cols) << s.file;
        // The whole message is compared, line break included, so a new wording in testSolvability
        // has to be repeated here.
        EXPECT_STREQ(PuzzleCommands::testSolvability(g),
                     "The program found one\nsolution for the current state.")
            << s.file;
    }
}

TEST(SamplePuzzles, NonSampleReadsToTheCluesOfItsTwin)
{
    Grid non(Grid::PUZZLE), twin(Grid::PUZZLE);
    ASSERT_TRUE(readFile(non, samples + "house.non")) << non.getReadError();
    ASSERT_TRUE(readFile(twin, std::string(TESSA_DIR) + "/tests/data/house.txt"))
        << twin.getReadError();
    EXPECT_EQ(cluesOf(non), cluesOf(twin));
}

}  // namespace
