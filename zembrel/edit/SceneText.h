#ifndef ZEMBREL_SCENE_TEXT_H
#define ZEMBREL_SCENE_TEXT_H

// SceneText: a scene written to memory exactly as Save writes it to a
// file (Inventor ASCII, the write action's defaults), and read back.
//
// Writing takes every piece's connections down and puts them back, and a
// motor's on/off button takes the motor's `on` field again when its
// connections come back.  Save lets that happen; a write made for the
// program's own use (the edit history) must not stop running motors, so
// write() puts every on/off button back as it was.
//
// Whether a motor runs is written too (its button's isOn), though it is
// lost when the file is read (the button takes `on` then).  The history
// writes the buttons at rest, as reading would set them, so that a step
// does not depend on whether motors were running.

#include <string>
#include <vector>

class SoNode;
class SoSeparator;

namespace SceneText {

// How on/off buttons are written: as they are (as Save writes them), or
// as the field they follow (a motor's `on`) sets them.
enum Buttons { buttonsAsTheyAre, buttonsAtRest };

// The text Save would write for this node (with the buttons at rest, the
// text it would write if every button were as its motor's `on`).
std::string write(SoNode* node, Buttons buttons = buttonsAsTheyAre);

// The scene a text holds, referenced once for the caller; null when it
// does not read.
SoSeparator* read(const std::string& text);

// Whether each on/off button below a node is on, in the order a search
// finds them, and the same states set again (nothing when the number of
// buttons differs).
std::vector<bool> buttonStates(SoNode* node);
void setButtonStates(SoNode* node, const std::vector<bool>& states);

}  // namespace SceneText

#endif
