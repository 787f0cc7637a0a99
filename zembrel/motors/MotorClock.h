#ifndef ZEMBREL_MOTOR_CLOCK_H
#define ZEMBREL_MOTOR_CLOCK_H

// MotorClock: the toolkit's real-time clock ("realTime", advanced by a
// timer) runs only while a motor runs.  A program with no motor running
// then has no timer at all and sleeps until the user does something; the
// first motor to start sets the clock to the time of day, so the time it
// sees begins now and not when the clock last stopped.
//
// Until take() is called the clock is left alone, as a program without
// motors (or a test that sets realTime itself) expects.

class MotorClock {
  public:
    // From now on the clock runs exactly while a motor runs.
    static void take();
    static bool isTaken() { return taken; }

    // A motor starts or stops running.
    static void motorStarted();
    static void motorStopped();

    static int getNumRunning() { return running; }
    // TRUE while the clock advances (always TRUE until taken).
    static bool isTicking();

  private:
    static void apply();

    static bool taken;
    static int running;
};

#endif
