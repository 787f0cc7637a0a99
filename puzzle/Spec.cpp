/*
 * Creates zeroed clues and compares them by their counted runs.
 */
#include "Spec.h"

#include <algorithm>

Spec::Spec(int n)
    : numRuns(std::max(n, 0)), runs(std::max(n, 1), 0)
{
}

bool
Spec::operator==(const Spec& other) const
{
    // Checking counts first keeps std::equal inside other.runs.
    return numRuns == other.numRuns &&
           std::equal(runs.begin(), runs.begin() + numRuns, other.runs.begin());
}
