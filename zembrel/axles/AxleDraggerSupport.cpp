#include "AxleDraggerSupport.h"

#include "EncloseEngine.h"
#include "KitParts.h"
#include "MechPiece.h"

#include <Inventor/nodekits/SoBaseKit.h>
#include <Inventor/nodes/SoPickStyle.h>
#include <Inventor/nodes/SoSeparator.h>
#include <Inventor/nodes/SoSwitch.h>
#include <Inventor/nodes/SoTransform.h>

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

} // namespace AxleDraggerSupport
