/*
 * Plays a sound at the moment two facing arrows begin to overlap. The two ends and both arrow
 * lengths feed a BellEngine, whose result drives the overlapping field. A sensor on that field
 * leads to overlappingChanged(), which compares the value with the last one seen and rings on the
 * change to TRUE. The sensor is attached once the wiring stands and detached before it is undone.
 */
#include "Bell.h"

#include "Arrow.h"
#include "Axle.h"
#include "BellEngine.h"
#include "PointerGeometry.h"
#include "sound/Sound.h"

#include <Inventor/sensors/SoFieldSensor.h>

SO_KIT_SOURCE(Bell);

Bell::RingFunction* Bell::ringFunction = Bell::playRing;

void
Bell::initClass()
{
    if (getClassTypeId() == SoType::badType())
        SO_KIT_INIT_CLASS(Bell, DoubleArrow, "DoubleArrow");
}

Bell::Bell()
{
    SO_KIT_CONSTRUCTOR(Bell);
    isBuiltIn = TRUE;

    SO_KIT_ADD_FIELD(soundFileName, ("sounds/bell.aiff"));
    SO_KIT_ADD_FIELD(overlapping, (FALSE));

    SO_KIT_INIT_INSTANCE();
    createDefaultParts();

    setPartFromResource("appearance.material", "bellMaterial");

    bellEngine = new BellEngine;
    bellEngine->ref();

    overlappingSensor = new SoFieldSensor(overlappingSensorCB, this);
    // A ring belongs to the very move that made the arrows meet.
    overlappingSensor->setPriority(0);
    lastOverlapping = false;

    // DoubleArrow's constructor has already set connectionsSetUp, so the bell's own wiring has to
    // be forced; without the second TRUE this call would return at once.
    setUpConnections(TRUE, TRUE);
}

Bell::~Bell()
{
    delete overlappingSensor;
    bellEngine->unref();
}

SbBool
Bell::setUpConnections(SbBool onOff, SbBool doItAlways)
{
    if (!doItAlways && connectionsSetUp == onOff)
        return onOff;
    if (!onOff)
        return undoConnections(FALSE);

    inherited::setUpConnections(TRUE, FALSE);

    Arrow* a1 = getArrow1();
    Arrow* a2 = getArrow2();

    // The bell's arrow tips carry no visible axles.
    if (Axle* tip = a1->getInertAxle())
        tip->setShowingParts(FALSE);
    if (Axle* tip = a2->getInertAxle())
        tip->setShowingParts(FALSE);

    connectFromField(&origin, &bellEngine->origin);
    connectFromField(&endPoint, &bellEngine->endPoint);
    connectFromField(&a1->length, &bellEngine->size1);
    connectFromField(&a2->length, &bellEngine->size2);
    connectFromEngine(&bellEngine->overlapping, &overlapping);

    // Has to follow the inherited call, which can give the arrows the doubleArrow resources; these
    // take their place.
    setArrowResources("bell");

    if (overlappingSensor->getAttachedField() != &overlapping)
        overlappingSensor->attach(&overlapping);

    connectionsSetUp = TRUE;
    return FALSE;
}

int
Bell::undoConnections(int)
{
    // Detached first, so that cutting the connections below cannot set off a ring.
    if (overlappingSensor->getAttachedField())
        overlappingSensor->detach();
    disconnectField(bellEngine->origin, nullptr);
    disconnectField(bellEngine->endPoint, nullptr);
    disconnectField(bellEngine->size1, nullptr);
    disconnectField(bellEngine->size2, nullptr);
    disconnectField(overlapping, nullptr);

    inherited::undoConnections(FALSE);
    connectionsSetUp = FALSE;
    return TRUE;
}

void
Bell::overlappingSensorCB(void* data, SoSensor*)
{
    static_cast<Bell*>(data)->overlappingChanged();
}

// Rings on the step from parted to overlapping. Starting from false, the values TRUE, TRUE, FALSE,
// TRUE ring twice: at the first and at the last.
void
Bell::overlappingChanged()
{
    const bool v = overlapping.getValue() != FALSE;
    if (v == lastOverlapping)
        return;
    if (v)
        ringFunction(soundFileName.getValue().getString(),
                     PointerGeometry::bellRateFactor(getArrow2()->length.getValue()));
    lastOverlapping = v;
}

void
Bell::playRing(const char* fileName, float rateFactor)
{
    // The player copies the name before it returns.
    char* name = const_cast<char*>(fileName);
    if (rateFactor != 0.0f)
        Sound::playOnce(Sound::BELL, name, rateFactor);
    else
        Sound::playOnce(Sound::BELL, name);
}
