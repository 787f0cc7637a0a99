/*
 * Links two struts at a shared joint and keeps joint and lengths consistent whichever of them is
 * moved. Normally the move-end engine places the joint from the two ends and the two sizes. While
 * the joint's shaft is dragged, the move-middle engine works out the sizes from the joint instead.
 * Callbacks on the shared axle, which is strut1's end-point axle, switch between the two through
 * setConnectedEngine(). setUpConnections() must have wired the engines' inputs before that switch
 * means anything.
 */
#include "DoubleStrut.h"

#include "Axle.h"
#include "DoubleStrutMoveEndEngine.h"
#include "DoubleStrutMoveMiddleEngine.h"
#include "Strut.h"

SO_KIT_SOURCE(DoubleStrut);

namespace {

// Parts of each strut that take the double strut's resources instead of
// their own, with the resource names.
const char* const kStrutResources[][2] = {
    {"originTranslateGeom", "doubleStrutOriginTranslateGeom"},
    {"angleRotateGeom", "doubleStrutAngleRotateGeom"},
    {"endPointTranslateGeom", "doubleStrutEndPointTranslateGeom"},
    {"oneDScaleGeom", "doubleStrutOneDScaleGeom"},
    {"twoDScaleGeom", "doubleStrutTwoDScaleGeom"},
    {"threeDScaleGeom", "doubleStrutThreeDScaleGeom"},
};
const char* const kMaterialPart = "appearance.material";
const char* const kMaterialResource = "doubleStrutMaterial";

// Both struts take the same resources, so the names carry no strut number.
void
setStrutResources(Strut* strut)
{
    for (const auto& r : kStrutResources)
        strut->setPartFromResource(r[0], r[1]);
    // A strut showing the error material keeps it; the material it
    // displaced is put back when the error goes.
    if (!strut->isShowingError())
        strut->setPartFromResource(kMaterialPart, kMaterialResource);
}

// Disconnects a field, keeping the value its connection last gave it.
void
disconnectKeeping(SoField& field)
{
    // Inventor evaluates connections lazily, so a change may still be pending. Fetching it first
    // keeps the field from being left with an outdated value once the connection is gone.
    field.evaluate();
    MechPiece::disconnectField(field, nullptr);
}

}  // namespace

void
DoubleStrut::initClass()
{
    if (getClassTypeId() == SoType::badType())
        SO_KIT_INIT_CLASS(DoubleStrut, LinkBase, "LinkBase");
}

DoubleStrut::DoubleStrut()
{
    SO_KIT_CONSTRUCTOR(DoubleStrut);
    isBuiltIn = TRUE;

    SO_KIT_ADD_CATALOG_ENTRY(strut1, Strut, TRUE, topSeparator, "", TRUE);
    SO_KIT_ADD_CATALOG_ENTRY(strut2, Strut, TRUE, topSeparator, "", TRUE);
    SO_KIT_ADD_FIELD(endPoint, (2.0f, 0.0f, 0.0f));
    SO_KIT_ADD_FIELD(size1, (1.732f));
    SO_KIT_ADD_FIELD(size2, (1.732f));

    SO_KIT_INIT_INSTANCE();
    createDefaultParts();

    // These starting points are only rough: the joint at 1 2 0 lies about 2.236 from either end,
    // while both sizes are 1.732. The engine connected by setUpConnections() places it anew.
    setAnyPart("strut1", new Strut, TRUE);
    setAnyPart("strut2", new Strut, TRUE);
    makeNodeFieldStopNotifying(strut1);
    makeNodeFieldStopNotifying(strut2);

    set("strut1", "endPoint 1 2 0");
    set("strut2", "origin   1 2 0 endPoint 2 0 0");

    moveEndEngine = new DoubleStrutMoveEndEngine;
    moveEndEngine->ref();
    moveMiddleEngine = new DoubleStrutMoveMiddleEngine;
    moveMiddleEngine->ref();
    // Must be set before setUpConnections(), because registerCallbacks() compares against it and
    // would release whatever it held.
    callbackAxle = nullptr;

    setPartFromResource(kMaterialPart, kMaterialResource);

    setUpConnections(TRUE, TRUE);
}

DoubleStrut::~DoubleStrut()
{
    // The axle may outlive this object, so its callbacks, which carry this pointer, are taken off
    // first.
    registerCallbacks(nullptr);
    moveEndEngine->unref();
    moveMiddleEngine->unref();
}

// Finds the strut without creating it, so callers have to allow for null. Methods that cannot do
// without the struts ask getAnyPart() to make them.
Strut*
DoubleStrut::getStrut1()
{
    return static_cast<Strut*>(getAnyPart("strut1", FALSE, FALSE, FALSE));
}

Strut*
DoubleStrut::getStrut2()
{
    return static_cast<Strut*>(getAnyPart("strut2", FALSE, FALSE, FALSE));
}

Axle*
DoubleStrut::getSharedAxle()
{
    Strut* s1 = getStrut1();
    return s1 ? s1->getEndPointAxle() : nullptr;
}

// Returns the state before the call, as DoubleArrow's method does. Wiring the engines' inputs
// comes before setConnectedEngine(), which solves at once and needs them in place.
SbBool
DoubleStrut::setUpConnections(SbBool onOff, SbBool doItAlways)
{
    if (!doItAlways && connectionsSetUp == onOff)
        return onOff;
    if (!onOff)
        return undoConnections(FALSE);

    inherited::setUpConnections(TRUE, FALSE);

    Strut* s1 = static_cast<Strut*>(getAnyPart("strut1", TRUE, FALSE, FALSE));
    Strut* s2 = static_cast<Strut*>(getAnyPart("strut2", TRUE, FALSE, FALSE));
    Axle* shared = s1->getEndPointAxle();

    // The strut is given the double strut's value first and then becomes its source, so connecting
    // does not move the end. The same goes for endPoint and strut2.
    s1->origin = origin.getValue();
    connectFromField(&s1->origin, &origin);
    s2->endPoint = endPoint.getValue();
    connectFromField(&s2->endPoint, &endPoint);

    if (shared) {
        // The joint is moved by the engines and by its own shaft only.
        shared->setWithLegs(FALSE);
        shared->pinActivationDist = -1.0f;
    }
    if (Axle* hidden = s2->getOriginAxle()) {
        hidden->setShowingParts(FALSE);
        // strut2 starts at the joint, not at this axle; keep the axle on the
        // joint so that nothing can be joined to a point left behind.
        connectFromField(&s1->endPoint, &hidden->origin);
    }

    setStrutResources(s1);
    setStrutResources(s2);

    connectFromField(&origin, &moveEndEngine->origin);
    // The joint is an input of the move-end engine as well as its output, so the solution depends
    // on where the joint stands now.
    connectFromField(&s1->endPoint, &moveEndEngine->sharedPoint);
    connectFromField(&endPoint, &moveEndEngine->endPoint);
    connectFromField(&size1, &moveEndEngine->size1);
    connectFromField(&size2, &moveEndEngine->size2);

    connectFromField(&origin, &moveMiddleEngine->origin);
    connectFromField(&s1->endPoint, &moveMiddleEngine->sharedPoint);
    connectFromField(&endPoint, &moveMiddleEngine->endPoint);

    registerCallbacks(shared);

    // The resting state: the sizes are fixed and the joint follows the ends.
    setConnectedEngine(endsMode);

    // strut2 starts where strut1 ends, not at its own origin axle.
    connectFromField(&s1->endPoint, &s2->origin);

    connectionsSetUp = TRUE;
    return FALSE;
}

// Cuts the wiring but leaves the piece as it looks. Sizes, joint and error state may be driven by
// an engine at this point, so they are disconnected with their latest values kept.
int
DoubleStrut::undoConnections(int)
{
    Strut* s1 = static_cast<Strut*>(getAnyPart("strut1", TRUE, FALSE, FALSE));
    Strut* s2 = static_cast<Strut*>(getAnyPart("strut2", TRUE, FALSE, FALSE));

    disconnectField(s2->origin, nullptr);
    disconnectField(origin, nullptr);
    disconnectField(endPoint, nullptr);
    disconnectKeeping(size1);
    disconnectKeeping(size2);

    if (Axle* shared = s1->getEndPointAxle())
        disconnectKeeping(shared->origin);
    // With the callbacks gone, dragging the joint can no longer connect an engine again.
    registerCallbacks(nullptr);
    if (Axle* hidden = s2->getOriginAxle())
        disconnectKeeping(hidden->origin);

    disconnectField(moveEndEngine->origin, nullptr);
    disconnectField(moveEndEngine->sharedPoint, nullptr);
    disconnectField(moveEndEngine->endPoint, nullptr);
    disconnectField(moveEndEngine->size1, nullptr);
    disconnectField(moveEndEngine->size2, nullptr);
    disconnectField(moveMiddleEngine->origin, nullptr);
    disconnectField(moveMiddleEngine->sharedPoint, nullptr);
    disconnectField(moveMiddleEngine->endPoint, nullptr);

    disconnectKeeping(isError);

    inherited::undoConnections(FALSE);
    connectionsSetUp = FALSE;
    return TRUE;
}

// Decides which values are given and which are computed. In endsMode the sizes are given and the
// joint is computed; otherwise the joint is given and the sizes are computed. isError is taken
// from the engine in charge. Without a shared axle nothing is switched.
void
DoubleStrut::setConnectedEngine(EngineMode mode)
{
    Axle* shared = getSharedAxle();
    if (!shared)
        return;

    if (mode == endsMode) {
        // Read before connecting, since the connection would replace it with the engine's output.
        const SbVec3f p = shared->origin.getValue();
        connectFromEngine(&moveEndEngine->outSharedPoint, &shared->origin);
        // The lengths reached by the last drag of the joint stay in the fields and are what the
        // move-end engine now holds to.
        disconnectKeeping(size1);
        disconnectKeeping(size2);
        connectFromEngine(&moveEndEngine->outError, &isError);
        // Solve the joint again from where it stands now.  Set by hand, the
        // joint would show the value given until an input next changed
        // (a joint read from a file would stay where the file put it):
        // the engine is told to solve now.
        shared->origin = p;
        moveEndEngine->sharedPoint.touch();
        // The value is not used. Asking for it makes the lazy engine solve now rather than at the
        // next read.
        shared->origin.getValue();
    } else {
        // The joint is released before the sizes are connected; otherwise the move-end engine
        // would go on placing the joint that the user is dragging.
        disconnectKeeping(shared->origin);
        connectFromEngine(&moveMiddleEngine->outSize1, &size1);
        connectFromEngine(&moveMiddleEngine->outSize2, &size2);
        connectFromEngine(&moveMiddleEngine->outError, &isError);
    }
}

// Moves the start and finish callbacks from the old axle to the new one; null just removes them.
// The same axle again changes nothing, so repeated wiring does not register them twice. A
// reference is held as long as the callbacks are on, and is dropped after their removal because
// that may delete the axle.
void
DoubleStrut::registerCallbacks(Axle* axle)
{
    if (axle == callbackAxle)
        return;
    if (callbackAxle) {
        callbackAxle->removeShaftStartCallback(sharedAxleStartCB, this);
        callbackAxle->removeShaftFinishCallback(sharedAxleFinishCB, this);
        callbackAxle->unref();
    }
    callbackAxle = axle;
    if (callbackAxle) {
        callbackAxle->ref();
        callbackAxle->addShaftStartCallback(sharedAxleStartCB, this);
        callbackAxle->addShaftFinishCallback(sharedAxleFinishCB, this);
    }
}

// Taking hold of the joint's shaft makes the joint the given value, and the sizes follow it until
// the finish callback.
void
DoubleStrut::sharedAxleStartCB(void* data, SoDragger*)
{
    static_cast<DoubleStrut*>(data)->setConnectedEngine(middleMode);
}

void
DoubleStrut::sharedAxleFinishCB(void* data, SoDragger*)
{
    static_cast<DoubleStrut*>(data)->setConnectedEngine(endsMode);
}

void
DoubleStrut::errorColor(bool showError)
{
    inherited::errorColor(showError);
    const SbBool err = isError.getValue();
    Strut* s1 = static_cast<Strut*>(getAnyPart("strut1", TRUE, FALSE, FALSE));
    Strut* s2 = static_cast<Strut*>(getAnyPart("strut2", TRUE, FALSE, FALSE));
    // Written only when different, so an unchanged state does not notify the strut again.
    if (s1->isError.getValue() != err)
        s1->isError = err;
    if (s2->isError.getValue() != err)
        s2->isError = err;
}

// Brings the struts, endPoint and the engines' inputs into the plane z. endPoint is kept from
// notifying while the struts move, since strut2 feeds it and the engines should not see one end
// moved without the other.
void
DoubleStrut::setZPlane(float z)
{
    const SbBool notifying = endPoint.enableNotify(FALSE);
    MechPiece::setZPlane(z);
    if (Strut* s1 = getStrut1())
        s1->setZPlane(z);
    if (Strut* s2 = getStrut2())
        s2->setZPlane(z);
    endPoint.enableNotify(notifying);

    SbVec3f e = endPoint.getValue();
    if (e[2] != z) {
        e[2] = z;
        setVec3fDisabled(endPoint, e);
    }

    DoubleStrutMoveEndEngine* me = moveEndEngine;
    DoubleStrutMoveMiddleEngine* mm = moveMiddleEngine;
    // An engine input may still hold the old plane after the quiet move. If either engine is off
    // the plane, both are given the same point, so they agree at the next switch.
    if (me->origin.getValue()[2] != z || mm->origin.getValue()[2] != z) {
        setVec3fDisabled(me->origin, origin.getValue());
        setVec3fDisabled(mm->origin, origin.getValue());
    }
    if (me->sharedPoint.getValue()[2] != z || mm->sharedPoint.getValue()[2] != z) {
        // Only z changes here: a joint at 1 2 0 moved to plane 3 becomes 1 2 3. The move-end
        // engine's copy supplies x and y for both.
        SbVec3f s = me->sharedPoint.getValue();
        s[2] = z;
        setVec3fDisabled(me->sharedPoint, s);
        setVec3fDisabled(mm->sharedPoint, s);
    }
    if (me->endPoint.getValue()[2] != z || mm->endPoint.getValue()[2] != z) {
        setVec3fDisabled(me->endPoint, endPoint.getValue());
        setVec3fDisabled(mm->endPoint, endPoint.getValue());
    }
}

void
DoubleStrut::setWorld(WorldInfo* world)
{
    if (Strut* s1 = getStrut1())
        s1->setWorld(world);
    if (Strut* s2 = getStrut2())
        s2->setWorld(world);
    inherited::setWorld(world);
}

void
DoubleStrut::undoAxleDependencies()
{
    if (Strut* s1 = getStrut1())
        s1->undoAxleDependencies();
    if (Strut* s2 = getStrut2())
        s2->undoAxleDependencies();
    inherited::undoAxleDependencies();
}

// Lists strut1's axles before strut2's in the emptied inherited list. The struts' own lists are
// only read.
SbPList*
DoubleStrut::getAxlePtrs()
{
    SbPList* list = inherited::getAxlePtrs();
    list->truncate(0);
    Strut* struts[] = {getStrut1(), getStrut2()};
    for (Strut* s : struts) {
        if (!s)
            continue;
        SbPList* axles = s->getAxlePtrs();
        for (int i = 0; i < axles->getLength(); i++)
            list->append((*axles)[i]);
    }
    return list;
}

// Marks the struts to be written to a file and the error states to be left out, as an engine or
// errorColor() sets those again.
void
DoubleStrut::setDefaultOnNonWritingFields()
{
    strut1.setDefault(FALSE);
    strut2.setDefault(FALSE);
    isError.setDefault(TRUE);
    if (Strut* s1 = getStrut1())
        s1->isError.setDefault(TRUE);
    if (Strut* s2 = getStrut2())
        s2->isError.setDefault(TRUE);
    inherited::setDefaultOnNonWritingFields();
}
