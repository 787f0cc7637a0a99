#ifndef RINKDUEL_SERVER_CLOCK_H
#define RINKDUEL_SERVER_CLOCK_H

// Where the game server takes its time from: the time of day in a game;
// a clock stepped by hand in tests and the fuzz target, so that the
// server's timers fire exactly when they are due and a run repeats.

#include <Inventor/SbTime.h>

class ServerClock {
  public:
    virtual ~ServerClock() {}
    virtual SbTime now() const = 0;
    // The server's wait after a goal: nothing is handled meanwhile.
    virtual void pause(double seconds) = 0;

    // The time of day, shared by every server that is given no clock.
    static ServerClock* timeOfDay();
};

// A clock that moves only when told to; a pause moves it on at once.
class ManualClock : public ServerClock {
  public:
    explicit ManualClock(const SbTime& start) : time(start) {}
    SbTime now() const override { return time; }
    void pause(double seconds) override;
    void set(const SbTime& t) { time = t; }

  private:
    SbTime time;
};

#endif
