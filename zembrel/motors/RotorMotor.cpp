#include "RotorMotor.h"

#include "Axle.h"
#include "MotorClock.h"
#include "ToggleButton.h"
#include "ZAngleFromRotationEngine.h"

#include <Inventor/SoDB.h>
#include <Inventor/draggers/SoRotateDiscDragger.h>
#include <Inventor/engines/SoElapsedTime.h>
#include <Inventor/engines/SoGate.h>
#include <Inventor/fields/SoMFTime.h>
#include <Inventor/sensors/SoFieldSensor.h>


SO_KIT_SOURCE(RotorMotor);

void
RotorMotor::initClass()
{
    if (getClassTypeId() != SoType::badType())
        return;
    SO_KIT_INIT_CLASS(RotorMotor, MotorBase, "MotorBase");
}

RotorMotor::RotorMotor()
{
    SO_KIT_CONSTRUCTOR(RotorMotor);
    isBuiltIn = TRUE;

    SO_KIT_ADD_CATALOG_ENTRY(axle, Axle, TRUE, topSeparator, originTranslator, TRUE);
    SO_KIT_ADD_CATALOG_ENTRY(speedStick, SoRotateDiscDragger, TRUE, geomSeparator, "", TRUE);

    SO_KIT_INIT_INSTANCE();

    makeNodeFieldStopNotifying(axle);
    makeNodeFieldStopNotifying(speedStick);

    getAxle();
    getSpeedStick();
    set("speedStick", "rotation 0 0 1 1");
    setPartFromResource(this, "body", "rotorMotorBody");

    gate = new SoGate(SoMFTime::getClassTypeId());
    gate->ref();
    elapsedTime = new SoElapsedTime;
    elapsedTime->ref();
    // Runs only while the button is on; see buttonChanged.
    elapsedTime->on = FALSE;
    zAngleEngine = new ZAngleFromRotationEngine;
    zAngleEngine->ref();
    buttonSensor = new SoFieldSensor(RotorMotor::buttonChangedCB, this);
    buttonSensor->setPriority(0);
    running = false;

    setUpConnections(TRUE, TRUE);
}

RotorMotor::~RotorMotor()
{
    delete buttonSensor;
    setRunning(false);
    gate->unref();
    elapsedTime->unref();
    zAngleEngine->unref();
}

Axle*
RotorMotor::getAxle()
{
    return SO_GET_ANY_PART(this, "axle", Axle);
}

SoRotateDiscDragger*
RotorMotor::getSpeedStick()
{
    return SO_GET_ANY_PART(this, "speedStick", SoRotateDiscDragger);
}

SbBool
RotorMotor::setUpConnections(SbBool onOff, SbBool doItAlways)
{
    if (!doItAlways && connectionsSetUp == onOff)
        return onOff;
    if (!onOff)
        return undoConnections(0);

    inherited::setUpConnections(TRUE, FALSE);

    ToggleButton* button = SO_CHECK_ANY_PART(this, "onOffButton", ToggleButton);
    if (button) {
        setPartFromResource(button, "buttonGeom", "rotorMotorButtonGeom");
        setPartFromResource(button, "buttonActiveGeom", "rotorMotorButtonActiveGeom");
        setPartFromResource(button, "buttonText", "rotorMotorButtonText");
        setPartFromResource(button, "buttonActiveText", "rotorMotorButtonActiveText");
    }
    SoRotateDiscDragger* stick = getSpeedStick();
    setPartFromResource(stick, "rotator", "rotorMotorSpeedStickGeom");
    setPartFromResource(stick, "rotatorActive", "rotorMotorSpeedStickGeomActive");

    connectFromField(SoDB::getGlobalField("realTime"), gate->input);
    if (button)
        connectFromField(&button->isOn, &gate->enable);
    connectFromField(&stick->rotation, &zAngleEngine->inRotation);

    Axle* driven = SO_CHECK_ANY_PART(this, "axle", Axle);
    if (driven)
        driveAxleFrom(driven, driven->zRotation.getValue());
    connectFromEngine(gate->output, &elapsedTime->timeIn);
    connectFromEngine(&zAngleEngine->outAngle, &elapsedTime->speed);

    if (driven) {
        if (driven->canFollowRot.getValue())
            driven->canFollowRot = FALSE;
        if (driven->origin.getValue() != origin.getValue())
            driven->origin = origin.getValue();
        connectFromField(&driven->origin, &origin);
    }

    // The elapsed time runs exactly while the button is on.  Driven from
    // the button, it resumes from where it stopped; a gate alone would pass
    // on the whole time the motor was off as soon as it opened again.
    if (button) {
        if (buttonSensor->getAttachedField() != &button->isOn) {
            buttonSensor->detach();
            buttonSensor->attach(&button->isOn);
        }
        buttonChanged();
    }

    connectionsSetUp = TRUE;
    return FALSE;
}

int
RotorMotor::undoConnections(int)
{
    buttonSensor->detach();
    disconnectField(gate->enable, nullptr);
    disconnectField(*gate->input, nullptr);
    disconnectField(elapsedTime->timeIn, nullptr);
    disconnectField(elapsedTime->speed, nullptr);
    disconnectField(zAngleEngine->inRotation, nullptr);
    if (Axle* driven = SO_CHECK_ANY_PART(this, "axle", Axle)) {
        driven->zRotation.getValue();
        disconnectField(driven->zRotation, nullptr);
    }
    disconnectField(origin, nullptr);
    inherited::undoConnections(0);
    connectionsSetUp = FALSE;
    return TRUE;
}

void
RotorMotor::buttonChangedCB(void* motor, SoSensor*)
{
    static_cast<RotorMotor*>(motor)->buttonChanged();
}

void
RotorMotor::buttonChanged()
{
    ToggleButton* button = SO_CHECK_ANY_PART(this, "onOffButton", ToggleButton);
    setRunning(button && button->isOn.getValue());
}

void
RotorMotor::setRunning(bool run)
{
    // The clock first: started, it reads the time of day, which the
    // elapsed time must see as its starting point.
    if (run && !running)
        MotorClock::motorStarted();
    if ((elapsedTime->on.getValue() != FALSE) != run)
        elapsedTime->on = run ? TRUE : FALSE;
    if (!run && running)
        MotorClock::motorStopped();
    running = run;
}

void
RotorMotor::driveAxleFrom(Axle* driven, float angle)
{
    // A stopped elapsed-time engine puts nothing out, so a field connected
    // to it anew would read 0.  Run from a standing start for one second
    // at speed `angle`, fed by hand, it puts out `angle`; the axle is
    // connected and reads it while the engine runs; then the engine stops
    // until the button says otherwise.
    elapsedTime->timeIn.disconnect();
    elapsedTime->speed.disconnect();
    driven->zRotation.disconnect();
    elapsedTime->on = FALSE;
    elapsedTime->reset.setValue();
    elapsedTime->speed = angle;
    elapsedTime->timeIn = SbTime::zero();
    elapsedTime->on = TRUE;
    elapsedTime->timeIn = SbTime(1.0);
    connectFromEngine(&elapsedTime->timeOut, &driven->zRotation);
    driven->zRotation.getValue();
    elapsedTime->on = FALSE;
}

SbPList*
RotorMotor::getAxlePtrs()
{
    Axle* a = getAxle();
    if (axleList->getLength() == 1 && (*axleList)[0] == a)
        return axleList;
    axleList->truncate(0);
    axleList->append(a);
    return axleList;
}

void
RotorMotor::setDefaultOnNonWritingFields()
{
    inherited::setDefaultOnNonWritingFields();
}
