/*
 * Paints strokes on a small grid, steps through them with undo and redo, and compares the whole
 * grid as a string after each step. Changes between beginChange and endChange form one group,
 * which is the unit undo and redo move by. A counting display, attached to the grid, shows how
 * often the grid reports squares and ends of changes. The last test uses a Change group alone,
 * without a grid.
 */
#include "Change.h"
#include "Grid.h"

#include <gtest/gtest.h>

#include <string>

namespace {

// Counts what a shown grid would be told.
class CountingDisplay : public Grid::Display {
  public:
    // The flag picks the counter; a change made outside a group raises single.
    void squareChanged(int, SqState, bool g) override { (g ? grouped : single)++; }
    void changesEnded() override { ended++; }
    // These totals run on through a test, so the checks compare them with an earlier value or with
    // a known start of 0.
    int grouped = 0, single = 0, ended = 0;
};

class HistoryFixture : public ::testing::Test {
  protected:
    void SetUp() override
    {
        // The size is set before the display is attached, so the counters start at 0 whatever
        // setSize reports.
        grid.setSize(4, 5);
        grid.setDisplay(&display);
    }

    // A stroke as the mouse makes it: one group over a row segment.
    void stroke(int row, int c1, int c2, SqState s)
    {
        grid.beginChange();
        for (int c = c1; c <= c2; c++)
            grid.change(row, c, s);
        grid.endChange();
    }

    // Uses the state as an index into ".FE", so UNKNOWN, FILLED and EMPTY must keep the values 0,
    // 1 and 2. Rows follow one another: in the 4 x 5 grid square (2, 0) is character 10.
    std::string picture() const
    {
        std::string p;
        for (int r = 0; r < grid.getNumRows(); r++)
            for (int c = 0; c < grid.getNumCols(); c++)
                p += ".FE"[grid.getState(r, c)];
        return p;
    }

    Grid grid{Grid::PUZZLE};
    CountingDisplay display;
};

TEST_F(HistoryFixture, FreshGridHasNothingToUndo)
{
    EXPECT_FALSE(grid.canUndo());
    EXPECT_FALSE(grid.canRedo());
    grid.undo();
    grid.redo();
    EXPECT_EQ(picture(), std::string(20, '.'));
    // An undo or redo with nothing to step over does not tell the display that changes ended.
    EXPECT_EQ(display.ended, 0);
}

TEST_F(HistoryFixture, UndoAndRedoStepAWholeGroup)
{
    stroke(0, 0, 3, FILLED);
    stroke(1, 1, 2, EMPTY);
    std::string both = picture();
    grid.undo();
    EXPECT_EQ(picture(), "FFFF." + std::string(15, '.'));
    EXPECT_TRUE(grid.canRedo());
    grid.redo();
    EXPECT_EQ(picture(), both);
    grid.undo();
    grid.undo();
    EXPECT_EQ(picture(), std::string(20, '.'));
    EXPECT_FALSE(grid.canUndo());
    grid.redo();
    grid.redo();
    EXPECT_EQ(picture(), both);
    EXPECT_FALSE(grid.canRedo());
}

TEST_F(HistoryFixture, NewGroupLosesRedo)
{
    stroke(0, 0, 2, FILLED);
    grid.undo();
    ASSERT_TRUE(grid.canRedo());
    // A new group after an undo drops the undone one, so the redo below changes nothing and a
    // single undo empties the history.
    stroke(2, 0, 0, EMPTY);
    EXPECT_FALSE(grid.canRedo());
    grid.redo();
    EXPECT_EQ(picture(), std::string(10, '.') + "E" + std::string(9, '.'));
    grid.undo();
    EXPECT_FALSE(grid.canUndo());
}

TEST_F(HistoryFixture, UndoAfterClearRestoresEverySquareAtOnce)
{
    stroke(0, 0, 4, FILLED);
    stroke(3, 2, 4, EMPTY);
    std::string before = picture();
    // Clearing is recorded as one group of its own: the first undo brings back both strokes, the
    // next takes away only the second stroke.
    grid.clear();
    EXPECT_EQ(picture(), std::string(20, '.'));
    int endedBefore = display.ended;
    grid.undo();
    EXPECT_EQ(picture(), before);
    EXPECT_EQ(display.ended, endedBefore + 1);   // the scene is told once
    grid.undo();
    EXPECT_EQ(picture(), "FFFFF" + std::string(15, '.'));
}

TEST_F(HistoryFixture, RepaintRecordsNothingButLeavesAGroup)
{
    stroke(0, 0, 1, FILLED);
    int changes = display.grouped;
    // Painting squares with the state they already have reports no change, yet the group still
    // counts as a step for undo.
    stroke(0, 0, 1, FILLED);
    EXPECT_EQ(display.grouped, changes);
    grid.undo();    // the empty group
    EXPECT_EQ(picture(), "FF" + std::string(18, '.'));
    grid.undo();
    EXPECT_EQ(picture(), std::string(20, '.'));
}

TEST_F(HistoryFixture, ChangesOutsideAGroupAreNotRecorded)
{
    grid.change(1, 1, FILLED);
    EXPECT_EQ(display.single, 1);
    EXPECT_FALSE(grid.canUndo());
    // The undo takes back this group alone; the square painted outside a group keeps its state.
    stroke(0, 0, 0, EMPTY);
    grid.undo();
    EXPECT_EQ(grid.getState(1, 1), FILLED);
}

TEST_F(HistoryFixture, NewSizeStartsAFreshHistory)
{
    stroke(3, 0, 4, FILLED);
    // Records of the old size name squares in row 3, which a 2 x 2 grid lacks, so they must go
    // with the resize.
    grid.setSize(2, 2);
    EXPECT_FALSE(grid.canUndo());
    grid.undo();
    EXPECT_EQ(picture(), "....");
}

TEST(ChangeGroup, KeepsRecordsInOrder)
{
    Change group;
    group.add(1, 2, UNKNOWN, FILLED);
    group.add(3, 4, FILLED, EMPTY);
    ASSERT_EQ(group.getRecords().size(), 2u);
    EXPECT_EQ(group.getRecords()[1].row, 3);
    EXPECT_EQ(group.getRecords()[1].oldState, FILLED);
    EXPECT_EQ(group.getRecords()[1].newState, EMPTY);
    // A group made by itself is linked to no neighbours.
    EXPECT_EQ(group.next, nullptr);
    EXPECT_EQ(group.prev, nullptr);
}

}  // namespace
