/*
 * Gives draggers their common steps: switching between draggable and inert looks, wiring an
 * encloser to a stretched part, and suspending a field's connection for the length of a drag. The
 * matrix helpers form a short cut for draggers that only translate: MotionNode finds the node,
 * translatesOnly and isFinite tell whether the short cut applies, and followWithMotion stores the
 * result and runs the callbacks. Apart from MotionNode nothing here keeps state between calls; the
 * nodes, fields and callback holders belong to the caller.
 */
#include "AxleDraggerSupport.h"

#include "EncloseEngine.h"
#include "KitParts.h"
#include "MechPiece.h"

#include <Inventor/fields/SoSFNode.h>
#include <Inventor/nodekits/SoBaseKit.h>
#include <Inventor/nodes/SoMatrixTransform.h>
#include <Inventor/nodes/SoPickStyle.h>
#include <Inventor/nodes/SoSeparator.h>
#include <Inventor/nodes/SoSwitch.h>
#include <Inventor/nodes/SoTransform.h>

#include <cmath>
#include <cstring>

namespace AxleDraggerSupport {

void
stopNotifyingOnAllParts(SoBaseKit* kit)
{
    KitParts::forEach(kit,
                      [](const SbName&, SoSFNode& f) { MechPiece::makeNodeFieldStopNotifying(f); });
}

SoNode*
resource(const char* name)
{
    return SoNode::getByName(name);
}

bool
allowsDragging(const SoPickStyle* style)
{
    if (!style)
        return true;
    return style->style.getValue() != SoPickStyle::UNPICKABLE;
}

void
setDragging(SoPickStyle* style, bool flag)
{
    if (!style)
        return;
    const int wanted = flag ? SoPickStyle::SHAPE : SoPickStyle::UNPICKABLE;
    // Setting a field notifies even when the value stays the same, so an equal style is left
    // alone.
    if (style->style.getValue() != wanted)
        style->style = wanted;
}

void
setDraggable(SoPickStyle* style, SoSwitch* translatorSwitch, SoSwitch* scaledSwitch, bool flag)
{
    setDragging(style, flag);
    const int geometry = flag ? normalGeometry : inertGeometry;
    SoInteractionKit::setSwitchValue(translatorSwitch, geometry);
    if (scaledSwitch)
        SoInteractionKit::setSwitchValue(scaledSwitch, geometry);
}

void
alwaysTraverse(SoSeparator* top)
{
    top->renderCaching = SoSeparator::OFF;
    top->boundingBoxCaching = SoSeparator::OFF;
    top->renderCulling = SoSeparator::OFF;
    top->pickCulling = SoSeparator::OFF;
}

void
connectBounds(EncloseEngine* encloser, SoTransform* xf, SoSwitch* ok)
{
    MechPiece::connectFromEngine(&encloser->translation, &xf->translation);
    MechPiece::connectFromEngine(&encloser->scaleFactor, &xf->scaleFactor);
    MechPiece::connectFromEngine(&encloser->switcher, &ok->whichChild);
}

void
disconnectBounds(SoTransform* xf, SoSwitch* ok)
{
    if (xf) {
        MechPiece::disconnectField(xf->translation, nullptr);
        MechPiece::disconnectField(xf->scaleFactor, nullptr);
    }
    if (ok)
        MechPiece::disconnectField(ok->whichChild, nullptr);
}

void
setOwnCallbacks(SoDragger* dragger, DraggerCallbacks& own, bool on, SoDraggerCB* start,
                SoDraggerCB* finish)
{
    // An empty `own` means the callbacks are off, so this returns when the wanted state already
    // holds: `on` TRUE with callbacks present compares TRUE with FALSE. Repeated calls therefore
    // add nothing twice.
    if (on != own.isEmpty())
        return;
    if (!on) {
        own.removeAll();
        return;
    }
    own.add(dragger, DraggerCallbacks::start, start);
    own.add(dragger, DraggerCallbacks::finish, finish);
}

void
dragStarted(SoSwitch* scaledSwitch, SoField& translation)
{
    SoInteractionKit::setSwitchValue(scaledSwitch, activeGeometry);
    // The connection is disabled, not removed, so that dragFinished can find it and enable it
    // again.
    if (translation.isConnected() && translation.isConnectionEnabled())
        translation.enableConnection(FALSE);
}

void
dragFinished(SoSwitch* scaledSwitch, SoField& translation)
{
    SoInteractionKit::setSwitchValue(scaledSwitch, normalGeometry);
    if (translation.isConnected() && !translation.isConnectionEnabled())
        translation.enableConnection(TRUE);
}

MotionNode::~MotionNode()
{
    if (held)
        held->unref();
}

SoMatrixTransform*
MotionNode::get(const SoSFNode& motionMatrixPart)
{
    SoNode* node = motionMatrixPart.getValue();
    if (node == held)
        return matrix;
    // The new node is referenced before the old one is released, so that the release cannot
    // destroy it.
    if (node)
        node->ref();
    if (held)
        held->unref();
    held = node;
    matrix = node && node->isOfType(SoMatrixTransform::getClassTypeId())
                 ? static_cast<SoMatrixTransform*>(node)
                 : nullptr;
    return matrix;
}

bool
translatesOnly(const SbMatrix& m)
{
    // Compared bit for bit: a negative zero counts as a turn, which only
    // sends that matrix the toolkit's way.
    static const float identityRows[3][4] = {{1, 0, 0, 0}, {0, 1, 0, 0}, {0, 0, 1, 0}};
    const SbMat& v = m.getValue();
    // The first three rows, 12 floats, must be the identity. The translation sits in row 3, so a
    // move by (2, 3, 0), with row 3 equal to (2, 3, 0, 1), passes.
    return std::memcmp(v, identityRows, sizeof identityRows) == 0 && v[3][3] == 1.0f;
}

bool
sameBits(const SbMatrix& a, const SbMatrix& b)
{
    // Identical NaN bits count as equal here, which a comparison of floats would deny.
    return std::memcmp(a.getValue(), b.getValue(), sizeof(SbMat)) == 0;
}

bool
isFinite(const SbVec3f& v)
{
    return std::isfinite(v[0]) && std::isfinite(v[1]) && std::isfinite(v[2]);
}

void
followWithMotion(SoDragger* dragger, SoMatrixTransform* node, const SbMatrix& m)
{
    if (m == node->matrix.getValue())
        return;
    const SbBool notifying = node->matrix.isNotifyEnabled();
    // The earlier flag is put back afterwards, not simply TRUE, since notification may already be
    // off on this field.
    node->matrix.enableNotify(FALSE);
    node->matrix.setValue(m);
    node->matrix.enableNotify(notifying);
    dragger->valueChanged();
}

} // namespace AxleDraggerSupport
