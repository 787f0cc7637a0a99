/*
 * Collects the square changes of one undoable group, oldest first.
 */
#include "Change.h"

Change::Change()
    : next(nullptr), prev(nullptr)
{
}

void
Change::add(int row, int col, SqState oldState, SqState newState)
{
    // Record holds newState before oldState, so the two swap places here.
    records.push_back(Record{row, col, newState, oldState});
}
