// The rink's collision prediction: walls, goal posts, goal mouths,
// corners and pillars.

#include "Rink.h"

#include <gtest/gtest.h>

#include <cmath>

namespace {

// Expected times are checked as offsets from this instant. Since it lies far from zero, a
// prediction that came back as a duration instead of a clock time would fail.
const SbTime t0(1000000, 0);
const float rootHalf = float(std::sqrt(0.5));

double
after(const SbTime& t)
{
    return (t - t0).getValue();
}

// The radius of 3 enters the expected times: the centre stops 3 short of a wall, so a puck sent
// from the origin at 100 towards the end wall at 90 touches it after 87 / 100 = 0.87 s.
PuckData
puckAt(float x, float y, float vx, float vy)
{
    PuckData puck(SbVec2f(x, y), SbVec2f(vx, vy), t0);
    puck.setRadius(3);
    return puck;
}

} // namespace

TEST(Rink, HasItsTables)
{
    Rink rink;
    EXPECT_EQ(rink.goalHalfWidth[0], 9.6f);
    EXPECT_EQ(rink.goalHalfWidth[1], 9.6f);
    // An entry is the pillar's location dotted with itself, as with pillar 3 at (30, -65): 900 +
    // 4225 = 5125.
    const float dots[numPillars] = {6400, 6400, 5125, 5125, 5125, 5125,
                                    1525, 1525, 1525, 1525, 0};
    for (int i = 0; i < numPillars; i++) {
        EXPECT_EQ(Rink::pillarDotProducts[i], dots[i]) << i;
        EXPECT_EQ(rink.pillarUp[i], 0);
    }
    EXPECT_EQ(Rink::pillarLocs[3], SbVec2f(30, -65));
    EXPECT_EQ(Rink::pillarLocs[10], SbVec2f(0, 0));
}

TEST(Rink, PredictsThePuckAtWallsPostsGoalsAndCorners)
{
    // The goal's half width is 9.6. A puck at x = 6.5 reaches out to 9.5 and goes in; at x = 8 it
    // reaches 11 and strikes the post; at 9.7 its centre is past the post and the wall counts.
    struct Case {
        const char* what;
        float x, y, vx, vy;
        double t;
        int type;
        // The point lies on the surface that is touched, not at the puck's centre, and the normal
        // points from that surface back into the rink.
        float px, py, nx, ny;
    } cases[] = {
        {"into the far goal", 0, 0, 0, 100, 0.87, PUCK_IN_GOAL, 0, 90, 0, -1},
        {"into the near goal", -2, 0, 0, -100, 0.87, PUCK_IN_GOAL, -2, -90, 0, 1},
        {"onto the right post", 8, 0, 0, 100, 0.87, PUCK_HIT_POST, 9.6f, 90, 0, -1},
        {"onto the left post", -8, 0, 0, 100, 0.87, PUCK_HIT_POST, -9.6f, 90, 0, -1},
        {"just inside the mouth", 6.5f, 0, 0, 100, 0.87, PUCK_IN_GOAL, 6.5f, 90, 0, -1},
        {"just outside the post", 9.7f, 0, 0, 100, 0.87, PUCK_HIT_WALL, 9.7f, 90, 0, -1},
        {"end wall beside the goal", 20, 0, 0, 100, 0.87, PUCK_HIT_WALL, 20, 90, 0, -1},
        {"right side wall", 0, 10, 100, 0, 0.57, PUCK_HIT_WALL, 60, 10, -1, 0},
        {"left side wall, slanting", 0, 0, -50, 10, 1.14, PUCK_HIT_WALL, -60, 11.4f, 1, 0},
        {"end wall before side wall", 50, 80, 10, 100, 0.07, PUCK_HIT_WALL, 50.7f, 90, 0, -1},
        {"upper-right corner", 0, 0, 55, 86, 1.00537, PUCK_HIT_WALL, 57.42f, 88.58f,
         -rootHalf, -rootHalf},
        {"upper-left corner", 0, 0, -55, 86, 1.00537, PUCK_HIT_WALL, -57.42f, 88.58f,
         rootHalf, -rootHalf},
        {"lower-left corner", 0, 0, -55, -86, 1.00537, PUCK_HIT_WALL, -57.42f, -88.58f,
         rootHalf, rootHalf},
        {"lower-right corner", 0, 0, 55, -86, 1.00537, PUCK_HIT_WALL, 57.42f, -88.58f,
         -rootHalf, rootHalf},
    };
    Rink rink;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        PuckData puck = puckAt(c.x, c.y, c.vx, c.vy);
        // The upper-right corner is met when the centre's x + y reaches 146 - 3 * sqrt(2) =
        // 141.757. At 55 + 86 = 141 per second that takes 1.00537 s, sooner than the end wall (87
        // / 86) or the side wall (57 / 55).
        rink.setNextCollision(&puck);
        EXPECT_NEAR(after(puck.collisionTime), c.t, 1e-4);
        EXPECT_EQ(puck.collisionType, c.type);
        EXPECT_NEAR(puck.collisionPoint[0], c.px, 0.01);
        EXPECT_NEAR(puck.collisionPoint[1], c.py, 0.01);
        EXPECT_NEAR(puck.collisionNormal[0], c.nx, 1e-6);
        EXPECT_NEAR(puck.collisionNormal[1], c.ny, 1e-6);
        EXPECT_NEAR(puck.collisionNormal.length(), 1.0, 1e-6);
    }
}

TEST(Rink, APuckAtRestHasNoContact)
{
    Rink rink;
    PuckData puck = puckAt(10, 10, 0, 0);
    SbVec2f point, normal;
    SbTime time;
    // The time is set to neverTime even though the result is false, so code that only compares
    // times still sees no contact.
    EXPECT_FALSE(rink.objWallCollision(&puck, 3, point, time, normal));
    EXPECT_EQ(time, neverTime());
    rink.setNextCollision(&puck);
    EXPECT_EQ(puck.collisionTime, neverTime());
}

TEST(Rink, ACornerLeftBehindIsNotHitAgain)
{
    // A puck that has just bounced off the upper-right corner sits on its
    // line (rounding may put it a hair outside) and moves away from it.
    Rink rink;
    // The corner's line is x + y = 146; moving it inward by the radius takes 3 * sqrt(2) off that
    // sum.
    const float w = 146.0f - 3.0f * float(std::sqrt(2.0));
    PuckData puck = puckAt(w / 2 + 1e-4f, w / 2 + 1e-4f, -30, -40);
    rink.setNextCollision(&puck);
    EXPECT_GT(after(puck.collisionTime), 0.5);
    // The next contact is the end wall at y = -90, after about 157.9 / 40 = 3.95 s, ahead of the
    // opposite corner at 4.05 s and the left wall at 4.26 s.
    EXPECT_EQ(puck.collisionNormal, SbVec2f(0, 1));
}

TEST(Rink, AShotDiesAtARaisedPillarAndPassesALoweredOne)
{
    Rink rink;
    rink.pillarUp[10] = 1;
    rink.pillarDownTime[10] = t0 + SbTime(1.0);
    ShotData shot(SbVec2f(0, -40), SbVec2f(0, 100), t0);
    rink.setNextCollision(&shot);
    // The shot covers 38 units from y = -40 to the pillar's edge at -2, and the pillar is still up
    // at 0.38 s.
    EXPECT_NEAR(after(shot.collisionTime), 0.38, 1e-5);
    EXPECT_NEAR(shot.collisionPoint[1], -2.0, 1e-4);
    EXPECT_EQ(shot.collisionNormal, SbVec2f(0, -1));

    // Down before the shot gets there: it flies on to the end wall.
    rink.pillarDownTime[10] = t0 + SbTime(0.3);
    ShotData late(SbVec2f(0, -40), SbVec2f(0, 100), t0);
    rink.setNextCollision(&late);
    // A shot counts as a point, so it travels the full 130 units to y = 90 with no radius taken
    // off.
    EXPECT_NEAR(after(late.collisionTime), 1.3, 1e-5);
    EXPECT_EQ(late.collisionPoint, SbVec2f(0, 90));

    // Not raised at all.
    rink.pillarUp[10] = 0;
    SbVec2f point, normal;
    SbTime time;
    EXPECT_FALSE(rink.objPillarCollision(&shot, 0, point, time, normal, 10));
}

TEST(Rink, APuckMeetsAPillarAtTheSumOfTheRadii)
{
    Rink rink;
    rink.pillarUp[7] = 1;   // (30, -25)
    rink.pillarDownTime[7] = t0 + SbTime(10.0);
    // Off-centre: passing 3 units beside the pillar's centre.
    PuckData puck = puckAt(33, -60, 0, 100);
    rink.setNextCollision(&puck);
    EXPECT_EQ(puck.collisionType, PUCK_HIT_PILLAR);
    // Centre at (33, -25 - 4): 5 from the pillar's centre.
    EXPECT_NEAR(after(puck.collisionTime), 0.31, 1e-4);
    // The normal is the offset between the centres divided by their distance: (3, -4) / 5. The
    // contact point lies 2 units along it from the pillar's centre.
    EXPECT_NEAR(puck.collisionNormal[0], 0.6, 1e-5);
    EXPECT_NEAR(puck.collisionNormal[1], -0.8, 1e-5);
    EXPECT_NEAR(puck.collisionPoint[0], 30 + 2 * 0.6, 1e-4);
    EXPECT_NEAR(puck.collisionPoint[1], -25 - 2 * 0.8, 1e-4);

    // Missing it by a hair: the end wall comes next.
    PuckData past = puckAt(35.01f, -60, 0, 100);
    rink.setNextCollision(&past);
    // The sideways offset is 5.01, just over the 5 at which the two would touch.
    EXPECT_EQ(past.collisionType, PUCK_HIT_WALL);

    // A pillar raised under the puck does not trap it: it leaves freely.
    PuckData inside = puckAt(31, -25, 0, 100);
    rink.setNextCollision(&inside);
    // The centres are 1 apart, already closer than 5, and this must not count as a contact.
    EXPECT_EQ(inside.collisionType, PUCK_HIT_WALL);
}
