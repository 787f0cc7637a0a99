/*
 * Tests the solver on single lines and on whole grids. Single lines are checked against a table
 * and against random drawings; grids against hand-made pictures, an exhaustive search and the
 * solver's own plain mode. A puzzle is built from clues, or from a drawing whose clues are copied
 * before its squares are set back to UNKNOWN. States are compared as text, with '?' for unknown,
 * '#' for filled and '.' for empty. The random tests use fixed seeds, so a failing round comes
 * back on the next run.
 */
#include "Grid.h"
#include "Solver.h"

#include <gtest/gtest.h>

#include <random>
#include <string>
#include <vector>

namespace {

using Clues = std::vector<std::vector<int>>;

std::unique_ptr<Spec>
makeSpec(const std::vector<int>& runs)
{
    // An empty clue gives a Spec of zero runs, and the loop below then has nothing to copy.
    auto s = std::make_unique<Spec>(static_cast<int>(runs.size()));
    for (size_t i = 0; i < runs.size(); i++)
        s->runs[i] = runs[i];
    return s;
}

void
setClues(Grid& g, const Clues& rows, const Clues& cols)
{
    // The size has to be set before the clues, since it gives the grid the rows and columns that
    // receive them. It follows from the number of clues: two row clues and three column clues make
    // a 2 x 3 grid.
    g.setSize(static_cast<int>(rows.size()), static_cast<int>(cols.size()));
    for (size_t r = 0; r < rows.size(); r++)
        g.getRow(static_cast<int>(r))->setSpec(makeSpec(rows[r]));
    for (size_t c = 0; c < cols.size(); c++)
        g.getCol(static_cast<int>(c))->setSpec(makeSpec(cols[c]));
}

// Every square of a puzzle UNKNOWN again, as a player opens it: the clues
// stay and the history records nothing.
void
forgetSquares(Grid& puzzle)
{
    for (int r = 0; r < puzzle.getNumRows(); r++)
        for (int c = 0; c < puzzle.getNumCols(); c++)
            puzzle.change(r, c, UNKNOWN);
}

// Picture rows of '#' (filled) and '.' (empty) into a puzzle with its clues.
void
puzzleFrom(Grid& puzzle, const std::vector<std::string>& picture)
{
    Grid drawing(Grid::DRAWING);
    // The width comes from the first string, so a picture needs at least one row, and no row may
    // be longer than the first.
    drawing.setSize(static_cast<int>(picture.size()), static_cast<int>(picture[0].size()));
    for (size_t r = 0; r < picture.size(); r++)
        for (size_t c = 0; c < picture[r].size(); c++)
            if (picture[r][c] == '#')
                drawing.change(static_cast<int>(r), static_cast<int>(c), FILLED);
    // The copy brings the drawing's squares along with its clues, so they have to be forgotten
    // afterwards or the puzzle would start out solved.
    puzzle.copy(&drawing);
    forgetSquares(puzzle);
}

std::string
stateText(const Grid& g)
{
    std::string p;
    for (int r = 0; r < g.getNumRows(); r++) {
        // The state itself indexes the literal, which ties this to the numeric values UNKNOWN 0,
        // FILLED 1 and EMPTY 2. WorkLine::text and Exhaustive::first use the same characters, so
        // their results compare directly.
        for (int c = 0; c < g.getNumCols(); c++)
            p += "?#."[g.getState(r, c)];
        p += '\n';
    }
    return p;
}

// A line over squares of its own, holding a copy of a grid's line, for
// solveLine to work on as it works on the solver's own lines.
struct WorkLine {
    // A Line reaches its squares through pointers. They are aimed at this object's own squares
    // before the copy, so that the copied states land here and solveLine leaves the grid
    // untouched.
    explicit WorkLine(const Line* from) : squares(from->length)
    {
        line.setLength(from->length);
        for (int i = 0; i < from->length; i++)
            line.squares[i] = &squares[i];
        line.copy(from);
    }

    std::string text() const
    {
        std::string t;
        for (const Square& s : squares)
            t += "?#."[s.state];
        return t;
    }

    // Sized once in the constructor and never resized, because line holds the addresses of these
    // elements.
    std::vector<Square> squares;
    Line line;
};

// ------------------------------------------------------------ exhaustive

// Counts the pictures that meet the clues (up to 2) and keeps the first.
class Exhaustive {
  public:
    // Lists for each row every pattern that meets its clue, so that the search only has to test
    // columns. The work doubles with each column, so this suits small grids only: 8 columns mean
    // 256 patterns tried per row.
    Exhaustive(const Clues& r, const Clues& c) : rows(r), cols(c)
    {
        for (const auto& clue : rows)
            options.push_back(placements(clue, static_cast<int>(cols.size())));
    }

    // Starts afresh on each call and returns 0, 1 or 2, where 2 means two or more. If nothing
    // meets the clues on the first call, the text in first stays empty.
    int count()
    {
        picture.assign(rows.size(), 0);
        found = 0;
        search(0);
        return found;
    }

    std::string first;

  private:
    // Keeps the patterns whose runs equal the clue: for n = 3 and clue {1} these are 1, 2 and 4.
    // An empty clue keeps only the pattern 0. The shift needs n to be less than the number of bits
    // in an unsigned.
    static std::vector<unsigned> placements(const std::vector<int>& clue, int n)
    {
        std::vector<unsigned> out;
        for (unsigned bits = 0; bits < (1u << n); bits++)
            if (runsOf(bits, n) == clue)
                out.push_back(bits);
        return out;
    }

    // Bit i stands for square i, so the leftmost square is the lowest bit. With n = 4, bits = 11
    // has squares 0, 1 and 3 filled and gives {2, 1}.
    static std::vector<int> runsOf(unsigned bits, int n)
    {
        std::vector<int> runs;
        int len = 0;
        // The extra step at i == n counts as an empty square and closes a run that reaches the end
        // of the line.
        for (int i = 0; i <= n; i++) {
            if (i < n && (bits >> i & 1)) {
                len++;
            } else if (len) {
                runs.push_back(len);
                len = 0;
            }
        }
        return runs;
    }

    // Reads the runs of column c from the first upTo rows only. Rows further down may still hold
    // patterns from a branch the search has left, so they must not be looked at.
    std::vector<int> column(int c, size_t upTo) const
    {
        std::vector<int> runs;
        int len = 0;
        for (size_t r = 0; r <= upTo; r++) {
            if (r < upTo && (picture[r] >> c & 1)) {
                len++;
            } else if (len) {
                runs.push_back(len);
                len = 0;
            }
        }
        return runs;
    }

    // The column's runs so far may still grow into its clue.
    bool prefixFits(int c, size_t upTo) const
    {
        std::vector<int> runs = column(c, upTo);
        const auto& clue = cols[c];
        // Further rows can lengthen the last run or add new ones but never remove one, so too many
        // runs cannot be put right.
        if (runs.size() > clue.size())
            return false;
        for (size_t i = 0; i < runs.size(); i++) {
            // Only the last run can be open, and only if the row just placed fills this column. An
            // open run may be shorter than its clue, while a closed one must match: for clue {3},
            // a run of 2 passes while open and fails once an empty square follows.
            bool open = i + 1 == runs.size() && upTo > 0 && (picture[upTo - 1] >> c & 1);
            if (open ? runs[i] > clue[i] : runs[i] != clue[i])
                return false;
        }
        // Runs still missing are accepted, as later rows may supply them; search makes the full
        // comparison at the end.
        return true;
    }

    // Places rows from the top down, going deeper only while every column can still meet its clue.
    // Nothing is undone on the way back, since the next pattern overwrites picture[r].
    void search(size_t r)
    {
        // Two solutions already show that the puzzle is ambiguous, so the search stops there
        // instead of counting them all.
        if (found >= 2)
            return;
        if (r == rows.size()) {
            // The prefix test lets an unfinished column through even after the last row. With clue
            // {2} and only the bottom square filled, the column reads {1}: it passed as an open
            // run and is refused here.
            for (size_t c = 0; c < cols.size(); c++)
                if (column(static_cast<int>(c), r) != cols[c])
                    return;
            // The count goes up for each solution, but only the first is written out, in the
            // layout of stateText.
            if (found++ == 0) {
                first.clear();
                for (unsigned bits : picture) {
                    for (size_t c = 0; c < cols.size(); c++)
                        first += (bits >> c & 1) ? '#' : '.';
                    first += '\n';
                }
            }
            return;
        }
        for (unsigned bits : options[r]) {
            picture[r] = bits;
            bool ok = true;
            for (size_t c = 0; c < cols.size() && ok; c++)
                ok = prefixFits(static_cast<int>(c), r + 1);
            if (ok)
                search(r + 1);
        }
    }

    Clues rows, cols;
    std::vector<std::vector<unsigned>> options;
    std::vector<unsigned> picture;
    int found = 0;
};

// ------------------------------------------------------------ line solver

struct LineCase {
    const char* before;         // '?' unknown, '#' filled, '.' empty
    std::vector<int> clue;
    // 1 when squares were decided, 0 when the line gives nothing new, 3 when no placement fits.
    int result;
    // nullptr where the line is contradictory: its squares are then not compared.
    const char* after;
};

// An expected square is decided only if all placements agree on it. A run of 6 in 10 squares can
// start at 0 to 4; the first placement covers 0 to 5 and the last 4 to 9, so just squares 4 and 5
// are certain. A run of 2 through square 2 of 5 covers 1 and 2 or 2 and 3, which leaves 0 and 4
// empty.
const LineCase lineCases[] = {
    {"??????????", {10}, 1, "##########"},
    {"??????????", {}, 1, ".........."},
    {"??????????", {6}, 1, "????##????"},
    {"?????", {3, 3}, 3, "?????"},
    {"??????????", {5, 4}, 1, "#####.####"},
    {"?????", {1, 1, 1}, 1, "#.#.#"},
    {"??#??", {2}, 1, ".?#?."},
    {"#??", {1}, 1, "#.."},
    {"#????#", {1, 1}, 1, "#....#"},
    {"?.???", {3}, 1, "..###"},
    {"##########", {10}, 0, "##########"},
    {"??????????", {3}, 0, "??????????"},
    // A run fixed late in a pass still overlaps its neighbour's range; its
    // square must not be taken for the neighbour's.
    {"?.?..?#?", {1, 1, 1}, 1, "#.#...#."},
    {"?#?.?#.?", {1, 1, 1}, 1, ".#...#.#"},
    {"???.??????", {10}, 3, nullptr},       // a user's EMPTY square in the way
    {"#??#", {1}, 3, nullptr},              // a user's FILLED square too many
    {"???", {4}, 3, nullptr},               // a run longer than its line
    {"#.#", {}, 3, nullptr},
};

class LineSolver : public ::testing::TestWithParam<LineCase> {};

TEST_P(LineSolver, DecidesWhatEveryPlacementAgreesOn)
{
    const LineCase& c = GetParam();
    int n = static_cast<int>(std::string(c.before).size());
    Grid g(Grid::PUZZLE);
    g.setSize(1, n);
    for (int i = 0; i < n; i++)
        g.change(0, i, c.before[i] == '#' ? FILLED : c.before[i] == '.' ? EMPTY : UNKNOWN);
    g.getRow(0)->setSpec(makeSpec(c.clue));
    Solver solver(&g);
    // The work line is a snapshot, so it is made only after the squares and the clue are in place.
    WorkLine work(g.getRow(0));
    EXPECT_EQ(solver.solveLine(&work.line), c.result) << c.before;
    if (c.after) {
        EXPECT_EQ(work.text(), c.after) << c.before;
    }
}

INSTANTIATE_TEST_SUITE_P(Table, LineSolver, ::testing::ValuesIn(lineCases));

// Lines drawn at random with some squares shown: the line solver never
// calls them impossible and never decides a square against the drawing.
TEST(LineSolverSoundness, RandomLinesWithShownSquares)
{
    std::mt19937 rng(4039);
    for (int round = 0; round < 30000; round++) {
        int n = 1 + rng() % 24;
        // Both chances are drawn anew in each round, from 0 to 0.99, so the lines range from empty
        // to nearly full and from no shown squares to almost all.
        std::bernoulli_distribution filled((rng() % 100) / 100.0), shown((rng() % 100) / 100.0);
        Grid drawing(Grid::DRAWING), puzzle(Grid::PUZZLE);
        drawing.setSize(1, n);
        std::string truth;
        for (int i = 0; i < n; i++) {
            bool f = filled(rng);
            drawing.change(0, i, f ? FILLED : EMPTY);
            truth += f ? '#' : '.';
        }
        // Clue and squares both come from the drawing; the loop below then hides the squares that
        // are not to be shown.
        puzzle.copy(&drawing);
        for (int i = 0; i < n; i++)
            if (!shown(rng))
                puzzle.change(0, i, UNKNOWN);
        Solver solver(&puzzle);
        WorkLine work(puzzle.getRow(0));
        std::string before = work.text();
        int result = solver.solveLine(&work.line);
        std::string after = work.text();
        // The drawing itself fits the clue and the shown squares, so at least one placement exists
        // and 3 is wrong whatever the round.
        ASSERT_NE(result, 3) << truth << " from " << before;
        for (int i = 0; i < n; i++) {
            // A square left unknown is accepted: this test asks that decisions be right, not that
            // the solver decide all it could.
            if (after[i] != '?') {
                ASSERT_EQ(after[i], truth[i]) << truth << " from " << before << " gave " << after;
            }
        }
    }
}

// ------------------------------------------------------------ grid solver

TEST(GridSolver, TwoSolutionsLeaveTheGridAlone)
{
    Grid g(Grid::PUZZLE);
    // Both diagonals of the 2 x 2 grid meet these clues, and they differ in every square, so no
    // square can be decided.
    setClues(g, {{1}, {1}}, {{1}, {1}});
    Solver solver(&g);
    EXPECT_EQ(solver.solve(), 2);
    EXPECT_EQ(stateText(g), "??\n??\n");
    EXPECT_FALSE(g.canUndo());
}

TEST(GridSolver, SolveFillsInTheSolutionAsOneGroup)
{
    Grid g(Grid::PUZZLE);
    puzzleFrom(g, {"#..#.", "#####", "..#..", ".###.", "#...#"});
    Solver solver(&g);
    EXPECT_EQ(solver.solve(), 1);
    EXPECT_EQ(stateText(g), "#..#.\n#####\n..#..\n.###.\n#...#\n");
    // One undo has to clear the whole solution. Nothing may be left to undo after it, which also
    // shows that setting up the puzzle recorded nothing.
    g.undo();
    EXPECT_EQ(stateText(g), std::string(5, '?') + "\n" + std::string(5, '?') + "\n" +
                                std::string(5, '?') + "\n" + std::string(5, '?') + "\n" +
                                std::string(5, '?') + "\n");
    EXPECT_FALSE(g.canUndo());
}

TEST(GridSolver, UserContradictionIsReportedAndChangesNothing)
{
    Grid g(Grid::PUZZLE);
    puzzleFrom(g, {"###..", "#....", "#.###"});
    g.change(2, 1, FILLED);     // blank in the only solution
    std::string before = stateText(g);
    Solver solver(&g);
    EXPECT_EQ(solver.solve(), 3);
    EXPECT_EQ(stateText(g), before);

    // The row that holds the square reports the contradiction itself.
    WorkLine work(g.getRow(2));
    // The clue {1, 3} needs 1 + 1 + 3 = 5 squares, the full row, so square 1 has to be blank in
    // its only placement.
    EXPECT_EQ(solver.solveLine(&work.line), 3);
    // Line by line, the earlier lines are filled in before the error shows.
    int result, steps = 0;
    // Each 1 stands for a line written into the grid, and the loop ends on the first other code.
    while ((result = solver.solveOne()) == 1)
        steps++;
    EXPECT_EQ(result, 3);
    EXPECT_GT(steps, 0);
}

// The passes would blank the user's square in a row without runs; that is
// an error in the user's squares, not a solution.
TEST(GridSolver, UserSquareIsNeverTurnedOver)
{
    Grid g(Grid::PUZZLE);
    // Row 1 and column 1 both have empty clues, so the square filled below conflicts with each of
    // them.
    puzzleFrom(g, {"#.", ".."});
    g.change(1, 1, FILLED);
    Solver solver(&g);
    EXPECT_EQ(solver.solve(), 3);
    EXPECT_EQ(solver.solveOne(), 3);
    EXPECT_EQ(g.getState(1, 1), FILLED);
}

TEST(GridSolver, SolveOneWritesOneLineAsAGroup)
{
    Grid g(Grid::PUZZLE);
    // A single square among three decides nothing, whereas a run of 3 fills its line. The middle
    // row and the middle column are both forced, and one call may write only one of them.
    setClues(g, {{1}, {3}, {1}}, {{1}, {3}, {1}});
    Solver solver(&g);
    EXPECT_EQ(solver.solveOne(), 1);
    EXPECT_EQ(stateText(g), "???\n###\n???\n");
    ASSERT_TRUE(g.canUndo());
    g.undo();
    EXPECT_EQ(stateText(g), "???\n???\n???\n");
}

TEST(GridSolver, SolveOneOnASolvedGridDoesNothing)
{
    Grid g(Grid::PUZZLE);
    puzzleFrom(g, {"#.#", "###", "..#"});
    Solver solver(&g);
    ASSERT_EQ(solver.solve(), 1);
    // 0 means that no line had anything left to decide, which is different from the 3 of a
    // contradiction.
    EXPECT_EQ(solver.solveOne(), 0);
    EXPECT_EQ(stateText(g), "#.#\n###\n..#\n");
}

// A grid the line passes fill in completely must still show every clue.
TEST(GridSolver, FilledGridThatBreaksAClueIsAContradiction)
{
    Grid g(Grid::PUZZLE);
    // The rows ask for two filled squares and the columns for none. Lines taken singly can each be
    // satisfied, so the conflict shows only when rows and columns are combined.
    setClues(g, {{1}, {1}}, {{}, {}});
    Solver solver(&g);
    EXPECT_EQ(solver.solve(), 3);
    EXPECT_EQ(stateText(g), "??\n??\n");
}

TEST(GridSolver, UniqueThreeByEightIsFoundOnce)
{
    // Row 2 takes columns 0, 2, 4 and 7, row 1 takes column 7 and row 0 columns 5 and 6. The run
    // of 2 in column 7 thus lies in rows 1 and 2.
    Clues rows = {{2}, {1}, {1, 1, 1, 1}};
    Clues cols = {{1}, {}, {1}, {}, {1}, {1}, {1}, {2}};
    Exhaustive truth(rows, cols);
    // The exhaustive search first confirms that the clues are unique, so a failure further down
    // points to the solver and not to the test's data.
    ASSERT_EQ(truth.count(), 1);
    Grid g(Grid::PUZZLE);
    setClues(g, rows, cols);
    Solver solver(&g);
    EXPECT_EQ(solver.solve(), 1);
    EXPECT_EQ(stateText(g), truth.first);
}

// Random pictures (and mismatched clue sets, which are often impossible)
// against an exhaustive count of their solutions.
TEST(GridSolver, AgreesWithExhaustiveCountOnRandomPuzzles)
{
    std::mt19937 rng(20261218);
    int byCode[4] = {0, 0, 0, 0};
    for (int round = 0; round < 600; round++) {
        // Sides of 2 to 7 keep the exhaustive search quick, with at most 128 patterns for a row.
        int nr = 2 + rng() % 6, nc = 2 + rng() % 6;
        double fill = 0.25 + 0.5 * (rng() % 100) / 100.0;
        std::bernoulli_distribution filled(fill);
        Grid drawing(Grid::DRAWING), other(Grid::DRAWING);
        drawing.setSize(nr, nc);
        other.setSize(nr, nc);
        for (int r = 0; r < nr; r++)
            for (int c = 0; c < nc; c++) {
                drawing.change(r, c, filled(rng) ? FILLED : EMPTY);
                other.change(r, c, filled(rng) ? FILLED : EMPTY);
            }
        Grid puzzle(Grid::PUZZLE);
        puzzle.copy(&drawing);
        // Every third round takes its column clues from another drawing of the same size. Row and
        // column totals then often disagree, which supplies the impossible puzzles that a real
        // drawing can never give.
        if (round % 3 == 2) {
            Grid mixed(Grid::PUZZLE);
            mixed.copy(&other);
            for (int c = 0; c < nc; c++)
                puzzle.getCol(c)->copySpec(mixed.getCol(c));
        }
        forgetSquares(puzzle);

        // The clues are read back from the finished puzzle, after any mixing, so the exhaustive
        // search and the solver work on the same ones.
        Clues rows, cols;
        for (int r = 0; r < nr; r++) {
            const Spec* s = puzzle.getRow(r)->getSpec();
            rows.emplace_back(s->runs.begin(), s->runs.begin() + s->numRuns);
        }
        for (int c = 0; c < nc; c++) {
            const Spec* s = puzzle.getCol(c)->getSpec();
            cols.emplace_back(s->runs.begin(), s->runs.begin() + s->numRuns);
        }
        Exhaustive truth(rows, cols);
        int solutions = truth.count();

        Grid plain(Grid::PUZZLE);
        // Copied before either solver runs, because solving writes into the puzzle's squares.
        plain.copy(&puzzle);
        Solver solver(&puzzle), straight(&plain);
        straight.setPlain(true);
        int code = solver.solve();
        byCode[code]++;
        SCOPED_TRACE("round " + std::to_string(round) + "\n" + truth.first);
        EXPECT_EQ(straight.solve(), code);
        EXPECT_EQ(stateText(plain), stateText(puzzle));
        // Code 0 says nothing about the number of solutions, so for it only the agreement with the
        // plain mode is checked.
        switch (code) {
        case 1:
            EXPECT_EQ(solutions, 1);
            EXPECT_EQ(stateText(puzzle), truth.first);
            break;
        case 2: {
            EXPECT_GE(solutions, 2);
            // The two solutions found meet every clue, and the squares on
            // which they differ are those named.
            std::vector<int> differ;
            for (int k = 0; k < 2; k++) {
                const std::vector<SqState>& found = solver.getSolution(k);
                ASSERT_EQ(found.size(), static_cast<size_t>(nr * nc));
                // Each solution is redrawn and its clues are derived from the drawing, so the
                // check does not rest on the solver's own verdict.
                Grid shown(Grid::DRAWING), clues(Grid::PUZZLE);
                shown.setSize(nr, nc);
                for (int i = 0; i < nr * nc; i++)
                    shown.change(i / nc, i % nc, found[i]);
                clues.copy(&shown);
                for (int r = 0; r < nr; r++)
                    EXPECT_EQ(*clues.getRow(r)->getSpec(), *puzzle.getRow(r)->getSpec());
                for (int c = 0; c < nc; c++)
                    EXPECT_EQ(*clues.getCol(c)->getSpec(), *puzzle.getCol(c)->getSpec());
            }
            // Collected in ascending order, and the vectors are compared element by element, so
            // getDifferingSquares has to give its squares in that order too.
            for (int i = 0; i < nr * nc; i++)
                if (solver.getSolution(0)[i] != solver.getSolution(1)[i])
                    differ.push_back(i);
            EXPECT_FALSE(differ.empty());
            EXPECT_EQ(solver.getDifferingSquares(), differ);
            break;
        }
        case 3:
            EXPECT_EQ(solutions, 0);
            break;
        default:
            break;
        }
    }
    // The mix covers every outcome.
    for (int code = 0; code < 4; code++)
        EXPECT_GT(byCode[code], 0) << "code " << code;
    std::printf("codes 0..3: %d %d %d %d\n", byCode[0], byCode[1], byCode[2], byCode[3]);
}

// Fresh puzzles from larger drawings: never impossible, and a picture the
// solver calls unique is the drawing.
TEST(GridSolver, DrawingsAreNeverImpossible)
{
    std::mt19937 rng(4236);
    for (int round = 0; round < 300; round++) {
        // Sides of 5 to 20 are beyond the exhaustive search, so the drawing serves as the known
        // solution instead.
        int nr = 5 + rng() % 16, nc = 5 + rng() % 16;
        std::bernoulli_distribution filled(0.4 + 0.4 * (rng() % 100) / 100.0);
        Grid drawing(Grid::DRAWING), puzzle(Grid::PUZZLE);
        drawing.setSize(nr, nc);
        for (int r = 0; r < nr; r++)
            for (int c = 0; c < nc; c++)
                drawing.change(r, c, filled(rng) ? FILLED : EMPTY);
        puzzle.copy(&drawing);
        forgetSquares(puzzle);
        Solver solver(&puzzle);
        int code = solver.solve();
        ASSERT_NE(code, 3) << "round " << round << "\n" << stateText(drawing);
        // Other codes pass, since a random drawing's clues may have further solutions or be left
        // undecided.
        if (code == 1) {
            std::string picture = stateText(drawing);
            ASSERT_EQ(stateText(puzzle), picture) << "round " << round;
        }
    }
}

// Seeded puzzles, small and past the 32 squares a packed word holds: the
// shortcuts (skipped lines, cached line answers, one-sided guesses) give
// the plain algorithm's results exactly, down to the squares left and the
// two solutions of an ambiguous puzzle.
TEST(GridSolver, ShortcutsGiveThePlainAlgorithmsResults)
{
    struct Sizes {
        // Both ends are included: 33 to 40 gives 33 + (0 to 7). The large size gets few rounds
        // because the plain algorithm has to solve each puzzle as well.
        int from, to, rounds;
    } sizes[] = {{8, 15, 40}, {33, 40, 6}};
    std::mt19937 rng(7);
    int byCode[4] = {0, 0, 0, 0};
    for (const Sizes& range : sizes)
        for (int round = 0; round < range.rounds; round++) {
            int rows = range.from + rng() % (range.to - range.from + 1);
            int cols = range.from + rng() % (range.to - range.from + 1);
            std::bernoulli_distribution filled(0.3 + 0.1 * (round % 5));
            Grid drawing(Grid::DRAWING);
            drawing.setSize(rows, cols);
            for (int r = 0; r < rows; r++)
                for (int c = 0; c < cols; c++)
                    drawing.change(r, c, filled(rng) ? FILLED : EMPTY);
            Grid a(Grid::PUZZLE), b(Grid::PUZZLE);
            a.copy(&drawing);
            forgetSquares(a);
            // Taken from a while it is still unsolved, so both solvers start from the same clues
            // and unknown squares.
            b.copy(&a);
            Solver fast(&a), straight(&b);
            straight.setPlain(true);
            SCOPED_TRACE(std::to_string(rows) + "x" + std::to_string(cols) + " round " +
                         std::to_string(round));
            Solver::Result code = fast.solveFull();
            byCode[code]++;
            EXPECT_EQ(code, straight.solveFull());
            EXPECT_EQ(stateText(a), stateText(b));
            // Compared whatever the code, so the two modes have to agree on the stored solutions
            // even where the puzzle is not ambiguous.
            EXPECT_EQ(fast.getSolution(0), straight.getSolution(0));
            EXPECT_EQ(fast.getSolution(1), straight.getSolution(1));
        }
    // Without these checks a change of seed or sizes could leave one of the outcomes untested
    // while the test still passed.
    EXPECT_GT(byCode[Solver::SOLVED], 0);
    EXPECT_GT(byCode[Solver::AMBIGUOUS], 0);
}

}  // namespace
