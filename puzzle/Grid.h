#ifndef PUZZLE_GRID_H
#define PUZZLE_GRID_H

// A rectangle of puzzle squares with its rows and columns as lines, each
// line's clue, and the change history that undo and redo walk.
//
// This is the data half of the grid; it needs no window system, so the
// command-line checker links it alone.  A shown grid attaches a Display
// that follows every square change.
//
// Puzzle file (ASCII; "#" starts a comment wherever a number may begin):
//
//     # Created by <login> on <weekday>, <mm/dd/yy> <hh:mm:ss AM>
//
//     <rows> <columns>
//
//
//     # Rows:
//     <count>\t<run> <run> ...      one line per row, top to bottom
//
//     # Cols:
//     <count>\t<run> <run> ...      one line per column, left to right
//
// read() also takes puzzles in the ".non" format (NonFormat), told apart
// by their first word rather than by the file's name.

#include "Line.h"
#include "SqState.h"

#include <cstdio>
#include <ctime>
#include <memory>
#include <string>
#include <vector>

class Change;

class Grid {
  public:
    enum Mode {
        DRAWING = 0,    // squares start EMPTY, no clues shown
        PUZZLE = 1      // squares start UNKNOWN, clues shown
    };

    // The largest number of rows or columns a grid holds.  Files asking for
    // more are refused; so are runs longer than this.
    static constexpr int maxSize = 200;

    // Follows the squares of a shown grid.  Inside a history group the
    // changes come with grouped set, and changesEnded() once at the end.
    class Display {
      public:
        virtual ~Display() = default;
        virtual void squareChanged(int index, SqState state, bool grouped) = 0;
        virtual void changesEnded() = 0;
    };

    explicit Grid(Mode mode);
    ~Grid();

    Grid(const Grid&) = delete;
    Grid& operator=(const Grid&) = delete;

    // Fresh squares (UNKNOWN in puzzle mode, EMPTY in drawing mode), lines
    // without clues, and an empty history.  Returns 0 (and changes nothing)
    // for a size below 0 or above maxSize.
    int setSize(int rows, int cols);

    // Reads a puzzle file; 1 on success, 0 on failure with the reason in
    // getReadError().  The grid may be partly set up after a failure.
    int read(FILE* fp);
    const std::string& getReadError() const { return readError; }

    // Writes the grid as a puzzle file, the clues found from the squares'
    // states.  The first form names the user and the time of day; 1 on
    // success, 0 on a write error.
    int write(FILE* fp) const;
    int write(FILE* fp, const std::string& user, std::time_t when) const;

    // Writes the clues the grid holds, whatever its squares show, in the
    // same layout: a puzzle read in any format comes out in ours.
    int writeClues(FILE* fp, const std::string& user, std::time_t when) const;

    // Other's size, square states and clues.  A puzzle copied from a
    // drawing gets the clues of the drawn picture.
    void copy(const Grid* other);

    // Replaces the line's clue with the runs its squares show.
    static void computeSpec(Line* line);

    // Every square back to its starting state, as one history group.
    void clear();

    // Sets one square's state, recorded in the open history group if any.
    void change(int row, int col, SqState state);

    // True when no square is UNKNOWN (the squares may still break clues).
    bool isSolved() const;

    void beginChange();
    void endChange();
    void undo();
    void redo();
    bool canUndo() const;
    bool canRedo() const;

    Mode getMode() const { return mode; }
    int getNumRows() const { return numRows; }
    int getNumCols() const { return numCols; }
    int getNumSquares() const { return numSquares; }
    SqState getState(int row, int col) const { return squares[row * numCols + col].state; }
    Line* getRow(int r) const { return &rows[r]; }
    Line* getCol(int c) const { return &cols[c]; }

    // Goes up whenever a square's state or a clue may have changed; lets a
    // solver tell that what it learnt about the grid still holds.
    unsigned long getChangeCount() const { return changeCount; }

    void setDisplay(Display* d) { display = d; }

    // The user's login name, for the file header.
    static std::string loginName();

  private:
    void setState(int index, SqState state, bool grouped);
    void freeChanges(Change* first);
    int writeFile(FILE* fp, const std::string& user, std::time_t when, bool held) const;
    static void writeSpec(FILE* fp, const Spec& spec);
    bool fail(const std::string& why);

    Mode mode;
    int numRows, numCols, numSquares;
    std::vector<Square> squares;
    std::unique_ptr<Line[]> rows;
    std::unique_ptr<Line[]> cols;

    Change* history;        // the base group, never undone
    Change* current;        // the last applied group
    Change* openChange;     // the group being recorded, or null

    Display* display;
    unsigned long changeCount;
    int numUnknown;         // squares in state UNKNOWN
    std::string readError;
};

#endif
