// A double strut places its joint where its two lengths meet, shows the
// error material when they cannot, and takes new lengths from a drag of
// the joint.

#include "Axle.h"
#include "DoubleStrut.h"
#include "DoubleStrutMoveEndEngine.h"
#include "LinkTestSupport.h"
#include "Strut.h"

#include <Inventor/nodes/SoSeparator.h>
#include <gtest/gtest.h>

#include <cmath>

namespace {

using linktest::near;
using linktest::partNode;

class DoubleStrutTest : public ::testing::Test {
  protected:
    void SetUp() override
    {
        linktest::initWithResources();
        ds = linktest::paletteDoubleStrut();
        ds->ref();
    }
    void TearDown() override { ds->unref(); }

    Axle* originAxle() { return ds->getStrut1()->getOriginAxle(); }
    Axle* endAxle() { return ds->getStrut2()->getEndPointAxle(); }
    SbVec3f joint() { return ds->getSharedAxle()->origin.getValue(); }
    bool errorShown()
    {
        linktest::processSensors();
        return ds->isError.getValue() && ds->isShowingError() &&
               ds->getStrut1()->isShowingError() && ds->getStrut2()->isShowingError();
    }
    bool errorGone()
    {
        linktest::processSensors();
        return !ds->isError.getValue() && !ds->isShowingError() &&
               !ds->getStrut1()->isShowingError() && !ds->getStrut2()->isShowingError();
    }

    DoubleStrut* ds;
};

const float kUp = 1.0f + std::sqrt(1.75f);
const float kDown = 1.0f - std::sqrt(1.75f);

TEST_F(DoubleStrutTest, JointGoesAboveTheLineWhereItWas)
{
    EXPECT_TRUE(near(joint(), SbVec3f(0, kUp, 0), 1e-3f)) << joint()[1];
    EXPECT_TRUE(errorGone());
    // Both struts meet at the joint and span the two lengths.
    EXPECT_TRUE(near(ds->getStrut1()->endPoint.getValue(), joint()));
    EXPECT_TRUE(near(ds->getStrut2()->origin.getValue(), joint()));
    EXPECT_TRUE(near(ds->origin.getValue(), SbVec3f(-1.5f, 1, 0)));
    EXPECT_TRUE(near(ds->endPoint.getValue(), SbVec3f(1.5f, 1, 0)));
}

TEST_F(DoubleStrutTest, JointStaysOnItsSideWhileTheEndsMoveInSmallSteps)
{
    // Put the joint below the line first (a drag of the joint), then sweep
    // the end through and back.
    DoubleStrut::sharedAxleStartCB(ds, nullptr);
    ds->getSharedAxle()->origin.setValue(0, kDown, 0);
    ds->size1.getValue();
    DoubleStrut::sharedAxleFinishCB(ds, nullptr);
    EXPECT_TRUE(near(joint(), SbVec3f(0, kDown, 0), 1e-3f)) << joint()[1];

    for (int step = 0; step <= 20; step++) {
        endAxle()->origin.setValue(1.5f - 0.1f * step, 1, 0);
        EXPECT_LT(joint()[1], 1.0f) << "step " << step;
        EXPECT_NEAR((joint() - originAxle()->origin.getValue()).length(), 2.0f, 1e-3f);
        EXPECT_NEAR((joint() - endAxle()->origin.getValue()).length(), 2.0f, 1e-3f);
    }
    EXPECT_TRUE(errorGone());
}

TEST_F(DoubleStrutTest, ImpossibleLengthsShowTheErrorAndKeepTheLastGoodJoint)
{
    const SbVec3f good = ds->getMoveEndEngine()->getLastSharedPoint();
    joint();
    // Ends 5 apart, lengths 2 and 2.
    originAxle()->origin.setValue(0, 1, 0);
    endAxle()->origin.setValue(5, 1, 0);
    const SbVec3f j = joint();
    EXPECT_TRUE(errorShown());
    EXPECT_NEAR((j - SbVec3f(0, 1, 0)).length(), 2.0f, 1e-4f);
    EXPECT_NEAR(j[1], 1.0f, 1e-4f);  // on the line through the ends
    EXPECT_FALSE(near(ds->getMoveEndEngine()->getLastSharedPoint(), j));
    (void)good;

    // Ends 1 apart with lengths 3 and 1.
    ds->size1 = 3;
    ds->size2 = 1;
    endAxle()->origin.setValue(1, 1, 0);
    joint();
    EXPECT_TRUE(errorShown());

    // Back within reach: the error goes, and every material comes back.
    ds->size1 = 2;
    ds->size2 = 2;
    endAxle()->origin.setValue(3, 1, 0);
    joint();
    EXPECT_TRUE(errorGone());
    EXPECT_EQ(partNode(ds->getStrut1(), "appearance.material"),
              SoNode::getByName("doubleStrutMaterial"));
    EXPECT_EQ(partNode(ds->getStrut2(), "appearance.material"),
              SoNode::getByName("doubleStrutMaterial"));
}

TEST_F(DoubleStrutTest, CoincidentEnds)
{
    originAxle()->origin.setValue(0, 0, 0);
    endAxle()->origin.setValue(0, 0, 0);
    const SbVec3f j = joint();
    EXPECT_TRUE(errorGone());
    EXPECT_NEAR(j.length(), 2.0f, 1e-3f);
    ds->size2 = 1;
    joint();
    EXPECT_TRUE(errorShown());
    EXPECT_TRUE(std::isfinite(joint()[0]) && std::isfinite(joint()[1]));
}

TEST_F(DoubleStrutTest, DraggingTheJointSetsTheLengths)
{
    // Start from an error: the drag's engine reports none.
    endAxle()->origin.setValue(5, 1, 0);
    joint();
    EXPECT_TRUE(errorShown());

    DoubleStrut::sharedAxleStartCB(ds, nullptr);
    ds->getSharedAxle()->origin.setValue(1, 3, 0);
    EXPECT_NEAR(ds->size1.getValue(), std::sqrt(2.5f * 2.5f + 4.0f), 1e-4f);
    EXPECT_NEAR(ds->size2.getValue(), std::sqrt(16.0f + 4.0f), 1e-4f);
    EXPECT_TRUE(errorGone());
    DoubleStrut::sharedAxleFinishCB(ds, nullptr);

    // Released: the joint stays where it was dropped, the lengths as measured.
    EXPECT_TRUE(near(joint(), SbVec3f(1, 3, 0), 1e-3f));
    const float s1 = ds->size1.getValue(), s2 = ds->size2.getValue();
    EXPECT_TRUE(errorGone());
    // The lengths are free fields again: moving an end keeps them.
    endAxle()->origin.setValue(4.5f, 1, 0);
    joint();
    EXPECT_FLOAT_EQ(ds->size1.getValue(), s1);
    EXPECT_FLOAT_EQ(ds->size2.getValue(), s2);
    EXPECT_NEAR((joint() - originAxle()->origin.getValue()).length(), s1, 1e-3f);
    EXPECT_NEAR((joint() - endAxle()->origin.getValue()).length(), s2, 1e-3f);
}

TEST_F(DoubleStrutTest, AxlesOfTheDoubleStrut)
{
    SbPList* list = ds->getAxlePtrs();
    ASSERT_EQ(list->getLength(), 4);
    EXPECT_EQ((*list)[0], originAxle());
    EXPECT_EQ((*list)[1], ds->getSharedAxle());
    EXPECT_EQ((*list)[2], ds->getStrut2()->getOriginAxle());
    EXPECT_EQ((*list)[3], endAxle());
    // The joint never joins other axles and shows no legs; strut2's own
    // origin axle is hidden and stays on the joint.
    EXPECT_FALSE(ds->getSharedAxle()->isWithLegs());
    EXPECT_LT(ds->getSharedAxle()->pinActivationDist.getValue(), 0.0f);
    Axle* hidden = ds->getStrut2()->getOriginAxle();
    EXPECT_FALSE(hidden->isShowingParts());
    EXPECT_TRUE(near(hidden->origin.getValue(), joint()));
}

TEST_F(DoubleStrutTest, SetZPlaneMovesEveryPartIntoThePlane)
{
    joint();
    ds->setZPlane(1.0f);
    for (Axle* a : {originAxle(), ds->getSharedAxle(), endAxle()})
        EXPECT_FLOAT_EQ(a->origin.getValue()[2], 1.0f);
    EXPECT_FLOAT_EQ(ds->origin.getValue()[2], 1.0f);
    EXPECT_FLOAT_EQ(ds->endPoint.getValue()[2], 1.0f);
    // The lengths still hold in the new plane.
    endAxle()->origin.setValue(1.0f, 1, 1.0f);
    const SbVec3f j = joint();
    EXPECT_NEAR(j[2], 1.0f, 1e-4f);
    EXPECT_NEAR((j - originAxle()->origin.getValue()).length(), 2.0f, 1e-3f);
    EXPECT_TRUE(errorGone());
}

TEST_F(DoubleStrutTest, WrittenWithStrutsAndAxlesButNoError)
{
    endAxle()->origin.setValue(5, 1, 0);
    joint();
    linktest::processSensors();
    SoSeparator* root = new SoSeparator;
    root->ref();
    root->addChild(ds);
    const std::string text = linktest::writeScene(root);
    root->unref();

    EXPECT_EQ(text.find("isError"), std::string::npos) << text;
    EXPECT_NE(text.find("strut1"), std::string::npos);
    EXPECT_NE(text.find("strut2"), std::string::npos);
    EXPECT_NE(text.find("size1"), std::string::npos);
    EXPECT_NE(text.find("endPoint"), std::string::npos);
    SoSeparator* back = linktest::readScene(text);
    ASSERT_NE(back, nullptr) << text;
    EXPECT_EQ(linktest::findAll(back, Axle::getClassTypeId()).size(), 4u);
    DoubleStrut* d = static_cast<DoubleStrut*>(back->getChild(0));
    EXPECT_FLOAT_EQ(d->size1.getValue(), 2.0f);
    EXPECT_TRUE(near(d->getStrut2()->getEndPointAxle()->origin.getValue(), SbVec3f(5, 1, 0)));
    d->getSharedAxle()->origin.getValue();
    linktest::processSensors();
    // Read back still out of reach: the error is recomputed, not read.
    EXPECT_TRUE(d->isError.getValue());
    EXPECT_TRUE(d->isShowingError());
    back->unref();
}

}  // namespace

// A file whose joint is not where its ends and lengths put it: read, the
// double strut shows and writes the solved joint at once, on every part
// that meets there, before anything is dragged.
TEST(DoubleStrutReadTest, AJointReadFromAFileIsTheSolvedOneEverywhereAndInTheWrite)
{
    linktest::initWithResources();
    SoSeparator* read = linktest::readScene(
        "#Inventor V2.1 ascii\n"
        "DoubleStrut { origin -1 1 0 endPoint 2 1 0 size1 3 size2 2.5\n"
        "  strut1 Strut { origin -1 1 0 endPoint 1 3 0\n"
        "    originAxle Axle { origin -1 1 0 }\n"
        "    endPointAxle Axle { origin 1 3 0 } }\n"
        "  strut2 Strut { origin 1 3 0 endPoint 2 1 0\n"
        "    originAxle Axle { origin 1 3 0 }\n"
        "    endPointAxle Axle { origin 2 1 0 } } }\n");
    ASSERT_NE(read, nullptr);
    DoubleStrut* ds = static_cast<DoubleStrut*>(read->getChild(0));
    // The ends are 3 apart on y = 1: the joint lies 0.95833 along and
    // sqrt(9 - 0.95833^2 - ...) above, on the side where the file had it.
    const float x = (9.0f - 6.25f + 9.0f) / 6.0f - 1.0f;
    const SbVec3f solved(x, 1.0f + std::sqrt(9.0f - (x + 1) * (x + 1)), 0);
    const SbVec3f places[] = {
        ds->getSharedAxle()->origin.getValue(),
        ds->getStrut1()->endPoint.getValue(),
        ds->getStrut2()->origin.getValue(),
        ds->getStrut2()->getOriginAxle()->origin.getValue(),
    };
    for (const SbVec3f& p : places)
        EXPECT_TRUE(near(p, solved, 1e-4f)) << p[0] << " " << p[1];

    // Written as it is shown, and the same after the delay queue has run.
    const std::string first = linktest::writeScene(read);
    linktest::processSensors();
    EXPECT_EQ(linktest::writeScene(read), first);
    EXPECT_EQ(first.find("1 3 0"), std::string::npos) << first;
    read->unref();
}
