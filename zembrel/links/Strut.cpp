/*
 * Keeps a bar stretched between two axles. Moving an axle changes its origin, which feeds the
 * strut's origin or endPoint, then the engine, and from there the rotation, far end and scales of
 * the SimpleLink scaffold. In this class the only write back to the axles happens while
 * connecting, so the bar follows them and does not hold them.
 */
#include "Strut.h"

#include "Axle.h"
#include "StrutEngine.h"

SO_KIT_SOURCE(Strut);

void
Strut::initClass()
{
    if (getClassTypeId() == SoType::badType())
        SO_KIT_INIT_CLASS(Strut, SimpleLink, "SimpleLink");
}

Strut::Strut()
{
    SO_KIT_CONSTRUCTOR(Strut);
    isBuiltIn = TRUE;

    SO_KIT_ADD_CATALOG_ENTRY(originAxle, Axle, TRUE, topSeparator, appearance, TRUE);
    SO_KIT_ADD_CATALOG_ENTRY(endPointAxle, Axle, TRUE, topSeparator, appearance, TRUE);
    SO_KIT_ADD_FIELD(endPoint, (1.0f, 0.0f, 0.0f));

    SO_KIT_INIT_INSTANCE();
    createDefaultParts();

    setAnyPart("originAxle", new Axle, TRUE);
    setAnyPart("endPointAxle", new Axle, TRUE);
    makeNodeFieldStopNotifying(originAxle);
    makeNodeFieldStopNotifying(endPointAxle);

    setGeometryFromResources("strut");

    strutEngine = new StrutEngine;
    strutEngine->ref();

    // Forced, because the base constructor has already marked the connections as set up.
    setUpConnections(TRUE, TRUE);
}

Strut::~Strut()
{
    strutEngine->unref();
}

Axle*
Strut::getOriginAxle()
{
    return getAxlePart("originAxle");
}

Axle*
Strut::getEndPointAxle()
{
    return getAxlePart("endPointAxle");
}

SbBool
Strut::setUpConnections(SbBool onOff, SbBool doItAlways)
{
    if (!doItAlways && connectionsSetUp == onOff)
        return onOff;
    if (!onOff)
        return undoConnections(FALSE);

    inherited::setUpConnections(TRUE, FALSE);

    connectFromField(&origin, &strutEngine->origin);
    connectFromField(&endPoint, &strutEngine->endPoint);
    connectShape(&strutEngine->angle, &strutEngine->endPointOffset, &strutEngine->oneDScale,
                 &strutEngine->twoDScale, &strutEngine->threeDScale);

    // The strut's own ends win at connection time: a strut read from a file
    // first places its axles, then follows them.
    if (Axle* a = getOriginAxle()) {
        a->origin = origin.getValue();
        connectFromField(&a->origin, &origin);
    }
    if (Axle* b = getEndPointAxle()) {
        b->origin = endPoint.getValue();
        connectFromField(&b->origin, &endPoint);
    }

    connectionsSetUp = TRUE;
    return FALSE;
}

int
Strut::undoConnections(int)
{
    // Each call names the receiving end of a connection: two fields fed by the axles, then two
    // engine inputs fed by those fields.
    disconnectField(origin, nullptr);
    disconnectField(endPoint, nullptr);
    disconnectField(strutEngine->origin, nullptr);
    disconnectField(strutEngine->endPoint, nullptr);
    disconnectShape();

    inherited::undoConnections(FALSE);
    connectionsSetUp = FALSE;
    return TRUE;
}

void
Strut::setZPlane(float z)
{
    inherited::setZPlane(z);
    SbVec3f e = endPoint.getValue();
    // endPoint is declared in this class, so its z is moved here with x and y kept: (1, 0, 0) on
    // plane 2 becomes (1, 0, 2).
    if (e[2] != z) {
        e[2] = z;
        setVec3fDisabled(endPoint, e);
    }
}

SbPList*
Strut::getAxlePtrs()
{
    return holdAxles(inherited::getAxlePtrs(), getOriginAxle(), getEndPointAxle());
}

void
Strut::setDefaultOnNonWritingFields()
{
    // Clearing the default flag gets both axles written, so a saved strut keeps them.
    originAxle.setDefault(FALSE);
    endPointAxle.setDefault(FALSE);
    inherited::setDefaultOnNonWritingFields();
}
