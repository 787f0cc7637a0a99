// The simulation: events in time order, bounces, shot hits, pillars and
// the broadcast record.

#include "Simulation.h"

#include <gtest/gtest.h>

#include <cmath>
#include <vector>

namespace {

// Test times are offsets from this instant, so at(0.3) is 1000000.3 s. Checks on an event's time
// subtract it again and compare plain seconds.
const SbTime t0(1000000, 0);

SbTime
at(double seconds)
{
    return t0 + SbTime(seconds);
}

// Holds copies of the collision's values, so a test can read them after the simulation has gone on
// to later events.
struct Report {
    int type;
    SbVec2f point, normal;
};

class SimulationTest : public ::testing::Test {
  protected:
    // The fixture passes itself as the callback's data, and recordCB, being static, casts that
    // pointer back to reach reports.
    void SetUp() override { sim.setCollisionCallback(recordCB, this); }

    static void recordCB(void* data, CollisionState* s)
    {
        static_cast<SimulationTest*>(data)->reports.push_back(
            {s->collisionType, s->point, s->normal});
    }

    PuckData* puck(float x, float y, float vx, float vy, double start = 0)
    {
        PuckData* p = new PuckData(SbVec2f(x, y), SbVec2f(vx, vy), at(start));
        // The radius goes in before the puck is handed over, because contact is worked out for the
        // puck's centre. With 3, the centre stops at |x| = 57 before the wall at 60, at |y| = 87
        // before the one at 90, and 5 from the centre of a pillar of radius 2.
        p->setRadius(3);
        sim.setPuck(p);
        return p;
    }

    void shot(int player, float x, float y, float vx, float vy, double start = 0)
    {
        sim.addShot(player, new ShotData(SbVec2f(x, y), SbVec2f(vx, vy), at(start)));
    }

    std::vector<int> reportedTypes() const
    {
        std::vector<int> t;
        for (const Report& r : reports)
            t.push_back(r.type);
        return t;
    }

    SimulationState sim;
    std::vector<Report> reports;
};

} // namespace

TEST_F(SimulationTest, APuckAtRestWithoutShotsIsNothingToSend)
{
    puck(2, 2, 0, 0);
    EXPECT_FALSE(sim.simulate(at(0.1)));
    EXPECT_FALSE(sim.simulate(at(5.0)));
    EXPECT_TRUE(reports.empty());
}

TEST_F(SimulationTest, ShotsInFlightKeepItMovingUntilTheyDie)
{
    puck(2, 2, 0, 0);
    shot(0, -50, 0, 0, 100);    // dies on the end wall at t = 0.9
    shot(1, 50, 0, 0, -300);    // dies at t = 0.3
    ASSERT_EQ(sim.getNumShots(0), 1);
    ASSERT_EQ(sim.getNumShots(1), 1);

    RenderState rs;
    // After 0.2 s the shots are at y = 100 * 0.2 = 20 and y = -300 * 0.2 = -60. The puck rests, so
    // the true result comes from the shots alone.
    EXPECT_TRUE(sim.simulate(at(0.2)));
    sim.updateRenderState(rs, at(0.2));
    EXPECT_EQ(rs.numShots[0], 1);
    EXPECT_EQ(rs.numShots[1], 1);
    EXPECT_NEAR(rs.shotPosition[0][0][1], 20, 1e-3);
    EXPECT_NEAR(rs.shotPosition[1][0][1], -60, 1e-3);
    EXPECT_EQ(rs.shotDirection[1][0], SbVec2f(0, -300));
    EXPECT_EQ(rs.puckPosition, SbVec2f(2, 2));
    EXPECT_EQ(rs.time, at(0.2));

    EXPECT_TRUE(sim.simulate(at(0.4)));
    sim.updateRenderState(rs, at(0.4));
    EXPECT_EQ(rs.numShots[0], 1);
    EXPECT_EQ(rs.numShots[1], 0);

    EXPECT_TRUE(sim.simulate(at(1.0)));   // the last one died in this step
    EXPECT_FALSE(sim.simulate(at(1.1)));
    // Shots that die on a wall leave the simulation without a call to the collision callback.
    EXPECT_TRUE(reports.empty());
}

TEST_F(SimulationTest, AShotHittingThePuckPushesItAlongTheLineOfContact)
{
    struct Case {
        // The shot flies straight up, so its x is also the x of the contact point.
        float shotX;
        float vx, vy;   // expected puck velocity
    } cases[] = {
        {0, 0, 60},
        // Contact at (1.5, -2.598): n = (-0.5, 0.866), 60 * cos 30 along n.
        {1.5f, -25.98f, 45.0f},
    };
    // A head-on shot of speed 100 gives the resting puck 60. Off centre only the part along n
    // counts: 60 * 0.866 = 51.96, which along (-0.5, 0.866) is (-25.98, 45.0).
    for (const Case& c : cases) {
        SCOPED_TRACE(c.shotX);
        sim.reset();
        reports.clear();
        puck(0, 0, 0, 0);
        shot(0, c.shotX, -20, 0, 100);
        EXPECT_EQ(sim.getNextCollisionType(), SHOT_HIT_PUCK);
        // Contact comes at (20 - 3) / 100 = 0.17 s head on and at 0.174 s off centre, so one step
        // to 0.2 s covers both cases.
        EXPECT_TRUE(sim.simulate(at(0.2)));
        ASSERT_EQ(reports.size(), 1u);
        EXPECT_EQ(reports[0].type, SHOT_HIT_PUCK);
        EXPECT_NEAR(reports[0].point[0], c.shotX, 1e-4);
        EXPECT_NEAR(reports[0].point[1], -std::sqrt(9 - c.shotX * c.shotX), 1e-3);
        EXPECT_EQ(sim.getNumShots(0), 0);
        EXPECT_NEAR(sim.getPuck()->velocity[0], c.vx, 0.01);
        EXPECT_NEAR(sim.getPuck()->velocity[1], c.vy, 0.01);
    }
}

TEST_F(SimulationTest, AShotThatDiesFirstNeverReachesThePuck)
{
    // The pillar is set straight in the rink before the puck and the shot exist, so both are
    // tested against it when they are added. The shot gets to it near y = -2 after about 0.18 s;
    // the puck's edge at y = 17 would take 0.37 s.
    sim.getRink().pillarUp[10] = 1;
    sim.getRink().pillarDownTime[10] = at(10);
    puck(0, 20, 0, 0);
    shot(0, 0, -20, 0, 100);   // the raised centre pillar is in the way
    EXPECT_NE(sim.getNextCollisionType(), SHOT_HIT_PUCK);
    sim.simulate(at(1.0));
    EXPECT_TRUE(reports.empty());
    EXPECT_EQ(sim.getNumShots(0), 0);
}

TEST_F(SimulationTest, AWallBounceKeepsThreeQuartersAndReversesTheNormalPart)
{
    // The centre reaches x = 57 at 0.57 s and turns back at 75, which leaves 0.03 s of the step
    // for the way back: 57 - 2.25 = 54.75.
    puck(0, 10, 100, 0);
    EXPECT_TRUE(sim.simulate(at(0.6)));
    ASSERT_EQ(reports.size(), 1u);
    EXPECT_EQ(reports[0].type, PUCK_HIT_WALL);
    EXPECT_EQ(reports[0].normal, SbVec2f(-1, 0));
    EXPECT_EQ(sim.getPuck()->velocity, SbVec2f(-75, 0));
    EXPECT_NEAR(sim.getPuck()->currentPosition[0], 57 - 75 * 0.03, 1e-3);

    // Slanting: only the part along the normal turns round.
    sim.reset();
    reports.clear();
    // At 0.95 s the centre is at (57, 56), still clear of the cut corner. Both parts are scaled by
    // 0.75 and x changes sign: (60, 80) becomes (-45, 60).
    puck(0, -20, 60, 80);   // side wall at t = 0.95
    sim.simulate(at(1.0));
    ASSERT_EQ(reports.size(), 1u);
    EXPECT_NEAR(sim.getPuck()->velocity[0], -45, 1e-4);
    EXPECT_NEAR(sim.getPuck()->velocity[1], 60, 1e-4);
}

TEST_F(SimulationTest, EventsBeforeNowAreHandledInTimeOrder)
{
    sim.setPillarUp(7, at(0), at(10));   // (30, -25)
    puck(30, -60, 0, 100);
    // Pillar at t = 0.3, back down to the end wall (not the goal: x = 30)
    // at t = 0.3 + 57 / 75.
    EXPECT_TRUE(sim.simulate(at(1.2)));
    ASSERT_EQ(reportedTypes(), (std::vector<int>{PUCK_HIT_PILLAR, PUCK_HIT_WALL}));
    // The reported point lies on the pillar's edge, -25 - 2 = -27, while the puck's centre is at
    // -30.
    EXPECT_NEAR(reports[0].point[1], -27, 1e-3);
    EXPECT_EQ(reports[1].point, SbVec2f(30, -90));
    // Two bounces inside one step: 100 becomes -75 at the pillar and 56.25 at the wall, positive
    // again after the second turn.
    EXPECT_NEAR(sim.getPuck()->velocity[1], 100 * 0.75 * 0.75, 1e-3);
}

TEST_F(SimulationTest, APillarRaisedInThePucksWayBecomesTheNextEvent)
{
    puck(30, -60, 0, 100);
    // With no pillar up, the puck's way leads to the far end wall, where its centre arrives after
    // 147 / 100 = 1.47 s. Raising pillar 7 has to replace this pending event with the earlier one.
    EXPECT_EQ(sim.getNextCollisionType(), PUCK_HIT_WALL);
    sim.setPillarUp(7, at(0.1), at(3.1));
    EXPECT_EQ(sim.getNextCollisionType(), PUCK_HIT_PILLAR);
    EXPECT_NEAR((sim.getNextCollisionTime() - t0).getValue(), 0.3, 1e-5);

    // Raised after the puck has passed: nothing changes.
    sim.setPillarUp(2, at(0.2), at(3.2));
    EXPECT_EQ(sim.getNextCollisionType(), PUCK_HIT_PILLAR);

    // Lowered before the puck gets there: no contact.
    sim.reset();
    reports.clear();
    // The test lowers both pillars itself, so that the last part doesn't depend on what reset()
    // does to them.
    sim.getRink().pillarUp[7] = sim.getRink().pillarUp[2] = 0;
    puck(30, -60, 0, 100);
    sim.setPillarUp(7, at(0.1), at(0.2));
    // By 0.5 s the puck is at y = -10, well past the place where it would have met the pillar at
    // 0.3 s, and the far wall is still ahead. An empty list therefore means that it went through.
    sim.simulate(at(0.5));
    EXPECT_TRUE(reports.empty());
}

TEST_F(SimulationTest, AShotAfterThePendingEventIsTestedWhenThatEventIsHandled)
{
    sim.setPillarUp(7, at(0), at(10));
    puck(30, -60, 0, 100);   // bounces off pillar 7 at t = 0.3
    shot(0, 30, -80, 0, 200, 0.5);
    // Meets the puck (at (30, -45), going down at 75) when the gap of 32
    // closes at 275 units per second.
    EXPECT_EQ(sim.getNextCollisionType(), PUCK_HIT_PILLAR);
    sim.simulate(at(0.4));
    EXPECT_EQ(reportedTypes(), std::vector<int>{PUCK_HIT_PILLAR});
    EXPECT_EQ(sim.getNextCollisionType(), SHOT_HIT_PUCK);
    EXPECT_NEAR((sim.getNextCollisionTime() - t0).getValue(), 0.5 + 32.0 / 275.0, 1e-4);
    sim.simulate(at(0.7));
    EXPECT_EQ(reportedTypes(), (std::vector<int>{PUCK_HIT_PILLAR, SHOT_HIT_PUCK}));
}

TEST_F(SimulationTest, AShotFromBeforeThePuckIsBroughtUpToItAndTested)
{
    puck(0, 0, 0, 0, 1.0);
    // Stamped half a second before the puck's time: moved on to it, then
    // tested at once.
    shot(1, 0, 60, 0, -100, 0.5);
    // In the missing half second the shot covers 50 units, from y = 60 to y = 10. From there it is
    // 7 units to the puck's edge, or 0.07 s after the puck's own time of 1.0.
    ASSERT_EQ(sim.getNumShots(1), 1);
    EXPECT_EQ(sim.getShot(1, 0)->startPosition, SbVec2f(0, 10));
    EXPECT_EQ(sim.getNextCollisionType(), SHOT_HIT_PUCK);
    EXPECT_NEAR((sim.getNextCollisionTime() - t0).getValue(), 1.07, 1e-4);
}

TEST_F(SimulationTest, AGoalIsReportedAndStopsTheStep)
{
    puck(0, 0, 0, 100);
    // This shot is still in flight at 1.0 s, at y = 10, and would by itself keep simulate()
    // returning true. The false below is thus due to the goal.
    shot(0, 50, 0, 0, 10);
    EXPECT_EQ(sim.getNextCollisionType(), PUCK_IN_GOAL);
    EXPECT_FALSE(sim.simulate(at(1.0)));
    ASSERT_EQ(reportedTypes(), std::vector<int>{PUCK_IN_GOAL});
    EXPECT_EQ(reports[0].point, SbVec2f(0, 90));
    EXPECT_EQ(sim.getNextCollisionType(), NO_COLLISION);
}

TEST_F(SimulationTest, ShotsAreRefusedWithoutAPuckOrWhenTheyDieAtOnce)
{
    shot(0, 0, 0, 0, 100);
    EXPECT_EQ(sim.getNumShots(0), 0);
    puck(0, 0, 0, 0);
    shot(0, 0, 95, 0, 100);   // starts beyond the end wall
    EXPECT_EQ(sim.getNumShots(0), 0);
    // A shot that starts inside the rink is taken, which shows that the refusals above come from
    // the missing puck and the bad start.
    shot(0, 0, -50, 0, 100);
    EXPECT_EQ(sim.getNumShots(0), 1);
}

TEST_F(SimulationTest, AMovingPuckStaysInsideTheRink)
{
    // Goals closed, every pillar up, and a kick now and then: walls,
    // corners and pillars for a simulated hour, and the puck never leaves.
    sim.getRink().goalHalfWidth[0] = sim.getRink().goalHalfWidth[1] = 0;
    for (int i = 0; i < numPillars; i++)
        sim.setPillarUp(i, at(0), at(10000));
    puck(15, 10, 173, 211);
    int bounces = 0;
    // 108000 steps of 1/30 s make 3600 s, well within the 10000 s for which the pillars stay up.
    for (int step = 1; step <= 30 * 3600; step++) {
        SbTime now = at(step / 30.0);
        sim.simulate(now);
        const PuckData* p = sim.getPuck();
        ASSERT_NE(p, nullptr);
        bounces = int(reports.size());
        // Each bounce takes a quarter of the speed, so a new puck every 3 s keeps things moving.
        // It starts from the old one's position at the present time, and p must then follow it, as
        // the old puck has been replaced.
        if (step % 90 == 0) {
            PuckData* kicked = new PuckData(p->currentPosition,
                                            SbVec2f(200 * std::sin(step * 0.7f),
                                                    200 * std::cos(step * 1.3f)),
                                            now);
            kicked->setRadius(3);
            sim.setPuck(kicked);
            p = kicked;
        }
        ASSERT_LE(std::fabs(p->currentPosition[0]), 57.01f) << step;
        ASSERT_LE(std::fabs(p->currentPosition[1]), 87.01f) << step;
        // The corners are cut along |x| + |y| = 146. Keeping the centre 3 away from a 45 degree
        // line lowers that sum by 3 * sqrt(2) = 4.24, to about 141.76, plus 0.01 for rounding.
        ASSERT_LE(std::fabs(p->currentPosition[0]) + std::fabs(p->currentPosition[1]),
                  146.0f - 3.0f * std::sqrt(2.0f) + 0.01f)
            << step;
        for (int i = 0; i < numPillars; i++)
            ASSERT_GE((p->currentPosition - Rink::pillarLocs[i]).length(), 4.99f) << step;
    }
    // Guards the test itself: the limits above would hold just as well for a puck that hardly
    // moved.
    EXPECT_GT(bounces, 1000);
}
