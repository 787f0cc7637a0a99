#ifndef ZEMBREL_AXLE_DRAGGER_SUPPORT_H
#define ZEMBREL_AXLE_DRAGGER_SUPPORT_H

// Small steps shared by the three axle draggers (AxleShaft, AxleLeg,
// AxlePin): stopping notification on every part field of a kit, finding
// geometry resources by name, and the pick style that makes a dragger
// draggable or inert.

class SoBaseKit;
class SoNode;
class SoPickStyle;

namespace AxleDraggerSupport {

// Switch values of the translator switches.
enum { normalGeometry = 0, activeGeometry = 1, inertGeometry = 2 };

// makeNodeFieldStopNotifying on every part field the kit's catalog lists
// (its own and all inherited ones).
void stopNotifyingOnAllParts(SoBaseKit* kit);

// The named node of the parts resource file, or null.
SoNode* resource(const char* name);

// TRUE unless the pick style makes the geometry unpickable; a missing
// pick style leaves the dragger draggable.
int allowsDragging(const SoPickStyle* style);

// SHAPE for TRUE, UNPICKABLE for FALSE, each set only when it differs.
void setDragging(SoPickStyle* style, int flag);

} // namespace AxleDraggerSupport

#endif
