/*
 * Turns a kind number into a live piece. Constant tables pair part names with field strings; one
 * table row per kind joins a class name to a list for new pieces and a list for palette icons.
 * Callers look a row up by kind, pick one of its lists and hand it back to be applied to a fresh
 * instance.
 */
#include "PieceKinds.h"

#include "MechPiece.h"

namespace PieceKinds {

namespace {

// Only the terminator, so the piece keeps its class's defaults. Unlike a null list, it still
// counts as having an icon.
const Setting noSettings[] = {
    {nullptr, nullptr},
};

const Setting newAxle[] = {
    {nullptr, "origin 0 1 0"},
    {nullptr, nullptr},
};
const Setting doubleStrutSettings[] = {
    {"strut1.endPointAxle", "origin 0 2.732 0"},
    {nullptr, "size1 2"},
    {nullptr, "size2 2"},
    {"strut1.originAxle", "origin -1.5 1 0"},
    {"strut2.endPointAxle", "origin 1.5 1 0"},
    {nullptr, nullptr},
};
const Setting newWheel[] = {
    {"originAxle", "origin -1 1.5 0"},
    {nullptr, "radius 1"},
    {nullptr, "zRotation 0"},
    {nullptr, nullptr},
};
const Setting wheelIcon[] = {
    {"originAxle", "origin 0 1.5 0"},
    {nullptr, "radius 1"},
    {nullptr, "zRotation 0"},
    {nullptr, nullptr},
};
const Setting newArrow[] = {
    {"originAxle", "origin 0 1 0"},
    {"dirPointAxle", "origin 1 2 0"},
    {nullptr, "length 3"},
    {nullptr, nullptr},
};
// The new arrow moved one unit left: its direction stays (1, 1, 0).
const Setting arrowIcon[] = {
    {"originAxle", "origin -1 1 0"},
    {"dirPointAxle", "origin 0 2 0"},
    {nullptr, "length 3"},
    {nullptr, nullptr},
};
const Setting newDoubleArrow[] = {
    {"arrow1.originAxle", "origin 0 2 0"},
    {"arrow2.originAxle", "origin 3 1 0"},
    {"arrow1", "length 1.5"},
    {"arrow2", "length 2.5"},
    {nullptr, nullptr},
};
const Setting doubleArrowIcon[] = {
    {"arrow1.originAxle", "origin -1.5 1 0"},
    {"arrow2.originAxle", "origin 1.5 1 0"},
    {"arrow1", "length 1.5"},
    {"arrow2", "length 2.5"},
    {nullptr, nullptr},
};
const Setting newBell[] = {
    {"arrow1.originAxle", "origin -1 2 0"},
    {"arrow2.originAxle", "origin 3 1 0"},
    {"arrow1", "length 1.5"},
    {"arrow2", "length 1.0"},
    {nullptr, "soundFileName \"sounds/bell.aiff\""},
    {nullptr, nullptr},
};
const Setting bellIcon[] = {
    {"arrow1.originAxle", "origin -2 1 0"},
    {"arrow2.originAxle", "origin 1.5 1 0"},
    {"arrow1", "length 1.5"},
    {"arrow2", "length 1.0"},
    {nullptr, nullptr},
};
const Setting newRotorMotor[] = {
    {nullptr, "on FALSE"},
    {"axle", "origin 0 1 0"},
    {nullptr, nullptr},
};
const Setting rotorMotorIcon[] = {
    {"axle", "origin 0 1 0"},
    {nullptr, "on FALSE"},
    {nullptr, nullptr},
};

// Indexed by Kind, so rows must follow the enum's order: wheel is 3 and finds the fourth row.
const Description kinds[numKinds] = {
    {axle, "Axle", newAxle, nullptr},
    {rigidStrut, "RigidStrut", noSettings, noSettings},
    {doubleStrut, "DoubleStrut", doubleStrutSettings, doubleStrutSettings},
    {wheel, "Wheel", newWheel, wheelIcon},
    {arrow, "Arrow", newArrow, arrowIcon},
    {doubleArrow, "DoubleArrow", newDoubleArrow, doubleArrowIcon},
    {bell, "Bell", newBell, bellIcon},
    {rotorMotor, "RotorMotor", newRotorMotor, rotorMotorIcon},
};

// Each kind here needs a non-null icon list above.
const Kind palette[numPaletteKinds] = {rigidStrut, doubleStrut, wheel,     arrow,
                                       doubleArrow, bell,       rotorMotor};

} // namespace

const Description&
describe(Kind kind)
{
    return kinds[kind];
}

Kind
paletteKind(int position)
{
    // Unchecked: position must be 0 to 6.
    return palette[position];
}

MechPiece*
make(Kind kind, const Setting* settings)
{
    SoType type = SoType::fromName(describe(kind).className);
    // An unknown class name gives the bad type; the last test makes the cast below valid.
    if (type.isBad() || !type.canCreateInstance() ||
        !type.isDerivedFrom(MechPiece::getClassTypeId()))
        return nullptr;
    MechPiece* piece = static_cast<MechPiece*>(type.createInstance());
    // Referenced before any field is set, so a passing ref and unref meanwhile cannot free it. The
    // caller must release this reference.
    piece->ref();
    // A null list, such as the axle's icon, applies nothing.
    for (const Setting* s = settings; s && s->fields; s++) {
        if (s->part)
            piece->set(s->part, s->fields);
        else
            piece->SoFieldContainer::set(s->fields);
    }
    return piece;
}

} // namespace PieceKinds
