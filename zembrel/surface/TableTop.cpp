/*
 * Keeps a box-shaped table, its draggers, its ruled floor and its active-plane square in step with
 * nine fields. A dragger's movement goes through a static callback into a field; that field's
 * sensor runs fitToFields(), which first pushes the edges out to enclose the smallest box and the
 * active plane, then places the parts from the result. The fields therefore decide, and the
 * placements are derived from them. setUpConnections() joins or cuts both paths, and
 * readInstance() keeps them cut while a file is being read.
 */
#include "TableTop.h"

#include <Inventor/draggers/SoTranslate1Dragger.h>
#include <Inventor/draggers/SoTranslate2Dragger.h>
#include <Inventor/fields/SoSFNode.h>
#include <Inventor/nodes/SoRotationXYZ.h>
#include <Inventor/nodes/SoScale.h>
#include <Inventor/nodes/SoSeparator.h>
#include <Inventor/nodes/SoTransform.h>
#include <Inventor/nodes/SoTranslation.h>
#include <Inventor/sensors/SoFieldSensor.h>

#include <cmath>

#include "GraphPaper.h"
#include "KitParts.h"

#include "MechPiece.h"

SO_KIT_SOURCE(TableTop);

namespace {

// The paper lies inset from the edges and just above the floor, its lines
// just above the paper, so neither fights the floor for the same depth.
const float paperInset = 1.0f;
const float paperLift = 0.01f;
const float lineLift = 0.03f;

struct DraggerLook {
    const char *part;
    const char *translator;
    const char *translatorActive;
};

// Row i belongs to draggerCallback(i), so a row and its callback must be moved together: row 4,
// bottomDragger, goes with bottomVCCB. The first column is a catalog part name, the other two are
// node names looked up with SoNode::getByName().
const DraggerLook draggerLooks[] = {
    {"nearLeftDragger", "tableNearLeftTranslator", "tableNearLeftTranslatorActive"},
    {"farLeftDragger", "tableFarLeftTranslator", "tableFarLeftTranslatorActive"},
    {"nearRightDragger", "tableNearRightTranslator", "tableNearRightTranslatorActive"},
    {"farRightDragger", "tableFarRightTranslator", "tableFarRightTranslatorActive"},
    {"bottomDragger", "tableBottomTranslator", "tableBottomTranslatorActive"},
    {"activePlaneDragger", "tableActivePlaneTranslator", "tableActivePlaneTranslatorActive"},
    {"topDragger", "tableTopTranslator", "tableTopTranslatorActive"},
};

// setValue() notifies even when the value stays the same, so this comparison is what ends the
// round trip between field and dragger. A NaN is unequal even to itself and would be written on
// every call.
void
setIfDifferent(SoSFFloat &field, float value)
{
    if (field.getValue() != value)
        field.setValue(value);
}

void
setIfDifferent(SoSFVec3f &field, const SbVec3f &value)
{
    if (field.getValue() != value)
        field.setValue(value);
}

// Grows one edge to its limit.  An edge that is not a finite number (a bad
// value from a file) counts as outside and is replaced rather than spread
// into the placements; a limit that is not finite is not applied.
void
growDownTo(SoSFFloat &field, float limit)
{
    // With a limit of -2, an edge at -1 moves to -2 while one at -5 stays where it is.
    const float v = field.getValue();
    if (std::isfinite(limit) && (!std::isfinite(v) || v > limit))
        field.setValue(limit);
}

// The mirror image for right, near and top: with a limit of 4, a top of 3 becomes 4 and a top of
// 10 stays.
void
growUpTo(SoSFFloat &field, float limit)
{
    const float v = field.getValue();
    if (std::isfinite(limit) && (!std::isfinite(v) || v < limit))
        field.setValue(limit);
}

} // namespace

void
TableTop::initClass()
{
    static bool done = false;
    if (done)
        return;
    done = true;
    // GraphPaper's type has to exist before the constructor names it in the catalog.
    GraphPaper::initClass();
    SO_KIT_INIT_CLASS(TableTop, SoBaseKit, "BaseKit");
}

TableTop::TableTop()
{
    SO_KIT_CONSTRUCTOR(TableTop);
    isBuiltIn = TRUE;

    // A parent is entered before its children, and the empty sibling name appends a part after
    // those already under that parent, so the order here is the traversal order. A rotation or
    // placer must stand ahead of its dragger, because it acts only on what follows it within the
    // same separator. Parts whose third argument is TRUE start out null; setUpConnections()
    // creates the draggers among them.
    SO_KIT_ADD_CATALOG_ENTRY(topSeparator, SoSeparator, TRUE, this, "", FALSE);
    SO_KIT_ADD_CATALOG_ENTRY(nearLeftSep, SoSeparator, FALSE, topSeparator, "", FALSE);
    SO_KIT_ADD_CATALOG_ENTRY(nearLeftDraggerRot, SoRotationXYZ, FALSE, nearLeftSep, "", TRUE);
    SO_KIT_ADD_CATALOG_ENTRY(nearLeftDragger, SoTranslate2Dragger, TRUE, nearLeftSep, "", TRUE);
    SO_KIT_ADD_CATALOG_ENTRY(farLeftSep, SoSeparator, FALSE, topSeparator, "", FALSE);
    SO_KIT_ADD_CATALOG_ENTRY(farLeftDraggerRot, SoRotationXYZ, FALSE, farLeftSep, "", TRUE);
    SO_KIT_ADD_CATALOG_ENTRY(farLeftDragger, SoTranslate2Dragger, TRUE, farLeftSep, "", TRUE);
    SO_KIT_ADD_CATALOG_ENTRY(nearRightSep, SoSeparator, FALSE, topSeparator, "", FALSE);
    SO_KIT_ADD_CATALOG_ENTRY(nearRightDraggerRot, SoRotationXYZ, FALSE, nearRightSep, "", TRUE);
    SO_KIT_ADD_CATALOG_ENTRY(nearRightDragger, SoTranslate2Dragger, TRUE, nearRightSep, "", TRUE);
    SO_KIT_ADD_CATALOG_ENTRY(farRightSep, SoSeparator, FALSE, topSeparator, "", FALSE);
    SO_KIT_ADD_CATALOG_ENTRY(farRightDraggerRot, SoRotationXYZ, FALSE, farRightSep, "", TRUE);
    SO_KIT_ADD_CATALOG_ENTRY(farRightDragger, SoTranslate2Dragger, TRUE, farRightSep, "", TRUE);
    SO_KIT_ADD_CATALOG_ENTRY(surfaceSep, SoSeparator, FALSE, topSeparator, "", FALSE);
    // The paper comes before the floor dragger's placer, scale and rotation because its edges are
    // already in table coordinates; after them it would be moved and stretched as well.
    SO_KIT_ADD_CATALOG_ENTRY(graphPaper, GraphPaper, FALSE, surfaceSep, "", FALSE);
    SO_KIT_ADD_CATALOG_ENTRY(bottomDraggerPlacer, SoTranslation, FALSE, surfaceSep, "", FALSE);
    SO_KIT_ADD_CATALOG_ENTRY(bottomDraggerScale, SoScale, FALSE, surfaceSep, "", FALSE);
    SO_KIT_ADD_CATALOG_ENTRY(bottomDraggerRot, SoRotationXYZ, FALSE, surfaceSep, "", TRUE);
    SO_KIT_ADD_CATALOG_ENTRY(bottomDragger, SoTranslate1Dragger, TRUE, surfaceSep, "", TRUE);
    SO_KIT_ADD_CATALOG_ENTRY(activePlaneDraggerSep, SoSeparator, FALSE, topSeparator, "", FALSE);
    SO_KIT_ADD_CATALOG_ENTRY(activePlaneDraggerPlacer, SoTransform, FALSE, activePlaneDraggerSep, "", TRUE);
    SO_KIT_ADD_CATALOG_ENTRY(activePlaneDragger, SoTranslate1Dragger, FALSE, activePlaneDraggerSep, "", TRUE);
    SO_KIT_ADD_CATALOG_ENTRY(activePlaneGeomSep, SoSeparator, FALSE, topSeparator, "", FALSE);
    SO_KIT_ADD_CATALOG_ENTRY(activePlaneGeomFitter, SoTransform, FALSE, activePlaneGeomSep, "", FALSE);
    SO_KIT_ADD_CATALOG_ENTRY(activePlaneGeom, SoSeparator, TRUE, activePlaneGeomSep, "", TRUE);
    SO_KIT_ADD_CATALOG_ENTRY(topSep, SoSeparator, FALSE, topSeparator, "", FALSE);
    SO_KIT_ADD_CATALOG_ENTRY(topDraggerPlacer, SoTransform, FALSE, topSep, "", TRUE);
    SO_KIT_ADD_CATALOG_ENTRY(topDragger, SoTranslate1Dragger, TRUE, topSep, "", TRUE);

    // These default edges already enclose the default smallest box and the active plane at 0, so
    // the first fit moves none of them.
    SO_KIT_ADD_FIELD(activePlane, (0.0f));
    SO_KIT_ADD_FIELD(left, (-5.0f));
    SO_KIT_ADD_FIELD(right, (5.0f));
    SO_KIT_ADD_FIELD(near, (5.0f));
    SO_KIT_ADD_FIELD(far, (-5.0f));
    SO_KIT_ADD_FIELD(bottom, (0.0f));
    SO_KIT_ADD_FIELD(top, (10.0f));
    SO_KIT_ADD_FIELD(smallestBoxMin, (-2.0f, 0.0f, -2.0f));
    SO_KIT_ADD_FIELD(smallestBoxMax, (2.0f, 4.0f, 2.0f));

    SO_KIT_INIT_INSTANCE();

    // Every part field but the active-plane square's stops notifying.
    KitParts::forEach(this, [](const SbName &name, SoSFNode &field) {
        if (name != "activePlaneGeom")
            MechPiece::makeNodeFieldStopNotifying(field);
    });

    set("nearLeftDraggerRot", "axis X angle 1.57079");
    set("farLeftDraggerRot", "axis X angle 1.57079");
    set("nearRightDraggerRot", "axis X angle 1.57079");
    set("farRightDraggerRot", "axis X angle 1.57079");
    set("bottomDraggerRot", "axis Z angle 1.57079");
    set("topDraggerPlacer", "rotation 0 0 1 1.57079");
    set("activePlaneDraggerPlacer", "rotation 0 1 0 -1.57079");

    // getByName() finds only nodes that already exist, so the named square has to be loaded before
    // a table is constructed. If it is absent or not a separator, the part is left null.
    SoNode *planeGeom = SoNode::getByName("tableActivePlaneGeom");
    if (planeGeom && planeGeom->isOfType(SoSeparator::getClassTypeId()))
        setAnyPart("activePlaneGeom", planeGeom, FALSE);
    else
        setAnyPart("activePlaneGeom", nullptr, FALSE);

    SoFieldSensor **sensors[] = {&activePlaneSensor, &leftSensor, &rightSensor,
                                 &nearSensor, &farSensor, &bottomSensor,
                                 &topSensor, &smallestBoxMinSensor, &smallestBoxMaxSensor};
    // Priority 0 makes a sensor fire at once, inside the setValue() that changed its field,
    // instead of waiting in the delay queue. Edges and parts are thus refitted before that
    // setValue() returns, which cornerMoved() has to allow for.
    for (SoFieldSensor **s : sensors) {
        *s = new SoFieldSensor(fieldSensorCB, this);
        (*s)->setPriority(0);
    }

    // The sensors must exist by now, because this call attaches them. The second TRUE forces the
    // full pass whatever connectionsSetUp holds.
    setUpConnections(TRUE, TRUE);
}

TableTop::~TableTop()
{
    // A dragger can be referenced elsewhere and outlive the table, so the callbacks into this
    // object are removed before it goes.
    hooks.removeAll();
    delete activePlaneSensor;
    delete leftSensor;
    delete rightSensor;
    delete nearSensor;
    delete farSensor;
    delete bottomSensor;
    delete topSensor;
    delete smallestBoxMinSensor;
    delete smallestBoxMaxSensor;
}

// Returns the previous state, so a caller can switch off and later restore what it found.
// Connecting runs the base class first and this class's part second; disconnecting takes the
// reverse order.
SbBool
TableTop::setUpConnections(SbBool onOff, SbBool doItAlways)
{
    if (!doItAlways && connectionsSetUp == onOff)
        return onOff;

    // Sensor i watches field i, so this list and the next must keep the same order, and the
    // attaching loop's count of 9 must match their length.
    SoFieldSensor *const sensors[] = {activePlaneSensor, leftSensor, rightSensor,
                                      nearSensor, farSensor, bottomSensor, topSensor,
                                      smallestBoxMinSensor, smallestBoxMaxSensor};
    SoField *const fields[] = {&activePlane, &left, &right, &near, &far,
                               &bottom, &top, &smallestBoxMin, &smallestBoxMax};

    const SbBool wasOn = connectionsSetUp;
    if (onOff) {
        inherited::setUpConnections(onOff, doItAlways);
        // The first TRUE given to getAnyPart() here and below creates a dragger that is still
        // null, which is why the result is used without a test.
        for (const DraggerLook &look : draggerLooks) {
            // Set as the dragger's default look, so a written table does not
            // carry copies of the named geometry.
            SoDragger *dragger = static_cast<SoDragger *>(getAnyPart(look.part, TRUE, FALSE, FALSE));
            if (SoNode *node = SoNode::getByName(look.translator))
                dragger->setPartAsDefault("translator", node, FALSE);
            if (SoNode *node = SoNode::getByName(look.translatorActive))
                dragger->setPartAsDefault("translatorActive", node, FALSE);
        }
        // Asked twice to connect, the callbacks must still run once each.
        hooks.removeAll();
        for (int i = 0; i < numDraggers; ++i) {
            SoDragger *dragger = static_cast<SoDragger *>(getAnyPart(draggerLooks[i].part, TRUE, FALSE, FALSE));
            hooks.add(dragger, DraggerCallbacks::valueChanged, draggerCallback(i));
        }
        for (int i = 0; i < 9; ++i) {
            if (sensors[i]->getAttachedField() != fields[i])
                sensors[i]->attach(fields[i]);
        }
        // The fields may have changed while the sensors were detached, for instance during a read,
        // so the placements are brought up to date here.
        fitToFields();
    } else {
        hooks.removeAll();
        for (SoFieldSensor *sensor : sensors)
            sensor->detach();
        inherited::setUpConnections(onOff, doItAlways);
    }
    connectionsSetUp = onOff;
    return wasOn;
}

// The value-changed callback of each dragger, in the order of draggerLooks.
SoDraggerCB *
TableTop::draggerCallback(int i)
{
    static SoDraggerCB *const callbacks[numDraggers] = {
        nearLeftVCCB, farLeftVCCB, nearRightVCCB, farRightVCCB,
        bottomVCCB,   activePlaneVCCB, topVCCB};
    return callbacks[i];
}

// With the sensors live, each field read would trigger a fit against a mix of old and new values.
// An edge could then be grown to suit a box the file is about to replace, and since fitting never
// shrinks an edge, that would stay. Reconnecting, after a failed read too, hooks the draggers
// present by then and fits the final values; a table that was disconnected stays so.
SbBool
TableTop::readInstance(SoInput *in, unsigned short flags)
{
    SbBool wasOn = setUpConnections(FALSE);
    SbBool ok = inherited::readInstance(in, flags);
    setUpConnections(wasOn);
    return ok;
}

void
TableTop::setDefaultOnNonWritingFields()
{
    inherited::setDefaultOnNonWritingFields();
    KitParts::setAllDefault(this);
    // The paper's edges and the draggers' positions follow from the fields
    // as well.
    if (GraphPaper *paper = static_cast<GraphPaper *>(getAnyPart("graphPaper", FALSE, FALSE, FALSE))) {
        SoSFFloat *const paperFields[] = {&paper->left, &paper->right, &paper->near,
                                          &paper->far, &paper->paperHeight, &paper->lineHeight};
        for (SoSFFloat *field : paperFields)
            field->setDefault(TRUE);
    }
    // The two dragger classes each declare their own translation field, hence the type tests. The
    // lookup does not create parts, so preparing to write leaves a missing dragger missing.
    for (const DraggerLook &look : draggerLooks) {
        SoNode *dragger = getAnyPart(look.part, FALSE, FALSE, FALSE);
        if (dragger && dragger->isOfType(SoTranslate1Dragger::getClassTypeId()))
            static_cast<SoTranslate1Dragger *>(dragger)->translation.setDefault(TRUE);
        else if (dragger && dragger->isOfType(SoTranslate2Dragger::getClassTypeId()))
            static_cast<SoTranslate2Dragger *>(dragger)->translation.setDefault(TRUE);
    }
}

// The limits are the smallest box, widened along z to take in the active plane. With a box from -2
// to 2 and the plane at 6, nearLimit is 6 and farLimit stays -2. A NaN in the box's z makes the
// comparison false and is passed on as the limit, which the grow functions then ignore.
void
TableTop::getLimits(float &leftLimit, float &rightLimit, float &farLimit,
                    float &nearLimit, float &bottomLimit, float &topLimit)
{
    const SbVec3f boxMin = smallestBoxMin.getValue();
    const SbVec3f boxMax = smallestBoxMax.getValue();
    const float a = activePlane.getValue();
    leftLimit = boxMin[0];
    rightLimit = boxMax[0];
    farLimit = a < boxMin[2] ? a : boxMin[2];
    nearLimit = a > boxMax[2] ? a : boxMax[2];
    bottomLimit = boxMin[1];
    topLimit = boxMax[1];
}

// Moves edges outwards only: with the default box, a right edge dragged to 1 comes back to 2,
// while one at 7 is kept. The active plane is repaired first because the far and near limits are
// computed from it. Setting an edge can re-enter fitToFields() through its sensor; that ends
// because an edge already at its limit is not set again.
void
TableTop::constrainToLimits()
{
    // An active plane that is not a finite number would spread into the
    // edges.
    if (!std::isfinite(activePlane.getValue()))
        activePlane.setValue(0.0f);

    float leftLimit, rightLimit, farLimit, nearLimit, bottomLimit, topLimit;
    getLimits(leftLimit, rightLimit, farLimit, nearLimit, bottomLimit, topLimit);
    growDownTo(left, leftLimit);
    growUpTo(right, rightLimit);
    growDownTo(far, farLimit);
    growUpTo(near, nearLimit);
    growDownTo(bottom, bottomLimit);
    growUpTo(top, topLimit);
}

// One callback serves all nine sensors: the whole fit is recomputed, so it does not matter which
// field changed.
void
TableTop::fieldSensorCB(void *table, SoSensor *)
{
    static_cast<TableTop *>(table)->fitToFields();
}

void
TableTop::fitToFields()
{
    constrainToLimits();

    // Read only after the constraint step, which may have replaced any of these values.
    const float l = left.getValue();
    const float r = right.getValue();
    const float n = near.getValue();
    const float f = far.getValue();
    const float b = bottom.getValue();
    const float t = top.getValue();
    const float a = activePlane.getValue();

    placeDraggers(l, r, n, f, b, t, a);
    placeSurface(l, r, n, f, b, t, a);
}

// Positions are in each dragger's own turned space. The quarter turn about x takes a corner's (x,
// y, z) to (x, -z, y), so (l, n, -b) lands at x = l, height b, z = n. The sliders move along their
// local x, which their rotations turn to the height for the floor and the top, and to z for the
// active plane.
void
TableTop::placeDraggers(float l, float r, float n, float f, float b, float t, float a)
{
    struct Place {
        const char *part;
        SbVec3f at;
    };
    const Place places[] = {
        {"nearLeftDragger", SbVec3f(l, n, -b)},
        {"farLeftDragger", SbVec3f(l, f, -b)},
        {"nearRightDragger", SbVec3f(r, n, -b)},
        {"farRightDragger", SbVec3f(r, f, -b)},
    };
    // A dragger that does not exist is skipped, not created.
    for (const Place &place : places) {
        if (SoTranslate2Dragger *d = SO_CHECK_ANY_PART(this, place.part, SoTranslate2Dragger))
            setIfDifferent(d->translation, place.at);
    }
    const Place slides[] = {
        {"bottomDragger", SbVec3f(b, 0.0f, 0.0f)},
        {"topDragger", SbVec3f(t, 0.0f, 0.0f)},
        {"activePlaneDragger", SbVec3f(a, 0.0f, 0.0f)},
    };
    for (const Place &place : slides) {
        if (SoTranslate1Dragger *d = SO_CHECK_ANY_PART(this, place.part, SoTranslate1Dragger))
            setIfDifferent(d->translation, place.at);
    }
}

void
TableTop::placeSurface(float l, float r, float n, float f, float b, float t, float a)
{
    // Centres and half extents are used so that a shape running from -1 to 1 fills the table:
    // edges at -5 and 5 give centre 0 and scale 5.
    const float midX = (r + l) * 0.5f;
    const float midZ = (n + f) * 0.5f;
    const float halfWidth = (r - l) * 0.5f;

    SoTranslation *floorPlacer = SO_GET_ANY_PART(this, "bottomDraggerPlacer", SoTranslation);
    // The height stays 0 here because the floor dragger's own translation supplies it; adding b
    // would count it twice. The scale below keeps 1 in y for the same reason, so a slide of b
    // remains a height of b.
    setIfDifferent(floorPlacer->translation, SbVec3f(midX, 0.0f, midZ));
    SoScale *floorScale = SO_GET_ANY_PART(this, "bottomDraggerScale", SoScale);
    setIfDifferent(floorScale->scaleFactor, SbVec3f(halfWidth, 1.0f, (n - f) * 0.5f));

    GraphPaper *paper = SO_GET_ANY_PART(this, "graphPaper", GraphPaper);
    // With the default edges at -5 and 5 the paper runs from -4 to 4 in both directions.
    setIfDifferent(paper->left, l + paperInset);
    setIfDifferent(paper->right, r - paperInset);
    setIfDifferent(paper->near, n - paperInset);
    setIfDifferent(paper->far, f + paperInset);
    setIfDifferent(paper->paperHeight, b + paperLift);
    setIfDifferent(paper->lineHeight, b + lineLift);

    // The square is fitted in x and y and moved to z = a. With bottom 0 and top 10, the y scale
    // and the y centre are both 5, so a shape from -1 to 1 reaches from 0 to 10.
    SoTransform *planeFitter = SO_GET_ANY_PART(this, "activePlaneGeomFitter", SoTransform);
    setIfDifferent(planeFitter->scaleFactor, SbVec3f(halfWidth, (t - b) * 0.5f, 1.0f));
    setIfDifferent(planeFitter->translation, SbVec3f(midX, (t + b) * 0.5f, a));

    // Puts the slider on the left bottom edge. Its z stays 0 because the dragger's own translation
    // supplies a.
    SoTransform *planePlacer = SO_GET_ANY_PART(this, "activePlaneDraggerPlacer", SoTransform);
    setIfDifferent(planePlacer->translation, SbVec3f(l, b, 0.0f));

    // The top slider rides along with the active plane in z and gets its height from its own
    // translation. SoTransform scales before it rotates, so the local y stretched by halfWidth
    // ends up lying across the table's width.
    SoTransform *topPlacer = SO_GET_ANY_PART(this, "topDraggerPlacer", SoTransform);
    setIfDifferent(topPlacer->translation, SbVec3f(midX, 0.0f, a));
    setIfDifferent(topPlacer->scaleFactor, SbVec3f(1.0f, halfWidth, 1.0f));
}

// Dragger callbacks: a field is set only when it differs, so the dragger and
// the field placing it do not feed each other for ever.

void
TableTop::cornerMoved(Corner corner, SoDragger *dragger)
{
    // This has to be a copy taken before a field is set. Dragging the near right corner from (5,
    // 5) to (7, 8) sets near to 8 first; the sensor refits at once and puts this dragger back at x
    // = 5, because right is still 5. The saved 7 then sets right, and the next fit returns the
    // dragger to (7, 8).
    const SbVec3f at = static_cast<SoTranslate2Dragger *>(dragger)->translation.getValue();
    const bool isNear = corner == NEAR_LEFT || corner == NEAR_RIGHT;
    const bool isLeft = corner == NEAR_LEFT || corner == FAR_LEFT;
    // The dragger's local y is the table's z, because of the quarter turn about x. The third
    // coordinate is not read, so a corner cannot move the floor.
    setIfDifferent(isNear ? near : far, at[1]);
    setIfDifferent(isLeft ? left : right, at[0]);
}

// If the floor is dragged up to 1 while the smallest box starts at 0, setting bottom triggers a
// fit that returns the field to 0 and moves the dragger back. The callback for that move finds the
// field already equal and stops.
void
TableTop::floorMoved(SoDragger *dragger)
{
    setIfDifferent(bottom, static_cast<SoTranslate1Dragger *>(dragger)->translation.getValue()[0]);
}

// Pushing the plane past an edge takes the edge along: with near at 5, a plane at 6 makes near 6.
// Pulling the plane back leaves near at 6.
void
TableTop::activePlaneMoved(SoDragger *dragger)
{
    setIfDifferent(activePlane, static_cast<SoTranslate1Dragger *>(dragger)->translation.getValue()[0]);
}

// A top dragged below the smallest box is pushed back up: with the box ending at 4, a drag to 3
// ends at 4.
void
TableTop::topMoved(SoDragger *dragger)
{
    setIfDifferent(top, static_cast<SoTranslate1Dragger *>(dragger)->translation.getValue()[0]);
}

// Dragger callbacks are plain functions, so the table arrives as the untyped user data; it must be
// a TableTop pointer for the cast to hold. This function and the three after it differ only in the
// corner they pass on, which decides the two edges that move.
void
TableTop::nearLeftVCCB(void *table, SoDragger *dragger)
{
    static_cast<TableTop *>(table)->cornerMoved(NEAR_LEFT, dragger);
}

void
TableTop::farLeftVCCB(void *table, SoDragger *dragger)
{
    static_cast<TableTop *>(table)->cornerMoved(FAR_LEFT, dragger);
}

void
TableTop::nearRightVCCB(void *table, SoDragger *dragger)
{
    static_cast<TableTop *>(table)->cornerMoved(NEAR_RIGHT, dragger);
}

void
TableTop::farRightVCCB(void *table, SoDragger *dragger)
{
    static_cast<TableTop *>(table)->cornerMoved(FAR_RIGHT, dragger);
}

void
TableTop::bottomVCCB(void *table, SoDragger *dragger)
{
    static_cast<TableTop *>(table)->floorMoved(dragger);
}

void
TableTop::activePlaneVCCB(void *table, SoDragger *dragger)
{
    static_cast<TableTop *>(table)->activePlaneMoved(dragger);
}

// Must stay last in draggerCallback()'s list for as long as topDragger is the last row of
// draggerLooks.
void
TableTop::topVCCB(void *table, SoDragger *dragger)
{
    static_cast<TableTop *>(table)->topMoved(dragger);
}
