// The table of piece kinds: the palette's seven kinds left to right, their
// icons (unpickable miniatures with the icon settings), and the palette
// callbacks adding a piece of their kind to the world.

#include "Arrow.h"
#include "Axle.h"
#include "Bell.h"
#include "DoubleArrow.h"
#include "DoubleStrut.h"
#include "LinkTestSupport.h"
#include "MechPiece.h"
#include "PieceKinds.h"
#include "RotorMotor.h"
#include "Strut.h"
#include "Wheel.h"
#include "WorldInfo.h"
#include "ZembrelApp.h"

#include <Inventor/nodes/SoPickStyle.h>
#include <Inventor/nodes/SoSeparator.h>
#include <Inventor/nodes/SoTransform.h>

#include <gtest/gtest.h>

#include <functional>

namespace {

using linktest::near;

// Holds the table of piece kinds against what gets built from it. The class name in each row is
// the common key: it is matched with the palette slots and with Inventor's type registry, then
// with the type of the piece inside an icon, and last with the piece that a palette callback
// leaves as the world's current one. SetUp runs before each test, so the classes and resources are
// there before a piece is made.
class PieceKindsTest : public ::testing::Test {
  protected:
    void SetUp() override { linktest::initWithResources(); }
};

TEST_F(PieceKindsTest, ThePaletteOffersSevenKindsLeftToRight)
{
    // The order matters as much as the names, since entry i must match palette slot i.
    const char* expected[] = {"RigidStrut", "DoubleStrut", "Wheel",     "Arrow",
                              "DoubleArrow", "Bell",       "RotorMotor"};
    // A different count ends the test here, because the loop below and the array are both fixed at
    // seven.
    ASSERT_EQ(PieceKinds::numPaletteKinds, 7);
    for (int i = 0; i < 7; i++) {
        const PieceKinds::Description& d = PieceKinds::describe(PieceKinds::paletteKind(i));
        EXPECT_STREQ(d.className, expected[i]);
        EXPECT_NE(d.icon, nullptr);
    }
    // This pass goes by kind and not by palette slot, so it takes in the axle too. Each kind must
    // get back a row that carries that same kind, and a class name that Inventor does not know,
    // through a misspelling or a class that was not initialised, gives a bad type.
    for (int k = 0; k < PieceKinds::numKinds; k++) {
        const PieceKinds::Description& d = PieceKinds::describe(PieceKinds::Kind(k));
        EXPECT_EQ(d.kind, k);
        EXPECT_FALSE(SoType::fromName(d.className).isBad()) << d.className;
    }
    // The axle is for the world alone.
    EXPECT_EQ(PieceKinds::describe(PieceKinds::axle).icon, nullptr);
}

TEST_F(PieceKindsTest, AnIconIsAnUnpickableShrunkPieceWithTheIconSettings)
{
    SoPickStyle* style = new SoPickStyle;
    // One style node serves every icon. Without this reference the first icon to be released would
    // take the style with it, and later cases would use a deleted node.
    style->ref();
    style->style = SoPickStyle::UNPICKABLE;
    // With the override flag set, this style wins over any pick style further down inside the
    // piece.
    style->setOverride(TRUE);
    // Each predicate casts straight to its own piece class, so the kind and the predicate of a row
    // have to be kept in step.
    struct Case {
        PieceKinds::Kind kind;
        std::function<bool(MechPiece*)> settled;
    } cases[] = {
        {PieceKinds::doubleStrut,
         [](MechPiece* p) {
             DoubleStrut* ds = static_cast<DoubleStrut*>(p);
             return near(ds->getStrut1()->getOriginAxle()->origin.getValue(), SbVec3f(-1.5f, 1, 0)) &&
                    near(ds->getStrut2()->getEndPointAxle()->origin.getValue(), SbVec3f(1.5f, 1, 0)) &&
                    ds->size1.getValue() == 2 && ds->size2.getValue() == 2;
         }},
        {PieceKinds::wheel,
         [](MechPiece* p) {
             Wheel* w = static_cast<Wheel*>(p);
             return near(w->getOriginAxle()->origin.getValue(), SbVec3f(0, 1.5f, 0)) &&
                    w->radius.getValue() == 1;
         }},
        {PieceKinds::arrow,
         [](MechPiece* p) {
             Arrow* a = static_cast<Arrow*>(p);
             return near(a->getOriginAxle()->origin.getValue(), SbVec3f(-1, 1, 0)) &&
                    a->length.getValue() == 3;
         }},
        {PieceKinds::doubleArrow,
         [](MechPiece* p) {
             DoubleArrow* d = static_cast<DoubleArrow*>(p);
             return near(d->getArrow2()->getOriginAxle()->origin.getValue(), SbVec3f(1.5f, 1, 0)) &&
                    d->getArrow2()->length.getValue() == 2.5f;
         }},
        {PieceKinds::bell,
         [](MechPiece* p) {
             Bell* b = static_cast<Bell*>(p);
             return near(b->getArrow1()->getOriginAxle()->origin.getValue(), SbVec3f(-2, 1, 0)) &&
                    b->getArrow2()->length.getValue() == 1;
         }},
        {PieceKinds::rotorMotor,
         [](MechPiece* p) {
             RotorMotor* m = static_cast<RotorMotor*>(p);
             return near(m->getAxle()->origin.getValue(), SbVec3f(0, 1, 0)) && !m->on.getValue();
         }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(PieceKinds::describe(c.kind).className);
        SoSeparator* icon = ZembrelApp::makeIcon(c.kind, style);
        ASSERT_NE(icon, nullptr);
        icon->ref();
        // The order of the children counts: in a separator the style and the transform act only on
        // what follows them, so the piece has to come last.
        ASSERT_EQ(icon->getNumChildren(), 3);
        EXPECT_EQ(icon->getChild(0), style);
        SoTransform* shrink = dynamic_cast<SoTransform*>(icon->getChild(1));
        ASSERT_NE(shrink, nullptr);
        // The scale applies before the translation, so a point at height 1 ends at 1 * 0.4 - 0.4 =
        // 0. The rotor motor's axle at (0, 1, 0) thus lands on the icon's origin.
        EXPECT_EQ(shrink->scaleFactor.getValue(), SbVec3f(0.4f, 0.4f, 0.4f));
        EXPECT_EQ(shrink->translation.getValue(), SbVec3f(0, -0.4f, 0));
        MechPiece* piece = dynamic_cast<MechPiece*>(icon->getChild(2));
        ASSERT_NE(piece, nullptr);
        EXPECT_STREQ(piece->getTypeId().getName().getString(), PieceKinds::describe(c.kind).className);
        EXPECT_EQ(piece->getWorld(), nullptr);   // not part of the world
        EXPECT_TRUE(c.settled(piece));
        // This drops the reference taken above, and the icon goes together with its piece; the
        // style lives on through the test's own reference.
        icon->unref();
    }
    style->unref();
}

TEST_F(PieceKindsTest, EachPaletteCallbackAddsItsKindToTheWorld)
{
    WorldInfo world;
    struct Case {
        SoDraggerCB* callback;
        const char* className;
    } cases[] = {
        {ZembrelApp::addRigidStrutCB, "RigidStrut"},   {ZembrelApp::addDoubleStrutCB, "DoubleStrut"},
        {ZembrelApp::addWheelCB, "Wheel"},             {ZembrelApp::addArrowCB, "Arrow"},
        {ZembrelApp::addDoubleArrowCB, "DoubleArrow"}, {ZembrelApp::addBellCB, "Bell"},
        {ZembrelApp::addRotorMotorCB, "RotorMotor"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.className);
        // The world keeps the pieces of earlier rows, so the count is taken anew on every pass.
        const int before = world.getScene()->getNumChildren();
        // The world travels as the user data and there is no dragger, so a callback must do its
        // work without looking at its second argument.
        c.callback(&world, nullptr);
        ASSERT_EQ(world.getScene()->getNumChildren(), before + 1);
        EXPECT_STREQ(world.getCurrentPiece()->getTypeId().getName().getString(), c.className);
    }
}

} // namespace
