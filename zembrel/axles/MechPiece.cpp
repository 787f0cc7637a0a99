#include "MechPiece.h"

#include "KitParts.h"

#include <Inventor/actions/SoWriteAction.h>
#include <Inventor/nodekits/SoNodekitCatalog.h>
#include <Inventor/engines/SoEngineOutput.h>
#include <Inventor/nodes/SoSeparator.h>
#include <Inventor/SoOutput.h>

#include <cmath>
#include <string>

SO_KIT_SOURCE(MechPiece);

void
MechPiece::initClass()
{
    if (getClassTypeId() != SoType::badType())
        return;
    SO_KIT_INIT_CLASS(MechPiece, SoInteractionKit, "InteractionKit");
}

MechPiece::MechPiece()
{
    SO_KIT_CONSTRUCTOR(MechPiece);
    SO_KIT_ADD_FIELD(origin, (0.0f, 0.0f, 0.0f));
    isBuiltIn = TRUE;

    SO_KIT_INIT_INSTANCE();

    makeNodeFieldStopNotifying(topSeparator);
    makeNodeFieldStopNotifying(geomSeparator);

    world = nullptr;
    axleList = new SbPList;

    setCachingAndCullingOff();
    setUpConnections(TRUE, TRUE);
}

MechPiece::~MechPiece()
{
    delete axleList;
}

void
MechPiece::setCachingAndCullingOff()
{
    renderCaching = SoSeparator::OFF;
    boundingBoxCaching = SoSeparator::OFF;
    renderCulling = SoSeparator::OFF;
    pickCulling = SoSeparator::OFF;

    SoSeparator* top = static_cast<SoSeparator*>(getAnyPart("topSeparator", TRUE, FALSE, FALSE));
    if (top) {
        top->renderCaching = SoSeparator::OFF;
        top->boundingBoxCaching = SoSeparator::OFF;
        top->renderCulling = SoSeparator::OFF;
        top->pickCulling = SoSeparator::OFF;
    }
}

float
MechPiece::getZPlane()
{
    return origin.getValue()[2];
}

void
MechPiece::setZPlane(float z)
{
    const SbBool wasNotifying = origin.isNotifyEnabled();
    origin.enableNotify(FALSE);

    SbPList* axles = getAxlePtrs();
    for (int i = 0; axles && i < axles->getLength(); i++) {
        MechPiece* axle = static_cast<MechPiece*>((*axles)[i]);
        if (axle && axle != this)
            axle->setZPlane(z);
    }

    const SbVec3f o = origin.getValue();
    if (std::fabs(z - o[2]) > zPlaneTolerance)
        origin.setValue(o[0], o[1], z);

    origin.enableNotify(wasNotifying);
}

void
MechPiece::setWorld(WorldInfo* w)
{
    SbPList* axles = getAxlePtrs();
    for (int i = 0; axles && i < axles->getLength(); i++) {
        MechPiece* axle = static_cast<MechPiece*>((*axles)[i]);
        if (axle && axle != this)
            axle->setWorld(w);
    }
    world = w;
}

void
MechPiece::undoAxleDependencies()
{
    SbPList* axles = getAxlePtrs();
    for (int i = 0; axles && i < axles->getLength(); i++) {
        MechPiece* axle = static_cast<MechPiece*>((*axles)[i]);
        if (axle && axle != this)
            axle->undoAxleDependencies();
    }
}

SbPList*
MechPiece::getAxlePtrs()
{
    return axleList;
}

SbBool
MechPiece::setUpConnections(SbBool onOff, SbBool doItAlways)
{
    if (!doItAlways && connectionsSetUp == onOff)
        return onOff;
    if (!onOff)
        return undoConnections(0);

    inherited::setUpConnections(TRUE, FALSE);
    connectionsSetUp = TRUE;
    return FALSE;
}

int
MechPiece::undoConnections(int)
{
    inherited::setUpConnections(FALSE, FALSE);
    connectionsSetUp = FALSE;
    return TRUE;
}

void
MechPiece::setDefaultOnNonWritingFields()
{
    inherited::setDefaultOnNonWritingFields();
    renderCaching.setDefault(TRUE);
    boundingBoxCaching.setDefault(TRUE);
    renderCulling.setDefault(TRUE);
    pickCulling.setDefault(TRUE);
}

void
MechPiece::setNestedConnections(SbBool onOff)
{
    // The toolkit decides whether a part must be written by looking into
    // it before the part's own counting: pieces held as parts (at any
    // depth) take their connections down together with their owner.
    KitParts::forEach(this, [this, onOff](const SbName&, SoSFNode& f) {
        SoNode* part = f.getValue();
        if (part && part != this && part->isOfType(MechPiece::getClassTypeId())) {
            MechPiece* piece = static_cast<MechPiece*>(part);
            if (!onOff)
                piece->setUpConnections(FALSE, FALSE);
            piece->setNestedConnections(onOff);
            if (onOff)
                piece->setUpConnections(TRUE, FALSE);
        }
    });
}

void
MechPiece::addWriteReference(SoOutput* out, SbBool isFromField)
{
    if (out->getStage() == SoOutput::COUNT_REFS) {
        setUpConnections(FALSE, FALSE);
        setNestedConnections(FALSE);
    }
    inherited::addWriteReference(out, isFromField);
}

SbBool
MechPiece::setAnyPart(const SbName& partName, SoNode* from, SbBool anyPart)
{
    // Only the first step of a path is this kit's; a part kit checks the
    // rest when it is one of ours.
    std::string first(partName.getString());
    first = first.substr(0, first.find('.'));
    const std::string::size_type bracket = first.find('[');
    if (bracket != std::string::npos) {
        const SoNodekitCatalog* catalog = getNodekitCatalog();
        int part = catalog->getPartNumber(SbName(first.substr(0, bracket).c_str()));
        if (part == SO_CATALOG_NAME_NOT_FOUND || !catalog->isList(part))
            return FALSE;
    }
    return inherited::setAnyPart(partName, from, anyPart);
}

SbBool
MechPiece::readInstance(SoInput* in, unsigned short flags)
{
    // Down before the toolkit asks, so that it finds them down and leaves
    // them so when it is done.
    setUpConnections(FALSE);
    // A file may USE the piece inside its own body; when such a read
    // fails, the toolkit drops that reference while still reading the
    // piece, which must outlive it.
    ref();
    SbBool ok = inherited::readInstance(in, flags);
    if (ok)
        setUpConnections(TRUE);
    unrefNoDelete();
    return ok;
}

void
MechPiece::write(SoWriteAction* action)
{
    SoOutput* out = action->getOutput();
    if (out->getStage() == SoOutput::COUNT_REFS) {
        setUpConnections(FALSE, FALSE);
        setNestedConnections(FALSE);
        inherited::write(action);
    } else {
        // A kit can be written without having been counted (a part that
        // its owner marked as not to be written, but whose values the
        // toolkit writes all the same): it takes its connections down here.
        if (connectionsSetUp) {
            setUpConnections(FALSE, FALSE);
            setDefaultOnNonWritingFields();
        }
        inherited::write(action);
        setNestedConnections(TRUE);
        setUpConnections(TRUE, FALSE);
    }
}

void
MechPiece::connectFromField(SoField* from, SoField* to)
{
    if (!from || !to)
        return;
    SoField* master = nullptr;
    if (!to->isConnectedFromField() || !to->getConnectedField(master) || master != from)
        to->connectFrom(from);
    if (!to->isConnectionEnabled())
        to->enableConnection(TRUE);
}

void
MechPiece::connectFromEngine(SoEngineOutput* from, SoField* to)
{
    if (!from || !to)
        return;
    SoEngineOutput* master = nullptr;
    if (!to->isConnectedFromEngine() || !to->getConnectedEngine(master) || master != from)
        to->connectFrom(from);
    if (!to->isConnectionEnabled())
        to->enableConnection(TRUE);
}

void
MechPiece::disconnectField(SoField& field, SoField* from)
{
    // A field left as it stood when its source last changed, not as it
    // was last read: written or drawn, it must show the geometry its
    // connections give.
    if (!from) {
        if (field.isConnected()) {
            field.evaluate();
            field.disconnect();
        }
        return;
    }
    SoField* master = nullptr;
    if (field.isConnectedFromField() && field.getConnectedField(master) && master == from) {
        field.evaluate();
        field.disconnect(from);
    }
}

void
MechPiece::makeNodeFieldStopNotifying(SoSFNode& partField)
{
    // The end state of connecting the field from itself, disabling that
    // connection and taking it away again (no notification, no connection,
    // the connection flag off, marked as needing evaluation, default),
    // reached without making the connection: the toolkit keeps the storage
    // it gives a connected field for as long as the field lives, about
    // 0.4 KB for every part field of every piece.
    partField.enableNotify(FALSE);
    partField.enableConnection(FALSE);
    partField.setDirty(TRUE);
    partField.setDefault(TRUE);
}

void
MechPiece::setVec3fDisabled(SoSFVec3f& field, const SbVec3f& value)
{
    const SbBool wasNotifying = field.isNotifyEnabled();
    field.enableNotify(FALSE);
    field.setValue(value);
    field.enableNotify(wasNotifying);
}
