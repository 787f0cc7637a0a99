// The limit on reports that outside input can repeat at will.

#include "ReportLimiter.h"

#include <gtest/gtest.h>

TEST(ReportLimiter, LetsABurstThroughEachPeriodAndCountsTheRest)
{
    ReportLimiter limiter(3, 1.0);
    struct Step {
        double now;
        bool admitted;
        long leftOutSoFar;
    } steps[] = {
        {10.0, true, 0},  {10.1, true, 0},  {10.2, true, 0},
        {10.3, false, 1}, {10.9, false, 2}, {10.99, false, 3},
        // A new period starts with the first report after the old one ended.
        {11.5, true, 3},  {11.6, true, 3},  {11.7, true, 3}, {12.4, false, 4},
        {12.5, true, 4},
    };
    for (const Step& s : steps) {
        SCOPED_TRACE(s.now);
        EXPECT_EQ(limiter.admit(s.now), s.admitted);
        EXPECT_EQ(limiter.getLeftOut(), s.leftOutSoFar);
    }
    EXPECT_DOUBLE_EQ(limiter.getPeriodEnd(), 13.5);
    EXPECT_EQ(limiter.takeLeftOut(), 4);
    EXPECT_EQ(limiter.getLeftOut(), 0);
}
