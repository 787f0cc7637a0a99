/*
 * Quiets a kit's part fields by walking its catalog, finds nodes by name, and reads or sets a pick
 * style; nothing is remembered between calls.
 */
#include "AxleDraggerSupport.h"

#include "MechPiece.h"

#include <Inventor/nodekits/SoBaseKit.h>
#include <Inventor/nodekits/SoNodekitCatalog.h>
#include <Inventor/nodes/SoPickStyle.h>

namespace AxleDraggerSupport {

void
stopNotifyingOnAllParts(SoBaseKit* kit)
{
    const SoNodekitCatalog* catalog = kit->getNodekitCatalog();
    // Entry 0 is the kit itself.
    for (int i = 1; i < catalog->getNumEntries(); i++) {
        SoField* f = kit->getField(catalog->getName(i));
        // The type test guards the cast below; a null or non-node field is skipped.
        if (f && f->isOfType(SoSFNode::getClassTypeId()))
            MechPiece::makeNodeFieldStopNotifying(*static_cast<SoSFNode*>(f));
    }
}

SoNode*
resource(const char* name)
{
    return SoNode::getByName(name);
}

int
allowsDragging(const SoPickStyle* style)
{
    if (!style)
        return TRUE;
    return style->style.getValue() != SoPickStyle::UNPICKABLE;
}

void
setDragging(SoPickStyle* style, int flag)
{
    if (!style)
        return;
    const int wanted = flag ? SoPickStyle::SHAPE : SoPickStyle::UNPICKABLE;
    // Writing a field notifies even with an equal value, so repeated calls stay quiet.
    // BOUNDING_BOX becomes SHAPE for TRUE.
    if (style->style.getValue() != wanted)
        style->style = wanted;
}

} // namespace AxleDraggerSupport
