// The graph paper: its sheet, how many rules it draws for given edges, and
// what it does with edges that are crossed or out of all proportion.

#include <gtest/gtest.h>

#include <Inventor/SoDB.h>
#include <Inventor/SoInput.h>
#include <Inventor/nodekits/SoAppearanceKit.h>
#include <Inventor/nodes/SoCoordinate3.h>
#include <Inventor/nodes/SoFaceSet.h>
#include <Inventor/nodes/SoLineSet.h>
#include <Inventor/nodes/SoNormal.h>
#include <Inventor/nodes/SoNormalBinding.h>
#include <Inventor/nodes/SoSeparator.h>
#include <Inventor/nodes/SoTranslation.h>
#include <Inventor/sensors/SoFieldSensor.h>

#include <cmath>
#include <string>
#include <vector>

#include "GraphPaper.h"
#include "LinkTestSupport.h"
#include "ZembrelClasses.h"

namespace {

// Gives each test a fresh paper holding one reference, which TearDown drops to delete it. The
// accessors look a part up by name at each call and cast it without a check, so the name and the
// type given there have to match the kit's part.
class GraphPaperTest : public ::testing::Test {
  protected:
    void SetUp() override
    {
        // Inventor needs a node class registered before the first one is constructed, so this
        // comes ahead of the new.
        initZembrelClasses();
        paper = new GraphPaper;
        paper->ref();
    }
    void TearDown() override { paper->unref(); }

    SoCoordinate3 *sheet() { return static_cast<SoCoordinate3 *>(linktest::partNode(paper, "paperCoordinate3")); }
    SoCoordinate3 *rules() { return static_cast<SoCoordinate3 *>(linktest::partNode(paper, "lineCoordinate3")); }
    SoLineSet *lineSet() { return static_cast<SoLineSet *>(linktest::partNode(paper, "lineLineSet")); }

    // The edges go in one at a time, so the paper passes through mixtures of old and new edges;
    // look at the rules only after the fourth assignment.
    void setEdges(float l, float r, float n, float f)
    {
        paper->left = l;
        paper->right = r;
        paper->near = n;
        paper->far = f;
    }

    // Counts rules of constant z and of constant x by looking at the
    // points: a rule of constant z has both ends at the same z.
    void countRules(int &constZ, int &constX)
    {
        // Points are taken in pairs, two to a rule, and an empty field leaves both counts at 0. A
        // pair with both ends at the same place would count as constant x, because the first test
        // also wants the x values to differ.
        constZ = constX = 0;
        const SoMFVec3f &p = rules()->point;
        for (int i = 0; i + 1 < p.getNum(); i += 2) {
            if (p[i][2] == p[i + 1][2] && p[i][0] != p[i + 1][0])
                ++constZ;
            else
                ++constX;
        }
    }

    GraphPaper *paper = nullptr;
};

// The corners run far left, near left, near right, far right, which is counterclockwise seen from
// above, so the face looks up along +y.
TEST_F(GraphPaperTest, DefaultSheetAndRules)
{
    const SoMFVec3f &s = sheet()->point;
    ASSERT_EQ(s.getNum(), 4);
    EXPECT_EQ(s[0], SbVec3f(-4, 0, -4));
    EXPECT_EQ(s[1], SbVec3f(-4, 0, 4));
    EXPECT_EQ(s[2], SbVec3f(4, 0, 4));
    EXPECT_EQ(s[3], SbVec3f(4, 0, -4));
    SoFaceSet *face = static_cast<SoFaceSet *>(linktest::partNode(paper, "paperFaceSet"));
    ASSERT_EQ(face->numVertices.getNum(), 1);
    // In a face set -1 means "use the remaining vertices", so the one face takes all four corners.
    EXPECT_EQ(face->numVertices[0], -1);

    // Edges at -4 and 4 hold nine whole numbers, so there are 9 + 9 = 18 rules with two points to
    // a rule, 36 in all. Points 0 to 17 belong to constant z and 18 to 35 to constant x.
    EXPECT_EQ(rules()->point.getNum(), 36);
    ASSERT_EQ(lineSet()->numVertices.getNum(), 18);
    for (int i = 0; i < 18; ++i)
        EXPECT_EQ(lineSet()->numVertices[i], 2);
    // First the rules of constant z from far to near, then those of
    // constant x from left to right.
    EXPECT_EQ(rules()->point[0], SbVec3f(-4, 0, -4));
    EXPECT_EQ(rules()->point[1], SbVec3f(4, 0, -4));
    EXPECT_EQ(rules()->point[17], SbVec3f(4, 0, 4));
    EXPECT_EQ(rules()->point[18], SbVec3f(-4, 0, -4));
    EXPECT_EQ(rules()->point[19], SbVec3f(-4, 0, 4));
    EXPECT_EQ(rules()->point[35], SbVec3f(4, 0, 4));

    // One upward normal serves all the lines, so they are lit like the sheet under them.
    SoNormalBinding *binding = static_cast<SoNormalBinding *>(linktest::partNode(paper, "lineNormalBinding"));
    EXPECT_EQ(binding->value.getValue(), SoNormalBinding::OVERALL);
    SoNormal *normal = static_cast<SoNormal *>(linktest::partNode(paper, "lineNormal"));
    ASSERT_EQ(normal->vector.getNum(), 1);
    EXPECT_EQ(normal->vector[0], SbVec3f(0, 1, 0));
}

// One row: the edges to set, the rules expected in each direction, and the two ends of the point
// list. The points are not looked at when both counts are 0.
struct RuleCase {
    const char *what;
    float left, right, near, far;
    int constZ, constX;
    SbVec3f firstPoint, lastPoint;
};

// A direction gets last - first + 1 rules after truncation, or none if that is not positive. Edges
// -0.5 and 2.9 become 0 and 2, giving 3 rules; rounding down would start at -1 and give 4. Edges 3
// and -3 give -5, hence none, while the rules of the other direction are still drawn, from x = 3
// to x = -3.
const RuleCase ruleCases[] = {
    {"fractional edges rule the whole units inside", -3.7f, 3.7f, 4, -4, 9, 7,
     SbVec3f(-3, 0, -4), SbVec3f(3, 0, 4)},
    {"truncation is towards zero on both sides", -0.5f, 2.9f, 1.2f, -1.8f, 3, 3,
     SbVec3f(0, 0, -1), SbVec3f(2, 0, 1)},
    {"a sheet between whole units still gets the units it truncates to", 0.2f, 1.8f, 1.6f, 0.1f, 2, 2,
     SbVec3f(0, 0, 0), SbVec3f(1, 0, 1)},
    {"left past right: no rules of constant x, z rules reversed", 3, -3, 2, -2, 5, 0,
     SbVec3f(3, 0, -2), SbVec3f(-3, 0, 2)},
    {"far past near: no rules of constant z", -2, 2, -3, 3, 0, 5,
     SbVec3f(-2, 0, 3), SbVec3f(2, 0, -3)},
    {"both crossed: nothing to rule", 5, -5, -5, 5, 0, 0, SbVec3f(), SbVec3f()},
};

TEST_F(GraphPaperTest, RuleCountsFollowTheTruncatedEdges)
{
    // The same paper goes through all the rows, so a row with fewer rules than the one before also
    // shows that no old points are left over.
    for (const RuleCase &c : ruleCases) {
        SCOPED_TRACE(c.what);
        setEdges(c.left, c.right, c.near, c.far);
        int constZ, constX;
        countRules(constZ, constX);
        EXPECT_EQ(constZ, c.constZ);
        EXPECT_EQ(constX, c.constX);
        const int points = 2 * (c.constZ + c.constX);
        // Stops the test on a wrong count, since the indexing of the last point below relies on
        // it.
        ASSERT_EQ(rules()->point.getNum(), points);
        EXPECT_EQ(lineSet()->numVertices.getNum(), c.constZ + c.constX);
        if (points > 0) {
            EXPECT_EQ(rules()->point[0], c.firstPoint);
            EXPECT_EQ(rules()->point[points - 1], c.lastPoint);
        }
        // The sheet keeps the exact edges.
        EXPECT_EQ(sheet()->point[0], SbVec3f(c.left, 0, c.far));
        // Corners 0 and 2 lie opposite each other, so between them they hold all four edges.
        EXPECT_EQ(sheet()->point[2], SbVec3f(c.right, 0, c.near));
    }
}

TEST_F(GraphPaperTest, EdgesOutOfAllProportionStayBounded)
{
    setEdges(-1e30f, 1e30f, 1e30f, -1e30f);
    // 1e30 is far beyond the range of an int. The limit holds for each direction by itself: two
    // directions, two points to a rule, hence the factor 4.
    EXPECT_EQ(rules()->point.getNum(), 4 * GraphPaper::maxLinesPerDirection);
    // One edge that is not a number empties both directions, although near 3 and far -3 alone
    // would give 7 rules.
    setEdges(std::nanf(""), 3, 3, -3);
    EXPECT_EQ(rules()->point.getNum(), 0);
    EXPECT_EQ(lineSet()->numVertices.getNum(), 0);
    // The paper recovers once the edges are sensible again: 5 + 5 rules, 20 points.
    setEdges(-2, 2, 2, -2);
    EXPECT_EQ(rules()->point.getNum(), 20);
}

TEST_F(GraphPaperTest, HeightsMoveThePlacersButNotTheGrid)
{
    SoTranslation *paperAt = static_cast<SoTranslation *>(linktest::partNode(paper, "paperHeightPlacer"));
    SoTranslation *linesAt = static_cast<SoTranslation *>(linktest::partNode(paper, "lineHeightPlacer"));
    EXPECT_EQ(linesAt->translation.getValue(), SbVec3f(0, 0.01f, 0));

    // A copy is needed because getValues points into the field's own storage, which would show any
    // later change too.
    const std::vector<SbVec3f> before(rules()->point.getValues(0),
                                      rules()->point.getValues(0) + rules()->point.getNum());
    int placerChanges = 0;
    SoFieldSensor watch([](void *n, SoSensor *) { ++*static_cast<int *>(n); }, &placerChanges);
    // Priority 0 makes the sensor fire at once instead of waiting in the queue, so the counts can
    // be read without processing sensors.
    watch.setPriority(0);
    watch.attach(&paperAt->translation);

    paper->lineHeight = 2.5f;
    EXPECT_EQ(linesAt->translation.getValue(), SbVec3f(0, 2.5f, 0));
    ASSERT_EQ(rules()->point.getNum(), static_cast<int>(before.size()));
    for (size_t i = 0; i < before.size(); ++i)
        EXPECT_EQ(rules()->point[static_cast<int>(i)], before[i]);
    // Inventor notifies on a write even if the value stays the same, so 0 means the paper's placer
    // was not written at all.
    EXPECT_EQ(placerChanges, 0) << "the paper's own height did not change";

    paper->paperHeight = -1;
    EXPECT_EQ(paperAt->translation.getValue(), SbVec3f(0, -1, 0));
    EXPECT_EQ(placerChanges, 1);
}

TEST_F(GraphPaperTest, AppearancesComeFromTheResourcesAndTheGeometryIsNotWritten)
{
    // Without the resource file the appearance parts stay empty.
    EXPECT_EQ(linktest::partNode(paper, "paperAppearance"), nullptr);

    SoInput in;
    ASSERT_TRUE(in.openFile("linkagesResourceFile.iv"));
    SoSeparator *resources = SoDB::readAll(&in);
    ASSERT_NE(resources, nullptr);
    resources->ref();
    // The resources have to be read before the kit is built; the fixture's paper was built earlier
    // and stays bare.
    GraphPaper *dressed = new GraphPaper;
    dressed->ref();
    // Comparing pointers shows that the kit shares the named node and does not copy it.
    EXPECT_EQ(linktest::partNode(dressed, "paperAppearance"), SoNode::getByName("graphPaperPaperAppearance"));
    EXPECT_EQ(linktest::partNode(dressed, "lineAppearance"), SoNode::getByName("graphPaperLineAppearance"));
    dressed->left = -7.5f;
    dressed->lineHeight = 0.5f;

    const std::string text = linktest::writeScene(dressed);
    EXPECT_EQ(text.find("Coordinate3"), std::string::npos) << text;
    EXPECT_EQ(text.find("LineSet"), std::string::npos) << text;
    // Inventor writes a "fields [" list for classes it does not count as built in, so its absence
    // is part of the expected format.
    EXPECT_EQ(text.find("fields ["), std::string::npos) << text;

    SoSeparator *read = linktest::readScene(text);
    ASSERT_NE(read, nullptr);
    ASSERT_TRUE(read->getChild(0)->isOfType(GraphPaper::getClassTypeId()));
    GraphPaper *copy = static_cast<GraphPaper *>(read->getChild(0));
    EXPECT_EQ(copy->left.getValue(), -7.5f);
    EXPECT_EQ(copy->lineHeight.getValue(), 0.5f);
    SoCoordinate3 *copyRules = static_cast<SoCoordinate3 *>(linktest::partNode(copy, "lineCoordinate3"));
    // Left -7.5 truncates to -7, so x runs from -7 to 4, 12 rules, beside the 9 of constant z.
    // With right at 0 below, x has 8.
    EXPECT_EQ(copyRules->point.getNum(), 2 * (9 + 12));
    // Still live after reading.
    copy->right = 0;
    EXPECT_EQ(copyRules->point.getNum(), 2 * (9 + 8));

    read->unref();
    dressed->unref();
    resources->unref();
}

} // namespace
