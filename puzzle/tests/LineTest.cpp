/*
 * Checks the searches along a single line, the reading of runs from its squares, and the copying
 * of lines. Lines are built from short pictures, and the search tests are a table whose entries
 * name the search, its start and the index it must return. A search returns -1 when it finds
 * nothing or starts outside the line. The remaining tests compare two searches with each other,
 * count runs and check who owns a copied clue.
 */
#include "Line.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

// A line over its own squares, from a picture such as "FE..FE"
// (F filled, E empty, . unknown).
class TestLine {
  public:
    // The line keeps pointers into squares, so that vector must not grow afterwards. Any character
    // other than F and E becomes UNKNOWN.
    explicit TestLine(const std::string& picture)
        : squares(picture.size())
    {
        line.setLength(static_cast<int>(picture.size()));
        for (size_t i = 0; i < picture.size(); i++) {
            squares[i].col = static_cast<int>(i);
            squares[i].state = picture[i] == 'F' ? FILLED : picture[i] == 'E' ? EMPTY : UNKNOWN;
            line.squares[i] = &squares[i];
        }
    }
    std::vector<Square> squares;
    Line line;
};

// The direction says which way the index moves: FWD towards higher indices, BACK towards 0.
enum Search {
    MATCH_FWD, MATCH_BACK, NONMATCH_FWD, NONMATCH_BACK,
    RUN_FWD, RUN_BACK, ROOM_FWD, ROOM_BACK
};

struct SearchCase {
    const char* picture;
    Search search;
    // The index the search starts from; it may lie outside the line.
    int i;
    int arg;    // the state for match searches, n for room searches
    // For a run search the far end of the block, for a room search the end of the room nearest the
    // start, and -1 for no result.
    int expected;
};

// Turns a table entry into the matching call. The run searches ignore arg, and the room searches
// take it as a number of squares.
int
run(const Line& l, const SearchCase& c)
{
    SqState s = static_cast<SqState>(c.arg);
    switch (c.search) {
    case MATCH_FWD: return l.findMatchForward(c.i, s);
    case MATCH_BACK: return l.findMatchBackward(c.i, s);
    case NONMATCH_FWD: return l.findNonMatchForward(c.i, s);
    case NONMATCH_BACK: return l.findNonMatchBackward(c.i, s);
    case RUN_FWD: return l.findRunForward(c.i);
    case RUN_BACK: return l.findRunBackward(c.i);
    case ROOM_FWD: return l.findRoomForward(c.i, c.arg);
    case ROOM_BACK: return l.findRoomBackward(c.i, c.arg);
    }
    // No entry expects -2, so a search without a case here fails its test.
    return -2;
}

// Room can be traced in "FE..FE": going forward from 0, square 1 blocks, and squares 2-4 make room
// for 3, so the result is 2. Room for 4 would need square 5, which is EMPTY, so the result is -1.
// Backward from 5 the same room is reported by its right end, 4. Blocks join equal states only: in
// "F.E" the block at 1 is that one UNKNOWN square.
const SearchCase searchCases[] = {
    // Matches, including the start square itself and no match at all.
    {"..F.F", MATCH_FWD, 0, FILLED, 2},
    {"..F.F", MATCH_FWD, 2, FILLED, 2},
    {"..F.F", MATCH_FWD, 3, FILLED, 4},
    {"..F..", MATCH_FWD, 3, FILLED, -1},
    {"F.F..", MATCH_BACK, 4, FILLED, 2},
    {"F.F..", MATCH_BACK, 1, FILLED, 0},
    {"..F..", MATCH_BACK, 1, FILLED, -1},
    {"EEF.E", NONMATCH_FWD, 0, EMPTY, 2},
    {"EEEEE", NONMATCH_FWD, 0, EMPTY, -1},
    {"E.FEE", NONMATCH_BACK, 4, EMPTY, 2},
    {"EEEEE", NONMATCH_BACK, 4, EMPTY, -1},
    // Starting outside the line finds nothing.
    {"FFFFF", MATCH_FWD, 5, FILLED, -1},
    {"FFFFF", MATCH_BACK, -1, FILLED, -1},
    {"FFFFF", NONMATCH_FWD, 7, EMPTY, -1},
    {"FFFFF", NONMATCH_BACK, -3, EMPTY, -1},
    {"FFFFF", RUN_FWD, 5, 0, -1},
    {"FFFFF", RUN_BACK, -1, 0, -1},
    {"FFFFF", ROOM_FWD, 5, 1, -1},
    {"FFFFF", ROOM_BACK, -1, 1, -1},
    // Blocks of equal states, up to the line's ends.
    {"FFE..", RUN_FWD, 0, 0, 1},
    {"FFE..", RUN_FWD, 3, 0, 4},
    {"FFE..", RUN_FWD, 4, 0, 4},
    {"FFE..", RUN_BACK, 4, 0, 3},
    {"FFE..", RUN_BACK, 1, 0, 0},
    {"FFE..", RUN_BACK, 0, 0, 0},
    {"F.E", RUN_FWD, 1, 0, 1},
    // Room: only EMPTY squares block, FILLED neighbours do not matter.
    {"FE..FE", ROOM_FWD, 0, 3, 2},
    {"FE..FE", ROOM_FWD, 0, 4, -1},
    {"FE..FE", ROOM_BACK, 5, 2, 4},
    {"FE..FE", ROOM_BACK, 5, 3, 4},
    {"FE..FE", ROOM_BACK, 5, 4, -1},
    {"FE..FE", ROOM_BACK, 2, 2, -1},
    {"FE..FE", ROOM_FWD, 1, 1, 2},
    {"FE..FE", ROOM_FWD, 0, 1, 0},
    {"..E...", ROOM_FWD, 0, 3, 3},
    {"...E..", ROOM_BACK, 5, 3, 2},
    {"......", ROOM_FWD, 4, 3, -1},
    {"......", ROOM_BACK, 1, 3, -1},
    {"......", ROOM_FWD, 0, 6, 0},
    {"......", ROOM_BACK, 5, 6, 5},
};

class LineSearch : public ::testing::TestWithParam<SearchCase> {};

TEST_P(LineSearch, FindsTheExpectedIndex)
{
    const SearchCase& c = GetParam();
    TestLine t(c.picture);
    EXPECT_EQ(run(t.line, c), c.expected)
        << c.picture << " search " << c.search << " from " << c.i << " arg " << c.arg;
}

INSTANTIATE_TEST_SUITE_P(Table, LineSearch, ::testing::ValuesIn(searchCases));

// Two searches that must agree: room for one square is simply the next square that is not EMPTY.
// The starts include one index outside each end.
TEST(LineRoom, OneSquareRoomIsTheNextNonEmptySquare)
{
    for (const char* picture : {"FE..FE", "EEEE", "E.EF", "......", "EFEFE"}) {
        TestLine t(picture);
        for (int i = -1; i <= t.line.length; i++)
            EXPECT_EQ(t.line.findRoomForward(i, 1), t.line.findNonMatchForward(i, EMPTY))
                << picture << " from " << i;
    }
}

TEST(LineRuns, FoundFromUnknownAndFilledSquares)
{
    // A run starts at a FILLED square and takes in the UNKNOWN ones after it, but not those before
    // it. In "EF.FE.F" squares 1-3 give 3; square 5 is skipped and square 6 gives 1. UNKNOWN
    // squares with no FILLED one before them make no run.
    struct { const char* picture; std::vector<int> runs; } cases[] = {
        {"FFFEEFE...", {3, 1}},
        {"EEEE", {}},
        {"....", {}},
        {"F", {1}},
        {"EF.FE.F", {3, 1}},    // a run lasts until the next EMPTY square
        {".F..", {3}},
    };
    for (const auto& c : cases) {
        TestLine t(c.picture);
        Spec found = t.line.runsFound();
        // Stops the test on a wrong count, so the loop cannot read past the expected runs.
        ASSERT_EQ(found.numRuns, static_cast<int>(c.runs.size())) << c.picture;
        for (int i = 0; i < found.numRuns; i++)
            EXPECT_EQ(found.runs[i], c.runs[i]) << c.picture;
        // Even a clue without runs keeps at least one element in its vector, so its size does not
        // tell the number of runs.
        EXPECT_GE(found.runs.size(), 1u);
    }
}

TEST(LineCopy, CopiesStatesAndClue)
{
    TestLine a("FE."), b("...");
    auto spec = std::make_unique<Spec>(1);
    spec->runs[0] = 1;
    // The line takes over the clue, and spec is empty from here on.
    a.line.setSpec(std::move(spec));
    b.line.copy(&a.line);
    EXPECT_EQ(b.squares[0].state, FILLED);
    EXPECT_EQ(b.squares[1].state, EMPTY);
    EXPECT_EQ(b.squares[2].state, UNKNOWN);
    ASSERT_NE(b.line.getSpec(), nullptr);
    EXPECT_EQ(*b.line.getSpec(), *a.line.getSpec());
    // The clues are equal but separate objects, so replacing the source's clue leaves the copy's
    // intact.
    EXPECT_NE(b.line.getSpec(), a.line.getSpec());
    // Copying from a line without a clue must also take away the clue the target already had.
    a.line.setSpec(nullptr);
    b.line.copy(&a.line);
    EXPECT_EQ(b.line.getSpec(), nullptr);
}

}  // namespace
