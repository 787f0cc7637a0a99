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

int
Line::findRoomForward(int i, int n) const
{
    for (;;) {
        int p = findNonMatchForward(i, EMPTY);
        if (p < 0)
            return -1;
        int k = 1;
        while (k < n) {
            if (p + k >= length)
                return -1;
            if (squares[p + k]->state == EMPTY)
                break;
            k++;
        }
        if (k >= n)
            return p;
        i = p + k + 1;
    }
}

int
Line::findRoomBackward(int i, int n) const
{
    for (;;) {
        int p = findNonMatchBackward(i, EMPTY);
        if (p < 0)
            return -1;
        int k = 1;
        while (k < n) {
            if (p - k < 0)
                return -1;
            if (squares[p - k]->state == EMPTY)
                break;
            k++;
        }
        if (k >= n)
            return p;
        i = p - k - 1;
    }
}

Spec
Line::runsFound() const
{
    std::vector<int> found;
    int i = 0;
    for (;;) {
        int start = findMatchForward(i, FILLED);
        if (start < 0)
            break;
        int gap = findMatchForward(start + 1, EMPTY);
        int end = gap < 0 ? length : gap;
        found.push_back(end - start);
        if (gap < 0)
            break;
        i = gap + 1;
    }
    Spec result(static_cast<int>(found.size()));
    std::copy(found.begin(), found.end(), result.runs.begin());
    return result;
}

bool
Line::matchesSpec() const
{
    int wanted = spec ? spec->numRuns : 0;
    int k = 0, i = 0;
    for (;;) {
        int start = findMatchForward(i, FILLED);
        if (start < 0)
            break;
        int gap = findMatchForward(start + 1, EMPTY);
        int end = gap < 0 ? length : gap;
        if (k >= wanted || spec->runs[k] != end - start)
            return false;
        k++;
        if (gap < 0)
            break;
        i = gap + 1;
    }
    return k == wanted;
}
