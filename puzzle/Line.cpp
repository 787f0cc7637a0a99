/*
 * Sizes and copies a line, searches it for room and reads back the runs its states show. The
 * squares are reached through pointers that the owner must set after setLength, so copy writes
 * straight into the owner's squares. runsFound and matchesSpec share one walk over the runs, and
 * their visitor decides whether it goes on.
 */
#include "Line.h"

#include <algorithm>

Line::Line()
    : length(0)
{
}

Line::~Line() = default;

void
Line::setLength(int n)
{
    length = std::max(n, 0);
    squares.assign(length, nullptr);
}

void
Line::copy(const Line* other)
{
    int n = std::min(length, other->length);
    for (int i = 0; i < n; i++)
        *squares[i] = *other->squares[i];
    copySpec(other);
}

void
Line::copySpec(const Line* other)
{
    if (!other->spec)
        spec.reset();
    else if (spec)
        *spec = *other->spec;
    else
        spec = std::make_unique<Spec>(*other->spec);
}

// The search behind findRoomForward (step 1) and findRoomBackward (step -1).
template <int step>
int
Line::findRoom(int i, int n) const
{
    // Each pass tries a block from p and, when an EMPTY square interrupts it, restarts just past
    // that square. With FILLED, FILLED, EMPTY, FILLED, FILLED, FILLED and n = 3 going forward, p =
    // 0 fails at k = 2, i becomes 3 and the result is 3.
    for (;;) {
        int p = step > 0 ? findNonMatchForward(i, EMPTY) : findNonMatchBackward(i, EMPTY);
        if (p < 0)
            return -1;
        int k = 1;
        while (k < n) {
            int q = p + step * k;
            // Later blocks would start still nearer the end, so none of them can fit either.
            if (q < 0 || q >= length)
                return -1;
            if (squares[q]->state == EMPTY)
                break;
            k++;
        }
        if (k >= n)
            return p;
        i = p + step * (k + 1);
    }
}

int
Line::findRoomForward(int i, int n) const
{
    return findRoom<1>(i, n);
}

int
Line::findRoomBackward(int i, int n) const
{
    return findRoom<-1>(i, n);
}

template <class Visit>
void
Line::forEachRunFound(Visit visit) const
{
    int i = 0;
    for (;;) {
        int start = findMatchForward(i, FILLED);
        if (start < 0)
            return;
        int gap = findMatchForward(start + 1, EMPTY);
        int end = gap < 0 ? length : gap;
        if (!visit(end - start) || gap < 0)
            return;
        i = gap + 1;
    }
}

Spec
Line::runsFound() const
{
    std::vector<int> found;
    forEachRunFound([&](int run) {
        found.push_back(run);
        return true;
    });
    Spec result(static_cast<int>(found.size()));
    std::copy(found.begin(), found.end(), result.runs.begin());
    return result;
}

bool
Line::matchesSpec() const
{
    int wanted = spec ? spec->numRuns : 0;
    int k = 0;
    bool same = true;
    forEachRunFound([&](int run) {
        // Testing k first keeps the index in range and spec unread when there is no clue. Too few
        // runs leave same true, which is why the count is compared at the end.
        same = k < wanted && spec->runs[k] == run;
        k++;
        return same;
    });
    return same && k == wanted;
}
