// Wheels, arrows, double arrows and bells from files that lack their axles
// or arrows, or hold values out of all range: they read, move, write and
// read again without a crash and without a non-finite number reaching the
// scene.

#include "Arrow.h"
#include "Axle.h"
#include "Bell.h"
#include "DoubleArrow.h"
#include "LinkTestSupport.h"
#include "Wheel.h"

#include <Inventor/SbViewportRegion.h>
#include <Inventor/actions/SoGetBoundingBoxAction.h>
#include <Inventor/nodes/SoCube.h>
#include <Inventor/nodes/SoSeparator.h>
#include <Inventor/nodes/SoSphere.h>

#include <gtest/gtest.h>

#include <cmath>
#include <string>

namespace {

// Puts damaged pieces through a cycle of checking, moving, writing and reading back. The damage
// comes in two ways: as scene text that Inventor reads, and as pieces created in code whose parts
// are then taken out. exercise runs the cycle and calls expectFinite after each stage. Empty parts
// in a file are the exception, since there the read itself must fail. silentRing takes the place
// of the bell's player during a test, so that a bell whose arrows meet makes no sound.
void
silentRing(const char*, float)
{
}

// One NaN or infinite component is enough to make the whole vector fail.
bool
finite(const SbVec3f& v)
{
    return std::isfinite(v[0]) && std::isfinite(v[1]) && std::isfinite(v[2]);
}

// Every axle of every piece of the scene has a finite position, and the
// scene's bounding box (which reads every driven transform) is finite.
void
expectFinite(SoSeparator* root, const char* what)
{
    for (SoNode* n : linktest::findAll(root, Axle::getClassTypeId()))
        EXPECT_TRUE(finite(static_cast<Axle*>(n)->origin.getValue())) << what;
    SoGetBoundingBoxAction bbox(SbViewportRegion(100, 100));
    bbox.apply(root);
    const SbBox3f box = bbox.getBoundingBox();
    // An empty box holds no real corners, so there is nothing to check in a scene without any
    // extent.
    if (!box.isEmpty()) {
        EXPECT_TRUE(finite(box.getMin())) << what;
        EXPECT_TRUE(finite(box.getMax())) << what;
    }
}

class PointerBadInputTest : public ::testing::Test {
  protected:
    void SetUp() override
    {
        linktest::initWithResources();
        Bell::ringFunction = silentRing;
    }
    // The hook is static and outlives the fixture. Putting it back here works even when an ASSERT
    // has ended the test early, because gtest still runs TearDown.
    void TearDown() override { Bell::ringFunction = Bell::playRing; }
};

// Reads, moves every axle, changes depth, writes and reads again.
void
exercise(SoSeparator* root, const char* what)
{
    SCOPED_TRACE(what);
    // An ASSERT in a helper returns from the helper alone, so the caller still gets to release its
    // root.
    ASSERT_EQ(1, root->getNumChildren());
    MechPiece* piece = static_cast<MechPiece*>(root->getChild(0));
    expectFinite(root, "as read");
    SbPList* axles = piece->getAxlePtrs();
    // The axles move one after another, so each move starts from what the earlier ones left
    // behind. By index, 0 goes to (0, 1, 0), 1 to (0.5, 0, 0) and 2 to (1, -1, 0), unless the axle
    // says it cannot be dragged.
    for (int i = 0; i < axles->getLength(); i++) {
        Axle* a = static_cast<Axle*>((*axles)[i]);
        if (a->isDraggable())
            a->origin = SbVec3f(0.5f * i, 1.0f - i, 0);
    }
    piece->setZPlane(1.0f);
    expectFinite(root, "moved");

    // Finite values in memory are not enough: the text written from them must also be something
    // the reader accepts. On failure the text itself is printed.
    const std::string text = linktest::writeScene(root);
    SoSeparator* back = linktest::readScene(text);
    ASSERT_TRUE(back) << text;
    expectFinite(back, "read again");
    // readScene hands over a scene that is already referenced, so the caller releases it without a
    // ref of its own.
    back->unref();
}

struct FileCase {
    const char* what;
    const char* scene;
};

TEST_F(PointerBadInputTest, ValuesOutOfAllRangeStayFinite)
{
    // The large values lie near the float limit of about 3.4e38, so squaring 1e38 in float
    // overflows to infinity. The rows with both points on one spot leave a direction of length
    // zero, and dividing by that length would give NaN.
    const FileCase cases[] = {
        {"wheel of huge radius and turn",
         "Wheel { radius 1e38 zRotation 1e38 offsetRotation -1e38 }"},
        {"wheel of no radius", "Wheel { radius 0 }"},
        {"arrow of huge length", "Arrow { length 3e38 dirPoint -1 3 0 }"},
        {"arrow pointing at itself", "Arrow { origin 1 1 0 dirPoint 1 1 0 }"},
        {"double arrow with both ends on one spot", "DoubleArrow { endPoint 0 0 0 }"},
        {"bell with an empty sound name", "Bell { soundFileName \"\" endPoint 9 0 0 }"},
        {"bell with both ends on one spot", "Bell { endPoint 0 0 0 }"},
    };
    for (const FileCase& c : cases) {
        SoSeparator* root =
            linktest::readScene(std::string("#Inventor V2.1 ascii\n") + c.scene + "\n");
        // A value out of range is no read error, unlike an empty part: the file must load and the
        // piece has to cope.
        ASSERT_TRUE(root) << c.what;
        exercise(root, c.what);
        root->unref();
    }
}

TEST_F(PointerBadInputTest, PiecesThatLostTheirAxlesOrArrowsStayWhole)
{
    // Entries of parts that a row does not fill are null pointers, which the loop below skips; a
    // row with only "inertAxle" leaves three of them. The type ids are valid only after the
    // classes are initialised, so the table is built inside the test, after SetUp.
    struct PartCase {
        const char* what;
        SoType type;
        const char* parts[4];
    } cases[] = {
        {"wheel without axles or rings", Wheel::getClassTypeId(),
         {"originAxle", "inertAxle", "rotatorRing", "sizingRing"}},
        {"wheel without its rim axle", Wheel::getClassTypeId(), {"inertAxle"}},
        {"arrow without axles or dragger", Arrow::getClassTypeId(),
         {"originAxle", "dirPointAxle", "inertAxle", "sizingDragger"}},
        {"arrow without its origin axle", Arrow::getClassTypeId(), {"originAxle"}},
        {"double arrow without arrows", DoubleArrow::getClassTypeId(), {"arrow1", "arrow2"}},
        {"bell without its second arrow", Bell::getClassTypeId(), {"arrow2"}},
    };
    for (const PartCase& c : cases) {
        SoSeparator* root = new SoSeparator;
        root->ref();
        SoBaseKit* piece = static_cast<SoBaseKit*>(c.type.createInstance());
        // The piece starts with a reference count of zero. Adding it to the root first gives it an
        // owner before its parts are changed.
        root->addChild(piece);
        for (const char* part : c.parts)
            if (part)
                piece->setPart(part, nullptr);
        exercise(root, c.what);
        root->unref();
    }
}

TEST_F(PointerBadInputTest, EmptyAxlePartsInAFileAreAReadError)
{
    const char* scenes[] = {
        "Wheel { originAxle NULL }",
        "Arrow { inertAxle NULL sizingDragger NULL }",
        "DoubleArrow { arrow1 NULL }",
        "Bell { arrow2 NULL }",
    };
    for (const char* scene : scenes) {
        // The whole read has to give null, not a root that merely lacks the piece.
        SoSeparator* root =
            linktest::readScene(std::string("#Inventor V2.1 ascii\n") + scene + "\n");
        EXPECT_EQ(root, nullptr) << scene;
        if (root)
            root->unref();
    }
}

TEST_F(PointerBadInputTest, APartOfTheWrongKindInAFileIsDroppedAndThePieceStaysFinite)
{
    // The wheel offered as a bell's arrow shows that being a piece is not enough; the part must be
    // of the right class.
    struct {
        const char* scene;
        const char* part;
        SoType wrong;
    } cases[] = {
        {"Wheel { originAxle Cube {} }", "originAxle", SoCube::getClassTypeId()},
        {"Arrow { sizingDragger Sphere {} }", "sizingDragger", SoSphere::getClassTypeId()},
        {"Bell { arrow1 Wheel {} }", "arrow1", Wheel::getClassTypeId()},
    };
    for (auto& c : cases) {
        SoSeparator* root =
            linktest::readScene(std::string("#Inventor V2.1 ascii\n") + c.scene + "\n");
        ASSERT_NE(root, nullptr) << c.scene;
        // The part is empty or made anew; never the node of the wrong kind.
        SoNode* part = linktest::partNode(root->getChild(0), c.part);
        EXPECT_FALSE(part != nullptr && part->isOfType(c.wrong)) << c.scene;
        exercise(root, c.scene);
        root->unref();
    }
}

}  // namespace
