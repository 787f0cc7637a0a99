/*
 * Draws a flat sheet of paper in the xz plane with a grid of lines at whole units, as a node kit
 * whose geometry is derived entirely from six fields: four edges and two heights. A sensor on each
 * field calls back into one routine that rebuilds the sheet and the grid. Connecting the kit
 * rebuilds once and then attaches the sensors, while disconnecting detaches them, so a file can be
 * read without a rebuild for each field. The materials are not made here but looked up by name at
 * construction.
 */
#include "GraphPaper.h"

#include <Inventor/SbLinear.h>
#include <Inventor/nodekits/SoAppearanceKit.h>
#include <Inventor/nodes/SoCoordinate3.h>
#include <Inventor/nodes/SoFaceSet.h>
#include <Inventor/nodes/SoLineSet.h>
#include <Inventor/nodes/SoNormal.h>
#include <Inventor/nodes/SoNormalBinding.h>
#include <Inventor/nodes/SoSeparator.h>
#include <Inventor/nodes/SoTranslation.h>
#include <Inventor/sensors/SoFieldSensor.h>
#include <Inventor/fields/SoSFNode.h>

#include <cmath>
#include <cstdint>


#include "KitParts.h"
#include "MechPiece.h"

SO_KIT_SOURCE(GraphPaper);

namespace {

// One face through every point of the coordinate list.
const int32_t useAllVertices = -1;

// Names under which the constructor looks for the two appearance kits. They must match the names
// given to those nodes exactly.
const char *const paperAppearanceName = "graphPaperPaperAppearance";
const char *const lineAppearanceName = "graphPaperLineAppearance";

// A sheet edge as a whole unit, truncated towards zero.  Values beyond any
// sensible table are clamped first so the conversion is always defined.
int64_t
wholeUnit(float value)
{
    // The limit also keeps the differences taken in lineCount far from overflow. NaN passes both
    // comparisons unchanged, so callers must exclude it first, as regenerate does.
    const double limit = 1.0e9;
    double v = value;
    if (v > limit)
        v = limit;
    if (v < -limit)
        v = -limit;
    return static_cast<int64_t>(std::trunc(v));
}

// Number of whole-unit lines from one edge to the other, both included: -4 to 4 gives 4 + 4 + 1 =
// 9. Edges in reverse order give none: 4 to -4 gives -7, hence 0. Above the maximum the count is
// cut, and since regenerate counts up from the far or left edge, the lines nearest that edge are
// the ones kept.
int
lineCount(int64_t from, int64_t to)
{
    int64_t n = to - from + 1;
    if (n < 0)
        return 0;
    if (n > GraphPaper::maxLinesPerDirection)
        return GraphPaper::maxLinesPerDirection;
    return static_cast<int>(n);
}

// Finds a named appearance kit, or returns null when no node has the name or the node is of
// another type. The lookup happens only during construction, so the named kits must exist before
// the first GraphPaper does.
SoAppearanceKit *
appearanceResource(const char *name)
{
    SoNode *node = SoNode::getByName(name);
    if (node && node->isOfType(SoAppearanceKit::getClassTypeId()))
        return static_cast<SoAppearanceKit *>(node);
    return nullptr;
}

} // namespace

// Registers the class with Inventor. The guard makes repeated calls harmless, since a type may be
// registered only once; SoBaseKit must already be initialised.
void
GraphPaper::initClass()
{
    static bool done = false;
    if (done)
        return;
    done = true;
    SO_KIT_INIT_CLASS(GraphPaper, SoBaseKit, "BaseKit");
}

GraphPaper::GraphPaper()
{
    SO_KIT_CONSTRUCTOR(GraphPaper);
    // Must come after SO_KIT_CONSTRUCTOR, which resets it. Inventor writes built-in nodes without
    // a description of their fields.
    isBuiltIn = TRUE;

    // The empty sibling name appends each part as the last child of its parent, so the order of
    // entries is the order of traversal: height and appearance first, then coordinates, then the
    // shape using them. Only the two appearances are public; the other parts are reached through
    // the "any part" calls.
    SO_KIT_ADD_CATALOG_ENTRY(paperSeparator, SoSeparator, TRUE, this, "", FALSE);
    SO_KIT_ADD_CATALOG_ENTRY(paperHeightPlacer, SoTranslation, FALSE, paperSeparator, "", FALSE);
    SO_KIT_ADD_CATALOG_ENTRY(paperAppearance, SoAppearanceKit, TRUE, paperSeparator, "", TRUE);
    SO_KIT_ADD_CATALOG_ENTRY(paperCoordinate3, SoCoordinate3, FALSE, paperSeparator, "", FALSE);
    SO_KIT_ADD_CATALOG_ENTRY(paperFaceSet, SoFaceSet, FALSE, paperSeparator, "", FALSE);
    SO_KIT_ADD_CATALOG_ENTRY(lineSeparator, SoSeparator, TRUE, this, "", FALSE);
    SO_KIT_ADD_CATALOG_ENTRY(lineHeightPlacer, SoTranslation, FALSE, lineSeparator, "", FALSE);
    SO_KIT_ADD_CATALOG_ENTRY(lineAppearance, SoAppearanceKit, TRUE, lineSeparator, "", TRUE);
    SO_KIT_ADD_CATALOG_ENTRY(lineNormalBinding, SoNormalBinding, FALSE, lineSeparator, "", FALSE);
    SO_KIT_ADD_CATALOG_ENTRY(lineNormal, SoNormal, FALSE, lineSeparator, "", FALSE);
    SO_KIT_ADD_CATALOG_ENTRY(lineCoordinate3, SoCoordinate3, FALSE, lineSeparator, "", FALSE);
    SO_KIT_ADD_CATALOG_ENTRY(lineLineSet, SoLineSet, FALSE, lineSeparator, "", FALSE);

    SO_KIT_ADD_FIELD(left, (-4.0f));
    SO_KIT_ADD_FIELD(right, (4.0f));
    SO_KIT_ADD_FIELD(near, (4.0f));
    SO_KIT_ADD_FIELD(far, (-4.0f));
    SO_KIT_ADD_FIELD(paperHeight, (0.0f));
    // Slightly above the paper's default height, so that lines and sheet do not lie in the same
    // plane and compete in the depth buffer.
    SO_KIT_ADD_FIELD(lineHeight, (0.01f));

    SO_KIT_INIT_INSTANCE();

    // Covers every catalog part except the two appearances.
    MechPiece::makeNodeFieldStopNotifying(paperSeparator);
    MechPiece::makeNodeFieldStopNotifying(paperHeightPlacer);
    MechPiece::makeNodeFieldStopNotifying(paperCoordinate3);
    MechPiece::makeNodeFieldStopNotifying(paperFaceSet);
    MechPiece::makeNodeFieldStopNotifying(lineSeparator);
    MechPiece::makeNodeFieldStopNotifying(lineHeightPlacer);
    MechPiece::makeNodeFieldStopNotifying(lineNormalBinding);
    MechPiece::makeNodeFieldStopNotifying(lineNormal);
    MechPiece::makeNodeFieldStopNotifying(lineCoordinate3);
    MechPiece::makeNodeFieldStopNotifying(lineLineSet);

    // A null result leaves the part empty, and the shape then takes the appearance in force above
    // the kit.
    setAnyPart("paperAppearance", appearanceResource(paperAppearanceName), FALSE);
    setAnyPart("lineAppearance", appearanceResource(lineAppearanceName), FALSE);

    // One upward normal serves all the lines, so they are lit like a level surface.
    SoNormalBinding *binding = SO_GET_ANY_PART(this, "lineNormalBinding", SoNormalBinding);
    binding->value = SoNormalBinding::OVERALL;
    SoNormal *normal = SO_GET_ANY_PART(this, "lineNormal", SoNormal);
    normal->vector.setValue(SbVec3f(0.0f, 1.0f, 0.0f));

    // Priority 0 makes the sensors immediate: the geometry is already rebuilt when a setValue on a
    // field returns. Changing all four edges therefore rebuilds four times. The sensors must exist
    // before setUpConnections, which attaches them.
    SoFieldSensor **sensors[] = {&leftSensor, &rightSensor, &nearSensor,
                                 &farSensor, &paperHeightSensor, &lineHeightSensor};
    for (SoFieldSensor **s : sensors) {
        *s = new SoFieldSensor(fieldSensorCB, this);
        (*s)->setPriority(0);
    }

    setUpConnections(TRUE, TRUE);
}

// The kit owns its sensors. They are deleted in the destructor's body, while the fields they watch
// still exist.
GraphPaper::~GraphPaper()
{
    delete leftSensor;
    delete rightSensor;
    delete nearSensor;
    delete farSensor;
    delete paperHeightSensor;
    delete lineHeightSensor;
}

// Switches the updating on or off and returns the previous state, so a caller can restore it
// afterwards. Without doItAlways, a call that changes nothing returns early. Switching off undoes
// the steps in reverse, with the base class last.
SbBool
GraphPaper::setUpConnections(SbBool onOff, SbBool doItAlways)
{
    if (!doItAlways && connectionsSetUp == onOff)
        return onOff;

    const SbBool wasOn = connectionsSetUp;
    if (onOff) {
        inherited::setUpConnections(onOff, doItAlways);
        // Attaching a sensor does not trigger it, so changes made to the fields while disconnected
        // are picked up here.
        regenerate();
        leftSensor->attach(&left);
        rightSensor->attach(&right);
        nearSensor->attach(&near);
        farSensor->attach(&far);
        paperHeightSensor->attach(&paperHeight);
        lineHeightSensor->attach(&lineHeight);
    } else {
        leftSensor->detach();
        rightSensor->detach();
        nearSensor->detach();
        farSensor->detach();
        paperHeightSensor->detach();
        lineHeightSensor->detach();
        inherited::setUpConnections(onOff, doItAlways);
    }
    connectionsSetUp = onOff;
    return wasOn;
}

// Reads with the sensors detached, so no rebuild sees a half-read set of edges. Restoring the
// earlier state then rebuilds once from the final values, also after a failed read; a kit that was
// disconnected stays so.
SbBool
GraphPaper::readInstance(SoInput *in, unsigned short flags)
{
    SbBool wasOn = setUpConnections(FALSE);
    SbBool ok = inherited::readInstance(in, flags);
    setUpConnections(wasOn);
    return ok;
}

// The geometry need not be stored in a file, because regenerate derives it again from the six
// fields.
void
GraphPaper::setDefaultOnNonWritingFields()
{
    inherited::setDefaultOnNonWritingFields();
    KitParts::setAllDefault(this);
}

void
GraphPaper::fieldSensorCB(void *paper, SoSensor *)
{
    static_cast<GraphPaper *>(paper)->regenerate();
}

// Rebuilds everything from the current fields, whichever of them changed. Heights, corners and
// face settings are compared first and written only if different, which spares needless
// notifications; the grid's points and vertex counts are rewritten each time.
void
GraphPaper::regenerate()
{
    const float l = left.getValue();
    const float r = right.getValue();
    const float n = near.getValue();
    const float f = far.getValue();

    SoTranslation *paperPlacer = SO_GET_ANY_PART(this, "paperHeightPlacer", SoTranslation);
    const SbVec3f paperAt(0.0f, paperHeight.getValue(), 0.0f);
    if (paperPlacer->translation.getValue() != paperAt)
        paperPlacer->translation.setValue(paperAt);
    SoTranslation *linePlacer = SO_GET_ANY_PART(this, "lineHeightPlacer", SoTranslation);
    const SbVec3f lineAt(0.0f, lineHeight.getValue(), 0.0f);
    if (linePlacer->translation.getValue() != lineAt)
        linePlacer->translation.setValue(lineAt);

    SoCoordinate3 *sheet = SO_GET_ANY_PART(this, "paperCoordinate3", SoCoordinate3);
    // With left below right and far below near, the corners run counterclockwise seen from above,
    // so the face points up.
    const SbVec3f corners[4] = {SbVec3f(l, 0.0f, f), SbVec3f(l, 0.0f, n),
                                SbVec3f(r, 0.0f, n), SbVec3f(r, 0.0f, f)};
    bool sheetChanged = sheet->point.getNum() != 4;
    for (int i = 0; i < 4 && !sheetChanged; ++i)
        sheetChanged = sheet->point[i] != corners[i];
    if (sheetChanged)
        sheet->point.setValues(0, 4, corners);
    // setValues can lengthen the field but never shortens it: with six old points, two would
    // remain and join the face.
    if (sheet->point.getNum() != 4)
        sheet->point.setNum(4);

    SoFaceSet *face = SO_GET_ANY_PART(this, "paperFaceSet", SoFaceSet);
    if (face->startIndex.getValue() != 0)
        face->startIndex = 0;
    if (face->numVertices.getNum() != 1 || face->numVertices[0] != useAllVertices)
        face->numVertices.setValue(useAllVertices);

    int nz = 0;
    int nx = 0;
    int64_t iL = 0, iR = 0, iN = 0, iF = 0;
    // If any edge is infinite or NaN, both counts stay 0 and the grid is empty, as such a value
    // has no whole unit.
    if (std::isfinite(l) && std::isfinite(r) && std::isfinite(n) && std::isfinite(f)) {
        iL = wholeUnit(l);
        iR = wholeUnit(r);
        iN = wholeUnit(n);
        iF = wholeUnit(f);
        // Edges at -3.7 and 2.5 become -3 and 2, giving 6 lines. The default edges give 9 lines
        // each way, so 18 lines and 36 points.
        nz = lineCount(iF, iN);
        nx = lineCount(iL, iR);
    }
    const float xl = static_cast<float>(iL);
    const float xr = static_cast<float>(iR);
    const float zf = static_cast<float>(iF);
    const float zn = static_cast<float>(iN);

    SoCoordinate3 *grid = SO_GET_ANY_PART(this, "lineCoordinate3", SoCoordinate3);
    const int numPoints = 2 * (nz + nx);
    if (grid->point.getNum() != numPoints)
        grid->point.setNum(numPoints);
    SbVec3f *p = grid->point.startEditing();
    // Lines along x, from far to near. By default the first runs from (-4, 0, -4) to (4, 0, -4)
    // and the ninth lies at z = 4.
    for (int i = 0; i < nz; ++i) {
        const float z = static_cast<float>(iF + i);
        *p++ = SbVec3f(xl, 0.0f, z);
        *p++ = SbVec3f(xr, 0.0f, z);
    }
    // Lines along z, from left to right, stored after the others. The loops together must fill
    // exactly the numPoints entries reserved above.
    for (int i = 0; i < nx; ++i) {
        const float x = static_cast<float>(iL + i);
        *p++ = SbVec3f(x, 0.0f, zf);
        *p++ = SbVec3f(x, 0.0f, zn);
    }
    grid->point.finishEditing();

    SoLineSet *lines = SO_GET_ANY_PART(this, "lineLineSet", SoLineSet);
    if (lines->startIndex.getValue() != 0)
        lines->startIndex = 0;
    const int numLines = nz + nx;
    if (lines->numVertices.getNum() != numLines)
        lines->numVertices.setNum(numLines);
    // Each line takes the next two points, so neighbouring lines are not joined. The counts must
    // add up to the number of points, 2 * numLines.
    int32_t *counts = lines->numVertices.startEditing();
    for (int i = 0; i < numLines; ++i)
        counts[i] = 2;
    lines->numVertices.finishEditing();
}
