// The player's and the maker's windows in real windows: size, menus with
// their names and accelerators, "Edit" sensitivity, every command and its
// message, one message at a time, help, and the maker's marks.  Mouse
// strokes go through the render area as the user's would.

#include "BusyCursor.h"
#include "Grid.h"
#include "GridScene.h"
#include "HelpWindow.h"
#include "Message.h"
#include "PuzzleWindow.h"
#include "Solver.h"

#include <Inventor/Qt/SoQt.h>
#include <Inventor/Qt/SoQtRenderArea.h>

#include <QAbstractButton>
#include <QAction>
#include <QApplication>
#include <QCursor>
#include <QMenu>
#include <QMenuBar>
#include <QMessageBox>
#include <QMouseEvent>
#include <QTextBrowser>
#include <QWidget>

#include <gtest/gtest.h>

#include <cstdio>
#include <cstring>
#include <fstream>
#include <memory>
#include <sstream>
#include <string>
#include <unistd.h>
#include <vector>

namespace {

// Handling one event can post others, such as the layout and repaint that follow a show, so the
// queue is worked through several times. It does not wait for anything that has yet to be posted.
void
settle()
{
    for (int i = 0; i < 10; i++)
        QApplication::processEvents();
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

// The cup of the sample puzzles: its widest row clue has 3 runs, its
// widest column clue 4.
const std::string cupPuzzle = std::string(TESSA_DIR) + "/puzzles/cup.txt";

// A 2 x 2 puzzle with a run of one in every line: no line can be solved,
// and there are two solutions.
const char twoByTwo[] = "2 2  1 1 1 1  1 1 1 1";

// Visible message boxes.
int
visibleMessages()
{
    int n = 0;
    for (QWidget* w : QApplication::topLevelWidgets())
        if (qobject_cast<QMessageBox*>(w) && w->isVisible())
            n++;
    return n;
}

std::string
messageText()
{
    QMessageBox* box = Message::showing();
    return box ? box->text().toStdString() : std::string();
}

void
dismissMessage()
{
    QMessageBox* box = Message::showing();
    ASSERT_NE(box, nullptr);
    box->button(QMessageBox::Ok)->click();
    settle();
}

// Runs a real window on a grid. A test calls openPlayer or openMaker first; both end in show,
// which builds the window and lets it settle. After that the test acts through stroke and trigger
// and reads the results from grid, window and Message. The busy cursor's test opens no window, so
// TearDown must cope with one that was not made.
class WindowFixture : public ::testing::Test {
  protected:
    static void SetUpTestSuite()
    {
        // QApplication keeps referring to argc and argv for as long as it lives, so they are
        // static here. The suite's set-up runs once, as there can be just one application object
        // in the process.
        static char name[] = "tessa";
        static char* argv[] = {name, nullptr};
        static int argc = 1;
        SoQt::init(argc, argv, name, "Inventor");
    }

    // The player on a puzzle file, or on the puzzle text given.
    void openPlayer(const std::string& path = cupPuzzle, const char* text = nullptr)
    {
        grid = std::make_unique<Grid>(Grid::PUZZLE);
        // Given text takes the place of the file. fmemopen wants a char* in every mode, but a
        // stream opened for reading does not write to its buffer, so the constant text stays as it
        // is.
        FILE* fp = text ? fmemopen(const_cast<char*>(text), std::strlen(text), "r")
                        : std::fopen(path.c_str(), "r");
        ASSERT_NE(fp, nullptr) << path;
        ASSERT_EQ(grid->read(fp), 1) << grid->getReadError();
        std::fclose(fp);
        solver = std::make_unique<Solver>(grid.get());
        show(PuzzleWindow::PLAYER, "");
    }

    // The maker on a 10 x 12 drawing that writes to output.
    void openMaker(const std::string& output = "/tmp/unused-puzzle.txt")
    {
        // No solver is made here, so show passes the window a null pointer for it. Rows come
        // first: in lists of marks, square (r, c) has the number r * 12 + c.
        grid = std::make_unique<Grid>(Grid::DRAWING);
        grid->setSize(10, 12);
        show(PuzzleWindow::MAKER, output);
    }

    void show(PuzzleWindow::Program program, const std::string& output)
    {
        top = new QWidget;
        window = std::make_unique<PuzzleWindow>(program, grid.get(), solver.get(), output);
        window->build(top);
        SoQt::show(top);
        PuzzleWindow::fixSize(top);
        settle();
    }

    void TearDown() override
    {
        if (Message::showing())
            dismissMessage();
        // The window goes before top, whose widgets it was built on, and before the grid it points
        // to. A test that opened nothing gets here with both pointers null, which reset and delete
        // accept.
        window.reset();
        delete top;
        settle();
    }

    QWidget* surface() const { return window->getScene()->getRenderArea()->getGLWidget(); }

    // The middle of square (r, c) on the drawing surface.
    QPoint square(int r, int c) const
    {
        // The clues share the surface with the squares: they take getMaxRowSpecs cells at the left
        // and getMaxColSpecs cells at the top. For the cup that is 3 + 10 = 13 cells across 270
        // pixels and 4 + 10 = 14 down 290, so the middle of (0, 0) is at 3.5 / 13 * 270 = 72 and
        // 4.5 / 14 * 290 = 93, rounded down.
        GridScene* scene = window->getScene();
        SbVec2s size = scene->getSize();
        double across = grid->getNumCols() + scene->getMaxRowSpecs();
        double down = grid->getNumRows() + scene->getMaxColSpecs();
        return QPoint(static_cast<int>((c + 0.5 + scene->getMaxRowSpecs()) / across * size[0]),
                      static_cast<int>((r + 0.5 + scene->getMaxColSpecs()) / down * size[1]));
    }

    // button is the one that went down or up, held the ones that are down afterwards. As in Qt's
    // own events, a press has both, a move has no button of its own and a release no longer holds
    // the one let go.
    void mouse(QEvent::Type type, QPoint at, Qt::MouseButton button, Qt::MouseButtons held)
    {
        QMouseEvent event(type, at, surface()->mapToGlobal(at), button, held, Qt::NoModifier);
        QApplication::sendEvent(surface(), &event);
    }

    // A stroke with one button from square to square.
    void stroke(std::vector<QPoint> path, Qt::MouseButton button = Qt::LeftButton)
    {
        mouse(QEvent::MouseButtonPress, path.front(), button, button);
        for (size_t i = 1; i < path.size(); i++)
            mouse(QEvent::MouseMove, path[i], Qt::NoButton, button);
        mouse(QEvent::MouseButtonRelease, path.back(), button, Qt::NoButton);
        settle();
    }

    void trigger(const char* name)
    {
        // The action is triggered directly, as a menu choice or a shortcut would do. Qt ignores
        // this for a disabled action, so if an item is grey when it should not be, the effect that
        // the test looks for does not appear.
        QAction* item = window->getAction(name);
        ASSERT_NE(item, nullptr) << name;
        item->trigger();
        settle();
    }

    // Opens and closes "Edit", as the user would to look at it.
    void openEdit()
    {
        QMenu* edit = window->getMenu("Edit");
        ASSERT_NE(edit, nullptr);
        edit->popup(top->mapToGlobal(QPoint(0, 0)));
        settle();
        edit->hide();
    }

    bool enabled(const char* name) { return window->getAction(name)->isEnabled(); }

    std::unique_ptr<Grid> grid;
    std::unique_ptr<Solver> solver;
    std::unique_ptr<PuzzleWindow> window;
    QWidget* top = nullptr;
};

TEST_F(WindowFixture, ExamplePuzzleOpensA270By290RenderAreaThatKeepsItsSize)
{
    openPlayer();
    EXPECT_EQ(surface()->size(), QSize(270, 290));
    EXPECT_EQ(window->getScene()->getRenderArea()->getViewportRegion().getWindowSize(),
              SbVec2s(270, 290));
    // The menu bar on top, the render area below it, the window no larger.
    QWidget* holder = window->getScene()->buildWidget(window->getForm());
    // QRect counts bottom as the last row of pixels inside, top + height - 1, so the render area
    // begins one below it without a gap.
    EXPECT_EQ(holder->geometry().top(), window->getMenuBar()->geometry().bottom() + 1);
    EXPECT_EQ(top->width(), 270);
    EXPECT_EQ(top->height(), window->getMenuBar()->height() + 290);
    EXPECT_EQ(top->minimumSize(), top->size());
    EXPECT_EQ(top->maximumSize(), top->size());
}

struct Item {
    const char* menu;
    const char* name;
    const char* label;
    const char* shown;  // after the label, as the menu shows it
    const char* keys;   // the shortcut
};

void
expectMenus(const PuzzleWindow& window, const std::vector<const char*>& titles,
            const std::vector<Item>& items)
{
    QList<QAction*> bar = window.getMenuBar()->actions();
    // The bar must have exactly these titles in this order. The items are checked less strictly:
    // each must be in its menu, but its place there and items not listed go unnoticed.
    ASSERT_EQ(bar.size(), static_cast<int>(titles.size()));
    for (size_t i = 0; i < titles.size(); i++)
        EXPECT_EQ(bar[static_cast<int>(i)]->text().toStdString(), titles[i]);
    for (const Item& item : items) {
        QMenu* menu = window.getMenu(item.menu);
        ASSERT_NE(menu, nullptr) << item.menu;
        QAction* action = window.getAction(item.name);
        ASSERT_NE(action, nullptr) << item.name;
        EXPECT_TRUE(menu->actions().contains(action)) << item.name;
        // The text holds both parts with a tab between them: "Quit\tAlt+q" splits into the label
        // "Quit" and the shown "Alt+q". An item without a tab gives an empty second part, as Help
        // should.
        QString text = action->text();
        QString label = text.section('\t', 0, 0), shown = text.section('\t', 1);
        EXPECT_EQ(label.toStdString(), item.label);
        EXPECT_EQ(shown.toStdString(), item.shown) << item.name;
        EXPECT_EQ(action->shortcut(), QKeySequence(item.keys)) << item.name;
    }
}

TEST_F(WindowFixture, PlayerMenusHaveTheirItemsAndAccelerators)
{
    openPlayer();
    expectMenus(*window, {"File", "Edit", "Solve"},
                {{"File", "Help", "Help", "", ""},
                 {"File", "Quit", "Quit", "Alt+q", "Alt+Q"},
                 {"Edit", "Undo", "Undo", "u", "U"},
                 {"Edit", "Redo", "Redo", "r", "R"},
                 {"Edit", "Clear", "Clear", "c", "C"},
                 {"Solve", "Test Solvability", "Test solvability", "t", "T"},
                 {"Solve", "SolveOne", "Solve one line", "s", "S"},
                 {"Solve", "SolveAll", "Solve all", "S", "Shift+S"}});
    // Separators after Help, Redo and Test solvability.
    EXPECT_TRUE(window->getMenu("File")->actions()[1]->isSeparator());
    EXPECT_TRUE(window->getMenu("Edit")->actions()[2]->isSeparator());
    EXPECT_TRUE(window->getMenu("Solve")->actions()[1]->isSeparator());
}

TEST_F(WindowFixture, MakerMenusHaveTheirItemsAndAccelerators)
{
    openMaker();
    expectMenus(*window, {"File", "Edit", "Test"},
                {{"File", "Help", "Help", "", ""},
                 {"File", "Write to file", "Write to file", "w", "W"},
                 {"File", "Quit", "Quit", "Alt+q", "Alt+Q"},
                 {"Edit", "Undo", "Undo", "u", "U"},
                 {"Edit", "Redo", "Redo", "r", "R"},
                 {"Edit", "Clear", "Clear", "c", "C"},
                 {"Test", "Test Solvability", "Test solvability", "t", "T"}});
    EXPECT_EQ(window->getAction("SolveAll"), nullptr);
}

// Opening "Edit" shows what can be undone and redone; a new stroke leaves
// nothing to redo.
TEST_F(WindowFixture, EditMenuShowsWhatCanBeUndoneAndRedone)
{
    openPlayer();
    openEdit();
    EXPECT_FALSE(enabled("Undo"));
    EXPECT_FALSE(enabled("Redo"));

    stroke({square(2, 2), square(3, 2), square(5, 3)});
    // (5, 2) is not among the squares passed to stroke. The mouse ends in column 3, yet the stroke
    // that began down column 2 must paint there too.
    EXPECT_EQ(grid->getState(5, 2), FILLED);
    openEdit();
    EXPECT_TRUE(enabled("Undo"));
    EXPECT_FALSE(enabled("Redo"));

    trigger("Undo");
    openEdit();
    EXPECT_FALSE(enabled("Undo"));
    EXPECT_TRUE(enabled("Redo"));
    EXPECT_EQ(states(*grid), std::string(100, '?'));

    stroke({square(7, 1), square(7, 4)}, Qt::MiddleButton);
    EXPECT_EQ(grid->getState(7, 4), EMPTY);
    openEdit();
    EXPECT_TRUE(enabled("Undo"));
    EXPECT_FALSE(enabled("Redo"));
    // The keys work as the items do, whether or not "Edit" was opened.
    trigger("Undo");
    // "Edit" was not opened after this undo, so the command itself must have brought Redo up to
    // date; were it still grey, the trigger below would do nothing.
    EXPECT_TRUE(enabled("Redo"));
    trigger("Redo");
    EXPECT_EQ(grid->getState(7, 4), EMPTY);
}

TEST_F(WindowFixture, RightButtonPaintsSquaresBackToGrey)
{
    openPlayer();
    stroke({square(4, 0), square(4, 8)});
    stroke({square(4, 2), square(4, 5)}, Qt::RightButton);
    // Characters 40 to 49 are row 4. The first stroke filled columns 0 to 8 from two mouse
    // positions, so the squares between them are painted too; the second cleared columns 2 to 5,
    // and column 9 was not touched.
    EXPECT_EQ(states(*grid).substr(40, 10), "##????###?");
}

TEST_F(WindowFixture, TestSolvabilityShowsItsVerdictAndLeavesTheSquares)
{
    openPlayer();
    trigger("Test Solvability");
    EXPECT_EQ(messageText(), "The program found one\nsolution for the current state.");
    EXPECT_EQ(states(*grid), std::string(100, '?'));
    dismissMessage();
    EXPECT_EQ(Message::numShown, 0);
    EXPECT_EQ(visibleMessages(), 0);

    // A wrong square: the test and "Solve all" report the error and leave
    // the grid as it is.
    stroke({square(3, 0), square(3, 1)});
    std::string before = states(*grid);
    trigger("Test Solvability");
    EXPECT_EQ(messageText(), "An error occurred during solving.\nSome squares must be incorrect.");
    dismissMessage();
    trigger("SolveAll");
    EXPECT_EQ(messageText(), "An error occurred during solving.\nSome squares must be incorrect.");
    EXPECT_EQ(states(*grid), before);
}

TEST_F(WindowFixture, SolveAllFillsInTheSolutionAndUndoTakesItBackInOneStep)
{
    openPlayer();
    stroke({square(4, 0), square(4, 8)});
    std::string before = states(*grid);
    trigger("SolveAll");
    EXPECT_EQ(Message::showing(), nullptr);
    EXPECT_TRUE(grid->isSolved());
    EXPECT_EQ(states(*grid).substr(0, 10), ".#..#..#..");
    trigger("Undo");
    EXPECT_EQ(states(*grid), before);
    trigger("Undo");
    EXPECT_EQ(states(*grid), std::string(100, '?'));
}

TEST_F(WindowFixture, SolveOneLineFillsALineAtATime)
{
    openPlayer();
    trigger("SolveOne");
    EXPECT_EQ(Message::showing(), nullptr);
    std::string once = states(*grid);
    EXPECT_NE(once, std::string(100, '?'));
    trigger("SolveOne");
    EXPECT_NE(states(*grid), once);
    trigger("Undo");
    EXPECT_EQ(states(*grid), once);
    trigger("Clear");
    EXPECT_EQ(states(*grid), std::string(100, '?'));
    trigger("Undo");
    EXPECT_EQ(states(*grid), once);
}

// The second message comes while the first shows: it is dropped.
TEST_F(WindowFixture, TwoSolverMessagesInARowShowOneDialog)
{
    openPlayer();
    stroke({square(3, 0), square(3, 1)});
    trigger("Test Solvability");
    // trigger returns while the first box still shows, since messages do not block. Both commands
    // would give the same text here, so the number of boxes is what shows that the second was
    // dropped.
    trigger("SolveAll");
    EXPECT_EQ(visibleMessages(), 1);
    EXPECT_EQ(Message::numShown, 1);
    EXPECT_EQ(messageText(), "An error occurred during solving.\nSome squares must be incorrect.");
    dismissMessage();
    EXPECT_EQ(visibleMessages(), 0);
    EXPECT_EQ(Message::numShown, 0);
    // The next message shows again.
    trigger("Test Solvability");
    EXPECT_EQ(visibleMessages(), 1);
}

TEST_F(WindowFixture, SolveOneLineSaysWhenNoLineCanBeSolved)
{
    openPlayer("", twoByTwo);
    trigger("SolveOne");
    EXPECT_EQ(messageText(), "The program cannot solve another\nrow or column without guessing.");
    dismissMessage();
    trigger("SolveAll");
    EXPECT_EQ(messageText(), "The program found at least two\nsolutions to this puzzle.");
    EXPECT_EQ(states(*grid), "????");
}

TEST_F(WindowFixture, HelpShowsTheHelpFileOrSaysItCannot)
{
    openPlayer();
    char here[4096];
    ASSERT_NE(getcwd(here, sizeof here), nullptr);
    // The help file is looked for from the working directory, which the whole process shares, so
    // it is changed just around the command and put back before later tests run.
    ASSERT_EQ(chdir(TESSA_DIR), 0);
    trigger("Help");
    ASSERT_EQ(chdir(here), 0);
    QWidget* help = HelpWindow::window();
    ASSERT_NE(help, nullptr);
    EXPECT_TRUE(help->isVisible());
    QTextBrowser* text = help->findChild<QTextBrowser*>();
    ASSERT_NE(text, nullptr);
    EXPECT_TRUE(text->toPlainText().contains("Test solvability"));
    help->hide();

    // Without the file: a line on standard error, no window.
    ASSERT_EQ(chdir("/"), 0);
    testing::internal::CaptureStderr();
    trigger("Help");
    std::string said = testing::internal::GetCapturedStderr();
    ASSERT_EQ(chdir(here), 0);
    EXPECT_EQ(said, "Can't display help file\n");
    EXPECT_FALSE(help->isVisible());
}

std::string
contents(const std::string& path)
{
    std::ifstream in(path);
    std::stringstream s;
    s << in.rdbuf();
    return s.str();
}

// The maker: a 2 x 2 checkerboard in the drawing has two solutions; once
// the message is dismissed the four squares are marked, until the next
// stroke.
TEST_F(WindowFixture, MakerMarksWhereTwoSolutionsDifferOnceTheMessageIsRead)
{
    openMaker();
    // (2, 3) and (3, 4) form the checkerboard; its other solution fills (2, 4) and (3, 3). With 12
    // columns these squares are 2 * 12 + 3 = 27, 28, 39 and 40, the marks expected below.
    stroke({square(2, 3)});
    stroke({square(3, 4)});
    stroke({square(6, 1), square(7, 1), square(7, 2), square(7, 3)});
    EXPECT_EQ(grid->getState(7, 3), FILLED);
    trigger("Test Solvability");
    EXPECT_EQ(messageText(), "The program found at least two\nsolutions to this puzzle.");
    EXPECT_TRUE(window->getScene()->getShownMarks().empty());
    dismissMessage();
    EXPECT_EQ(window->getScene()->getShownMarks(), (std::vector<int>{27, 28, 39, 40}));
    stroke({square(9, 9)});
    EXPECT_TRUE(window->getScene()->getShownMarks().empty());

    // A stroke while the message shows: nothing is marked afterwards.
    trigger("Test Solvability");
    // The squares found belong to the drawing as it was tested. This stroke changes it, so marking
    // them on dismissal would point at a drawing that is gone.
    stroke({square(9, 10)});
    dismissMessage();
    EXPECT_TRUE(window->getScene()->getShownMarks().empty());

    // Filling (2, 4) gives row 2 and column 4 a run of two each, so the diagonals can no longer be
    // swapped.
    stroke({square(2, 4)});
    trigger("Test Solvability");
    EXPECT_EQ(messageText(), "The program found one\nsolution to this puzzle.");
    dismissMessage();
    EXPECT_TRUE(window->getScene()->getShownMarks().empty());
}

TEST_F(WindowFixture, MakerWritesThePuzzleOrSaysItCannot)
{
    char path[] = "/tmp/tessamake-window.XXXXXX";
    int fd = mkstemp(path);
    ASSERT_GE(fd, 0);
    close(fd);
    openMaker(path);
    stroke({square(0, 0), square(0, 1), square(0, 2)});
    trigger("Write to file");
    EXPECT_EQ(Message::showing(), nullptr);
    std::string text = contents(path);
    EXPECT_NE(text.find("\n10 12\n"), std::string::npos) << text;
    EXPECT_NE(text.find("# Rows:\n1\t3 \n0\t\n"), std::string::npos) << text;
    std::remove(path);
    // The first window must be closed before openMaker replaces the grid it points to. The test
    // framework calls TearDown again at the end, for the second window.
    TearDown();

    openMaker("/nonexistent/folder/puzzle.txt");
    trigger("Write to file");
    EXPECT_EQ(messageText(), "Can't write to file \"/nonexistent/folder/puzzle.txt\"");
}

TEST_F(WindowFixture, BusyCursorShowsWhileItLives)
{
    EXPECT_EQ(QApplication::overrideCursor(), nullptr);
    {
        // The cursor is set when busy is made and taken back when the block ends. Qt gives a null
        // override cursor when none is set, so the checks outside the block show that nothing is
        // left behind.
        BusyCursor busy;
        ASSERT_NE(QApplication::overrideCursor(), nullptr);
        EXPECT_EQ(QApplication::overrideCursor()->shape(), Qt::WaitCursor);
    }
    EXPECT_EQ(QApplication::overrideCursor(), nullptr);
}

}  // namespace
