#ifndef PUZZLE_CHANGE_H
#define PUZZLE_CHANGE_H

// One undoable group of square changes in a grid's history, and its links
// to the groups applied before and after it.

#include "SqState.h"

#include <vector>

class Change {
  public:
    struct Record {
        int row;
        int col;
        SqState newState;
        SqState oldState;
    };

    Change();

    Change(const Change&) = delete;
    Change& operator=(const Change&) = delete;

    void add(int row, int col, SqState oldState, SqState newState);

    // Records in the order they were added (oldest first).
    const std::vector<Record>& getRecords() const { return records; }

    Change* next;   // applied after this one (redo direction), or null
    Change* prev;   // applied before this one, or null

  private:
    std::vector<Record> records;
};

#endif
