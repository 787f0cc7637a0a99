// The shadow projection: where points land, and the directions that would
// throw a shadow to infinity.

#include <gtest/gtest.h>

#include <Inventor/SbLinear.h>

#include <cmath>

#include "Shadow.h"
#include "ZembrelClasses.h"

namespace {

class ShadowTest : public ::testing::Test {
  protected:
    void SetUp() override
    {
        initZembrelClasses();
        shadow = new Shadow;
        shadow->ref();
    }
    void TearDown() override { shadow->unref(); }

    // Reads the matrix afresh for each point, so it reflects the direction and plane set last.
    // multVecMatrix also divides by the homogeneous coordinate.
    SbVec3f project(const SbVec3f &p)
    {
        SbVec3f q;
        shadow->matrix.getValue().multVecMatrix(p, q);
        return q;
    }

    // The plane holds the points whose dot product with the unit normal equals the distance, so
    // normal (0, 1, 0) with 0.04 is the level y = 0.04.
    void aim(const SbVec3f &direction, const SbVec3f &normal, float distance)
    {
        shadow->direction = direction;
        shadow->projectionPlane = SbPlane(normal, distance);
    }

    Shadow *shadow = nullptr;
};

void
expectNear(const SbVec3f &got, const SbVec3f &want)
{
    for (int i = 0; i < 3; ++i)
        EXPECT_NEAR(got[i], want[i], 1e-5f) << "component " << i;
}

struct ProjectionCase {
    const char *what;
    SbVec3f direction, normal;
    float distance;
    SbVec3f point, lands;
};

// Points move along the whole line of the ray, backwards too: from y = -2 one is lifted 3 to the
// plane at 1. For the wall, z goes from 5 to 2 in three steps of (1, 0, -1), so x goes from 1 to
// 4. The last row is close to the limit: 0.3 of height at a slope of 0.03 gives 10 in x.
const ProjectionCase projectionCases[] = {
    {"the world's light onto the floor", SbVec3f(2, -1, -3), SbVec3f(0, 1, 0), 0.04f,
     SbVec3f(0, 1, 0), SbVec3f(1.92f, 0.04f, -2.88f)},
    {"a point on the plane stays", SbVec3f(2, -1, -3), SbVec3f(0, 1, 0), 0.04f,
     SbVec3f(3, 0.04f, -1), SbVec3f(3, 0.04f, -1)},
    {"a point below the plane is lifted onto it", SbVec3f(0, -1, 0), SbVec3f(0, 1, 0), 1,
     SbVec3f(4, -2, 5), SbVec3f(4, 1, 5)},
    {"the length of the direction does not matter", SbVec3f(20, -10, -30), SbVec3f(0, 1, 0), 0.04f,
     SbVec3f(0, 1, 0), SbVec3f(1.92f, 0.04f, -2.88f)},
    {"a wall facing z", SbVec3f(1, 0, -1), SbVec3f(0, 0, 1), 2,
     SbVec3f(1, 2, 5), SbVec3f(4, 2, 2)},
    {"just steep enough to project", SbVec3f(1, -0.03f, 0), SbVec3f(0, 1, 0), 0,
     SbVec3f(0, 0.3f, 0), SbVec3f(10, 0, 0)},
};

TEST_F(ShadowTest, PointsLandOnThePlaneAlongTheRays)
{
    for (const ProjectionCase &c : projectionCases) {
        SCOPED_TRACE(c.what);
        aim(c.direction, c.normal, c.distance);
        expectNear(project(c.point), c.lands);
    }
}

TEST_F(ShadowTest, DefaultsProjectOntoTheGroundAlongTheDiagonal)
{
    EXPECT_EQ(shadow->direction.getValue(), SbVec3f(-1, -1, -1));
    EXPECT_EQ(shadow->projectionPlane.getValue().getNormal(), SbVec3f(0, 1, 0));
    EXPECT_EQ(shadow->projectionPlane.getValue().getDistanceFromOrigin(), 0.0f);
    // Two steps of (-1, -1, -1) bring y from 2 to 0.
    expectNear(project(SbVec3f(0, 2, 0)), SbVec3f(-2, 0, -2));
}

TEST_F(ShadowTest, RaysPointingAwayFromThePlaneGiveTheSameMatrix)
{
    aim(SbVec3f(1, -1, -1), SbVec3f(0, 1, 0), 0.5f);
    const SbMatrix towards = shadow->matrix.getValue();
    // The reversed direction describes the same line through each point, so the projection must
    // not change.
    aim(SbVec3f(-1, 1, 1), SbVec3f(0, 1, 0), 0.5f);
    EXPECT_TRUE(shadow->matrix.getValue().equals(towards, 1e-6f));
}

TEST_F(ShadowTest, RaysAlongThePlaneOrNoNumberCollapseTheShadow)
{
    // The fallback is a plain scaling by 0.01 about the origin, which takes (100, 50, -100) to (1,
    // 0.5, -1).
    SbMatrix collapsed;
    collapsed.setScale(0.01f);
    // The slope of 0.0299 lies just under the 0.03 that still projects in the table above; moving
    // the limit means changing both.
    const SbVec3f directions[] = {SbVec3f(1, 0, 0), SbVec3f(1, -0.0299f, 0), SbVec3f(0, 0, 0),
                                  SbVec3f(std::nanf(""), -1, 0),
                                  SbVec3f(INFINITY, -1, 0)};
    for (const SbVec3f &d : directions) {
        SCOPED_TRACE(d[0]);
        SCOPED_TRACE(d[1]);
        shadow->direction = d;
        // Zero tolerance: the fallback must be exactly this matrix, with no trace of the bad
        // direction in it.
        EXPECT_TRUE(shadow->matrix.getValue().equals(collapsed, 0.0f));
        expectNear(project(SbVec3f(100, 50, -100)), SbVec3f(1, 0.5f, -1));
    }
    // Aimed properly again, it projects again.
    shadow->direction.setValue(0, -1, 0);
    expectNear(project(SbVec3f(3, 7, 3)), SbVec3f(3, 0, 3));
}

} // namespace
