#ifndef ZEMBREL_TRACE_PATH_H
#define ZEMBREL_TRACE_PATH_H

// TracePath: the positions one trace keeps, oldest first, and the strips
// they are drawn in (a new strip begins where the line must not join the
// position before it).  At most `capacity` positions are kept; when more
// come, the oldest go.
//
// A position on the line drawn already is not kept again: one whose
// segment from the position before lies on the line (its end and its
// middle within retraceTolerance of segments of the line, other than the
// ones just drawn up to it) is skipped.  A mechanism that a motor runs round
// and round thus draws its path once and then keeps it, instead of
// drawing the same curve over itself a few thousand positions deep; when
// the path leaves the line, a new strip starts at the last position
// skipped, on the line, so that nothing is missing between the two.
// Segments are found through a grid of cells over the positions kept.

#include <Inventor/SbVec3f.h>

#include <cstdint>
#include <deque>
#include <unordered_map>
#include <vector>

class TracePath {
  public:
    explicit TracePath(int capacity);

    // Whether a position goes on the strip drawn last or starts a new one.
    enum Continuation { sameStrip, newStrip };

    // Takes a position; TRUE when the positions kept changed.
    bool add(const SbVec3f& position, Continuation how);
    void clear();

    int size() const { return int(points.size()); }
    const SbVec3f& operator[](int i) const { return points[size_t(i)]; }
    const SbVec3f& last() const { return points.back(); }
    // The number of positions in each strip, in order.
    std::vector<int32_t> stripLengths() const;
    int numStrips() const;

    // Nearer than this to the line drawn, a position is on it (in scene
    // units: the pieces are a few units long, a pixel of the program's
    // window is a few hundredths of a unit).
    static constexpr float retraceTolerance = 0.01f;

  private:
    // Within the tolerance of a segment; with `leaveOutRecent`, not
    // counting the segments that end just before the end of the line.
    bool isOnLine(const SbVec3f& p, bool leaveOutRecent) const;
    void keep(const SbVec3f& p, bool startsStrip);
    void dropOldest();
    typedef int64_t CellKey;
    static CellKey cellOf(const SbVec3f& p, int dx = 0, int dy = 0, int dz = 0);

    const size_t capacity;
    std::deque<SbVec3f> points;
    std::deque<double> arc;       // length along the line from its first position
    std::deque<bool> starts;      // TRUE where a strip begins
    int64_t firstSerial = 0;      // serial number of points[0]
    int64_t lastStripSerial = 0;  // serial number where the last strip begins
    std::unordered_map<CellKey, std::vector<int64_t>> cells;  // serials by cell
    bool skipping = false;                                    // the last position was on the line
    SbVec3f lastSkipped;
};

#endif
