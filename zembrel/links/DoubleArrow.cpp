/*
 * Joins two arrows so that each starts at one end and aims at the other. The arrows' origin axles
 * drive the fields origin and endPoint, and these in turn feed both arrows, crosswise for the
 * direction. The two arrows are parts of the kit, so changes of plane, world, error state and axle
 * dependencies are passed on to them. The methods that rewire or recolour create a missing arrow,
 * while the rest skip it.
 */
#include "DoubleArrow.h"

#include "Arrow.h"
#include "Axle.h"

#include <Inventor/SbString.h>

SO_KIT_SOURCE(DoubleArrow);

namespace {

// The arrows' parts that take the double arrow's resources, and the
// suffix of each resource name after "<prefix>1" or "<prefix>2".
const char* const kArrowParts[][2] = {
    {"originTranslateGeom", "OriginTranslateGeom"},
    {"angleRotateGeom", "AngleRotateGeom"},
    {"endPointTranslateGeom", "EndPointTranslateGeom"},
    {"oneDScaleGeom", "OneDScaleGeom"},
    {"twoDScaleGeom", "TwoDScaleGeom"},
    {"threeDScaleGeom", "ThreeDScaleGeom"},
    {"appearance.material", "Material"},
    {"sizingDragger.translator", "LengthTranslator"},
    {"sizingDragger.translatorActive", "LengthTranslatorActive"},
};

}  // namespace

void
DoubleArrow::initClass()
{
    if (getClassTypeId() == SoType::badType())
        SO_KIT_INIT_CLASS(DoubleArrow, LinkBase, "LinkBase");
}

DoubleArrow::DoubleArrow()
{
    SO_KIT_CONSTRUCTOR(DoubleArrow);
    isBuiltIn = TRUE;

    SO_KIT_ADD_CATALOG_ENTRY(arrow1, Arrow, TRUE, topSeparator, "", TRUE);
    SO_KIT_ADD_CATALOG_ENTRY(arrow2, Arrow, TRUE, topSeparator, "", TRUE);
    SO_KIT_ADD_FIELD(endPoint, (2.0f, 0.0f, 0.0f));

    SO_KIT_INIT_INSTANCE();
    createDefaultParts();

    // The second argument makes the part if it is not there, so both arrows exist before their
    // fields are set below.
    getAnyPart("arrow1", TRUE, FALSE, FALSE);
    getAnyPart("arrow2", TRUE, FALSE, FALSE);
    makeNodeFieldStopNotifying(arrow1);
    makeNodeFieldStopNotifying(arrow2);

    set("arrow1 { origin 0 0 0 }");
    set("arrow1 { dirPoint 2 0 0 }");
    set("arrow2 { origin 2 0 0 }");
    set("arrow2 { dirPoint 0 0 0 }");

    setPartFromResource("appearance.material", "doubleArrowMaterial");

    setUpConnections(TRUE, TRUE);
}

DoubleArrow::~DoubleArrow()
{
}

Arrow*
DoubleArrow::findArrow1()
{
    return static_cast<Arrow*>(getAnyPart("arrow1", FALSE, FALSE, FALSE));
}

Arrow*
DoubleArrow::findArrow2()
{
    return static_cast<Arrow*>(getAnyPart("arrow2", FALSE, FALSE, FALSE));
}

Arrow*
DoubleArrow::getArrow1()
{
    return static_cast<Arrow*>(getAnyPart("arrow1", TRUE, FALSE, FALSE));
}

Arrow*
DoubleArrow::getArrow2()
{
    return static_cast<Arrow*>(getAnyPart("arrow2", TRUE, FALSE, FALSE));
}

// Builds each name from prefix, arrow number and suffix: "bell" with the part
// "appearance.material" gives "bell1Material" for arrow1 and "bell2Material" for arrow2.
void
DoubleArrow::setArrowResources(const char* prefix)
{
    Arrow* a1 = getArrow1();
    Arrow* a2 = getArrow2();
    for (const auto& part : kArrowParts) {
        SbString r1(prefix), r2(prefix);
        r1 += "1";
        r1 += part[1];
        r2 += "2";
        r2 += part[1];
        a1->setPartFromResource(part[0], r1.getString());
        a2->setPartFromResource(part[0], r2.getString());
    }
}

// Returns the state before the call: onOff if nothing had to change, FALSE after connecting, TRUE
// after undoing. A forced call connects again and returns FALSE even if the connections already
// stood.
SbBool
DoubleArrow::setUpConnections(SbBool onOff, SbBool doItAlways)
{
    if (!doItAlways && connectionsSetUp == onOff)
        return onOff;
    if (!onOff)
        return undoConnections(FALSE);

    inherited::setUpConnections(TRUE, FALSE);

    Arrow* a1 = getArrow1();
    Arrow* a2 = getArrow2();

    // The direction comes from the two ends; the arrows' own direction
    // axles play no part.
    if (Axle* d = a1->getDirPointAxle())
        d->setShowingParts(FALSE);
    if (Axle* d = a2->getDirPointAxle())
        d->setShowingParts(FALSE);

    // The axle is moved to the field's value before it becomes the field's source. Connected the
    // other way about, the field would take the axle's old place: an endPoint of 5 0 0 would jump
    // back to wherever the axle stood.
    if (Axle* o = a1->getOriginAxle()) {
        o->origin = origin.getValue();
        connectFromField(&o->origin, &origin);
    }
    if (Axle* o = a2->getOriginAxle()) {
        o->origin = endPoint.getValue();
        connectFromField(&o->origin, &endPoint);
    }

    setArrowResources("doubleArrow");

    // These replace the arrows' own connections from their axles.
    connectFromField(&origin, &a1->origin);
    // Each end serves as one arrow's origin and the other's dirPoint. With origin 0 0 0 and
    // endPoint 2 0 0, arrow1 aims at 2 0 0 and arrow2 starts there and aims at 0 0 0.
    connectFromField(&endPoint, &a2->origin);
    connectFromField(&endPoint, &a1->dirPoint);
    connectFromField(&origin, &a2->dirPoint);

    connectionsSetUp = TRUE;
    return FALSE;
}

int
DoubleArrow::undoConnections(int)
{
    Arrow* arrows[] = {getArrow1(), getArrow2()};
    for (Arrow* a : arrows) {
        disconnectField(a->origin, nullptr);
        disconnectField(a->dirPoint, nullptr);
        disconnectField(a->length, nullptr);
    }
    disconnectField(origin, nullptr);
    disconnectField(endPoint, nullptr);
    disconnectField(isError, nullptr);

    inherited::undoConnections(FALSE);
    connectionsSetUp = FALSE;
    return TRUE;
}

// The arrows receive the isError field itself, not showError, which goes to the inherited method
// alone.
void
DoubleArrow::errorColor(bool showError)
{
    inherited::errorColor(showError);
    const SbBool err = isError.getValue();
    getArrow1()->isError = err;
    getArrow2()->isError = err;
}

// Notification from endPoint is off while the arrows move, because endPoint is fed by arrow2's
// origin axle and would otherwise pass on a half-finished move. Its earlier setting is then
// restored, and z is corrected if the connection has not already brought it.
void
DoubleArrow::setZPlane(float z)
{
    const SbBool endPointNotified = endPoint.isNotifyEnabled();
    endPoint.enableNotify(FALSE);

    inherited::setZPlane(z);
    if (Arrow* a = findArrow1())
        a->setZPlane(z);
    if (Arrow* a = findArrow2())
        a->setZPlane(z);

    endPoint.enableNotify(endPointNotified);
    SbVec3f e = endPoint.getValue();
    if (e[2] != z) {
        e[2] = z;
        setVec3fDisabled(endPoint, e);
    }
}

void
DoubleArrow::setWorld(WorldInfo* world)
{
    if (Arrow* a = findArrow1())
        a->setWorld(world);
    if (Arrow* a = findArrow2())
        a->setWorld(world);
    inherited::setWorld(world);
}

void
DoubleArrow::undoAxleDependencies()
{
    if (Arrow* a = findArrow1())
        a->undoAxleDependencies();
    if (Arrow* a = findArrow2())
        a->undoAxleDependencies();
    inherited::undoAxleDependencies();
}

// Empties the inherited list and fills it again with arrow1's axles, then arrow2's. A missing
// arrow adds nothing and is not created.
SbPList*
DoubleArrow::getAxlePtrs()
{
    SbPList* list = inherited::getAxlePtrs();
    list->truncate(0);
    Arrow* arrows[] = {findArrow1(), findArrow2()};
    for (Arrow* a : arrows) {
        if (!a)
            continue;
        SbPList* own = a->getAxlePtrs();
        for (int i = 0; i < own->getLength(); i++)
            list->append((*own)[i]);
    }
    return list;
}

// Inventor leaves fields marked as default out of a written file. The arrows are therefore marked
// as not default, so that they are written, and their isError values as default, since the double
// arrow sets them.
void
DoubleArrow::setDefaultOnNonWritingFields()
{
    arrow1.setDefault(FALSE);
    arrow2.setDefault(FALSE);
    if (Arrow* a = findArrow1())
        a->isError.setDefault(TRUE);
    if (Arrow* a = findArrow2())
        a->isError.setDefault(TRUE);
    inherited::setDefaultOnNonWritingFields();
}
