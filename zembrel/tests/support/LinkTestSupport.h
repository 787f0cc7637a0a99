#ifndef ZEMBREL_LINK_TEST_SUPPORT_H
#define ZEMBREL_LINK_TEST_SUPPORT_H

// Small helpers for the zembrel tests (links, axles, the work surface): the
// parts resource file, scenes written to and read from memory, private
// parts of a kit, and finding pieces in a scene.

#include <Inventor/SbVec3f.h>
#include <Inventor/SoType.h>

#include <string>
#include <vector>

class DoubleStrut;
class SoNode;
class SoSeparator;

namespace linktest {

// Registers every class and reads "linkagesResourceFile.iv" once, so the
// named geometry and materials exist; the resource scene stays referenced.
void initWithResources();

// The scene as the program's Save writes it (ASCII).
std::string writeScene(SoNode* root);

// Reads a scene from text; null when it does not parse.  The caller owns one
// reference on the result.
SoSeparator* readScene(const std::string& text);

// Every node of the type (derived types included) reachable from root,
// searching inside nodekits too, in depth-first order.
std::vector<SoNode*> findAll(SoNode* root, SoType type);

// Moves the delay queue along (sensors of default priority), as the main
// loop would between events.
void processSensors();

// The node in a kit's part (dotted names descend into nested kits), read
// through the part fields, so private parts can be inspected; null if the
// part is empty or unknown.
SoNode* partNode(SoNode* kit, const char* name);

bool near(const SbVec3f& a, const SbVec3f& b, float tolerance = 1e-4f);

// A new double strut as the palette makes it: a triangle with its joint at
// (0, 2.732, 0), both bars 2 long, its ends at (-1.5, 1, 0) and
// (1.5, 1, 0).  Not referenced.
DoubleStrut* paletteDoubleStrut();

}  // namespace linktest

#endif
