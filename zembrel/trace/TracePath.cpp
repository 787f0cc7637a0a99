#include "TracePath.h"

#include <algorithm>
#include <cmath>

namespace {

// A cell's side: segments up to twice as long are found from either end.
const float cellSize = 0.15f;
// The segments drawn last, up to this length along the line back from its
// end, are not looked at: a slow move would find itself on them.
const float recentLength = 3 * TracePath::retraceTolerance;

float
distanceToSegment(const SbVec3f& p, const SbVec3f& a, const SbVec3f& b)
{
    const SbVec3f ab = b - a;
    const float lengthSquared = ab.dot(ab);
    float t = lengthSquared > 0 ? (p - a).dot(ab) / lengthSquared : 0;
    t = std::max(0.0f, std::min(1.0f, t));
    return (p - (a + ab * t)).length();
}

}  // namespace

TracePath::TracePath(int most) : capacity(most > 1 ? size_t(most) : 2) {}

void
TracePath::clear()
{
    points.clear();
    arc.clear();
    starts.clear();
    cells.clear();
    skipping = false;
}

TracePath::CellKey
TracePath::cellOf(const SbVec3f& p, int dx, int dy, int dz)
{
    // 21 bits a coordinate: scenes far larger than any table fold over,
    // which only costs a few more segments to look at.
    const int64_t mask = (int64_t(1) << 21) - 1;
    auto index = [](float v, int d) {
        const float c = std::floor(v / cellSize);
        return int64_t(std::isfinite(c) ? std::max(-1e6f, std::min(1e6f, c)) : 0) + d;
    };
    return ((index(p[0], dx) & mask) << 42) | ((index(p[1], dy) & mask) << 21) |
           (index(p[2], dz) & mask);
}

bool
TracePath::add(const SbVec3f& p, Continuation how)
{
    if (how == newStrip || points.empty()) {
        skipping = false;
        keep(p, true);
        return true;
    }
    // The segment the position would add, from where the axle was last:
    // drawn already when its end and its middle lie on the line.
    // Going on from the end of the line, the segments just drawn up to it
    // do not count (a slow move would find itself on them); going along
    // the line elsewhere, every segment does.
    const SbVec3f& from = skipping ? lastSkipped : points.back();
    const bool fromEnd = !skipping;
    if (isOnLine(p, fromEnd) && isOnLine((from + p) * 0.5f, fromEnd)) {
        skipping = true;
        lastSkipped = p;
        return false;
    }
    if (skipping) {
        // Off the line again: from where it was last seen on it.
        skipping = false;
        keep(lastSkipped, true);
    }
    keep(p, false);
    return true;
}

bool
TracePath::isOnLine(const SbVec3f& p, bool leaveOutRecent) const
{
    const size_t n = points.size();
    if (n < 2)
        return false;
    // Where the strip drawn last begins, and how far along the line its
    // end is.
    const size_t lastStrip = size_t(std::max(lastStripSerial, firstSerial) - firstSerial);
    const double end = arc[n - 1];
    for (int dx = -1; dx <= 1; dx++)
        for (int dy = -1; dy <= 1; dy++)
            for (int dz = -1; dz <= 1; dz++) {
                auto found = cells.find(cellOf(p, dx, dy, dz));
                if (found == cells.end())
                    continue;
                for (int64_t serial : found->second) {
                    const size_t i = size_t(serial - firstSerial);
                    // The segments that end at i and that begin at i.
                    for (size_t j : {i, i + 1}) {
                        if (j == 0 || j >= n || starts[j])
                            continue;
                        if (leaveOutRecent && j >= lastStrip && end - arc[j] < recentLength)
                            continue;
                        if (distanceToSegment(p, points[j - 1], points[j]) <= retraceTolerance)
                            return true;
                    }
                }
            }
    return false;
}

void
TracePath::keep(const SbVec3f& p, bool startsStrip)
{
    if (points.size() >= capacity)
        dropOldest();
    const double along =
        points.empty() ? 0 : arc.back() + (startsStrip ? 0 : (p - points.back()).length());
    const int64_t serial = firstSerial + int64_t(points.size());
    if (startsStrip || points.empty())
        lastStripSerial = serial;
    starts.push_back(startsStrip || points.empty());
    points.push_back(p);
    arc.push_back(along);
    cells[cellOf(p)].push_back(serial);
}

void
TracePath::dropOldest()
{
    auto cell = cells.find(cellOf(points.front()));
    if (cell != cells.end()) {
        std::vector<int64_t>& serials = cell->second;
        serials.erase(std::remove(serials.begin(), serials.end(), firstSerial), serials.end());
        if (serials.empty())
            cells.erase(cell);
    }
    points.pop_front();
    arc.pop_front();
    starts.pop_front();
    firstSerial++;
    if (!starts.empty())
        starts.front() = true;
}

std::vector<int32_t>
TracePath::stripLengths() const
{
    std::vector<int32_t> lengths;
    for (size_t i = 0; i < points.size(); i++) {
        if (starts[i])
            lengths.push_back(0);
        lengths.back()++;
    }
    return lengths;
}

int
TracePath::numStrips() const
{
    return int(std::count(starts.begin(), starts.end(), true));
}
