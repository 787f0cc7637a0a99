// Scenes of struts as files hold them: joined pieces written and read back,
// and files with values no mechanism can take.

#include "Axle.h"
#include "DoubleStrut.h"
#include "LinkTestSupport.h"
#include "RigidStrut.h"
#include "Strut.h"

#include <Inventor/nodes/SoRotationXYZ.h>
#include <Inventor/nodes/SoScale.h>
#include <Inventor/nodes/SoSeparator.h>
#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

namespace {

using linktest::near;

// One NaN or infinity among the three components makes the whole vector fail.
bool
finite(const SbVec3f& v)
{
    return std::isfinite(v[0]) && std::isfinite(v[1]) && std::isfinite(v[2]);
}

// Every transform the scaffold of a simple link draws with holds numbers.
bool
scaffoldFinite(SoNode* link)
{
    // A null part stays null through the cast, so the check after it still works. The cast itself
    // checks no type: the part must really be an SoRotationXYZ.
    SoRotationXYZ* r = static_cast<SoRotationXYZ*>(linktest::partNode(link, "angleRotator"));
    if (!r || !std::isfinite(r->angle.getValue()))
        return false;
    // A missing scaler fails just like a bad number, so a true result also says that the rotator
    // and the three scalers exist.
    for (const char* name : {"oneDScaler", "twoDScaler", "threeDScaler"}) {
        SoScale* s = static_cast<SoScale*>(linktest::partNode(link, name));
        if (!s || !finite(s->scaleFactor.getValue()))
            return false;
    }
    return true;
}

// Keeps no nodes between tests. The setup has to run before a test body, because Inventor can
// neither create nor read nodes of a class that has not been initialized.
class StrutSceneTest : public ::testing::Test {
  protected:
    void SetUp() override { linktest::initWithResources(); }
};

TEST_F(StrutSceneTest, JoinedPiecesReadBackWithTheirGeometryAndJoins)
{
    SoSeparator* root = new SoSeparator;
    // Nothing else holds the root. Without this reference, an action applied to it could take the
    // count from one back to zero and delete the scene.
    root->ref();
    DoubleStrut* ds = linktest::paletteDoubleStrut();
    root->addChild(ds);
    RigidStrut* bar = new RigidStrut;
    root->addChild(bar);
    // The bar hangs from the double strut's end point.
    Axle* dsEnd = ds->getStrut2()->getEndPointAxle();
    bar->getOriginAxle()->follow(dsEnd, Axle::followIfNew);
    // The value is dropped on purpose: getValue() brings a field with a pending connection up to
    // date, so the bar's origin is settled before its far end is read.
    bar->getOriginAxle()->origin.getValue();
    // Both places are copied by value, as the nodes they come from are released before the
    // comparison with the scene read back.
    const SbVec3f joint = ds->getSharedAxle()->origin.getValue();
    const SbVec3f barEnd = bar->getEndPointAxle()->origin.getValue();
    ASSERT_TRUE(near(barEnd, SbVec3f(2.5f, 1, 0), 1e-3f));

    // The first scene is let go before the text is read, so what is checked below comes from the
    // text and not from nodes still in memory.
    const std::string text = linktest::writeScene(root);
    root->unref();
    // Field values only: no engines, no appearance, no scaffold.
    for (const char* name :
         {"Engine", "appearance", "Material", "originTranslator", "angleRotator",
          "endPointTranslateSeparator", "endPointTranslator", "oneDScaleSeparator",
          "twoDScaleSeparator", "threeDScaleSeparator", "oneDScaler", "twoDScaler",
          "threeDScaler", "isError"}) {
        // This looks for a substring anywhere in the text, with case counting, so "Engine" also
        // catches a longer class name that contains it.
        EXPECT_EQ(text.find(name), std::string::npos) << name << " in\n" << text;
    }

    // The root comes back with a reference for the caller: no ref() is made here, yet the test
    // ends with unref(). A separator that was written is not wrapped in another one, hence the two
    // children below.
    SoSeparator* back = linktest::readScene(text);
    ASSERT_NE(back, nullptr) << text;
    ASSERT_EQ(back->getNumChildren(), 2);
    DoubleStrut* ds2 = static_cast<DoubleStrut*>(back->getChild(0));
    RigidStrut* bar2 = static_cast<RigidStrut*>(back->getChild(1));
    ASSERT_TRUE(ds2->isOfType(DoubleStrut::getClassTypeId()));
    ASSERT_TRUE(bar2->isOfType(RigidStrut::getClassTypeId()));

    EXPECT_TRUE(near(ds2->getSharedAxle()->origin.getValue(), joint, 1e-3f));
    EXPECT_TRUE(near(bar2->getEndPointAxle()->origin.getValue(), barEnd, 1e-3f));
    EXPECT_FLOAT_EQ(ds2->size1.getValue(), 2);
    EXPECT_FLOAT_EQ(ds2->size2.getValue(), 2);
    Axle* dsEnd2 = ds2->getStrut2()->getEndPointAxle();
    // Compares pointers, not places: the bar has to follow the axle of the newly read double
    // strut, and another axle at the same spot would not do.
    EXPECT_EQ(bar2->getOriginAxle()->getLeader(), dsEnd2);

    // The join works: moving the double strut's end carries the bar along
    // and solves the joint again.
    dsEnd2->origin.setValue(1, 0.5f, 0);
    // The bar keeps its one unit along x. The end axle goes from (1.5, 1, 0) to (1, 0.5, 0), so
    // the bar's far end goes from (2.5, 1, 0) to (2, 0.5, 0).
    EXPECT_TRUE(near(bar2->getEndPointAxle()->origin.getValue(), SbVec3f(2, 0.5f, 0), 1e-3f));
    const SbVec3f j = ds2->getSharedAxle()->origin.getValue();
    // The joint must lie size1 from one end and size2 from the other, both 2. Its exact place is
    // left open here.
    EXPECT_NEAR((j - ds2->origin.getValue()).length(), 2.0f, 1e-3f);
    EXPECT_NEAR((j - ds2->endPoint.getValue()).length(), 2.0f, 1e-3f);
    back->unref();
}

TEST_F(StrutSceneTest, ImpossibleValuesInAFileShowAnErrorAndNoNaN)
{
    // The ends in the file are 3 apart, from x -1.5 to 1.5. Lengths 2 and 2 reach across, 0.5 and
    // 0.5 do not. 1e39 exceeds the float range, and read as 0 it leaves 0 + 1, too short again.
    // Lengths of 1e30 must give an error although they are long enough.
    struct Case {
        const char* name;
        const char* fields;
        bool error;
    } cases[] = {
        {"lengths too short", "size1 0.5 size2 0.5", true},
        {"zero lengths", "size1 0 size2 0", true},
        {"a length out of float range (read as 0)", "size1 1e39 size2 1", true},
        {"both lengths huge", "size1 1e30 size2 1e30", true},
        {"negative lengths act as their size", "size1 -2 size2 -2", false},
        {"fine", "size1 2 size2 2", false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // The stored axle at (0, 2.7, 0) is about 2.27 from either end, so it does not fit lengths
        // of 2; those meet near (0, 2.32, 0).
        const std::string text =
            std::string("#Inventor V2.1 ascii\nDoubleStrut { ") + c.fields +
            "\n strut1 Strut { originAxle Axle { origin -1.5 1 0 }"
            " endPointAxle Axle { origin 0 2.7 0 } }"
            "\n strut2 Strut { endPointAxle Axle { origin 1.5 1 0 } } }\n";
        SoSeparator* root = linktest::readScene(text);
        ASSERT_NE(root, nullptr);
        DoubleStrut* ds = static_cast<DoubleStrut*>(root->getChild(0));
        const SbVec3f j = ds->getSharedAxle()->origin.getValue();
        // No event loop runs in a test, so delayed sensors wait until they are processed here. The
        // error state is checked after that, once the joint has been read.
        linktest::processSensors();
        EXPECT_TRUE(finite(j)) << j[0] << " " << j[1] << " " << j[2];
        EXPECT_EQ(bool(ds->isError.getValue()), c.error);
        EXPECT_EQ(bool(ds->getStrut1()->isShowingError()), c.error);
        EXPECT_TRUE(scaffoldFinite(ds->getStrut1()));
        EXPECT_TRUE(scaffoldFinite(ds->getStrut2()));
        root->unref();
    }
}

TEST_F(StrutSceneTest, CoincidentAxlesInAFileGiveLinksOfNoLength)
{
    // Both ends of either link lie on one point, in the axles and in the end fields given. The
    // length is 0 and there is no direction, so dividing by the length would give NaN.
    SoSeparator* root = linktest::readScene(
        "#Inventor V2.1 ascii\n"
        "Separator {\n"
        " Strut { originAxle Axle { origin 1 1 0 } endPointAxle Axle { origin 1 1 0 }"
        "   origin 1 1 0 endPoint 1 1 0 }\n"
        " RigidStrut { originAxle Axle { origin 2 2 0 } endPointAxle Axle { origin 2 2 0 }"
        "   origin 2 2 0 }\n"
        "}\n");
    ASSERT_NE(root, nullptr);
    for (SoNode* link : linktest::findAll(root, SimpleLink::getClassTypeId())) {
        SCOPED_TRACE(link->getTypeId().getName().getString());
        EXPECT_TRUE(scaffoldFinite(link));
        SoScale* s = static_cast<SoScale*>(linktest::partNode(link, "threeDScaler"));
        // Compared exactly: the length is a true 0, and a scaler left at its default of (1, 1, 1)
        // would fail.
        EXPECT_EQ(s->scaleFactor.getValue(), SbVec3f(0, 0, 0));
    }
    root->unref();
}

TEST_F(StrutSceneTest, PartsSharedInAHandWrittenFileNeitherHangNorBreak)
{
    // Files no Save writes, with one node in two places.
    const char* cases[] = {
        "DoubleStrut { strut1 DEF s Strut {} strut2 USE s }",
        "RigidStrut { originAxle DEF a Axle {} endPointAxle USE a }",
        "Strut { originAxle DEF a Axle { origin 1 1 0 } endPointAxle USE a }",
        "Separator { DoubleStrut { strut1 DEF s Strut {} } DoubleStrut { strut1 USE s } }",
        "Separator { DEF d DoubleStrut { } USE d }",
        "DoubleStrut { strut1 Strut { endPointAxle DEF j Axle {} } strut2 Strut { endPointAxle USE j } }",
    };
    // USE puts the node named by DEF in a second place instead of copying it, so one axle or strut
    // has two parents and a change reaches both.
    for (const char* body : cases) {
        SCOPED_TRACE(body);
        SoSeparator* root =
            linktest::readScene(std::string("#Inventor V2.1 ascii\n") + body + "\n");
        ASSERT_NE(root, nullptr);
        // Move every axle, read everything back, write it out.
        const std::vector<SoNode*> axles = linktest::findAll(root, Axle::getClassTypeId());
        for (SoNode* n : axles) {
            Axle* a = static_cast<Axle*>(n);
            // Read just before it is set, since moving an earlier axle may already have carried
            // this one along.
            const SbVec3f v = a->origin.getValue();
            a->origin.setValue(v[0] + 0.5f, v[1] + 0.25f, v[2]);
        }
        // A second pass, after the last move, because a later move can still change an axle
        // handled earlier.
        for (SoNode* n : axles)
            EXPECT_TRUE(finite(static_cast<Axle*>(n)->origin.getValue()));
        for (SoNode* link : linktest::findAll(root, SimpleLink::getClassTypeId()))
            EXPECT_TRUE(scaffoldFinite(link));
        linktest::processSensors();
        // Writing has to come to an end and give some text; what the text says is not compared.
        EXPECT_FALSE(linktest::writeScene(root).empty());
        root->unref();
    }
}

}  // namespace
