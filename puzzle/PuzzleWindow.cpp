/*
 * Builds the menus around the grid's drawing area and turns menu choices into calls on the grid,
 * the solver or PuzzleCommands. build() must come before a command runs, since it creates the form
 * handed to the message and help dialogs. Commands that change the grid, and strokes reported by
 * the scene, end in gridChanged(), which drops pending marks and refreshes Undo and Redo. The grid
 * and the solver are borrowed and must outlive their use here; the scene is owned.
 */
#include "PuzzleWindow.h"

#include "BusyCursor.h"
#include "HelpWindow.h"
#include "Message.h"
#include "PuzzleCommands.h"

#include <Inventor/Qt/SoQt.h>

#include <QAction>
#include <QKeySequence>
#include <QMenu>
#include <QMenuBar>
#include <QVBoxLayout>
#include <QWidget>

#include <cstdio>

const char* const PuzzleWindow::helpFile = "tessaHelp.sho";

PuzzleWindow::PuzzleWindow(Program p, Grid* g, Solver* s, const std::string& output)
    : program(p), grid(g), solver(s), outputFile(output), scene(std::make_unique<GridScene>(g)),
      form(nullptr), menuBar(nullptr), editMenu(nullptr), undoItem(nullptr), redoItem(nullptr)
{
    scene->setStrokeCallback([this] { gridChanged(); });
}

PuzzleWindow::~PuzzleWindow() = default;

QWidget*
PuzzleWindow::build(QWidget* topLevel)
{
    form = new QWidget(topLevel);
    form->setObjectName("Form");
    QVBoxLayout* layout = new QVBoxLayout(form);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);

    menuBar = new QMenuBar(form);
    menuBar->setObjectName("menuBar");
    layout->setMenuBar(menuBar);

    QMenu* file = addMenu("File");
    addItem(file, "Help", "Help", nullptr, nullptr, &PuzzleWindow::help);
    file->addSeparator();
    if (program == MAKER)
        addItem(file, "Write to file", "Write to file", "W", "w", &PuzzleWindow::writeToFile);
    addItem(file, "Quit", "Quit", "Alt+Q", "Alt+q", &PuzzleWindow::quit);

    editMenu = addMenu("Edit");
    undoItem = addItem(editMenu, "Undo", "Undo", "U", "u", &PuzzleWindow::undo);
    redoItem = addItem(editMenu, "Redo", "Redo", "R", "r", &PuzzleWindow::redo);
    editMenu->addSeparator();
    addItem(editMenu, "Clear", "Clear", "C", "c", &PuzzleWindow::clear);
    // Undo and Redo also have window shortcuts, which Qt ignores while their action is disabled,
    // so gridChanged() refreshes them too; this connection only covers the menu being opened.
    QObject::connect(editMenu, &QMenu::aboutToShow, [this] { updateEditMenu(); });

    if (program == PLAYER) {
        QMenu* solve = addMenu("Solve");
        addItem(solve, "Test solvability", "Test Solvability", "T", "t",
                &PuzzleWindow::testSolvability);
        solve->addSeparator();
        addItem(solve, "Solve one line", "SolveOne", "S", "s", &PuzzleWindow::solveOneLine);
        addItem(solve, "Solve all", "SolveAll", "Shift+S", "S", &PuzzleWindow::solveAll);
    } else {
        QMenu* test = addMenu("Test");
        addItem(test, "Test solvability", "Test Solvability", "T", "t", &PuzzleWindow::testDrawing);
    }

    layout->addWidget(scene->buildWidget(form));
    updateEditMenu();

    // The top level takes the form's size.
    if (topLevel && !topLevel->layout()) {
        QVBoxLayout* fill = new QVBoxLayout(topLevel);
        fill->setContentsMargins(0, 0, 0, 0);
        fill->addWidget(form);
    }
    // Brings the top level to its layout's preferred size, which fixSize() can freeze later.
    if (topLevel)
        topLevel->adjustSize();
    return form;
}

void
PuzzleWindow::fixSize(QWidget* topLevel)
{
    topLevel->setFixedSize(topLevel->size());
}

QMenu*
PuzzleWindow::addMenu(const char* title)
{
    QMenu* menu = menuBar->addMenu(title);
    menu->setObjectName(title);
    return menu;
}

// The menu shows the accelerator as written after the tab, not as the
// key sequence would spell it ("u", not "U").
QAction*
PuzzleWindow::addItem(QMenu* menu, const char* label, const char* name, const char* keys,
                      const char* shown, void (PuzzleWindow::*command)())
{
    // The two-argument arg() fills both places in one pass: "Undo" with "u" becomes "Undo", a tab
    // and "u", and Qt sets the part after the tab apart as the shortcut text.
    QAction* item = menu->addAction(shown ? QString("%1\t%2").arg(label, shown) : QString(label));
    item->setObjectName(name);
    if (keys) {
        item->setShortcut(QKeySequence(keys));
        item->setShortcutContext(Qt::WindowShortcut);
    }
    QObject::connect(item, &QAction::triggered, [this, command] { (this->*command)(); });
    return item;
}

// The search goes down through the menus, because actions are children of the menu they were added
// to, not of the bar. The result is null before build() and for a name no item has.
QAction*
PuzzleWindow::getAction(const QString& name) const
{
    return menuBar ? menuBar->findChild<QAction*>(name) : nullptr;
}

QMenu*
PuzzleWindow::getMenu(const QString& title) const
{
    return menuBar ? menuBar->findChild<QMenu*>(title) : nullptr;
}

void
PuzzleWindow::updateEditMenu()
{
    if (undoItem)
        undoItem->setEnabled(grid->canUndo());
    if (redoItem)
        redoItem->setEnabled(grid->canRedo());
}

void
PuzzleWindow::showMessage(const char* text)
{
    if (text)
        Message::show(form, text);
}

// A stroke, an undo, a solution filled in: what was marked no longer
// belongs to the drawing, and the history has changed.
void
PuzzleWindow::gridChanged()
{
    pendingMarks.clear();
    updateEditMenu();
}

// ---------------------------------------------------------------- File

void
PuzzleWindow::help()
{
    const char* title = program == PLAYER ? "tessa: help" : "tessamake: help";
    if (!HelpWindow::show(form, helpFile, title))
        std::fprintf(stderr, "Can't display help file\n");
}

void
PuzzleWindow::quit()
{
    // Only ends the event loop; control returns to the code that called SoQt::mainLoop().
    SoQt::exitMainLoop();
}

void
PuzzleWindow::writeToFile()
{
    // The temporary string from cannotWrite() lives until showMessage() returns.
    if (!PuzzleCommands::writePuzzle(*grid, outputFile))
        showMessage(PuzzleCommands::cannotWrite(outputFile).c_str());
}

// ---------------------------------------------------------------- Edit

void
PuzzleWindow::undo()
{
    grid->undo();
    gridChanged();
}

void
PuzzleWindow::redo()
{
    grid->redo();
    gridChanged();
}

void
PuzzleWindow::clear()
{
    grid->clear();
    gridChanged();
}

// ---------------------------------------------------------------- Solve

void
PuzzleWindow::testSolvability()
{
    const char* text;
    {
        // The inner block ends the busy cursor before the message appears; text outlives the block
        // because it points to a constant string.
        BusyCursor busy;
        text = PuzzleCommands::testSolvability(*grid);
    }
    showMessage(text);
}

void
PuzzleWindow::solveOneLine()
{
    const char* text;
    {
        BusyCursor busy;
        text = PuzzleCommands::solveOneLine(*grid, *solver);
    }
    // Called whatever the outcome, since text does not tell whether a line went into the grid: it
    // is null both for a decided line and for a finished puzzle.
    gridChanged();
    showMessage(text);
}

void
PuzzleWindow::solveAll()
{
    const char* text;
    {
        BusyCursor busy;
        text = PuzzleCommands::solveAll(*solver);
    }
    gridChanged();
    showMessage(text);
}

// The maker's test; the squares where two solutions differ are marked
// when the user has read the message.
void
PuzzleWindow::testDrawing()
{
    const char* text;
    std::vector<int> differing;
    {
        BusyCursor busy;
        text = PuzzleCommands::testDrawing(*grid, &differing);
    }
    // A message already showing takes these marks along when dismissed.
    pendingMarks = differing;
    // text is never null here, as PuzzleCommands::testDrawing() has a message for each result. The
    // marking waits for the dismissal; if the drawing changes meanwhile, gridChanged() empties
    // pendingMarks and the callback finds nothing to mark.
    Message::show(form, text, [this] {
        if (!pendingMarks.empty())
            scene->setMarks(pendingMarks);
        pendingMarks.clear();
    });
}
