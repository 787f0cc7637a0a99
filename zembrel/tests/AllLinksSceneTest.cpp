// A scene with every kind of link, joined at several axles and spread over
// several depth planes, written and read back: the same geometry and the
// same joins, and the read scene moves as the original does.

#include "Arrow.h"
#include "Axle.h"
#include "Bell.h"
#include "DoubleArrow.h"
#include "DoubleStrut.h"
#include "LinkTestSupport.h"
#include "RigidStrut.h"
#include "Strut.h"
#include "Wheel.h"

#include <Inventor/draggers/SoRotateDiscDragger.h>
#include <Inventor/nodes/SoSeparator.h>

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

void
silentRing(const char*, float)
{
}

class AllLinksSceneTest : public ::testing::Test {
  protected:
    void SetUp() override
    {
        linktest::initWithResources();
        Bell::ringFunction = silentRing;
        root = new SoSeparator;
        root->ref();
    }
    void TearDown() override
    {
        root->unref();
        Bell::ringFunction = Bell::playRing;
    }

    template <class T>
    T* add(float z)
    {
        T* piece = new T;
        root->addChild(piece);
        piece->setZPlane(z);
        return piece;
    }

    SoSeparator* root;
};

// Every axle of every top-level piece, in scene order.
std::vector<Axle*>
axlesOf(SoSeparator* scene)
{
    std::vector<Axle*> axles;
    for (int i = 0; i < scene->getNumChildren(); i++) {
        SbPList* list = static_cast<MechPiece*>(scene->getChild(i))->getAxlePtrs();
        for (int k = 0; k < list->getLength(); k++)
            axles.push_back(static_cast<Axle*>((*list)[k]));
    }
    return axles;
}

// The position of every axle and the index of its leader (-1: none).
struct Snapshot {
    std::vector<SbVec3f> origins;
    std::vector<int> leaders;
};

// A double arrow's direction axles are hidden and play no part in its
// geometry; wherever they rest is of no account.
bool
isHiddenDirectionAxle(SoSeparator* scene, Axle* a)
{
    for (int i = 0; i < scene->getNumChildren(); i++) {
        if (!scene->getChild(i)->isOfType(DoubleArrow::getClassTypeId()))
            continue;
        DoubleArrow* da = static_cast<DoubleArrow*>(scene->getChild(i));
        if (a == da->getArrow1()->getDirPointAxle() || a == da->getArrow2()->getDirPointAxle())
            return true;
    }
    return false;
}

Snapshot
snapshot(SoSeparator* scene)
{
    Snapshot s;
    const std::vector<Axle*> axles = axlesOf(scene);
    for (Axle* a : axles) {
        const bool hidden = isHiddenDirectionAxle(scene, a);
        s.origins.push_back(hidden ? SbVec3f(0, 0, 0) : a->origin.getValue());
        int leader = -1;
        for (size_t k = 0; k < axles.size(); k++)
            if (axles[k] == a->getLeader())
                leader = (int)k;
        s.leaders.push_back(leader);
    }
    return s;
}

void
expectSame(const Snapshot& a, const Snapshot& b, const char* when)
{
    ASSERT_EQ(a.origins.size(), b.origins.size()) << when;
    for (size_t i = 0; i < a.origins.size(); i++) {
        EXPECT_TRUE(linktest::near(a.origins[i], b.origins[i], 2e-3f))
            << when << ": axle " << i << " at " << a.origins[i][0] << " " << a.origins[i][1]
            << " " << a.origins[i][2] << " and " << b.origins[i][0] << " " << b.origins[i][1]
            << " " << b.origins[i][2];
        EXPECT_EQ(a.leaders[i], b.leaders[i]) << when << ": leader of axle " << i;
    }
}

TEST_F(AllLinksSceneTest, EveryLinkReadsBackWithTheSameGeometryAndJoins)
{
    Wheel* wheel = add<Wheel>(0.0f);
    wheel->getOriginAxle()->origin = SbVec3f(-4, 1.5f, 0);
    wheel->radius = 1.2f;
    static_cast<SoRotateDiscDragger*>(wheel->getPart("rotatorRing", FALSE))->rotation =
        SbRotation(SbVec3f(0, 0, 1), 0.4f);
    wheel->getOriginAxle()->zRotation = 0.3f;

    Strut* strut = add<Strut>(0.5f);
    strut->getEndPointAxle()->origin = SbVec3f(-1, 3, 0.5f);

    RigidStrut* rigid = add<RigidStrut>(1.0f);
    rigid->getOriginAxle()->origin = SbVec3f(2, -1, 1.0f);

    DoubleStrut* ds = add<DoubleStrut>(1.5f);
    ds->size1 = 2;
    ds->size2 = 2;
    ds->getStrut1()->getOriginAxle()->origin = SbVec3f(-1.5f, 1, 1.5f);
    ds->getStrut2()->getEndPointAxle()->origin = SbVec3f(1.5f, 1, 1.5f);

    Arrow* arrow = add<Arrow>(2.0f);
    arrow->getOriginAxle()->origin = SbVec3f(0, 1, 2);
    arrow->length = 3;

    DoubleArrow* da = add<DoubleArrow>(2.5f);
    da->getArrow1()->getOriginAxle()->origin = SbVec3f(0, 2, 2.5f);
    da->getArrow2()->getOriginAxle()->origin = SbVec3f(3, 1, 2.5f);
    da->getArrow1()->length = 1.5f;
    da->getArrow2()->length = 2.5f;

    Bell* bell = add<Bell>(3.0f);
    bell->getArrow2()->getOriginAxle()->origin = SbVec3f(6, 1, 3);
    bell->getArrow1()->length = 1.5f;
    bell->getArrow2()->length = 1.0f;

    // Joins: the strut hangs on the wheel's rim axle, the arrow points at
    // the strut's far end, the bell's first end rides the arrow's tip, the
    // double strut starts on the rigid strut's far end, and the double
    // arrow's second end sits on the double strut's joint.
    ASSERT_TRUE(strut->getOriginAxle()->follow(wheel->getInertAxle(), Axle::followIfNew));
    ASSERT_TRUE(arrow->getDirPointAxle()->follow(strut->getEndPointAxle(), Axle::followIfNew));
    ASSERT_TRUE(bell->getArrow1()->getOriginAxle()->follow(arrow->getInertAxle(), Axle::followIfNew));
    ASSERT_TRUE(ds->getStrut1()->getOriginAxle()->follow(rigid->getEndPointAxle(), Axle::followIfNew));
    ASSERT_TRUE(da->getArrow2()->getOriginAxle()->follow(ds->getSharedAxle(), Axle::followIfNew));

    const Snapshot before = snapshot(root);
    const std::string text = linktest::writeScene(root);
    EXPECT_EQ(std::string::npos, text.find("Engine")) << text;
    // Nothing internal is written: no appearance, no driven scaffold part.
    const char* internal[] = {"appearance",        "originTranslator",
                              "angleRotator ",     "endPointTranslateSeparator",
                              "endPointTranslator", "oneDScaleSeparator",
                              "twoDScaleSeparator", "threeDScaleSeparator",
                              "oneDScaler",        "twoDScaler",
                              "threeDScaler",      "rotatorRingSep",
                              "rotatorRingScaler"};
    for (const char* name : internal)
        EXPECT_EQ(std::string::npos, text.find(name)) << name << " in\n" << text;
    expectSame(before, snapshot(root), "after writing");

    SoSeparator* back = linktest::readScene(text);
    ASSERT_TRUE(back);
    ASSERT_EQ(root->getNumChildren(), back->getNumChildren());
    for (int i = 0; i < root->getNumChildren(); i++)
        EXPECT_EQ(root->getChild(i)->getTypeId(), back->getChild(i)->getTypeId()) << i;
    expectSame(before, snapshot(back), "read back");

    // Turning the wheel and moving the strut's far end moves both scenes
    // alike: the joins work in the read scene as in the original.
    SoSeparator* scenes[] = {root, back};
    for (SoSeparator* scene : scenes) {
        Wheel* w = static_cast<Wheel*>(scene->getChild(0));
        w->getOriginAxle()->zRotation = 1.3f;
        Strut* s = static_cast<Strut*>(scene->getChild(1));
        s->getEndPointAxle()->origin = SbVec3f(-2, 4, 0.5f);
        RigidStrut* r = static_cast<RigidStrut*>(scene->getChild(2));
        r->getOriginAxle()->origin = SbVec3f(2.5f, -0.5f, 1.0f);
    }
    const Snapshot moved = snapshot(root);
    expectSame(moved, snapshot(back), "moved");
    EXPECT_FALSE(linktest::near(before.origins[2], moved.origins[2]))
        << "the strut's origin follows the wheel's rim axle";
    back->unref();
}

}  // namespace
