// The grid's scene without a window: its size, picking through the
// invisible backdrop, and mouse strokes driven by synthetic events through
// the scene's own event callback.

#include "Grid.h"
#include "GridScene.h"

#include <Inventor/SbViewportRegion.h>
#include <Inventor/SoDB.h>
#include <Inventor/SoPickedPoint.h>
#include <Inventor/actions/SoHandleEventAction.h>
#include <Inventor/actions/SoRayPickAction.h>
#include <Inventor/events/SoLocation2Event.h>
#include <Inventor/events/SoMouseButtonEvent.h>
#include <Inventor/nodes/SoSeparator.h>

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

namespace {

std::unique_ptr<Spec>
makeSpec(const std::vector<int>& runs)
{
    auto s = std::make_unique<Spec>(static_cast<int>(runs.size()));
    for (size_t i = 0; i < runs.size(); i++)
        s->runs[i] = runs[i];
    return s;
}

// A 10 x 10 puzzle whose widest row clue has 3 runs and widest column
// clue 4.
void
tenByTen(Grid& g)
{
    g.setSize(10, 10);
    for (int i = 0; i < 10; i++) {
        g.getRow(i)->setSpec(makeSpec(i == 3 ? std::vector<int>{1, 1, 1} : std::vector<int>{2}));
        g.getCol(i)->setSpec(makeSpec(i == 7 ? std::vector<int>{1, 1, 1, 1} : std::vector<int>{1}));
    }
}

std::string
states(const Grid& g)
{
    std::string s;
    for (int r = 0; r < g.getNumRows(); r++)
        for (int c = 0; c < g.getNumCols(); c++)
            s += "?#."[g.getState(r, c)];
    return s;
}

// Drives a scene as its render area would: events at window pixels (x
// from the left, y from the top), in the scene's own viewport.
class Mouse {
  public:
    Mouse(GridScene& s, const Grid& g)
        : scene(s), rows(g.getNumRows()), cols(g.getNumCols()), region(s.getSize()), action(region)
    {}

    // The pixel in the middle of square (r, c), or of a point given in
    // squares from the grid's top left corner.
    SbVec2s at(float r, float c) const
    {
        SbVec2s size = scene.getSize();
        float across = static_cast<float>(cols + scene.getMaxRowSpecs());
        float down = static_cast<float>(rows + scene.getMaxColSpecs());
        float x = (c + scene.getMaxRowSpecs()) / across * size[0];
        float yTop = (r + scene.getMaxColSpecs()) / down * size[1];
        return SbVec2s(static_cast<short>(x), static_cast<short>(size[1] - 1 - yTop));
    }
    SbVec2s square(int r, int c) const { return at(r + 0.5f, c + 0.5f); }

    void press(SbVec2s p, SoMouseButtonEvent::Button b = SoMouseButtonEvent::BUTTON1)
    {
        button(p, b, SoButtonEvent::DOWN);
    }
    void release(SbVec2s p, SoMouseButtonEvent::Button b = SoMouseButtonEvent::BUTTON1)
    {
        button(p, b, SoButtonEvent::UP);
    }
    void move(SbVec2s p)
    {
        SoLocation2Event e;
        e.setPosition(p);
        e.setTime(SbTime(++clock));
        apply(e);
    }
    void drag(std::vector<SbVec2s> path, SoMouseButtonEvent::Button b = SoMouseButtonEvent::BUTTON1)
    {
        press(path.front(), b);
        for (size_t i = 1; i < path.size(); i++)
            move(path[i]);
        release(path.back(), b);
    }

    // The square the scene picks at a pixel.
    int pick(SbVec2s p)
    {
        SoRayPickAction picker(region);
        picker.setPoint(p);
        picker.apply(scene.getSceneGraph());
        return scene.pickSquare(picker.getPickedPoint());
    }

  private:
    void button(SbVec2s p, SoMouseButtonEvent::Button b, SoButtonEvent::State s)
    {
        SoMouseButtonEvent e;
        e.setButton(b);
        e.setState(s);
        e.setPosition(p);
        e.setTime(SbTime(++clock));
        apply(e);
    }
    void apply(const SoEvent& e)
    {
        action.setEvent(&e);
        action.apply(scene.getSceneGraph());
    }

    GridScene& scene;
    int rows, cols;
    SbViewportRegion region;
    SoHandleEventAction action;
    double clock = 1;
};

class GridSceneFixture : public ::testing::Test {
  protected:
    static void SetUpTestSuite() { SoDB::init(); }
};

TEST_F(GridSceneFixture, RenderAreaSizeFollowsGridAndClueMargins)
{
    Grid puzzle(Grid::PUZZLE), drawing(Grid::DRAWING), noRuns(Grid::PUZZLE);
    tenByTen(puzzle);
    drawing.setSize(10, 12);
    noRuns.setSize(3, 4);
    for (int c = 0; c < 4; c++)
        noRuns.getCol(c)->setSpec(makeSpec({}));
    struct Case {
        Grid* grid;
        int width, height;
    } cases[] = {{&puzzle, 270, 290}, {&drawing, 240, 200}, {&noRuns, 80, 60}};
    for (const Case& c : cases) {
        GridScene scene(c.grid);
        EXPECT_EQ(scene.getSize(), SbVec2s(c.width, c.height));
    }
}

// Squares, gaps and the clue margin, through the invisible backdrop: a
// press in a gap picks the square up and to the left of it.
TEST_F(GridSceneFixture, PicksTheSquareUnderThePointer)
{
    Grid g(Grid::PUZZLE);
    tenByTen(g);
    GridScene scene(&g);
    Mouse mouse(scene, g);
    struct Case {
        float r, c;  // in squares from the grid's top left
        int square;
    } cases[] = {
        {0.5f, 0.5f, 0},   {2.5f, 7.5f, 27},
        {9.5f, 9.5f, 99},  {4.93f, 3.5f, 43},  // in the wide gap below row 4
        {3.5f, 4.93f, 34},                     // in the wide gap right of column 4
        {-0.5f, 3.5f, -1},                     // among the column clues
        {3.5f, -0.5f, -1},                     // among the row clues
    };
    for (const Case& c : cases)
        EXPECT_EQ(mouse.pick(mouse.at(c.r, c.c)), c.square) << c.r << ", " << c.c;
    EXPECT_EQ(scene.pickSquare(nullptr), -1);
}

// Puzzle strokes are straight: down a column when the pointer went further
// down than across, else along the row (ties included).
TEST_F(GridSceneFixture, PuzzleStrokePaintsARowOrColumnSegment)
{
    struct Case {
        int r, c;
        std::vector<int> painted;
    } cases[] = {
        {5, 3, {22, 32, 42, 52}},  // column segment (2..5, 2)
        {3, 5, {22, 23, 24, 25}},  // row segment (2, 2..5)
        {4, 4, {22, 23, 24}},      // a tie: row segment (2, 2..4)
        {0, 2, {2, 12, 22}},       // upward
    };
    for (const Case& c : cases) {
        Grid g(Grid::PUZZLE);
        tenByTen(g);
        GridScene scene(&g);
        Mouse mouse(scene, g);
        mouse.press(mouse.square(2, 2));
        mouse.move(mouse.square(3, 2));
        mouse.move(mouse.square(c.r, c.c));
        // Only the feedback shows the stroke until the release.
        EXPECT_TRUE(scene.isFeedbackShown());
        EXPECT_EQ(scene.getFeedbackSquares(), c.painted);
        EXPECT_EQ(states(g), std::string(100, '?'));
        mouse.release(mouse.square(c.r, c.c));
        EXPECT_FALSE(scene.isFeedbackShown());
        EXPECT_TRUE(scene.getFeedbackSquares().empty());
        std::string want(100, '?');
        for (int square : c.painted)
            want[square] = '#';
        EXPECT_EQ(states(g), want) << "to " << c.r << ", " << c.c;
        for (int square : c.painted)
            EXPECT_EQ(scene.getSquareColor(square), GridScene::colors[FILLED]);
        // One stroke, one undo.
        g.undo();
        EXPECT_EQ(states(g), std::string(100, '?'));
        EXPECT_FALSE(g.canUndo());
        EXPECT_EQ(scene.getSquareColor(c.painted[0]), GridScene::colors[UNKNOWN]);
    }
}

// Buttons left, middle, right; the render area reports the middle one as
// BUTTON3 and the right one as BUTTON2.
TEST_F(GridSceneFixture, EachButtonPaintsItsState)
{
    struct Case {
        Grid::Mode mode;
        SoMouseButtonEvent::Button button;
        SqState state;
    } cases[] = {
        {Grid::PUZZLE, SoMouseButtonEvent::BUTTON1, FILLED},
        {Grid::PUZZLE, SoMouseButtonEvent::BUTTON3, EMPTY},
        {Grid::PUZZLE, SoMouseButtonEvent::BUTTON2, UNKNOWN},
        {Grid::DRAWING, SoMouseButtonEvent::BUTTON1, FILLED},
        {Grid::DRAWING, SoMouseButtonEvent::BUTTON3, EMPTY},
        {Grid::DRAWING, SoMouseButtonEvent::BUTTON2, EMPTY},
    };
    for (const Case& c : cases) {
        Grid g(c.mode);
        if (c.mode == Grid::PUZZLE)
            tenByTen(g);
        else
            g.setSize(10, 10);
        // Every square painted otherwise first, so each state shows.
        SqState other = c.state == FILLED ? EMPTY : FILLED;
        for (int i = 0; i < 100; i++)
            g.change(i / 10, i % 10, other);
        GridScene scene(&g);
        Mouse mouse(scene, g);
        mouse.drag({mouse.square(6, 1), mouse.square(6, 2), mouse.square(6, 3)}, c.button);
        for (int col = 0; col < 5; col++)
            EXPECT_EQ(g.getState(6, col), col >= 1 && col <= 3 ? c.state : other)
                << "mode " << c.mode << " button " << c.button << " column " << col;
        EXPECT_EQ(scene.getSquareColor(6 * 10 + 2), GridScene::colors[c.state]);
    }
}

// Free hand: every square touched once, in touch order, even when the
// pointer comes back over it.
TEST_F(GridSceneFixture, FreeHandStrokePaintsACrossedSquareOnce)
{
    Grid g(Grid::DRAWING);
    g.setSize(10, 10);
    GridScene scene(&g);
    Mouse mouse(scene, g);
    mouse.press(mouse.square(1, 1));
    for (auto rc : {std::pair<int, int>{1, 2}, {2, 2}, {2, 1}, {1, 1}, {1, 2}, {0, 2}})
        mouse.move(mouse.square(rc.first, rc.second));
    EXPECT_EQ(scene.getFeedbackSquares(), (std::vector<int>{11, 12, 22, 21, 2}));
    mouse.release(mouse.square(0, 2));
    EXPECT_EQ(g.getState(1, 1), FILLED);
    EXPECT_EQ(g.getState(0, 2), FILLED);
    EXPECT_EQ(g.getState(2, 1), FILLED);
    int filled = 0;
    for (int i = 0; i < 100; i++)
        filled += g.getState(i / 10, i % 10) == FILLED;
    EXPECT_EQ(filled, 5);
    g.undo();
    EXPECT_EQ(states(g), std::string(100, '.'));
}

// A press on the clues starts no stroke: the release changes nothing and
// what could be redone still can be.
TEST_F(GridSceneFixture, PressOnTheCluesStartsNothing)
{
    Grid g(Grid::PUZZLE);
    tenByTen(g);
    GridScene scene(&g);
    Mouse mouse(scene, g);
    mouse.drag({mouse.square(0, 0), mouse.square(0, 3)});
    g.undo();
    ASSERT_TRUE(g.canRedo());
    for (SbVec2s start : {mouse.at(-1.5f, 4.5f), mouse.at(4.5f, -1.5f)}) {
        mouse.drag({start, mouse.square(4, 4), mouse.square(4, 6)});
        EXPECT_FALSE(scene.isInteracting());
        EXPECT_EQ(states(g), std::string(100, '?'));
        EXPECT_TRUE(g.canRedo());
    }
}

// A stroke that leaves the grid keeps its last square; a second button
// pressed meanwhile changes nothing.
TEST_F(GridSceneFixture, StrokeKeepsItsLastSquareOutsideTheGrid)
{
    Grid g(Grid::PUZZLE);
    tenByTen(g);
    GridScene scene(&g);
    Mouse mouse(scene, g);
    mouse.press(mouse.square(7, 5));
    mouse.move(mouse.square(7, 7));
    mouse.move(mouse.at(7.5f, 12.0f));  // past the right edge
    mouse.press(mouse.square(2, 2), SoMouseButtonEvent::BUTTON2);
    EXPECT_EQ(scene.getFeedbackSquares(), (std::vector<int>{75, 76, 77}));
    mouse.release(mouse.at(7.5f, 12.0f));
    EXPECT_EQ(g.getState(7, 7), FILLED);
    EXPECT_EQ(g.getState(7, 8), UNKNOWN);
    EXPECT_EQ(g.getState(2, 2), UNKNOWN);
}

// Marks stay until the next stroke starts or the grid otherwise changes.
TEST_F(GridSceneFixture, MarksLastUntilTheNextChange)
{
    Grid g(Grid::DRAWING);
    g.setSize(10, 10);
    GridScene scene(&g);
    Mouse mouse(scene, g);
    scene.setMarks({11, 12, 21, 22});
    EXPECT_EQ(scene.getShownMarks(), (std::vector<int>{11, 12, 21, 22}));
    mouse.press(mouse.square(5, 5));
    EXPECT_TRUE(scene.getShownMarks().empty());
    mouse.release(mouse.square(5, 5));
    scene.setMarks({99});
    g.undo();
    EXPECT_TRUE(scene.getShownMarks().empty());
    EXPECT_TRUE(scene.getMarks().empty());
}

}  // namespace
