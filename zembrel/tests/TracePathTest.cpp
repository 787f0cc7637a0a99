// The positions a trace keeps: every new place, slow moves too; a path
// that runs over its own line again is not kept twice, and where it leaves
// the line a new strip starts on it; the oldest positions go first, strips
// and all.

#include "TracePath.h"

#include <gtest/gtest.h>

#include <cmath>
#include <numeric>

namespace {

SbVec3f
onCircle(float angle, float radius = 1, float z = 0.5f)
{
    return SbVec3f(radius * std::cos(angle), radius * std::sin(angle), z);
}

int
sum(const std::vector<int32_t>& v)
{
    return std::accumulate(v.begin(), v.end(), 0);
}

TEST(TracePath, EveryNewPlaceIsKeptEvenInStepsBelowTheTolerance)
{
    struct Case {
        float step;
        int count;
    };
    for (Case c : {Case{TracePath::retraceTolerance / 10, 300}, Case{0.2f, 30}}) {
        TracePath path(1000);
        for (int i = 0; i < c.count; i++)
            path.add(SbVec3f(c.step * i, 0.3f * std::sin(0.05f * i), 0), TracePath::sameStrip);
        EXPECT_EQ(path.size(), c.count) << c.step;
        EXPECT_EQ(path.numStrips(), 1);
    }
}

TEST(TracePath, ARoundRunOverAgainKeepsNothingMoreAndClosesOnItself)
{
    const int perTurn = 40;
    const float step = 2 * float(M_PI) / perTurn;
    TracePath path(4000);
    for (int i = 0; i <= perTurn; i++)
        path.add(onCircle(step * i), TracePath::sameStrip);
    // The last position is the first again: the line is closed.
    ASSERT_EQ(path.size(), perTurn + 1);
    EXPECT_LT((path.last() - path[0]).length(), 1e-5f);
    // More turns, on the positions of the first and between them: nothing.
    for (int i = 0; i <= 3 * perTurn; i++)
        path.add(onCircle(step * (i + 0.5f * (i / perTurn))), TracePath::sameStrip);
    EXPECT_EQ(path.size(), perTurn + 1);
    EXPECT_EQ(path.numStrips(), 1);
}

TEST(TracePath, ASwingBackAndForthIsKeptOnce)
{
    TracePath path(4000);
    const int steps = 30;
    for (int swing = 0; swing < 6; swing++)
        for (int i = 0; i <= steps; i++) {
            const int k = swing % 2 == 0 ? i : steps - i;
            path.add(onCircle(1.0f * k / steps, 2.5f), TracePath::sameStrip);
        }
    // The way there, and at most the few positions just at the turn.
    EXPECT_GE(path.size(), steps + 1);
    EXPECT_LE(path.size(), steps + 1 + 2 * 5);
}

TEST(TracePath, LeavingTheLineStartsAStripWhereTheLineWasLeft)
{
    const int perTurn = 40;
    const float step = 2 * float(M_PI) / perTurn;
    TracePath path(4000);
    for (int i = 0; i <= 2 * perTurn + 10; i++)
        path.add(onCircle(step * i), TracePath::sameStrip);
    const int kept = path.size();
    // Off the circle, outwards from where it was last.
    const SbVec3f lastOnLine = onCircle(step * (2 * perTurn + 10));
    path.add(onCircle(step * (2 * perTurn + 10), 1.5f), TracePath::sameStrip);
    ASSERT_EQ(path.size(), kept + 2);
    ASSERT_EQ(path.numStrips(), 2);
    EXPECT_LT((path[kept] - lastOnLine).length(), 1e-5f);
    const std::vector<int32_t> strips = path.stripLengths();
    EXPECT_EQ(strips.back(), 2);
    EXPECT_EQ(sum(strips), path.size());
}

TEST(TracePath, ANewStripIsAlwaysKept)
{
    TracePath path(100);
    path.add(SbVec3f(0, 0, 0), TracePath::sameStrip);
    path.add(SbVec3f(1, 0, 0), TracePath::sameStrip);
    path.add(SbVec3f(0.5f, 0, 0), TracePath::newStrip);
    EXPECT_EQ(path.size(), 3);
    EXPECT_EQ(path.numStrips(), 2);
}

TEST(TracePath, TheOldestGoFirstStripsAndAll)
{
    const int most = 50;
    TracePath path(most);
    // A first strip of 10, then a second of 60 new places.
    for (int i = 0; i < 10; i++)
        path.add(SbVec3f(float(i), 5, 0), TracePath::sameStrip);
    for (int i = 0; i < 60; i++)
        path.add(SbVec3f(float(i), -5, 0), i == 0 ? TracePath::newStrip : TracePath::sameStrip);
    ASSERT_EQ(path.size(), most);
    EXPECT_EQ(path[0], SbVec3f(10, -5, 0));
    EXPECT_EQ(path.last(), SbVec3f(59, -5, 0));
    EXPECT_EQ(path.numStrips(), 1);
    EXPECT_EQ(path.stripLengths(), std::vector<int32_t>{most});
    // Places whose positions have gone are new places again.
    path.add(SbVec3f(0, 5, 0), TracePath::newStrip);
    path.add(SbVec3f(1, 5, 0), TracePath::sameStrip);
    EXPECT_EQ(path.last(), SbVec3f(1, 5, 0));
    EXPECT_EQ(sum(path.stripLengths()), most);

    path.clear();
    EXPECT_EQ(path.size(), 0);
    EXPECT_EQ(path.numStrips(), 0);
}

}  // namespace
