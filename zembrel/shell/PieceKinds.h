#ifndef ZEMBREL_PIECE_KINDS_H
#define ZEMBREL_PIECE_KINDS_H

// The kinds of piece the user can add: for each, its class, the settings
// of a piece the world adds (WorldInfo's add-new operations) and, for the
// seven kinds the palette offers, the settings of the palette's icon.  One
// table, so a kind is added or changed in one place.

class MechPiece;

namespace PieceKinds {

enum Kind { axle, rigidStrut, doubleStrut, wheel, arrow, doubleArrow, bell, rotorMotor, numKinds };

// One setting: a field string for a part of the kit, or for the piece's
// own fields when `part` is null.  A list of settings ends with a null
// `fields`.
struct Setting {
    const char* part;
    const char* fields;
};

struct Description {
    Kind kind;
    const char* className;
    const Setting* newPiece;   // a piece the world adds
    const Setting* icon;       // its palette icon; null: not in the palette
};

const Description& describe(Kind kind);

// The palette's kinds, left to right.
const int numPaletteKinds = 7;
Kind paletteKind(int position);

// A new piece of the kind, referenced once, with the settings applied in
// order; null when the kind's class is not registered.
MechPiece* make(Kind kind, const Setting* settings);

} // namespace PieceKinds

#endif
