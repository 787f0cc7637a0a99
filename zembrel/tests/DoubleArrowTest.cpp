// The double arrow: two arrows on the line between two end axles, each
// with its own length; the error passed on to both halves; axles, depth
// and writing.

#include "Arrow.h"
#include "Axle.h"
#include "DoubleArrow.h"
#include "LinkTestSupport.h"

#include <Inventor/nodes/SoSeparator.h>

#include <gtest/gtest.h>

#include <cmath>

namespace {

// Each test works on a fresh double arrow: it writes the end axles, lengths, error flag or depth,
// then reads the tips and fields back to see that the two arrows followed.
class DoubleArrowTest : public ::testing::Test {
  protected:
    void SetUp() override
    {
        linktest::initWithResources();
        da = new DoubleArrow;
        // Inventor nodes start with a count of zero, so without this reference a later ref and
        // unref pair, such as a parent taking and releasing the node, would delete it.
        da->ref();
    }
    void TearDown() override { da->unref(); }

    Axle* end1() { return da->getArrow1()->getOriginAxle(); }
    Axle* end2() { return da->getArrow2()->getOriginAxle(); }
    SbVec3f tip1() { return da->getArrow1()->getInertAxle()->origin.getValue(); }
    SbVec3f tip2() { return da->getArrow2()->getInertAxle()->origin.getValue(); }
    void place(const SbVec3f& a, const SbVec3f& b, float len1, float len2)
    {
        end1()->origin = a;
        end2()->origin = b;
        da->getArrow1()->length = len1;
        da->getArrow2()->length = len2;
    }

    DoubleArrow* da;
};

void
expectNear(const SbVec3f& expected, const SbVec3f& actual, float tol = 1e-4f)
{
    // The tolerance holds for each component, not for the distance between the points.
    for (int i = 0; i < 3; i++)
        EXPECT_NEAR(expected[i], actual[i], tol) << "component " << i;
}

struct EndsCase {
    const char* what;
    SbVec3f a, b;
    float len1, len2;
};

TEST_F(DoubleArrowTest, ArrowsPointAtEachOtherAlongTheLineOfTheEnds)
{
    const EndsCase cases[] = {
        {"the palette's double arrow", SbVec3f(0, 2, 0), SbVec3f(3, 1, 0), 1.5f, 2.5f},
        {"first end moved", SbVec3f(-2, -1, 0), SbVec3f(3, 1, 0), 1.5f, 2.5f},
        {"second end moved", SbVec3f(-2, -1, 0), SbVec3f(-2, 4, 0), 1.5f, 2.5f},
        {"arrows longer than the gap", SbVec3f(0, 0, 0), SbVec3f(1, 0, 0), 3, 4},
    };
    // The cases share one double arrow, so each starts from the ends and lengths the one before
    // left. In the last, the gap is 1 and the lengths are 3 and 4: the tips pass each other to (3,
    // 0, 0) and (-3, 0, 0), and neither length is cut.
    for (const EndsCase& c : cases) {
        SCOPED_TRACE(c.what);
        place(c.a, c.b, c.len1, c.len2);
        SbVec3f u = c.b - c.a;
        u.normalize();
        expectNear(c.a, da->origin.getValue());
        expectNear(c.b, da->endPoint.getValue());
        expectNear(c.a + c.len1 * u, tip1());
        expectNear(c.b - c.len2 * u, tip2());
        EXPECT_FLOAT_EQ(c.len1, da->getArrow1()->length.getValue());
        EXPECT_FLOAT_EQ(c.len2, da->getArrow2()->length.getValue());
    }
}

TEST_F(DoubleArrowTest, EndsOnOneSpotPutBothTipsThere)
{
    // Coincident ends give no direction to lay the lengths along, so 1.5 and 2.5 must drop out and
    // leave finite tips.
    place(SbVec3f(1, 1, 0), SbVec3f(1, 1, 0), 1.5f, 2.5f);
    expectNear(SbVec3f(1, 1, 0), tip1());
    expectNear(SbVec3f(1, 1, 0), tip2());
}

TEST_F(DoubleArrowTest, DirectionAxlesAreHiddenAndPlayNoPart)
{
    EXPECT_FALSE(da->getArrow1()->getDirPointAxle()->isShowingParts());
    EXPECT_FALSE(da->getArrow2()->getDirPointAxle()->isShowingParts());
    place(SbVec3f(0, 0, 0), SbVec3f(0, 3, 0), 1, 1);
    // If this axle counted, the arrow would turn towards -x; the tip must stay one unit up the
    // line to the other end.
    da->getArrow1()->getDirPointAxle()->origin = SbVec3f(-5, 0, 0);
    expectNear(SbVec3f(0, 1, 0), tip1());
}

TEST_F(DoubleArrowTest, ErrorIsPassedToBothArrows)
{
    da->isError = TRUE;
    linktest::processSensors();
    EXPECT_TRUE(da->getArrow1()->isError.getValue());
    EXPECT_TRUE(da->getArrow2()->isError.getValue());
    // Clearing is checked as well, so that an error cannot stick on the halves.
    da->isError = FALSE;
    linktest::processSensors();
    EXPECT_FALSE(da->getArrow1()->isError.getValue());
    EXPECT_FALSE(da->getArrow2()->isError.getValue());
}

TEST_F(DoubleArrowTest, AxlePtrsAreBothArrowsAxlesInOrder)
{
    SbPList* list = da->getAxlePtrs();
    ASSERT_EQ(6, list->getLength());
    Arrow* arrows[] = {da->getArrow1(), da->getArrow2()};
    for (int k = 0; k < 2; k++) {
        EXPECT_EQ(arrows[k]->getOriginAxle(), (*list)[3 * k]);
        EXPECT_EQ(arrows[k]->getDirPointAxle(), (*list)[3 * k + 1]);
        EXPECT_EQ(arrows[k]->getInertAxle(), (*list)[3 * k + 2]);
    }
    // Asking again must not append the axles to the list a second time.
    EXPECT_EQ(6, da->getAxlePtrs()->getLength());
}

TEST_F(DoubleArrowTest, NewDepthMovesBothEndsAndTips)
{
    place(SbVec3f(0, 2, 0), SbVec3f(3, 1, 0), 1.5f, 2.5f);
    // Reading the tips first has them worked out before the depth changes, so the move is tested
    // on settled values.
    tip1();
    tip2();
    da->setZPlane(-1.0f);
    EXPECT_FLOAT_EQ(-1.0f, da->origin.getValue()[2]);
    EXPECT_FLOAT_EQ(-1.0f, da->endPoint.getValue()[2]);
    SbPList* list = da->getAxlePtrs();
    for (int i = 0; i < list->getLength(); i++)
        EXPECT_FLOAT_EQ(-1.0f, static_cast<Axle*>((*list)[i])->origin.getValue()[2]) << i;
    // The ends must still drive the tips after the move: 1.5 from (0, 2, -1) towards (3, 2, -1) is
    // (1.5, 2, -1).
    end2()->origin = SbVec3f(3, 2, -1);
    expectNear(SbVec3f(1.5f, 2, -1), tip1());
}

TEST_F(DoubleArrowTest, WrittenDoubleArrowReadsBackTheSame)
{
    SoSeparator* root = new SoSeparator;
    root->ref();
    root->addChild(da);
    place(SbVec3f(0, 2, 0), SbVec3f(3, 1, 0), 1.5f, 2.5f);
    const SbVec3f t1 = tip1(), t2 = tip2();
    da->isError = TRUE;
    linktest::processSensors();

    const std::string text = linktest::writeScene(root);
    // The error is on while writing, yet neither the engines nor the appearance may reach the
    // text.
    EXPECT_EQ(std::string::npos, text.find("ArrowEngine")) << text;
    EXPECT_EQ(std::string::npos, text.find("appearance")) << text;

    SoSeparator* back = linktest::readScene(text);
    ASSERT_TRUE(back);
    DoubleArrow* d =
        static_cast<DoubleArrow*>(linktest::findAll(back, DoubleArrow::getClassTypeId()).at(0));
    expectNear(t1, d->getArrow1()->getInertAxle()->origin.getValue());
    expectNear(t2, d->getArrow2()->getInertAxle()->origin.getValue());
    EXPECT_TRUE(d->getArrow1()->isError.getValue());
    // The copy must be linked, not just hold the right numbers: 1.5 down from (0, 2, 0) is (0,
    // 0.5, 0).
    d->getArrow2()->getOriginAxle()->origin = SbVec3f(0, -2, 0);
    expectNear(SbVec3f(0, 0.5f, 0), d->getArrow1()->getInertAxle()->origin.getValue());
    back->unref();
    // This releases the root's hold on the double arrow; the fixture's own reference keeps it
    // until TearDown.
    root->unref();
}

}  // namespace
