// The error display and the scaffold shared by all links.

#include "LinkBase.h"
#include "LinkTestSupport.h"
#include "SimpleLink.h"

#include <Inventor/nodekits/SoBaseKit.h>
#include <Inventor/nodes/SoMaterial.h>
#include <Inventor/nodes/SoRotationXYZ.h>
#include <Inventor/nodes/SoScale.h>
#include <Inventor/nodes/SoSeparator.h>
#include <Inventor/nodes/SoTranslation.h>
#include <gtest/gtest.h>

namespace {

// The dotted name reaches through the appearance kit to its material. The result is null where no
// material is set, and the tests compare it by pointer.
SoNode*
materialOf(LinkBase* link)
{
    return linktest::partNode(link, "appearance.material");
}

// The resources are loaded before each test because the error material is looked up by name. The
// tests make their own links, and hold and release the references themselves.
class LinkBaseTest : public ::testing::Test {
  protected:
    void SetUp() override { linktest::initWithResources(); }
};

TEST_F(LinkBaseTest, ErrorMaterialComesOnceAndGoesBackToWhatWasThere)
{
    SoNode* errorMaterial = SoNode::getByName("linkBaseErrorMaterial");
    ASSERT_NE(errorMaterial, nullptr);

    // A plain link has no material at all; another has one of its own.
    SimpleLink* plain = new SimpleLink;
    SimpleLink* coloured = new SimpleLink;
    plain->ref();
    coloured->ref();
    SoMaterial* own = new SoMaterial;
    // Filled in this way the material still counts as a default, which is what lets the error
    // display replace it. A material set with setPart stays, as the next test shows.
    ASSERT_TRUE(coloured->setPartIfDefault("appearance.material", own));
    struct Case {
        LinkBase* link;
        SoNode* before;
    } cases[] = {{plain, nullptr}, {coloured, own}};

    for (const Case& c : cases) {
        SCOPED_TRACE(c.link->getTypeId().getName().getString());
        ASSERT_EQ(materialOf(c.link), c.before);
        const int refsBefore = c.before ? c.before->getRefCount() : 0;

        // Setting the field only schedules the change of material; it is looked at after the
        // sensor queue has run.
        c.link->isError = TRUE;
        linktest::processSensors();
        EXPECT_EQ(materialOf(c.link), errorMaterial);
        EXPECT_TRUE(c.link->isShowingError());

        // A second TRUE changes nothing: the displaced node stays the saved one.
        c.link->errorColor(TRUE);
        // The field is TRUE already, but assigning it notifies again. If the error material were
        // saved as the displaced one here, FALSE could not bring the old one back.
        c.link->isError = TRUE;
        linktest::processSensors();
        EXPECT_EQ(materialOf(c.link), errorMaterial);

        c.link->isError = FALSE;
        linktest::processSensors();
        // The very same node has to come back, or null for the plain link, not an equal copy.
        EXPECT_EQ(materialOf(c.link), c.before);
        EXPECT_FALSE(c.link->isShowingError());
        if (c.before) {
            // The kit holds its material as before and the link keeps its own reference as well,
            // so the count ends one higher, not where it began.
            EXPECT_EQ(c.before->getRefCount(), refsBefore + 1);  // the saved reference
        }
    }
    plain->unref();
    coloured->unref();
}

TEST_F(LinkBaseTest, ExplicitMaterialIsNeverRecoloured)
{
    SimpleLink* strut = new SimpleLink;
    strut->ref();
    // This first material brings the appearance kit into being, so that the part can be set on the
    // kit itself below.
    ASSERT_TRUE(strut->setPartIfDefault("appearance.material", new SoMaterial));
    SoBaseKit* appearance = static_cast<SoBaseKit*>(linktest::partNode(strut, "appearance"));
    ASSERT_NE(appearance, nullptr);
    SoMaterial* mine = new SoMaterial;
    // Setting the part directly makes it the user's own choice, which the error display has to
    // respect.
    ASSERT_TRUE(appearance->setPart("material", mine));

    strut->isError = TRUE;
    linktest::processSensors();
    EXPECT_EQ(materialOf(strut), mine);
    strut->isError = FALSE;
    linktest::processSensors();
    // Going back to FALSE must not bring back the earlier default material either.
    EXPECT_EQ(materialOf(strut), mine);
    strut->unref();
}

TEST_F(LinkBaseTest, ErrorChangesWhileDisconnectedShowOnReconnect)
{
    SimpleLink* strut = new SimpleLink;
    strut->ref();
    SoNode* own = materialOf(strut);

    // The second argument FALSE asks for the work only if the connection state really changes.
    strut->setUpConnections(FALSE, FALSE);
    strut->isError = TRUE;
    linktest::processSensors();
    EXPECT_EQ(materialOf(strut), own);

    strut->setUpConnections(TRUE, FALSE);
    // No sensors are processed here: reconnecting by itself has to bring the display in line with
    // the current isError.
    EXPECT_EQ(materialOf(strut), SoNode::getByName("linkBaseErrorMaterial"));
    strut->unref();
}

// Nodes with notification off do not tell the separators above them that they changed. A render or
// bounding box cache there would go stale, and culling could use an old box, so the two settings
// belong together.
TEST_F(LinkBaseTest, DrivenNodesAreQuietAndTheirSeparatorsDoNotCache)
{
    SimpleLink* link = new SimpleLink;
    link->ref();
    for (const char* name :
         {"originTranslator", "angleRotator", "oneDScaler", "twoDScaler", "threeDScaler"}) {
        SoNode* n = linktest::partNode(link, name);
        // A link need not have all of these parts, so an absent one is passed over.
        if (n) {
            EXPECT_FALSE(n->isNotifyEnabled()) << name;
        }
    }
    for (const char* name : {"endPointTranslateSeparator", "oneDScaleSeparator",
                             "twoDScaleSeparator", "threeDScaleSeparator"}) {
        SoSeparator* sep = static_cast<SoSeparator*>(linktest::partNode(link, name));
        ASSERT_NE(sep, nullptr) << name;
        EXPECT_EQ(sep->renderCaching.getValue(), SoSeparator::OFF) << name;
        EXPECT_EQ(sep->boundingBoxCaching.getValue(), SoSeparator::OFF) << name;
        EXPECT_EQ(sep->renderCulling.getValue(), SoSeparator::OFF) << name;
        EXPECT_EQ(sep->pickCulling.getValue(), SoSeparator::OFF) << name;
    }
    // The origin translator follows the piece's origin.
    link->origin.setValue(1, 2, 3);
    SoTranslation* t = static_cast<SoTranslation*>(linktest::partNode(link, "originTranslator"));
    ASSERT_NE(t, nullptr);
    // Being quiet does not keep the translator from having the new value when it is read.
    EXPECT_EQ(t->translation.getValue(), SbVec3f(1, 2, 3));
    link->unref();
}

TEST_F(LinkBaseTest, SetZPlaneMovesTheOriginTranslator)
{
    SimpleLink* link = new SimpleLink;
    link->ref();
    link->origin.setValue(1, 2, 0);
    SoTranslation* t = static_cast<SoTranslation*>(linktest::partNode(link, "originTranslator"));
    // This read settles the translator at z = 0 first, so the check below depends on the update
    // that setZPlane causes.
    t->translation.getValue();
    link->setZPlane(1.5f);
    // Only z is replaced; x and y stay 1 and 2.
    EXPECT_EQ(link->origin.getValue(), SbVec3f(1, 2, 1.5f));
    EXPECT_EQ(t->translation.getValue(), SbVec3f(1, 2, 1.5f));
    link->unref();
}

TEST_F(LinkBaseTest, WrittenLinkHoldsNoAppearanceNorScaffold)
{
    SoSeparator* root = new SoSeparator;
    root->ref();
    SimpleLink* strut = new SimpleLink;
    root->addChild(strut);
    // Writing while the error shows is the harder case, since the error material is in the kit at
    // that moment and must still stay out of the text.
    strut->isError = TRUE;
    linktest::processSensors();

    const std::string text = linktest::writeScene(root);
    for (const char* name :
         {"appearance", "originTranslator", "angleRotator", "endPointTranslateSeparator",
          "endPointTranslator", "oneDScaleSeparator", "twoDScaleSeparator",
          "threeDScaleSeparator", "oneDScaler", "twoDScaler", "threeDScaler", "Material",
          "Engine"}) {
        EXPECT_EQ(text.find(name), std::string::npos) << name << " in\n" << text;
    }
    // The link is live again after the write.
    EXPECT_TRUE(strut->isShowingError());
    strut->origin.setValue(4, 0, 0);
    EXPECT_EQ(static_cast<SoTranslation*>(linktest::partNode(strut, "originTranslator"))
                  ->translation.getValue(),
              SbVec3f(4, 0, 0));
    // The link has no reference of its own here and goes with its parent.
    root->unref();
}

}  // namespace
