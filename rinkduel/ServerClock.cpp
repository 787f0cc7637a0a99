/*
 * Supplies the two clocks behind the ServerClock interface, one that really sleeps and one that
 * jumps.
 */
#include "ServerClock.h"

#include <cerrno>
#include <ctime>

namespace {

class TimeOfDayClock : public ServerClock {
  public:
    SbTime now() const override { return SbTime::getTimeOfDay(); }

    // Sleeps the whole process, resuming after signals.
    void pause(double seconds) override
    {
        // Written as a negation so that a NaN wait returns at once too.
        if (!(seconds > 0))
            return;
        timespec wait;
        wait.tv_sec = time_t(seconds);
        wait.tv_nsec = long((seconds - double(wait.tv_sec)) * 1e9);
        // An interrupted nanosleep() writes the time left back into wait, so the loop sleeps only
        // the remainder.
        while (nanosleep(&wait, &wait) < 0 && errno == EINTR) {
        }
    }
};

}  // namespace

ServerClock*
ServerClock::timeOfDay()
{
    static TimeOfDayClock clock;
    return &clock;
}

void
ManualClock::pause(double seconds)
{
    if (seconds > 0)
        time += SbTime(seconds);
}
