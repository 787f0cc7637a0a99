#ifndef PUZZLE_PUZZLE_WINDOW_H
#define PUZZLE_PUZZLE_WINDOW_H

// The main window of tessa (the player) and tessamake (the maker): a form
// holding the menu bar on top and the grid's render area below, of a size
// that cannot be changed, and the menu commands.
//
//   tessa      File: Help, Quit             Alt+q
//              Edit: Undo u, Redo r, Clear c
//              Solve: Test solvability t, Solve one line s, Solve all S
//   tessamake  File: Help, Write to file w, Quit Alt+q
//              Edit: as tessa's
//              Test: Test solvability t
//
// Menu items are named after their labels, except "Test Solvability",
// "SolveOne" and "SolveAll".  Results and problems show in the Message
// dialog; the solver's work shows the busy cursor.

#include "Grid.h"
#include "GridScene.h"
#include "Solver.h"

#include <QString>

#include <memory>
#include <string>
#include <vector>

class QAction;
class QMenu;
class QMenuBar;
class QWidget;

class PuzzleWindow {
  public:
    enum Program {
        PLAYER,  // tessa
        MAKER    // tessamake
    };

    // The help file both programs show.
    static const char* const helpFile;

    // The window of a program over grid.  The player's solver works on
    // grid; the maker writes its puzzles to outputFile.
    PuzzleWindow(Program program, Grid* grid, Solver* solver, const std::string& outputFile);
    ~PuzzleWindow();

    PuzzleWindow(const PuzzleWindow&) = delete;
    PuzzleWindow& operator=(const PuzzleWindow&) = delete;

    // The form inside topLevel: menu bar attached on top, the grid's
    // render area below it.
    QWidget* build(QWidget* topLevel);

    // Once topLevel is shown: its size becomes both its least and its
    // greatest, so the window cannot be resized.
    static void fixSize(QWidget* topLevel);

    // Each time "Edit" opens (and after every change of the grid): "Undo"
    // and "Redo" sensitive only when there is something to undo or redo.
    void updateEditMenu();

    // The item with this name (see above), a menu by its title.
    QAction* getAction(const QString& name) const;
    QMenu* getMenu(const QString& title) const;
    QMenuBar* getMenuBar() const { return menuBar; }
    QWidget* getForm() const { return form; }
    GridScene* getScene() const { return scene.get(); }

  private:
    QMenu* addMenu(const char* title);
    QAction* addItem(QMenu* menu, const char* label, const char* name, const char* keys,
                     const char* shown, void (PuzzleWindow::*command)());

    void help();
    void quit();
    void undo();
    void redo();
    void clear();
    void testSolvability();
    void solveOneLine();
    void solveAll();
    void writeToFile();
    void testDrawing();
    void gridChanged();
    void showMessage(const char* text);

    Program program;
    Grid* grid;
    Solver* solver;
    std::string outputFile;
    std::unique_ptr<GridScene> scene;

    QWidget* form;
    QMenuBar* menuBar;
    QMenu* editMenu;
    QAction* undoItem;
    QAction* redoItem;

    // Squares to mark once the message of the last test is dismissed,
    // unless the drawing changes first.
    std::vector<int> pendingMarks;
};

#endif
