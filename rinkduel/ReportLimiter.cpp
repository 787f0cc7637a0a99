/*
 * Starts a fresh period with the first report after the last period ended, not on a fixed grid of
 * times.
 */
#include "ReportLimiter.h"

#include <limits>

ReportLimiter::ReportLimiter(int burst, double period)
    : burst(burst > 0 ? burst : 1), period(period > 0 ? period : 1),
      periodStart(-std::numeric_limits<double>::infinity()), admitted(0), leftOut(0)
{
}

bool
ReportLimiter::admit(double now)
{
    // The first call lands here too, since periodStart begins at minus infinity.
    if (!(now < getPeriodEnd())) {
        periodStart = now;
        admitted = 0;
    }
    if (admitted < burst) {
        admitted++;
        return true;
    }
    leftOut++;
    return false;
}

long
ReportLimiter::takeLeftOut()
{
    long n = leftOut;
    leftOut = 0;
    return n;
}
