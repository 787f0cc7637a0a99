// The programs' solver and file commands: what each does to the grid and
// the message it shows, word for word.

#include "Grid.h"
#include "PuzzleCommands.h"
#include "Solver.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <algorithm>
#include <fstream>
#include <sstream>
#include <string>
#include <unistd.h>
#include <vector>

namespace {

// A drawing from rows of '#' and '.'.
void
draw(Grid& drawing, const std::vector<std::string>& picture)
{
    // The first row sets the width, so the picture needs at least one row, and no row may be
    // longer than the first or change would be given a column outside the grid.
    drawing.setSize(static_cast<int>(picture.size()), static_cast<int>(picture[0].size()));
    for (size_t r = 0; r < picture.size(); r++)
        for (size_t c = 0; c < picture[r].size(); c++)
            drawing.change(static_cast<int>(r), static_cast<int>(c),
                           picture[r][c] == '#' ? FILLED : EMPTY);
}

// The fresh puzzle of a drawing, as tessa opens it.
void
puzzleOf(Grid& puzzle, const std::vector<std::string>& picture)
{
    // The picture is needed just for its clues: copy works them out from the drawing, and the loop
    // below then sets each square to UNKNOWN so that the solution does not show.
    Grid drawing(Grid::DRAWING);
    draw(drawing, picture);
    puzzle.copy(&drawing);
    for (int r = 0; r < puzzle.getNumRows(); r++)
        for (int c = 0; c < puzzle.getNumCols(); c++)
            puzzle.change(r, c, UNKNOWN);
}

// One character per square, row by row, so (r, c) is at r * columns + c: square (4, 2) of a grid
// five wide is character 22. The state itself is the index into "?#.", which ties this to UNKNOWN,
// FILLED and EMPTY being 0, 1 and 2.
std::string
states(const Grid& g)
{
    std::string s;
    for (int r = 0; r < g.getNumRows(); r++)
        for (int c = 0; c < g.getNumCols(); c++)
            s += "?#."[g.getState(r, c)];
    return s;
}

// Line-solvable, one solution.
const std::vector<std::string> arrow = {"..#..", ".###.", "#####", "..#..", "..#.."};

std::string
tempPath()
{
    // mkstemp writes the name it chose over the X's, so this must be an array and not a pointer to
    // a literal. It also creates the file, which the caller has to remove.
    char name[] = "/tmp/puzzlecommands.XXXXXX";
    int fd = mkstemp(name);
    EXPECT_GE(fd, 0);
    close(fd);
    return name;
}

std::string
contents(const std::string& path)
{
    std::ifstream in(path);
    std::stringstream s;
    s << in.rdbuf();
    return s.str();
}

TEST(PlayerCommands, TestVerdictNamesEachResult)
{
    EXPECT_STREQ(PuzzleCommands::testVerdict(Solver::STUCK),
                 "The program cannot solve\nthe puzzle from this state.");
    EXPECT_STREQ(PuzzleCommands::testVerdict(Solver::SOLVED),
                 "The program found one\nsolution for the current state.");
    EXPECT_STREQ(PuzzleCommands::testVerdict(Solver::AMBIGUOUS),
                 "The program found at least two\nsolutions for the current state.");
    EXPECT_STREQ(PuzzleCommands::testVerdict(Solver::CONTRADICTION),
                 "An error occurred during solving.\nSome squares must be incorrect.");
}

TEST(PlayerCommands, TestOnAFreshPuzzleFindsOneSolutionAndLeavesItGrey)
{
    Grid g(Grid::PUZZLE);
    puzzleOf(g, arrow);
    EXPECT_STREQ(PuzzleCommands::testSolvability(g),
                 "The program found one\nsolution for the current state.");
    EXPECT_EQ(states(g), std::string(25, '?'));
    EXPECT_FALSE(g.canUndo());
}

// A wrong square: the test reports the error, and so does Solve all,
// without changing a square.
TEST(PlayerCommands, WrongSquareIsReportedByTestAndSolveAll)
{
    Grid g(Grid::PUZZLE);
    puzzleOf(g, arrow);
    // Row 0 and column 0 each have a single run of one, so neither line alone shows this square to
    // be wrong. The error follows from row 2: its run of five fills (2, 0) as well, which gives
    // column 0 two runs.
    g.change(0, 0, FILLED);
    std::string before = states(g);
    Solver solver(&g);
    EXPECT_STREQ(PuzzleCommands::testSolvability(g),
                 "An error occurred during solving.\nSome squares must be incorrect.");
    EXPECT_STREQ(PuzzleCommands::solveAll(solver),
                 "An error occurred during solving.\nSome squares must be incorrect.");
    EXPECT_EQ(states(g), before);
}

TEST(PlayerCommands, SolveAllFillsInTheSolutionAsOneStep)
{
    Grid g(Grid::PUZZLE);
    puzzleOf(g, arrow);
    // The user's square gets an undo step of its own, so that the single undo below can tell the
    // two apart: it must take back what the solver filled in and keep this square.
    g.beginChange();
    g.change(4, 2, FILLED);
    g.endChange();
    Solver solver(&g);
    EXPECT_EQ(PuzzleCommands::solveAll(solver), nullptr);
    EXPECT_EQ(states(g), "..#...###.#####..#....#..");
    g.undo();
    std::string before(25, '?');
    before[22] = '#';
    EXPECT_EQ(states(g), before);
}

TEST(PlayerCommands, SolveAllSaysWhyItCannot)
{
    struct Case {
        std::vector<std::string> picture;
        const char* message;
    } cases[] = {
        {{"#.", ".#"}, "The program found at least two\nsolutions to this puzzle."},
        // Every line has two placements; guessing one square leaves the
        // rest undecided.
        {{"#.#.", ".#.#", "#.#.", ".#.#"},
         "The program found at least two\nsolutions to this puzzle."},
    };
    for (const Case& c : cases) {
        Grid g(Grid::PUZZLE);
        puzzleOf(g, c.picture);
        Solver solver(&g);
        EXPECT_STREQ(PuzzleCommands::solveAll(solver), c.message);
        EXPECT_EQ(states(g), std::string(g.getNumSquares(), '?'));
    }
}

TEST(PlayerCommands, SolveAllOnAStuckPuzzleSaysItCannotSolveIt)
{
    // Two separate 2 x 2 checkerboards: a guess in one leaves the other
    // undecided, so no guess solves the puzzle.
    Grid g(Grid::PUZZLE);
    // Rows and columns 2 and 3 are blank, which leaves four rows and four columns with a run of
    // one each. One square in each of them can be placed in 4 * 3 * 2 * 1 = 24 ways, so this
    // message means that the solver gave up, not that the clues have no solution.
    puzzleOf(g, {"#.....", ".#....", "......", "......", "....#.", ".....#"});
    Solver solver(&g);
    EXPECT_STREQ(PuzzleCommands::solveAll(solver), "The program cannot\nsolve this puzzle.");
    EXPECT_STREQ(PuzzleCommands::testSolvability(g),
                 "The program cannot solve\nthe puzzle from this state.");
}

TEST(PlayerCommands, SolveOneLineFillsALineOrSaysWhyNot)
{
    Grid g(Grid::PUZZLE);
    puzzleOf(g, arrow);
    Solver solver(&g);
    // The limit ends the loop if the command stops making progress: EXPECT_NE records a failure
    // but goes on, and the grid would then never be solved.
    int lines = 0;
    while (!g.isSolved() && lines < 20) {
        std::string before = states(g);
        ASSERT_EQ(PuzzleCommands::solveOneLine(g, solver), nullptr);
        EXPECT_NE(states(g), before);
        lines++;
    }
    EXPECT_EQ(states(g), "..#...###.#####..#....#..");
    // On a solved grid: nothing to do, no message.
    EXPECT_EQ(PuzzleCommands::solveOneLine(g, solver), nullptr);

    Grid stuck(Grid::PUZZLE);
    // Each line can hold its run of one in either square, and the two placements share no filled
    // square, so no line settles anything by itself.
    puzzleOf(stuck, {"#.", ".#"});
    Solver stuckSolver(&stuck);
    EXPECT_STREQ(PuzzleCommands::solveOneLine(stuck, stuckSolver),
                 "The program cannot solve another\nrow or column without guessing.");

    Grid wrong(Grid::PUZZLE);
    puzzleOf(wrong, arrow);
    wrong.change(0, 0, FILLED);  // two runs in a row of one
    wrong.change(0, 4, FILLED);
    Solver wrongSolver(&wrong);
    EXPECT_STREQ(PuzzleCommands::solveOneLine(wrong, wrongSolver),
                 "An error occurred during solving.\nSome squares must be incorrect.");
}

TEST(MakerCommands, TestNamesOneSolutionOrAtLeastTwo)
{
    Grid single(Grid::DRAWING), checker(Grid::DRAWING), empty(Grid::DRAWING);
    single.setSize(10, 10);
    single.change(4, 6, FILLED);
    checker.setSize(10, 10);
    checker.change(3, 3, FILLED);
    checker.change(4, 4, FILLED);
    empty.setSize(10, 10);
    // Starts with a leftover entry, so that the check for an empty list shows that testDrawing
    // clears what the caller passes in.
    std::vector<int> differing = {1};
    EXPECT_STREQ(PuzzleCommands::testDrawing(single, &differing),
                 "The program found one\nsolution to this puzzle.");
    EXPECT_TRUE(differing.empty());
    EXPECT_STREQ(PuzzleCommands::testDrawing(empty, &differing),
                 "The program found one\nsolution to this puzzle.");
    EXPECT_STREQ(PuzzleCommands::testDrawing(checker, &differing),
                 "The program found at least two\nsolutions to this puzzle.");
    // The drawing is left as it was.
    EXPECT_EQ(checker.getState(3, 3), FILLED);
    EXPECT_EQ(checker.getState(3, 4), EMPTY);
    EXPECT_FALSE(checker.canUndo());
}

TEST(MakerCommands, TestOfAStuckDrawingCannotSolveIt)
{
    Grid drawing(Grid::DRAWING);
    draw(drawing, {"#.........", ".#........", "..........", "..........", "..........",
                   "..........", "..........", "........#.", ".........#", ".........."});
    // A solver that is stuck has no two solutions to compare, so the leftover entry must go and
    // nothing may take its place.
    std::vector<int> differing = {1};
    EXPECT_STREQ(PuzzleCommands::testDrawing(drawing, &differing),
                 "The program cannot\nsolve this puzzle.");
    EXPECT_TRUE(differing.empty());
}

// The marked squares are exactly those on which two solutions of the
// drawing's clues differ: both meet every clue, and outside the marks
// they agree.
TEST(MakerCommands, MarkedSquaresAreWhereTwoSolutionsDiffer)
{
    Grid drawing(Grid::DRAWING);
    draw(drawing, {"..........", "..####....", "..#..#....", "..#..#....", "..####....",
                   "..........", "......#...", ".......#..", "..........", ".........."});
    std::vector<int> differing;
    ASSERT_STREQ(PuzzleCommands::testDrawing(drawing, &differing),
                 "The program found at least two\nsolutions to this puzzle.");
    // Squares are numbered row * 10 + column: 66 and 67 are (6, 6) and (6, 7), 76 and 77 the two
    // below them.
    EXPECT_EQ(differing, (std::vector<int>{66, 67, 76, 77}));

    Grid puzzle(Grid::PUZZLE);
    puzzle.copy(&drawing);
    puzzle.clear();
    // testDrawing hands back the message and the squares but not the two solutions, so a solver of
    // the test's own is run on the same clues.
    Solver solver(&puzzle);
    ASSERT_EQ(solver.solve(), Solver::AMBIGUOUS);
    EXPECT_EQ(solver.getDifferingSquares(), differing);
    for (int k = 0; k < 2; k++) {
        Grid shown(Grid::DRAWING), clues(Grid::PUZZLE);
        shown.setSize(10, 10);
        for (int i = 0; i < 100; i++)
            shown.change(i / 10, i % 10, solver.getSolution(k)[i]);
        clues.copy(&shown);
        for (int i = 0; i < 10; i++) {
            EXPECT_EQ(*clues.getRow(i)->getSpec(), *puzzle.getRow(i)->getSpec());
            EXPECT_EQ(*clues.getCol(i)->getSpec(), *puzzle.getCol(i)->getSpec());
        }
    }
    for (int i = 0; i < 100; i++) {
        bool marked = std::find(differing.begin(), differing.end(), i) != differing.end();
        // Comparing the two truth values tests both directions: a marked square must differ and an
        // unmarked one must agree.
        EXPECT_EQ(solver.getSolution(0)[i] != solver.getSolution(1)[i], marked) << i;
    }
}

// What the maker writes opens in the player with the same verdict, and
// holds the clues only: the player's squares start grey.
TEST(MakerCommands, WrittenPuzzleOpensWithTheSameVerdict)
{
    Grid drawing(Grid::DRAWING);
    drawing.setSize(10, 10);
    for (int c = 2; c < 8; c++)
        drawing.change(5, c, FILLED);
    // Only columns 2 to 7 have runs, so the six squares of row 5 can go nowhere else, and the run
    // of two that this square gives column 4 then settles row 4.
    drawing.change(4, 4, FILLED);
    std::string path = tempPath();
    ASSERT_TRUE(PuzzleCommands::writePuzzle(drawing, path));
    ASSERT_STREQ(PuzzleCommands::testDrawing(drawing, nullptr),
                 "The program found one\nsolution to this puzzle.");

    FILE* fp = std::fopen(path.c_str(), "r");
    ASSERT_NE(fp, nullptr);
    Grid played(Grid::PUZZLE);
    ASSERT_EQ(played.read(fp), 1) << played.getReadError();
    std::fclose(fp);
    EXPECT_EQ(states(played), std::string(100, '?'));
    EXPECT_STREQ(PuzzleCommands::testSolvability(played),
                 "The program found one\nsolution for the current state.");

    // Each write replaces the file.
    drawing.clear();
    ASSERT_TRUE(PuzzleCommands::writePuzzle(drawing, path));
    std::string text = contents(path);
    // A line is written as its number of runs, a tab and the runs. The first drawing gave lines
    // beginning "1\t"; the cleared one has no runs, so finding one would mean that old text was
    // left.
    EXPECT_EQ(text.find("1\t"), std::string::npos) << text;
    std::remove(path.c_str());
}

TEST(MakerCommands, EmptyingAndWritingReportUnwritableFiles)
{
    std::string path = tempPath();
    {
        // The block closes the stream, which writes the text out before emptyFile runs.
        std::ofstream out(path);
        out << "an earlier puzzle\n";
    }
    ASSERT_TRUE(PuzzleCommands::emptyFile(path));
    EXPECT_EQ(contents(path), "");
    std::remove(path.c_str());

    Grid drawing(Grid::DRAWING);
    drawing.setSize(10, 10);
    const std::string nowhere = "/nonexistent/folder/puzzle.txt";
    EXPECT_FALSE(PuzzleCommands::emptyFile(nowhere));
    EXPECT_FALSE(PuzzleCommands::writePuzzle(drawing, nowhere));
    EXPECT_EQ(PuzzleCommands::cannotWrite(nowhere),
              "Can't write to file \"/nonexistent/folder/puzzle.txt\"");
    // /dev/full opens without trouble, but writing to it fails for want of space. With buffered
    // output that may show up as late as the flush or the close, so a check of the open alone
    // would miss it.
    EXPECT_FALSE(PuzzleCommands::writePuzzle(drawing, "/dev/full"));
}

}  // namespace
