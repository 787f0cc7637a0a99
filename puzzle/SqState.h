#ifndef PUZZLE_SQ_STATE_H
#define PUZZLE_SQ_STATE_H

// The state of one puzzle square, and the square itself.  A grid keeps its
// squares in one row-major array; lines point into it.

enum SqState {
    UNKNOWN = 0,    // not decided yet (puzzle mode)
    FILLED = 1,     // part of the picture
    EMPTY = 2       // known to be blank
};

struct Square {
    int row = 0;
    int col = 0;
    SqState state = UNKNOWN;
};

#endif
