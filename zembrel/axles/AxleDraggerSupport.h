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
class SoMatrixTransform;
class SoPickStyle;
class SoSFNode;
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

// ---- following the axle without the toolkit's matrix decompositions ----
//
// The toolkit's translate draggers derive their motion matrix from their
// translation in a sensor (decomposing the matrix they have and composing
// it again with the new translation, with parts and fields looked up by
// name), and read the translation back from the matrix in a value-changed
// callback (decomposing it once more).  An axle's shaft and leg follow the
// axle's origin through their translation at every notification of
// anything the axle is pulled from; their matrix only ever translates and
// they have no limits.  For that case, and only while no drag is in
// progress, they write the results themselves, bit for bit what the
// toolkit derives; in every other case the toolkit does.

// The dragger's motion matrix node, read through its part field and kept
// (referenced) while the part holds it, so that a notification neither
// looks it up by name nor checks its type again; null if the part is not
// a matrix transform.
class MotionNode {
  public:
    MotionNode() = default;
    ~MotionNode();
    MotionNode(const MotionNode&) = delete;
    MotionNode& operator=(const MotionNode&) = delete;

    SoMatrixTransform* get(const SoSFNode& motionMatrixPart);

  private:
    SoNode* held = nullptr;
    SoMatrixTransform* matrix = nullptr;
};

// TRUE when m moves without turning, scaling or shearing.
bool translatesOnly(const SbMatrix& m);

// TRUE when a and b hold the same bits (a quicker test than the toolkit's
// comparison, which also takes 0 for -0).
bool sameBits(const SbMatrix& a, const SbMatrix& b);

// TRUE when no component is infinite or not a number.
bool isFinite(const SbVec3f& v);

// What the toolkit's setMotionMatrix does, for a dragger that follows its
// translation: the node takes m unless it holds an equal matrix already,
// and then the dragger's value-changed callbacks run.  The node is not
// looked up by name, and its matrix field takes the matrix without
// notifying: the translation it follows has just told the scene above of
// the move (that is what runs the sensor), nothing listens to the field
// itself, and the dragger's top separator, which holds the node, does not
// cache.  The axle's other driven transforms work so.
void followWithMotion(SoDragger* dragger, SoMatrixTransform* node, const SbMatrix& m);

} // namespace AxleDraggerSupport

#endif
