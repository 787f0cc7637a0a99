#ifndef PUZZLE_LINE_H
#define PUZZLE_LINE_H

// One row or column of a puzzle: pointers to squares that belong to a grid
// or to the solver, plus the line's clue.  The searches look only at the
// squares' states; each returns an index from 0 to length - 1, or -1 when
// there is none (also when the search starts outside the line).

#include "SqState.h"
#include "Spec.h"

#include <algorithm>
#include <memory>
#include <vector>

class Line {
  public:
    Line();
    ~Line();

    Line(const Line&) = delete;
    Line& operator=(const Line&) = delete;

    // A fresh array of n square pointers, all null, for the owner to fill.
    void setLength(int n);

    // Row, column and state of each of other's squares into this line's
    // squares (the lengths must agree), and a copy of other's clue.
    void copy(const Line* other);

    // Only the clue of other (none if it has none).
    void copySpec(const Line* other);

    // The clue, or null.  setSpec takes ownership.
    Spec* getSpec() const { return spec.get(); }
    void setSpec(std::unique_ptr<Spec> s) { spec = std::move(s); }

    SqState stateAt(int i) const { return squares[i]->state; }

    int findMatchForward(int i, SqState s) const;
    int findMatchBackward(int i, SqState s) const;
    int findNonMatchForward(int i, SqState s) const;
    int findNonMatchBackward(int i, SqState s) const;

    // Ends of the block of equal states that starts (ends) at i.
    int findRunForward(int i) const;
    int findRunBackward(int i) const;

    // Start (end) of the nearest n squares from i on (back from i) that
    // hold no EMPTY square.
    int findRoomForward(int i, int n) const;
    int findRoomBackward(int i, int n) const;

    // The runs of FILLED squares as the line's states show them: a run
    // starts at a FILLED square and lasts until the next EMPTY one.
    Spec runsFound() const;

    // True when the runs found equal the clue (no clue counts as no runs).
    bool matchesSpec() const;

    int length;
    std::vector<Square*> squares;

  private:
    template <int step> int findRoom(int i, int n) const;
    // Calls visit(length of the run) for each run found, first to last,
    // until visit returns false.
    template <class Visit> void forEachRunFound(Visit visit) const;

    std::unique_ptr<Spec> spec;
};

// The simple searches are inline: the line solver calls them in its
// innermost loops.

inline int
Line::findMatchForward(int i, SqState s) const
{
    for (i = std::max(i, 0); i < length; i++)
        if (squares[i]->state == s)
            return i;
    return -1;
}

inline int
Line::findMatchBackward(int i, SqState s) const
{
    for (i = std::min(i, length - 1); i >= 0; i--)
        if (squares[i]->state == s)
            return i;
    return -1;
}

inline int
Line::findNonMatchForward(int i, SqState s) const
{
    for (i = std::max(i, 0); i < length; i++)
        if (squares[i]->state != s)
            return i;
    return -1;
}

inline int
Line::findNonMatchBackward(int i, SqState s) const
{
    for (i = std::min(i, length - 1); i >= 0; i--)
        if (squares[i]->state != s)
            return i;
    return -1;
}

inline int
Line::findRunForward(int i) const
{
    if (i < 0 || i >= length)
        return -1;
    SqState s = squares[i]->state;
    while (i + 1 < length && squares[i + 1]->state == s)
        i++;
    return i;
}

inline int
Line::findRunBackward(int i) const
{
    if (i < 0 || i >= length)
        return -1;
    SqState s = squares[i]->state;
    while (i > 0 && squares[i - 1]->state == s)
        i--;
    return i;
}

#endif
