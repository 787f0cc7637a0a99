// Puzzles in the ".non" format read to the clues of their twins in ours,
// and faulty ones are refused with the line at fault.

#include "Grid.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <string>
#include <vector>

namespace {

// The unnamed namespace keeps this type apart from the one of the same name in GridTest.cpp, so
// both can be linked into one program.
struct ReadResult {
    int ok;
    std::string error;
};

// Passes no hint of the format: Grid::read has to tell it from the text. The string is a copy
// because fmemopen wants a writable buffer, and an empty text uses a temporary file because a
// buffer of size 0 may be refused.
ReadResult
readText(Grid& grid, std::string text)
{
    FILE* fp = text.empty() ? std::tmpfile() : fmemopen(text.data(), text.size(), "r");
    int ok = grid.read(fp);
    std::fclose(fp);
    return {ok, grid.getReadError()};
}

// Lists the rows first and then the columns, so with 2 rows and 3 columns entry 2 is column 0. A
// line without a clue gives {-1}, which differs from the empty list of a clue with no runs.
std::vector<std::vector<int>>
cluesOf(const Grid& g)
{
    std::vector<std::vector<int>> clues;
    for (int k = 0; k < g.getNumRows() + g.getNumCols(); k++) {
        const Line* line = k < g.getNumRows() ? g.getRow(k) : g.getCol(k - g.getNumRows());
        const Spec* s = line->getSpec();
        clues.push_back(s ? std::vector<int>(s->runs.begin(), s->runs.begin() + s->numRuns)
                          : std::vector<int>{-1});
    }
    return clues;
}

// A heart over a row of dots, 10 x 10, in our format.
const char heartTwin[] =
    "# Created by someone on Friday, 12/18/26 12:05:15 PM\n\n10 10\n\n\n# Rows:\n"
    "2\t2 2 \n2\t4 4 \n1\t10 \n1\t10 \n1\t8 \n1\t6 \n1\t4 \n1\t2 \n0\t\n5\t1 1 1 1 1 \n"
    "\n# Cols:\n"
    "2\t3 1 \n1\t5 \n2\t6 1 \n1\t6 \n2\t6 1 \n1\t6 \n2\t6 1 \n1\t6 \n2\t5 1 \n1\t3 \n";

// The same heart in the .non format, written in several hands.
const char* const heartsInNon[] = {
    // The common layout, with the keywords the reader passes over.
    ("catalogue \"test 1\"\ntitle \"Heart\"\nby \"someone\"\ncopyright \"none\"\n"
     "width 10\nheight 10\n\nrows\n2,2\n4,4\n10\n10\n8\n6\n4\n2\n0\n1,1,1,1,1\n\n"
     "columns\n3,1\n5\n6,1\n6\n6,1\n6\n6,1\n6\n5,1\n3\n\n"
     "goal \"0110000110111100111111111111111111111111011111111000111111000001111000000011"
     "000000000000001010101010\"\n"),
    // An empty line for the empty row, spaces after commas, CRLF line
    // ends, comments, capital keywords, columns before rows.
    ("# drawn for the tests\r\nHEIGHT 10\r\nWidth 10\r\ncolumns\r\n3, 1\r\n5\r\n6 ,1\r\n6\r\n"
     "6,1\r\n6\r\n6,1\r\n6\r\n5,1\r\n3\r\nrows\r\n2,2\r\n4,4\r\n# the body\r\n10\r\n10\r\n8\r\n"
     "6\r\n4\r\n2\r\n\r\n1,1,1,1,1"),
    // Keywords of other puzzle collections are passed over too.
    ("title Heart\nlicense CC0\nauthor someone\nwidth 10\nheight 10\nrows\n2,2\n4,4\n10\n10\n"
     "8\n6\n4\n2\n0\n1,1,1,1,1\ncolumns\n3,1\n5\n6,1\n6\n6,1\n6\n6,1\n6\n5,1\n3\n"),
};

// Comparing clue lists makes the layouts equal whatever their order of sections. The empty ninth
// row is "0" in two of the texts and an empty line in the other, and both must match the twin's
// count of 0. A comment inside a section, by contrast, does not count as a clue.
TEST(NonFormat, ReadsToTheCluesOfItsTwin)
{
    Grid twin(Grid::PUZZLE);
    ASSERT_EQ(readText(twin, heartTwin).ok, 1);
    for (const char* text : heartsInNon) {
        Grid g(Grid::PUZZLE);
        ReadResult r = readText(g, text);
        ASSERT_EQ(r.ok, 1) << text << "\n" << r.error;
        EXPECT_EQ(g.getNumRows(), 10);
        EXPECT_EQ(g.getNumCols(), 10);
        EXPECT_EQ(cluesOf(g), cluesOf(twin)) << text;
        // The goal picture is passed over, so even the text that has one leaves the squares
        // UNKNOWN.
        EXPECT_EQ(g.getState(9, 9), UNKNOWN);
    }
}

TEST(NonFormat, WidthIsColumnsAndHeightIsRows)
{
    Grid g(Grid::PUZZLE);
    // Unequal sides show a swap at once: the 2 rows are 3 and 1, the 3 columns 1, 2 and 1.
    ReadResult r = readText(g, "width 3\nheight 2\nrows\n3\n1\ncolumns\n1\n2\n1\n");
    ASSERT_EQ(r.ok, 1) << r.error;
    EXPECT_EQ(g.getNumRows(), 2);
    EXPECT_EQ(g.getNumCols(), 3);
    EXPECT_EQ(cluesOf(g), (std::vector<std::vector<int>>{{3}, {1}, {1}, {2}, {1}}));
}

// A puzzle read in this format comes out in ours with the same clues.
TEST(NonFormat, WrittenInOurFormatReadsBackTheSame)
{
    Grid g(Grid::PUZZLE);
    ASSERT_EQ(readText(g, heartsInNon[0]).ok, 1);
    char* text = nullptr;
    size_t size = 0;
    FILE* out = open_memstream(&text, &size);
    // writeClues takes the clues the lines hold. The squares are all UNKNOWN after reading, so a
    // writer that computed clues from them would lose the puzzle.
    ASSERT_EQ(g.writeClues(out, "someone", 0), 1);
    // The close makes text and size valid, so it must come before they are used.
    std::fclose(out);
    Grid back(Grid::PUZZLE);
    ReadResult r = readText(back, std::string(text, size));
    // readText worked on its own string, so the buffer can go before the check that may leave the
    // test.
    std::free(text);
    ASSERT_EQ(r.ok, 1) << r.error;
    EXPECT_EQ(cluesOf(back), cluesOf(g));
}

// The message is compared whole, so a change of wording in the reader has to be made here too.
struct BadFile {
    const char* text;
    const char* error;
};

const BadFile badFiles[] = {
    {"width 5\nheight 3\nrows\n1\n2\ncolumns\n1\n1\n1\n1\n1\n",
     "line 6: the rows section (line 3) ends after 2 of its 3 clues"},
    {"width 2\nheight 2\nrows\n1\n1\ncolumns\n1\n",
     "the file ends in the columns section (line 6) after 1 of its 2 clues"},
    {"width 5\nrows\n1\n", "line 2: the rows section comes before the height"},
    {"title \"t\"\n\nheight 2\ncolumns\n", "line 4: the columns section comes before the width"},
    {"width 0\n", "line 1: the width must be a number from 1 to 200 (\"0\")"},
    {"width 5\nheight 201\n", "line 2: the height must be a number from 1 to 200 (\"201\")"},
    {"width five\n", "line 1: the width must be a number from 1 to 200 (\"five\")"},
    {"width 5\nheight 2\nwidth 6\n", "line 3: a second width (6) differs from the one on line 1"},
    {"width 3\nheight 2\nrows\n1,x\n",
     "line 4: the clue of row 1 is not a list of numbers separated by commas (\"1,x\")"},
    {"width 3\nheight 2\nrows\n1\n1,,1\n",
     "line 5: the clue of row 2 is not a list of numbers separated by commas (\"1,,1\")"},
    {"width 3\nheight 2\nrows\n-1\n",
     "line 4: the clue of row 1 is not a list of numbers separated by commas (\"-1\")"},
    {"width 3\nheight 2\nrows\n1,0,1\n",
     "line 4: the clue of row 1 has a run of length 0 among others (\"1,0,1\")"},
    {"width 3\nheight 2\nrows\n201\n",
     "line 4: the clue of row 1 has a run longer than any grid (more than 200 squares) "
     "(\"201\")"},
    {"width 3\nheight 2\nrows\n1,1,1,1\n", "line 4: row 1 has 4 runs, more than its 3 squares"},
    {"width 3\nheight 1\nrows\n1\nrows\n", "line 5: a second rows section"},
    {"width 3\nheight 1\nrows 1\n", "line 3: the clues of \"rows\" belong on the lines below it"},
    {"width 3\nheight 1\nrows\n1\n", "the file has no columns section"},
    {"height 1\ncolumns\n1\n", "line 2: the columns section comes before the width"},
    {"title \"no size\"\n", "the file has no width"},
    {"width 4\n", "the file has no height"},
    {"title \"t\"\n5 5\n",
     "line 2: \"5 5\" is neither a keyword nor a clue in a rows or columns section"},
    // Not a keyword of the format at all: the first number is missing.
    {"\n# a comment\nhello 4\n", "line 3: the number of rows is not a number"},
};

// One test for each entry of the table, with the text itself printed when a check fails.
class NonFormatFailure : public ::testing::TestWithParam<BadFile> {};

TEST_P(NonFormatFailure, FailsWithTheLineAtFault)
{
    Grid g(Grid::PUZZLE);
    ReadResult r = readText(g, GetParam().text);
    EXPECT_EQ(r.ok, 0) << GetParam().text;
    EXPECT_EQ(r.error, GetParam().error) << GetParam().text;
}

INSTANTIATE_TEST_SUITE_P(Table, NonFormatFailure, ::testing::ValuesIn(badFiles));

TEST(NonFormat, OverlongLineIsRefused)
{
    std::string text = "width 2\ntitle \"" + std::string(1 << 20, 'a') + "\"\n";
    Grid g(Grid::PUZZLE);
    ReadResult r = readText(g, text);
    EXPECT_EQ(r.ok, 0);
    EXPECT_EQ(r.error, "line 2: the line is longer than 1048576 characters");
}

}  // namespace
