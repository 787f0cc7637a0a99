#ifndef RINKDUEL_REPORTLIMITER_H
#define RINKDUEL_REPORTLIMITER_H

// Keeps a report that outside input can repeat at will (a datagram of a
// type nobody sends) from flooding the terminal: at most `burst` reports
// are let through in each period of `period` seconds, and those beyond
// are only counted.  The owner prints the count of those left out when
// the period has ended, or before the next report it lets through.
//
// Times are seconds on any clock that does not run backwards; the
// caller passes them in, so the limiter itself never reads a clock.
class ReportLimiter {
  public:
    ReportLimiter(int burst, double period);

    // True when a report at time now may be printed; otherwise it is
    // counted as left out.
    bool admit(double now);

    // The number left out since the last call; the count starts again.
    long takeLeftOut();
    long getLeftOut() const { return leftOut; }

    // When the current period ends: from then on reports are let through
    // again, and the count of those left out is complete.
    double getPeriodEnd() const { return periodStart + period; }

  private:
    int burst;
    double period;
    double periodStart;
    int admitted;
    long leftOut;
};

#endif
