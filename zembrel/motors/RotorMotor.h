#ifndef ZEMBREL_ROTOR_MOTOR_H
#define ZEMBREL_ROTOR_MOTOR_H

// RotorMotor: a motor that turns its axle in real time, so that whatever
// is built on that axle moves by itself.
//
//   RotorMotor
//   +-- topSeparator
//       +-- axle               Axle                public   the driven axle
//       +-- originTranslator                                (MotorBase)
//       +-- geomSeparator
//           +-- onOffButton                                 (MotorBase)
//           +-- body                                        "rotorMotorBody"
//           +-- speedStick     SoRotateDiscDragger public   sets the speed
//
//   realTime --> gate (enabled while the button is on) --> elapsed time
//   speedStick.rotation --> z angle ----------------------> its speed
//   elapsed time --> axle.zRotation;  axle.origin --> origin
//
// While the button is on the axle turns at the stick's signed angle about
// z, in radians per second (counter-clockwise for a positive angle; 1 by
// default).  Switched off it stands; switched on again it goes on from
// where it stood.  The motor follows its axle: dragging the axle moves the
// whole motor.  The axle keeps its own turn when it follows another axle
// (canFollowRot FALSE); axles that follow it turn along.

#include "MotorBase.h"

class Axle;
class SoElapsedTime;
class SoFieldSensor;
class SoGate;
class SoRotateDiscDragger;
class SoSensor;
class ZAngleFromRotationEngine;

class RotorMotor : public MotorBase {
    typedef MotorBase inherited;
    SO_KIT_HEADER(RotorMotor);

    SO_KIT_CATALOG_ENTRY_HEADER(axle);
    SO_KIT_CATALOG_ENTRY_HEADER(speedStick);

  public:
    static void initClass();
    RotorMotor();

    // The parts, made if missing.
    Axle* getAxle();
    SoRotateDiscDragger* getSpeedStick();

    // TRUE while the motor turns its axle.
    bool isRunning() const { return running; }

    virtual SbPList* getAxlePtrs() override;
    virtual int undoConnections(int) override;
    virtual SbBool setUpConnections(SbBool onOff, SbBool doItAlways = FALSE) override;
    virtual void setDefaultOnNonWritingFields() override;

    static void buttonChangedCB(void* motor, SoSensor*);

  protected:
    virtual ~RotorMotor();

  private:
    void buttonChanged();
    void setRunning(bool run);
    // Connects the axle's turn from the elapsed time, which starts at
    // `angle`: the axle goes on from the angle it has (one read from a
    // file, too), not from 0.  Leaves the elapsed time stopped.
    void driveAxleFrom(Axle* driven, float angle);

    SoGate* gate;
    SoElapsedTime* elapsedTime;
    ZAngleFromRotationEngine* zAngleEngine;
    // Follows the button's isOn: runs the elapsed time and the clock.
    SoFieldSensor* buttonSensor;
    bool running;
};

#endif
