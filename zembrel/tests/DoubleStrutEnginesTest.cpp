// The double strut's two engines on their own: where the joint's reference
// comes from, what an error leaves behind, and the lengths measured in the
// plane.

#include "DoubleStrutMoveEndEngine.h"
#include "DoubleStrutMoveMiddleEngine.h"
#include "LinkTestSupport.h"

#include <Inventor/fields/SoSFBool.h>
#include <Inventor/fields/SoSFFloat.h>
#include <Inventor/fields/SoSFVec3f.h>
#include <gtest/gtest.h>

#include <cmath>

namespace {

using linktest::near;

const float kUp = 1.0f + std::sqrt(1.75f);
const float kDown = 1.0f - std::sqrt(1.75f);

class DoubleStrutEnginesTest : public ::testing::Test {
  protected:
    void SetUp() override
    {
        linktest::initWithResources();
        end = new DoubleStrutMoveEndEngine;
        end->ref();
        end->origin.setValue(-1.5f, 1, 0);
        end->endPoint.setValue(1.5f, 1, 0);
        end->size1 = 2;
        end->size2 = 2;
        error.connectFrom(&end->outError);
    }
    void TearDown() override
    {
        error.disconnect();
        joint.disconnect();
        end->unref();
    }

    DoubleStrutMoveEndEngine* end;
    SoSFBool error;   // stands for the double strut's isError
    SoSFVec3f joint;  // stands for the joint axle's origin
};

TEST_F(DoubleStrutEnginesTest, WithNothingFedTheJointItselfIsTheReference)
{
    end->sharedPoint.setValue(0.2f, -3, 0);
    EXPECT_FALSE(error.getValue());
    EXPECT_TRUE(near(end->getLastSharedPoint(), SbVec3f(0, kDown, 0), 1e-4f));
    end->sharedPoint.setValue(0.2f, 3, 0);
    error.getValue();
    EXPECT_TRUE(near(end->getLastSharedPoint(), SbVec3f(0, kUp, 0), 1e-4f));
}

TEST_F(DoubleStrutEnginesTest, TheJointIsPushedOnByItsLastStep)
{
    // The field the joint's position goes to decides, not sharedPoint.
    joint.connectFrom(&end->outSharedPoint);
    joint.setValue(0, -3, 0);
    end->sharedPoint.setValue(0, 3, 0);
    ASSERT_TRUE(near(joint.getValue(), SbVec3f(0, kDown, 0), 1e-4f));
    joint.setValue(0, 3, 0);
    end->size2 = 2.0f + 1e-6f;
    ASSERT_TRUE(near(joint.getValue(), SbVec3f(0, kUp, 0), 1e-4f));

    // The joint last stood at kUp and is now seen at 1.2, heading down: its
    // push carries it through the line, and the solution below is taken,
    // although it stands above the line still.
    joint.setValue(0, 1.2f, 0);
    end->size1 = 2.001f;  // any change of an input
    EXPECT_TRUE(near(joint.getValue(), SbVec3f(0, kDown, 0), 2e-3f)) << joint.getValue()[1];
    EXPECT_FALSE(error.getValue());
}

TEST_F(DoubleStrutEnginesTest, AnErrorNeverBecomesTheReference)
{
    joint.connectFrom(&end->outSharedPoint);
    joint.setValue(0, 3, 0);
    end->sharedPoint.setValue(0, 3, 0);
    joint.getValue();
    const SbVec3f good = end->getLastSharedPoint();

    end->endPoint.setValue(5, 1, 0);  // out of reach
    const SbVec3f j = joint.getValue();
    EXPECT_TRUE(error.getValue());
    EXPECT_NEAR((j - SbVec3f(-1.5f, 1, 0)).length(), 2.0f, 1e-4f);
    EXPECT_EQ(end->getLastSharedPoint(), good);

    end->endPoint.setValue(1.5f, 1, 0);  // back in reach
    EXPECT_FALSE(error.getValue());
    EXPECT_NEAR((joint.getValue() - SbVec3f(1.5f, 1, 0)).length(), 2.0f, 1e-3f);
}

TEST_F(DoubleStrutEnginesTest, MiddleEngineMeasuresInThePlaneAndNeverErrs)
{
    DoubleStrutMoveMiddleEngine* middle = new DoubleStrutMoveMiddleEngine;
    middle->ref();
    SoSFFloat size1, size2;
    SoSFBool err;
    err.setValue(TRUE);
    size1.connectFrom(&middle->outSize1);
    size2.connectFrom(&middle->outSize2);
    err.connectFrom(&middle->outError);
    middle->origin.setValue(0, 0, 0);
    middle->endPoint.setValue(2, 0, -3);
    middle->sharedPoint.setValue(1, 1, 5);
    EXPECT_NEAR(size1.getValue(), std::sqrt(2.0f), 1e-5f);
    EXPECT_NEAR(size2.getValue(), std::sqrt(2.0f), 1e-5f);
    EXPECT_FALSE(err.getValue());
    size1.disconnect();
    size2.disconnect();
    err.disconnect();
    middle->unref();
}

}  // namespace
