#ifndef ZEMBREL_KIT_PARTS_H
#define ZEMBREL_KIT_PARTS_H

// Walking a kit's part fields: every entry its catalog lists (its own and
// the inherited ones), the kit itself left out.  Kits use it to treat all
// their parts alike: stop notification, mark them default before a write,
// reach pieces nested as parts.

#include <Inventor/SbName.h>
#include <Inventor/fields/SoSFNode.h>
#include <Inventor/nodekits/SoBaseKit.h>
#include <Inventor/nodekits/SoNodekitCatalog.h>

namespace KitParts {

// Calls visit(name, field) for the field of each part of the kit.
template <class Visit>
void
forEach(SoBaseKit* kit, Visit visit)
{
    const SoNodekitCatalog* catalog = kit->getNodekitCatalog();
    // Entry 0 is the kit itself.
    for (int i = 1; i < catalog->getNumEntries(); i++) {
        const SbName name = catalog->getName(i);
        SoField* f = kit->getField(name);
        if (f && f->isOfType(SoSFNode::getClassTypeId()))
            visit(name, *static_cast<SoSFNode*>(f));
    }
}

// Marks every part field default, so the kit writes none of its parts.
inline void
setAllDefault(SoBaseKit* kit)
{
    forEach(kit, [](const SbName&, SoSFNode& f) { f.setDefault(TRUE); });
}

} // namespace KitParts

#endif
