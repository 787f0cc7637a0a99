#ifndef PUZZLE_SPEC_H
#define PUZZLE_SPEC_H

// One line's clue: the lengths of its runs of filled squares, in line
// order.  At least one slot is always allocated, so runs[0] exists even for
// a clue without runs.

#include <vector>

class Spec {
  public:
    explicit Spec(int n = 0);

    bool operator==(const Spec& other) const;
    bool operator!=(const Spec& other) const { return !(*this == other); }

    int numRuns;
    std::vector<int> runs;
};

#endif
