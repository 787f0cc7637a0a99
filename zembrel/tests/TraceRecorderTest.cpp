// The trace recorder: positions taken only when a marked axle moves
// (dragged directly or carried by its mechanism), the bound on a trace's
// length, clearing and marking again, colours of their own, moving a
// trace to the axle that stands for its old one, and finding the axle a
// click is on.

#include "Axle.h"
#include "LinkTestSupport.h"
#include "TraceRecorder.h"
#include "Wheel.h"

#include "WorldInfo.h"

#include <Inventor/SbViewVolume.h>

#include <gtest/gtest.h>

#include <cmath>

namespace {

using linktest::near;

class TraceRecorderTest : public ::testing::Test {
  protected:
    void SetUp() override
    {
        linktest::initWithResources();
        recorder = new TraceRecorder;
        axle = new Axle;
        axle->ref();
        axle->origin = SbVec3f(1, 2, 0.5f);
    }
    void TearDown() override
    {
        delete recorder;
        axle->unref();
    }
    void moveTo(const SbVec3f& p)
    {
        axle->origin = p;
        linktest::processSensors();
    }

    TraceRecorder* recorder = nullptr;
    Axle* axle = nullptr;
};

TEST_F(TraceRecorderTest, PositionsAreTakenOnlyWhenTheAxleMoves)
{
    recorder->mark(axle);
    ASSERT_EQ(recorder->getNumTraces(), 1);
    ASSERT_EQ(recorder->getNumPoints(0), 1);
    EXPECT_TRUE(near(recorder->getPoint(0, 0), SbVec3f(1, 2, 0.5f)));

    // Notified but not moved: set to the same place, touched, moved by less
    // than a step.
    axle->origin = SbVec3f(1, 2, 0.5f);
    axle->origin.touch();
    moveTo(SbVec3f(1 + TraceRecorder::minStep / 4, 2, 0.5f));
    EXPECT_EQ(recorder->getNumPoints(0), 1);

    moveTo(SbVec3f(1.5f, 2, 0.5f));
    moveTo(SbVec3f(1.5f, 2.5f, 0.5f));
    ASSERT_EQ(recorder->getNumPoints(0), 3);
    EXPECT_TRUE(near(recorder->getPoint(0, 2), SbVec3f(1.5f, 2.5f, 0.5f)));
    // The line lies in the axle's plane.
    for (int i = 0; i < 3; i++)
        EXPECT_FLOAT_EQ(recorder->getPoint(0, i)[2], 0.5f);
    EXPECT_EQ(recorder->getNumStrips(0), 1);
}

TEST_F(TraceRecorderTest, AnAxleCarriedByItsMechanismIsTraced)
{
    // The rim axle of a wheel is driven by the wheel's engines: turning the
    // centre axle, as a motor does, moves it around the rim.
    Wheel* wheel = new Wheel;
    wheel->ref();
    wheel->radius = 1;
    wheel->getOriginAxle()->origin = SbVec3f(0, 0, 0);
    Axle* rim = wheel->getInertAxle();
    linktest::processSensors();
    recorder->mark(rim);
    const int steps = 40;
    for (int i = 1; i <= steps; i++) {
        wheel->getOriginAxle()->zRotation = 2 * float(M_PI) * i / steps;
        linktest::processSensors();
    }
    ASSERT_EQ(recorder->getNumPoints(0), steps + 1);
    for (int i = 0; i <= steps; i++)
        EXPECT_NEAR(recorder->getPoint(0, i).length(), 1.0f, 1e-4f) << i;
    // One full turn: the path closes on itself.
    EXPECT_TRUE(near(recorder->getPoint(0, 0), recorder->getPoint(0, steps)));
    // A second turn runs over the same line: nothing more to keep.
    for (int i = 1; i <= steps; i++) {
        wheel->getOriginAxle()->zRotation = 2 * float(M_PI) * (1 + (i - 0.5f) / steps);
        linktest::processSensors();
    }
    EXPECT_EQ(recorder->getNumPoints(0), steps + 1);
    delete recorder;
    recorder = nullptr;
    wheel->unref();
}

TEST_F(TraceRecorderTest, ATraceKeepsTheLastMaxPointsPositions)
{
    recorder->mark(axle);
    const int extra = 25;
    const int moves = TraceRecorder::maxPoints + extra;
    for (int i = 1; i <= moves; i++)
        moveTo(SbVec3f(0.01f * i, 0, 0));
    ASSERT_EQ(recorder->getNumPoints(0), TraceRecorder::maxPoints);
    // Positions 0 (the mark) to `extra` have gone, oldest first.
    EXPECT_TRUE(near(recorder->getPoint(0, 0), SbVec3f(0.01f * (extra + 1), 0, 0)));
    EXPECT_TRUE(
        near(recorder->getPoint(0, TraceRecorder::maxPoints - 1), SbVec3f(0.01f * moves, 0, 0)));
    EXPECT_EQ(recorder->getNumStrips(0), 1);
}

TEST_F(TraceRecorderTest, ClearRemovesTheLinesAndKeepsTheMarks)
{
    Axle* other = new Axle;
    other->ref();
    recorder->mark(axle);
    recorder->mark(other);
    moveTo(SbVec3f(3, 3, 0));
    other->origin = SbVec3f(-1, 0, 0);
    linktest::processSensors();
    ASSERT_EQ(recorder->getNumPoints(0), 2);
    ASSERT_EQ(recorder->getNumPoints(1), 2);

    recorder->clearTraces();
    ASSERT_EQ(recorder->getNumTraces(), 2);
    EXPECT_TRUE(recorder->isMarked(axle));
    EXPECT_TRUE(recorder->isMarked(other));
    // Each starts again from where its axle stands, and goes on recording.
    EXPECT_EQ(recorder->getNumPoints(0), 1);
    EXPECT_TRUE(near(recorder->getPoint(0, 0), SbVec3f(3, 3, 0)));
    EXPECT_EQ(recorder->getNumPoints(1), 1);
    moveTo(SbVec3f(4, 3, 0));
    EXPECT_EQ(recorder->getNumPoints(0), 2);

    recorder->clearAll();
    EXPECT_EQ(recorder->getNumTraces(), 0);
    EXPECT_FALSE(recorder->isMarked(axle));
    moveTo(SbVec3f(5, 3, 0));
    other->unref();
}

TEST_F(TraceRecorderTest, UnmarkingRemovesTheTraceAndMarkingAgainStartsAFreshOne)
{
    EXPECT_TRUE(recorder->toggleMark(axle));
    moveTo(SbVec3f(2, 2, 0));
    EXPECT_FALSE(recorder->toggleMark(axle));
    EXPECT_EQ(recorder->getNumTraces(), 0);
    moveTo(SbVec3f(3, 2, 0));
    EXPECT_TRUE(recorder->toggleMark(axle));
    ASSERT_EQ(recorder->getNumPoints(0), 1);
    EXPECT_TRUE(near(recorder->getPoint(0, 0), SbVec3f(3, 2, 0)));
}

TEST_F(TraceRecorderTest, EachTraceHasAColourOfItsOwnAndAFreedColourIsTakenAgain)
{
    std::vector<Axle*> axles;
    for (int i = 0; i < 4; i++) {
        axles.push_back(new Axle);
        axles.back()->ref();
        recorder->mark(axles.back());
    }
    for (int i = 0; i < 4; i++)
        for (int j = i + 1; j < 4; j++)
            EXPECT_NE(recorder->getColor(i), recorder->getColor(j)) << i << " " << j;
    const SbColor second = recorder->getColor(1);
    recorder->unmark(axles[1]);
    recorder->mark(axle);
    EXPECT_EQ(recorder->getColor(3), second);
    delete recorder;
    recorder = nullptr;
    for (Axle* a : axles)
        a->unref();
}

TEST_F(TraceRecorderTest, AMovedTraceKeepsItsLineAndGoesOnFromTheNewAxleWithoutAStroke)
{
    recorder->mark(axle);
    moveTo(SbVec3f(2, 2, 0.5f));
    Axle* standIn = new Axle;
    standIn->ref();
    standIn->origin = SbVec3f(1, 2, 0.5f);

    recorder->setTracedAxle(0, standIn);
    EXPECT_FALSE(recorder->isMarked(axle));
    EXPECT_TRUE(recorder->isMarked(standIn));
    ASSERT_EQ(recorder->getNumPoints(0), 3);
    EXPECT_EQ(recorder->getNumStrips(0), 2);
    EXPECT_TRUE(near(recorder->getPoint(0, 2), SbVec3f(1, 2, 0.5f)));
    // The old axle is no longer heard, the new one is.
    moveTo(SbVec3f(7, 7, 0));
    EXPECT_EQ(recorder->getNumPoints(0), 3);
    standIn->origin = SbVec3f(1, 3, 0.5f);
    linktest::processSensors();
    EXPECT_EQ(recorder->getNumPoints(0), 4);

    // Without an axle the trace waits and keeps its line.
    recorder->setTracedAxle(0, nullptr);
    EXPECT_EQ(recorder->getTracedAxle(0), nullptr);
    EXPECT_EQ(recorder->getNumPoints(0), 4);
    standIn->origin = SbVec3f(1, 4, 0.5f);
    linktest::processSensors();
    EXPECT_EQ(recorder->getNumPoints(0), 4);
    delete recorder;
    recorder = nullptr;
    standIn->unref();
}

TEST_F(TraceRecorderTest, AClickNextToAnAxleFindsItAndTheOneInFrontOfTheSameSpot)
{
    WorldInfo world;
    world.addNewWheel();  // centre (-1, 1.5), rim axle at (0, 1.5)
    Wheel* wheel = static_cast<Wheel*>(world.getCurrentPiece());
    world.addNewAxle();
    Axle* back = static_cast<Axle*>(world.getCurrentPiece());
    back->origin = SbVec3f(3, 3, -1);
    world.addNewAxle();
    Axle* front = static_cast<Axle*>(world.getCurrentPiece());
    front->origin = SbVec3f(3, 3, 1);
    linktest::processSensors();

    // Looking down -z at 10 x 10 units around the origin, 40 pixels a unit.
    SbViewVolume view;
    view.ortho(-5, 5, -5, 5, 1, 40);
    view.translateCamera(SbVec3f(0, 0, 20));
    const SbVec2s window(400, 400);
    auto pixel = [](float x, float y) { return SbVec2s(short(200 + x * 40), short(200 - y * 40)); };
    auto near = [&](SbVec2s p) { return TraceRecorder::axleNear(&world, view, window, p); };

    EXPECT_EQ(near(pixel(-1, 1.5f)), wheel->getOriginAxle());
    EXPECT_EQ(near(pixel(0, 1.5f) + SbVec2s(5, -6)), wheel->getInertAxle());
    // Farther than the radius from every axle.
    EXPECT_EQ(near(pixel(0, 1.5f) + SbVec2s(short(TraceRecorder::pickRadius) + 1, 0)), nullptr);
    EXPECT_EQ(near(pixel(1.5f, -2)), nullptr);
    // Of two axles within reach, the nearer on the screen.
    world.addNewAxle();
    Axle* beside = static_cast<Axle*>(world.getCurrentPiece());
    beside->origin = SbVec3f(3.2f, 3, -5);
    EXPECT_EQ(near(pixel(3.15f, 3)), beside);
    // Two axles on one spot: the one in front.
    EXPECT_EQ(near(pixel(3, 3)), front);
    front->origin = SbVec3f(3, 3, -2);
    EXPECT_EQ(near(pixel(3, 3)), back);
    EXPECT_EQ(TraceRecorder::axleNear(nullptr, view, window, pixel(3, 3)), nullptr);
}

}  // namespace
