/*
 * Counts the running motors and, once taken, switches Inventor's real-time sensor with that count.
 */
#include "MotorClock.h"

#include <Inventor/SbTime.h>
#include <Inventor/SoDB.h>
#include <Inventor/fields/SoSFTime.h>

bool MotorClock::taken = false;
int MotorClock::running = 0;

void
MotorClock::take()
{
    taken = true;
    apply();
}

void
MotorClock::motorStarted()
{
    // Motors are counted even before take(), which then applies the right state at once.
    if (++running != 1 || !taken)
        return;
    // The clock stood still since the last motor stopped.
    SoField* realTime = SoDB::getGlobalField("realTime");
    if (realTime && realTime->isOfType(SoSFTime::getClassTypeId()))
        static_cast<SoSFTime*>(realTime)->setValue(SbTime::getTimeOfDay());
    apply();
}

void
MotorClock::motorStopped()
{
    // A stop without a matching start leaves the count at 0.
    if (running > 0 && --running == 0)
        apply();
}

bool
MotorClock::isTicking()
{
    return !taken || running > 0;
}

void
MotorClock::apply()
{
    if (taken)
        SoDB::enableRealTimeSensor(running > 0 ? TRUE : FALSE);
}
