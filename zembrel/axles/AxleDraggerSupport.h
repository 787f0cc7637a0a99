#ifndef ZEMBREL_AXLE_DRAGGER_SUPPORT_H
#define ZEMBREL_AXLE_DRAGGER_SUPPORT_H

// Small steps shared by the three axle draggers (AxleShaft, AxleLeg,
// AxlePin): stopping notification on every part field of a kit, finding
// geometry resources by name, and the pick style that makes a dragger
// draggable or inert.  The shaft and the leg also share their stretched
// part (a translator scaled by an EncloseEngine between two bounds), their
// start and finish callbacks, and what a drag does to their translation.

#include "DraggerCallbacks.h"

#include <Inventor/draggers/SoDragger.h>

class EncloseEngine;
class SoBaseKit;
class SoField;
class SoNode;
class SoPickStyle;
class SoSeparator;
class SoSwitch;
class SoTransform;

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
bool allowsDragging(const SoPickStyle* style);

// SHAPE for TRUE, UNPICKABLE for FALSE, each set only when it differs.
void setDragging(SoPickStyle* style, bool flag);

// The pick style and the translator switches (the scaled one may be null)
// for a draggable or an inert dragger.
void setDraggable(SoPickStyle* style, SoSwitch* translatorSwitch, SoSwitch* scaledSwitch,
                  bool flag);

// No caching or culling under the dragger's top separator: its parts are
// moved and switched by engines between traversals.
void alwaysTraverse(SoSeparator* top);

// The encloser drives the stretched part's transform and the switch that
// hides it while its bounds make no sense; disconnectBounds undoes that
// (parts not made yet are null).
void connectBounds(EncloseEngine* encloser, SoTransform* xf, SoSwitch* ok);
void disconnectBounds(SoTransform* xf, SoSwitch* ok);

// Adds or removes the dragger's own start and finish callbacks once;
// `own` holds them while they are on.
void setOwnCallbacks(SoDragger* dragger, DraggerCallbacks& own, bool on, SoDraggerCB* start,
                     SoDraggerCB* finish);

// While the user drags, the stretched part shows active and the
// translation follows the mouse, not the field it is connected from;
// dragFinished gives both back.
void dragStarted(SoSwitch* scaledSwitch, SoField& translation);
void dragFinished(SoSwitch* scaledSwitch, SoField& translation);

} // namespace AxleDraggerSupport

#endif
