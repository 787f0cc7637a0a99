/*
 * Swaps a link's material for an error material while isError is TRUE and puts the old one back
 * afterwards. A field sensor on isError leads to errorColor, which remembers the displaced node
 * and goes through setPartIfDefault, so a material set explicitly stays. The connection methods
 * attach and detach that sensor, and the constructor makes the first connection once the error
 * state is set. Helpers for derived links look up axles and keep their pointer lists.
 */
#include "LinkBase.h"

#include "Axle.h"

#include <Inventor/SbString.h>
#include <Inventor/nodekits/SoAppearanceKit.h>
#include <Inventor/nodes/SoMaterial.h>
#include <Inventor/sensors/SoFieldSensor.h>

SO_KIT_SOURCE(LinkBase);

namespace {
const char* const kMaterialPart = "appearance.material";
}

void
LinkBase::initClass()
{
    if (getClassTypeId() == SoType::badType())
        SO_KIT_INIT_CLASS(LinkBase, MechPiece, "MechPiece");
}

LinkBase::LinkBase()
{
    SO_KIT_CONSTRUCTOR(LinkBase);
    isBuiltIn = TRUE;

    SO_KIT_ADD_CATALOG_ENTRY(appearance, SoAppearanceKit, TRUE, topSeparator, "", FALSE);
    SO_KIT_ADD_FIELD(isError, (FALSE));

    SO_KIT_INIT_INSTANCE();
    createDefaultParts();

    makeNodeFieldStopNotifying(appearance);

    showingError = false;
    savedMaterial = nullptr;
    errorSensor = new SoFieldSensor(isErrorSensorCB, this);

    // Needs the three members above: the call reads showingError and attaches errorSensor. From a
    // constructor it runs this class's version, not a derived override.
    setUpConnections(TRUE, TRUE);
}

LinkBase::~LinkBase()
{
    delete errorSensor;
    if (savedMaterial)
        savedMaterial->unref();
}

SoNode*
LinkBase::getResource(const char* name)
{
    return SoNode::getByName(name);
}

void
LinkBase::setPartFromResource(const char* partName, const char* resourceName)
{
    SoNode* node = getResource(resourceName);
    if (node)
        setPartIfDefault(partName, node);
}

SbBool
LinkBase::setPartIfDefault(const char* partName, SoNode* node)
{
    // The toolkit's own only-if-default test does not look through a
    // dotted name, so find the kit that holds the part and ask its field.
    SbString name(partName);
    const int dot = name.find(".");
    SoBaseKit* holder = this;
    SbString leaf = name;
    if (dot >= 0) {
        SbString path = name.getSubString(0, dot - 1);
        leaf = name.getSubString(dot + 1);
        // Making the kit if needed matters because appearance starts out null; for
        // "appearance.material" the path is "appearance" and the leaf "material".
        SoNode* kit = getAnyPart(path.getString(), TRUE, FALSE, FALSE);
        if (!kit || !kit->isOfType(SoBaseKit::getClassTypeId()))
            return FALSE;
        holder = static_cast<SoBaseKit*>(kit);
        if (leaf.find(".") >= 0) {
            // Deeper names go through the holder's own lookup.
            if (!holder->isOfType(LinkBase::getClassTypeId()))
                return FALSE;
            return static_cast<LinkBase*>(holder)->setPartIfDefault(leaf.getString(), node);
        }
    }
    SoField* f = holder->getField(leaf.getString());
    if (!f || !f->isOfType(SoSFNode::getClassTypeId()) || !f->isDefault())
        return FALSE;
    SbBool ok = (holder == this) ? setAnyPart(leaf.getString(), node, TRUE)
                                 : holder->setPart(leaf.getString(), node);
    // Setting a part clears the default flag. Without raising it again, errorColor could not put
    // the old material back, since the error material would count as set explicitly.
    if (ok)
        f->setDefault(TRUE);
    return ok;
}

SoNode*
LinkBase::getErrorMaterial()
{
    SoNode* node = getResource("linkBaseErrorMaterial");
    if (node)
        return node;
    // Without the resource a link in error still has to stand out.
    static SoMaterial* fallback = nullptr;
    if (!fallback) {
        fallback = new SoMaterial;
        fallback->ref();
        fallback->diffuseColor.setValue(1.0f, 0.0f, 0.25f);
        fallback->emissiveColor.setValue(0.6f, 0.0f, 0.1f);
    }
    return fallback;
}

void
LinkBase::errorColor(bool showError)
{
    if (showError == showingError)
        return;

    if (!showError) {
        // A null savedMaterial empties the part again. The reference to a saved node is kept until
        // the next error or the destructor.
        setPartIfDefault(kMaterialPart, savedMaterial);
        showingError = false;
        return;
    }

    SoNode* current = getAnyPart(kMaterialPart, FALSE, FALSE, FALSE);
    // The part drops its own reference when the error material replaces this node, so this one
    // keeps it alive.
    if (current)
        current->ref();
    if (savedMaterial)
        savedMaterial->unref();
    savedMaterial = current;
    setPartIfDefault(kMaterialPart, getErrorMaterial());
    showingError = true;
}

void
LinkBase::isErrorSensorCB(void* data, SoSensor*)
{
    static_cast<LinkBase*>(data)->errorSensorFired();
}

void
LinkBase::errorSensorFired()
{
    errorColor(isError.getValue() != FALSE);
}

SbBool
LinkBase::setUpConnections(SbBool onOff, SbBool doItAlways)
{
    // The result is the state before the call, which here equals onOff.
    if (!doItAlways && connectionsSetUp == onOff)
        return onOff;
    if (!onOff)
        return undoConnections(FALSE);

    inherited::setUpConnections(TRUE, FALSE);

    // The sensor reports only changes made after it is attached, so an isError that is already
    // TRUE is shown here first.
    errorSensorFired();
    if (errorSensor->getAttachedField() != &isError)
        errorSensor->attach(&isError);

    connectionsSetUp = TRUE;
    return FALSE;
}

int
LinkBase::undoConnections(int)
{
    if (errorSensor->getAttachedField())
        errorSensor->detach();
    inherited::undoConnections(FALSE);
    connectionsSetUp = FALSE;
    return TRUE;
}

SbPList*
LinkBase::getAxlePtrs()
{
    return inherited::getAxlePtrs();
}

Axle*
LinkBase::getAxlePart(const char* partName)
{
    return static_cast<Axle*>(getAnyPart(partName, FALSE, FALSE, FALSE));
}

SbPList*
LinkBase::holdAxles(SbPList* list, Axle* a, Axle* b)
{
    const int present = (a ? 1 : 0) + (b ? 1 : 0);
    // If b has become null while the list still holds a and b, present is 1 against a length of 2,
    // and the list is rebuilt with a alone.
    if (list->getLength() == present && (!a || list->find(a) >= 0) &&
        (!b || list->find(b) >= 0))
        return list;
    list->truncate(0);
    if (a)
        list->append(a);
    if (b)
        list->append(b);
    return list;
}

void
LinkBase::setDefaultOnNonWritingFields()
{
    appearance.setDefault(TRUE);
    inherited::setDefaultOnNonWritingFields();
}
