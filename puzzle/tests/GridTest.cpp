/*
 * Feeds puzzle texts to Grid::read and squares to Grid::write through streams held in memory, then
 * compares clues, square states and error messages. Text enters through readText and leaves
 * through writeText, while runsOf turns a line's clue into a plain vector that can be compared.
 * The canonical text serves in both directions, as input to the reader and as the expected output
 * of the writer. Drawings get their squares first and their clues from those squares; puzzles get
 * clues from the text and start with unknown squares.
 */
#include "Grid.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

namespace {


// Reads text into a puzzle grid; the read's result and error.
struct ReadResult {
    // 1 when the text was accepted, 0 when it was refused.
    int ok;
    std::string error;
};

// Takes the text by value because fmemopen wants a writable buffer, and this copy outlives the
// stream. The error comes from the grid, not the stream, so it can be fetched after the close.
ReadResult
readText(Grid& grid, std::string text)
{
    // fmemopen may refuse a buffer of size 0, so an empty text is stood in for by an empty
    // temporary file, which is at its end from the first read.
    FILE* fp = text.empty() ? std::tmpfile() : fmemopen(text.data(), text.size(), "r");
    int ok = grid.read(fp);
    std::fclose(fp);
    return {ok, grid.getReadError()};
}

// The stream allocates buf with malloc, so it must be given back with free once its bytes are
// copied.
std::string
writeText(const Grid& grid)
{
    char* buf = nullptr;
    size_t size = 0;
    FILE* out = open_memstream(&buf, &size);
    grid.write(out, "author", 0);
    // open_memstream sets buf and size only on a flush or close, so closing has to come before the
    // string is built.
    std::fclose(out);
    std::string text(buf, size);
    std::free(buf);
    return text;
}

// A line without a clue gives {-1}, while a clue with no runs gives an empty vector, so the two
// cannot be confused. The copy stops at numRuns because the runs vector can hold more elements
// than the clue has runs.
std::vector<int>
runsOf(const Line* line)
{
    const Spec* s = line->getSpec();
    if (!s)
        return {-1};
    return std::vector<int>(s->runs.begin(), s->runs.begin() + s->numRuns);
}

// Each clue is its run count, a tab, then the runs with a space after each; an empty line is "0"
// and the tab. The clues describe the picture F.F. / .... / FFFF: column 0 is filled in rows 0 and
// 2, which gives "1 1", and column 1 only in row 2, which gives "1".
const char canonical[] =
    "# Created by author on Thursday, 01/01/70 12:00:00 AM\n\n"
    "3 4\n\n"
    "\n# Rows:\n"
    "2\t1 1 \n"
    "0\t\n"
    "1\t4 \n"
    "\n# Cols:\n"
    "2\t1 1 \n"
    "1\t1 \n"
    "2\t1 1 \n"
    "1\t1 \n";

// A failed size check returns from this helper before a line outside the grid is asked for, but
// the calling test carries on.
void
expectCanonicalClues(const Grid& g)
{
    ASSERT_EQ(g.getNumRows(), 3);
    ASSERT_EQ(g.getNumCols(), 4);
    EXPECT_EQ(runsOf(g.getRow(0)), (std::vector<int>{1, 1}));
    EXPECT_EQ(runsOf(g.getRow(1)), (std::vector<int>{}));
    EXPECT_EQ(runsOf(g.getRow(2)), (std::vector<int>{4}));
    EXPECT_EQ(runsOf(g.getCol(0)), (std::vector<int>{1, 1}));
    EXPECT_EQ(runsOf(g.getCol(1)), (std::vector<int>{1}));
    EXPECT_EQ(runsOf(g.getCol(2)), (std::vector<int>{1, 1}));
    EXPECT_EQ(runsOf(g.getCol(3)), (std::vector<int>{1}));
}

TEST(GridRead, CanonicalLayout)
{
    Grid g(Grid::PUZZLE);
    ASSERT_EQ(readText(g, canonical).ok, 1);
    expectCanonicalClues(g);
    for (int r = 0; r < 3; r++)
        for (int c = 0; c < 4; c++)
            EXPECT_EQ(g.getState(r, c), UNKNOWN);
}

TEST(GridRead, AnyWhiteSpaceAndCommentsReadTheSame)
{
    // The numbers are rows, columns, then a count and its runs for each row and each column: 3 4,
    // 2 1 1, 0, 1 4, then 2 1 1, 1 1, 2 1 1, 1 1. Line breaks have no meaning here, and reading
    // stops after the last column's clue, which is why trailing words do no harm.
    const char* layouts[] = {
        "3 4 2 1 1 0 1 4 2 1 1 1 1 2 1 1 1 1",
        "#first\n#second\n3\n\n\t4\n2 1\t1\n0\n# an empty row\n1\n4 2 1 1 1 1 2 1 1 1 1",
        "  3\t\t4#no space before this comment\n2#x\n1#y\n1 0 1 4\r\n2 1 1\r\n1 1 2 1 1 1 1",
        "3 4 2 1 1 0 1 4 2 1 1 1 1 2 1 1 1 1 # after the last clue\n",
        "3 4 2 1 1 0 1 4 2 1 1 1 1 2 1 1 1 1 anything may follow",
        "+3 4 2 +1 1 0 1 4 2 1 1 1 1 2 1 1 1 1",
    };
    for (const char* text : layouts) {
        Grid g(Grid::PUZZLE);
        ReadResult r = readText(g, text);
        ASSERT_EQ(r.ok, 1) << text << ": " << r.error;
        expectCanonicalClues(g);
    }
}

struct BadFile {
    const char* text;
    const char* error;  // the reader's message
};

// Messages count rows, columns and runs from 1. A text that ends too soon is reported without a
// line number, other faults with the line they stand on. Two limits apply to a run: 201 is
// readable but longer than any grid, while 2147483648 is one more than a 32-bit int holds and is
// "too large".
const BadFile badFiles[] = {
    {"", "the file ends before the number of rows"},
    {"# only a comment", "the file ends before the number of rows"},
    {"3", "the file ends before the number of columns"},
    {"x 4", "line 1: the number of rows is not a number"},
    {"3 4 2 1 1 0 1 4\n", "the file ends before the run count of column 1"},
    {"3 4 2 1 1 0 1 4 2 1 1 1 1 2 1 1", "the file ends before the run count of column 4"},
    {"3 4 2 1 1 0 1 4 2 1 1 1 1 2 1 1 1", "the file ends before run 1 of column 4"},
    {"3 4 2 1", "the file ends before run 2 of row 1"},
    {"3 4\n2 1 -\n", "line 2: run 2 of row 1 is not a number"},
    {"3 4\n2 1 x\n", "line 2: run 2 of row 1 is not a number"},
    {"0 4", "line 1: the number of rows must be from 1 to 200, not 0"},
    {"3 -4", "line 1: the number of columns must be from 1 to 200, not -4"},
    {"201 4", "line 1: the number of rows must be from 1 to 200, not 201"},
    {"3 99999999999", "line 1: the number of columns is too large"},
    {"3 4\n\n-1", "line 3: row 1 has a negative run count (-1)"},
    {"3 4\n2 1 1\n0\n1 4\n1 -2", "line 5: run 1 of column 1 has a negative length (-2)"},
    {"3 4\n5 1 1 1 1 1", "line 2: row 1 has 5 runs, more than its 4 squares"},
    {"3 4\n1 201", "line 2: run 1 of row 1 is longer than any grid (201 squares)"},
    {"3 4\n1 2147483648", "line 2: run 1 of row 1 is too large"},
};

// Makes one test of each table entry, so one wrong message does not hide the others.
class GridReadFailure : public ::testing::TestWithParam<BadFile> {};

TEST_P(GridReadFailure, FailsWithItsReason)
{
    Grid g(Grid::PUZZLE);
    ReadResult r = readText(g, GetParam().text);
    EXPECT_EQ(r.ok, 0) << GetParam().text;
    EXPECT_EQ(r.error, GetParam().error) << GetParam().text;
}

INSTANTIATE_TEST_SUITE_P(Table, GridReadFailure, ::testing::ValuesIn(badFiles));

TEST(GridRead, RunsLongerThanTheLineAreAccepted)
{
    // Such clues are the solver's to report.
    Grid g(Grid::PUZZLE);
    // Reads as 2 rows, 2 columns, row 0 with a run of 5, row 1 with a run of 0, column 0 with no
    // runs and column 1 with a run of 200. Only the length limit for any grid applies to a run,
    // not the length of its own line.
    ReadResult r = readText(g, "2 2 1 5 1 0 0 1 200");
    ASSERT_EQ(r.ok, 1) << r.error;
    EXPECT_EQ(runsOf(g.getRow(0)), (std::vector<int>{5}));
    EXPECT_EQ(runsOf(g.getCol(1)), (std::vector<int>{200}));
}

TEST(GridRead, LargestGridReads)
{
    std::string text = "200 200\n";
    // 400 clues are 200 rows plus 200 columns, each with one run over its whole length.
    for (int i = 0; i < 400; i++)
        text += "1 200\n";
    Grid g(Grid::PUZZLE);
    ReadResult r = readText(g, text);
    ASSERT_EQ(r.ok, 1) << r.error;
    EXPECT_EQ(g.getNumSquares(), 40000);
}

// A 10 x 10 drawing with row 0 filled in columns 0-2 and 5.
class DrawingFixture : public ::testing::Test {
  protected:
    // The squares of a drawing start EMPTY, so only the filled ones need setting. The two squares
    // in column 9 give the last column a run of 2, a clue no other line has.
    void SetUp() override
    {
        drawing.setSize(10, 10);
        for (int c : {0, 1, 2, 5})
            drawing.change(0, c, FILLED);
        drawing.change(9, 9, FILLED);
        drawing.change(8, 9, FILLED);
    }
    Grid drawing{Grid::DRAWING};
};

TEST_F(DrawingFixture, WriterLayout)
{
    std::string text = writeText(drawing);
    // Row 0 has columns 0-2 and column 5 filled, hence "3 1"; the rows after it are empty.
    EXPECT_NE(text.find("\n\n# Rows:\n2\t3 1 \n0\t\n0\t\n"), std::string::npos) << text;
    // Rows 8 and 9 end the row section with one square each; the columns then follow row 0, with
    // gaps at 3 and 4.
    EXPECT_NE(text.find("\n1\t1 \n1\t1 \n\n# Cols:\n1\t1 \n1\t1 \n1\t1 \n0\t\n0\t\n1\t1 \n"),
              std::string::npos)
        << text;
    // The searched text is 6 characters long, so finding it at size - 6 means that it ends the
    // output.
    EXPECT_EQ(text.rfind("\n1\t2 \n"), text.size() - 6) << text;
    // The header line is followed by one blank line, so the size starts two characters after the
    // first newline.
    EXPECT_EQ(text.find("10 10\n\n\n# Rows:\n"), text.find('\n') + 2);
}

TEST(GridWrite, HeaderNamesUserAndTime)
{
    Grid g(Grid::DRAWING);
    g.setSize(1, 1);
    std::string text = writeText(g);
    // The time of day is local; its shape is "Weekday, mm/dd/yy hh:mm:ss AM".
    std::string head = text.substr(0, text.find("\n\n"));
    ASSERT_EQ(head.rfind("# Created by author on ", 0), 0u) << head;
    // 23 is the length of "# Created by author on ".
    std::string date = head.substr(23);
    EXPECT_TRUE(date.find("day, ") != std::string::npos) << date;
    // Without this check a shorter date would make size() - 20 wrap around and substr throw.
    ASSERT_GE(date.size(), 20u) << date;
    // The last 20 characters have fixed places, as in "01/01/70 12:00:00 AM": slashes at 2 and 5,
    // a colon at 11, AM or PM from 18.
    std::string tail = date.substr(date.size() - 20);
    EXPECT_EQ(tail[2], '/');
    EXPECT_EQ(tail[5], '/');
    EXPECT_EQ(tail[11], ':');
    EXPECT_TRUE(tail.substr(18) == "AM" || tail.substr(18) == "PM") << tail;
    EXPECT_FALSE(Grid::loginName().empty());
}

TEST(GridWrite, ReadsBackAsTheCanonicalText)
{
    Grid g(Grid::PUZZLE);
    ASSERT_EQ(readText(g, canonical).ok, 1);
    // The writer computes clues from squares: fill the picture first.
    const char* picture[] = {"F.F.", "....", "FFFF"};
    for (int r = 0; r < 3; r++)
        for (int c = 0; c < 4; c++)
            g.change(r, c, picture[r][c] == 'F' ? FILLED : EMPTY);
    std::string text = writeText(g);
    // The header's date depends on the local time zone, so both texts are compared from the first
    // blank line on.
    std::string body = text.substr(text.find("\n\n"));
    std::string expected(canonical);
    EXPECT_EQ(body, expected.substr(expected.find("\n\n")));
}

// Clues reach a puzzle in two ways, by copying the drawing and by writing it out and reading it
// back, and both must agree. The copy also takes the squares' states, so the puzzle begins with
// its picture filled in.
TEST_F(DrawingFixture, CopyIntoPuzzleGivesTheWrittenClues)
{
    Grid puzzle(Grid::PUZZLE);
    puzzle.copy(&drawing);
    Grid fromFile(Grid::PUZZLE);
    ASSERT_EQ(readText(fromFile, writeText(drawing)).ok, 1);
    ASSERT_EQ(puzzle.getNumRows(), 10);
    for (int i = 0; i < 10; i++) {
        EXPECT_EQ(runsOf(puzzle.getRow(i)), runsOf(fromFile.getRow(i))) << "row " << i;
        EXPECT_EQ(runsOf(puzzle.getCol(i)), runsOf(fromFile.getCol(i))) << "col " << i;
    }
    EXPECT_EQ(runsOf(puzzle.getRow(0)), (std::vector<int>{3, 1}));
    EXPECT_EQ(puzzle.getState(0, 5), FILLED);
    EXPECT_EQ(puzzle.getState(0, 4), EMPTY);
}

TEST(GridCopy, PuzzleToPuzzleKeepsCluesAndStates)
{
    Grid a(Grid::PUZZLE), b(Grid::PUZZLE);
    ASSERT_EQ(readText(a, canonical).ok, 1);
    // Gives the source one square that differs from its starting state, so the copy must carry
    // states as well as clues.
    a.change(1, 2, EMPTY);
    b.copy(&a);
    expectCanonicalClues(b);
    EXPECT_EQ(b.getState(1, 2), EMPTY);
    EXPECT_EQ(b.getState(0, 0), UNKNOWN);
}

TEST(GridSolved, CountsOnlyUnknownSquares)
{
    Grid g(Grid::PUZZLE);
    // One row of two columns: the row has a run of 2, each column a run of 1.
    ASSERT_EQ(readText(g, "1 2 1 2 1 1 1 1").ok, 1);
    EXPECT_FALSE(g.isSolved());
    g.change(0, 0, EMPTY);
    EXPECT_FALSE(g.isSolved());
    g.change(0, 1, EMPTY);     // breaks every clue, still no UNKNOWN square
    EXPECT_TRUE(g.isSolved());
}

// setSize returns 1 when it takes the size and 0 when it refuses; a refused call leaves the grid
// as it was, so the last check still sees maxSize rows.
TEST(GridSize, BoundsAndStartingStates)
{
    Grid d(Grid::DRAWING), p(Grid::PUZZLE);
    EXPECT_EQ(d.setSize(2, 3), 1);
    EXPECT_EQ(d.getState(1, 2), EMPTY);
    EXPECT_EQ(p.setSize(Grid::maxSize, 1), 1);
    EXPECT_EQ(p.getState(Grid::maxSize - 1, 0), UNKNOWN);
    // A column is as long as the number of rows.
    EXPECT_EQ(p.getCol(0)->length, Grid::maxSize);
    EXPECT_EQ(p.getRow(7)->squares[0]->row, 7);
    EXPECT_EQ(p.setSize(Grid::maxSize + 1, 1), 0);
    EXPECT_EQ(p.setSize(-1, 1), 0);
    EXPECT_EQ(p.getNumRows(), Grid::maxSize);
}

}  // namespace
