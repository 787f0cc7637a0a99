// A strut follows its two axles: direction, length, reading and depth.

#include "Axle.h"
#include "LinkTestSupport.h"
#include "Strut.h"

#include <Inventor/nodes/SoRotationXYZ.h>
#include <Inventor/nodes/SoScale.h>
#include <Inventor/nodes/SoSeparator.h>
#include <Inventor/nodes/SoTranslation.h>
#include <gtest/gtest.h>

#include <cmath>

namespace {

using linktest::partNode;

// Copies of the values at one moment, so they stay as they were when the link moves on.
struct Drawn {
    float angle;
    SbVec3f endPointOffset, oneD, twoD, threeD;
};

// What the viewer reads from the scaffold.
Drawn
drawn(SoNode* link)
{
    // The link must have all five parts, as none is checked for null. getValue() also brings
    // waiting connections up to date, which is why some tests call this and drop the result.
    Drawn d;
    d.angle = static_cast<SoRotationXYZ*>(partNode(link, "angleRotator"))->angle.getValue();
    d.endPointOffset =
        static_cast<SoTranslation*>(partNode(link, "endPointTranslator"))->translation.getValue();
    d.oneD = static_cast<SoScale*>(partNode(link, "oneDScaler"))->scaleFactor.getValue();
    d.twoD = static_cast<SoScale*>(partNode(link, "twoDScaler"))->scaleFactor.getValue();
    d.threeD = static_cast<SoScale*>(partNode(link, "threeDScaler"))->scaleFactor.getValue();
    return d;
}

// Gives every test a fresh strut. The classes are initialized before it is created, and the one
// reference taken in SetUp is given back in TearDown, so a test need not release it.
class StrutTest : public ::testing::Test {
  protected:
    void SetUp() override
    {
        linktest::initWithResources();
        strut = new Strut;
        strut->ref();
    }
    void TearDown() override { strut->unref(); }
    Strut* strut;
};

TEST_F(StrutTest, AnglesAndScalesFollowTheAxles)
{
    const float pi = 3.14159265f;
    // Angles are those of atan2(dy, dx): from (1, 1) to (-2, 1) dx is -3 and dy is 0, which gives
    // pi and length 3. One strut runs through the cases in order, so the last one must also bring
    // the angle back from -pi / 2 to 0.
    struct Case {
        SbVec3f from, to;
        float angle, length;
    } cases[] = {
        {SbVec3f(0, 0, 0), SbVec3f(3, 4, 0), std::atan2(4.0f, 3.0f), 5},
        {SbVec3f(1, 1, 0), SbVec3f(-2, 1, 0), pi, 3},
        {SbVec3f(1, 1, 0), SbVec3f(1, 3, 0), pi / 2, 2},
        {SbVec3f(1, 1, 0), SbVec3f(1, -1, 0), -pi / 2, 2},
        // Only the plane counts: ends above each other have no length.
        {SbVec3f(2, 2, 0), SbVec3f(2, 2, 1.5f), 0, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << "to " << c.to[0] << " " << c.to[1] << " " << c.to[2]);
        strut->getOriginAxle()->origin = c.from;
        strut->getEndPointAxle()->origin = c.to;
        // Read after both axles are set; in between, the strut runs from the new origin to the
        // previous end.
        Drawn d = drawn(strut);
        EXPECT_NEAR(d.angle, c.angle, 1e-5f);
        const float L = c.length;
        // The offset lies along x because the rotator supplies the direction: (5, 0, 0) turned by
        // about 0.927 lands on (3, 4, 0).
        EXPECT_TRUE(linktest::near(d.endPointOffset, SbVec3f(L, 0, 0)));
        EXPECT_TRUE(linktest::near(d.oneD, SbVec3f(L, 1, 1)));
        EXPECT_TRUE(linktest::near(d.twoD, SbVec3f(L, L, 1)));
        EXPECT_TRUE(linktest::near(d.threeD, SbVec3f(L, L, L)));
        // The ends are passed on unchanged, z included, so they can be compared exactly, unlike
        // the computed angle and scales.
        EXPECT_EQ(strut->origin.getValue(), c.from);
        EXPECT_EQ(strut->endPoint.getValue(), c.to);
        SoTranslation* t = static_cast<SoTranslation*>(partNode(strut, "originTranslator"));
        EXPECT_EQ(t->translation.getValue(), c.from);
    }
}

TEST_F(StrutTest, TinyMovesAreNotWrittenIntoTheScaffold)
{
    strut->getOriginAxle()->origin.setValue(0, 0, 0);
    strut->getEndPointAxle()->origin.setValue(2, 0, 0);
    // Settles the scale at 2 first, so that there is a written value for the small move to leave
    // alone.
    drawn(strut);
    SoScale* s = static_cast<SoScale*>(partNode(strut, "oneDScaler"));
    // A change within the writers' tolerance leaves the scale as it was.
    strut->getEndPointAxle()->origin.setValue(2.01f, 0, 0);
    // An exact comparison, as 2.01 must not show up at all. The step to 2.5 below is large enough
    // to be written, so the tolerance lies between these two changes.
    EXPECT_EQ(s->scaleFactor.getValue(), SbVec3f(2, 1, 1));
    strut->getEndPointAxle()->origin.setValue(2.5f, 0, 0);
    EXPECT_TRUE(linktest::near(s->scaleFactor.getValue(), SbVec3f(2.5f, 1, 1)));
}

TEST_F(StrutTest, StoredEndsWinOverStoredAxlesWhenRead)
{
    SoSeparator* root = linktest::readScene(
        "#Inventor V2.1 ascii\n"
        "Strut { origin 1 1 0 endPoint 4 5 0\n"
        "  originAxle Axle { origin 9 9 0 }\n"
        "  endPointAxle Axle { origin -7 3 0 } }\n");
    ASSERT_NE(root, nullptr);
    Strut* s = static_cast<Strut*>(root->getChild(0));
    // The axles take over the stored ends, (1, 1) and (4, 5), which are 3 and 4 apart and so give
    // length 5. The stored axles would have given about 17.1.
    EXPECT_EQ(s->getOriginAxle()->origin.getValue(), SbVec3f(1, 1, 0));
    EXPECT_EQ(s->getEndPointAxle()->origin.getValue(), SbVec3f(4, 5, 0));
    EXPECT_TRUE(linktest::near(drawn(s).oneD, SbVec3f(5, 1, 1)));
    // ...and then follows them.
    s->getEndPointAxle()->origin.setValue(1, 3, 0);
    // From (1, 1) to (1, 3) the length is 2, so the end fields read from the file no longer hold
    // the axle in place.
    EXPECT_TRUE(linktest::near(drawn(s).oneD, SbVec3f(2, 1, 1)));
    root->unref();
}

TEST_F(StrutTest, WithoutAnEndAxleTheEndPointFieldIsTheFarEnd)
{
    strut->getOriginAxle()->origin.setValue(0, 0, 0);
    strut->endPoint.setValue(0, 2, 0);
    ASSERT_TRUE(strut->setPart("endPointAxle", nullptr));
    // Taking the connections down and putting them up again wires the strut for the parts it has
    // now, with the end axle gone.
    strut->setUpConnections(FALSE, FALSE);
    strut->setUpConnections(TRUE, FALSE);
    EXPECT_EQ(strut->getEndPointAxle(), nullptr);
    EXPECT_EQ(strut->getAxlePtrs()->getLength(), 1);
    EXPECT_TRUE(linktest::near(drawn(strut).oneD, SbVec3f(2, 1, 1)));
    // No reconnecting this time: a change of the field alone must reach the scaffold.
    strut->endPoint.setValue(0, 3, 0);
    EXPECT_TRUE(linktest::near(drawn(strut).oneD, SbVec3f(3, 1, 1)));
    EXPECT_NEAR(drawn(strut).angle, 3.14159265f / 2, 1e-5f);
}

TEST_F(StrutTest, AxleListIsKeptUntilAnAxleIsReplaced)
{
    SbPList* first = strut->getAxlePtrs();
    ASSERT_EQ(first->getLength(), 2);
    // The order is fixed: origin axle first, end axle second. The entries are copied out because
    // the list may be refilled once a part is replaced.
    Axle* a = static_cast<Axle*>((*first)[0]);
    Axle* b = static_cast<Axle*>((*first)[1]);
    EXPECT_EQ(a, strut->getOriginAxle());
    EXPECT_EQ(b, strut->getEndPointAxle());
    SbPList* second = strut->getAxlePtrs();
    // The same list comes back, and it belongs to the strut: callers must not delete it.
    EXPECT_EQ(second, first);
    EXPECT_EQ((*second)[0], a);

    Axle* replacement = new Axle;
    ASSERT_TRUE(strut->setPart("endPointAxle", replacement));
    // The list has to be asked for again after the replacement. Slot 0 keeps its axle and slot 1
    // holds the new one; the old end axle may be gone by now and is not touched.
    SbPList* third = strut->getAxlePtrs();
    ASSERT_EQ(third->getLength(), 2);
    EXPECT_EQ((*third)[0], a);
    EXPECT_EQ((*third)[1], replacement);
}

TEST_F(StrutTest, SetZPlaneMovesBothEndsWithoutStretching)
{
    strut->getOriginAxle()->origin.setValue(0, 0, 0);
    strut->getEndPointAxle()->origin.setValue(3, 0, 0);
    // Brings the scaffold up to date at z 0, so the translation checked below has to come from the
    // move.
    drawn(strut);
    strut->setZPlane(2.0f);
    EXPECT_FLOAT_EQ(strut->getOriginAxle()->origin.getValue()[2], 2.0f);
    EXPECT_FLOAT_EQ(strut->getEndPointAxle()->origin.getValue()[2], 2.0f);
    EXPECT_FLOAT_EQ(strut->origin.getValue()[2], 2.0f);
    EXPECT_FLOAT_EQ(strut->endPoint.getValue()[2], 2.0f);
    SoTranslation* t = static_cast<SoTranslation*>(partNode(strut, "originTranslator"));
    EXPECT_FLOAT_EQ(t->translation.getValue()[2], 2.0f);
    // Both ends moved by the same 2 in z, and length is measured in the plane, so it is still 3.
    EXPECT_TRUE(linktest::near(drawn(strut).oneD, SbVec3f(3, 1, 1)));
}

}  // namespace
