/*
 * Draws a bar whose far end keeps a fixed offset from its origin until the user drags that end. At
 * rest the origin axle feeds origin, origin feeds the engine, and the engine drives both the
 * end-point axle and the SimpleLink scaffold. A shaft drag reverses the link to the end-point
 * axle, which then feeds the engine's endPoint until release fixes a new offset. setUpConnections
 * registers the drag callbacks, so it must run before a drag can be noticed.
 */
#include "RigidStrut.h"

#include "Axle.h"
#include "RigidStrutEngine.h"

SO_KIT_SOURCE(RigidStrut);

void
RigidStrut::initClass()
{
    if (getClassTypeId() == SoType::badType())
        SO_KIT_INIT_CLASS(RigidStrut, SimpleLink, "SimpleLink");
}

RigidStrut::RigidStrut()
{
    SO_KIT_CONSTRUCTOR(RigidStrut);
    isBuiltIn = TRUE;

    SO_KIT_ADD_CATALOG_ENTRY(originAxle, Axle, TRUE, topSeparator, appearance, TRUE);
    SO_KIT_ADD_CATALOG_ENTRY(endPointAxle, Axle, TRUE, topSeparator, appearance, TRUE);

    SO_KIT_INIT_INSTANCE();
    createDefaultParts();

    setAnyPart("originAxle", new Axle, TRUE);
    setAnyPart("endPointAxle", new Axle, TRUE);

    // A new rigid strut runs from (0, 2, 0) to (1, 2, 0).
    origin.setValue(0.0f, 2.0f, 0.0f);
    set("originAxle", "origin 0 2 0");
    set("endPointAxle", "origin 1 2 0");

    makeNodeFieldStopNotifying(originAxle);
    makeNodeFieldStopNotifying(endPointAxle);

    setGeometryFromResources("rigidStrut");

    rigidStrutEngine = new RigidStrutEngine;
    rigidStrutEngine->ref();
    callbackAxle = nullptr;

    // The base constructor has already set connectionsSetUp, so without the forced second argument
    // this call would return at once.
    setUpConnections(TRUE, TRUE);
}

RigidStrut::~RigidStrut()
{
    // An axle may outlive the strut, and its callbacks carry this pointer, so they come off first.
    registerCallbacks(nullptr);
    rigidStrutEngine->unref();
}

void
RigidStrut::registerCallbacks(Axle* axle)
{
    // Repeated setup with the same axle must not add the callbacks twice.
    if (axle == callbackAxle)
        return;
    if (callbackAxle) {
        callbackAxle->removeShaftStartCallback(endAxleStartCB, this);
        callbackAxle->removeShaftFinishCallback(endAxleFinishCB, this);
        callbackAxle->unref();
    }
    callbackAxle = axle;
    if (callbackAxle) {
        callbackAxle->ref();
        callbackAxle->addShaftStartCallback(endAxleStartCB, this);
        callbackAxle->addShaftFinishCallback(endAxleFinishCB, this);
    }
}

Axle*
RigidStrut::getOriginAxle()
{
    return getAxlePart("originAxle");
}

Axle*
RigidStrut::getEndPointAxle()
{
    return getAxlePart("endPointAxle");
}

SbBool
RigidStrut::setUpConnections(SbBool onOff, SbBool doItAlways)
{
    if (!doItAlways && connectionsSetUp == onOff)
        return onOff;
    if (!onOff)
        return undoConnections(FALSE);

    inherited::setUpConnections(TRUE, FALSE);

    RigidStrutEngine* e = rigidStrutEngine;
    connectFromField(&origin, &e->origin);
    connectShape(&e->angle, &e->endPointOffset, &e->oneDScale, &e->twoDScale, &e->threeDScale);

    if (Axle* a = getOriginAxle()) {
        // Written first so that the strut's own origin wins when the axle starts to feed it.
        a->origin = origin.getValue();
        connectFromField(&a->origin, &origin);
    }
    if (Axle* b = getEndPointAxle()) {
        // The carried end is the bar's: it shows no legs and never joins or
        // unlocks.
        b->setWithLegs(FALSE);
        b->pinActivationDist = -1.0f;
        registerCallbacks(b);
        // The offset is where the two axles stand, so a rigid strut read
        // from a file keeps the shape it was saved with.
        e->offset = b->origin.getValue() - origin.getValue();
        // This must follow the offset computation, because the axle's origin is overwritten from
        // here on. A new strut gives (1, 2, 0) - (0, 2, 0) = (1, 0, 0).
        connectFromEngine(&e->outEndPoint, &b->origin);
    }

    connectionsSetUp = TRUE;
    return FALSE;
}

int
RigidStrut::undoConnections(int)
{
    RigidStrutEngine* e = rigidStrutEngine;
    disconnectField(origin, nullptr);
    disconnectField(e->origin, nullptr);
    registerCallbacks(nullptr);
    if (Axle* b = getEndPointAxle())
        disconnectField(b->origin, nullptr);
    disconnectShape();

    inherited::undoConnections(FALSE);
    connectionsSetUp = FALSE;
    return TRUE;
}

void
RigidStrut::endAxleStartCB(void* data, SoDragger*)
{
    static_cast<RigidStrut*>(data)->endAxleDragStarted();
}

void
RigidStrut::endAxleFinishCB(void* data, SoDragger*)
{
    static_cast<RigidStrut*>(data)->endAxleDragFinished();
}

void
RigidStrut::endAxleDragStarted()
{
    if (Axle* b = getEndPointAxle()) {
        b->origin.getValue();  // take the carried position before letting go
        disconnectField(b->origin, nullptr);
        connectFromField(&b->origin, &rigidStrutEngine->endPoint);
    }
    rigidStrutEngine->isOffsetMode = FALSE;
}

void
RigidStrut::endAxleDragFinished()
{
    RigidStrutEngine* e = rigidStrutEngine;
    e->isOffsetMode = TRUE;
    e->endPoint.getValue();  // keep the last dragged position
    disconnectField(e->endPoint, nullptr);
    // With origin (0, 2, 0) and a release at (3, 6, 0) the offset becomes (3, 4, 0). It must be
    // set before the axle is reconnected, or the axle would jump back to the end given by the old
    // offset.
    e->offset = e->endPoint.getValue() - e->origin.getValue();
    if (Axle* b = getEndPointAxle())
        connectFromEngine(&e->outEndPoint, &b->origin);
}

SbPList*
RigidStrut::getAxlePtrs()
{
    return holdAxles(inherited::getAxlePtrs(), getOriginAxle(), getEndPointAxle());
}

void
RigidStrut::setDefaultOnNonWritingFields()
{
    // The offset is worked out from the axle positions on connection, so both axles must be
    // written even if they look default.
    originAxle.setDefault(FALSE);
    endPointAxle.setDefault(FALSE);
    inherited::setDefaultOnNonWritingFields();
}
