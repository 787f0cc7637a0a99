// The snow's random numbers: the C library's random() sequence, without
// its lock.

#include "snowrandom.h"

#include <gtest/gtest.h>

#include <cstdlib>

namespace {

TEST(SnowRandom, GivesTheNumbersOfTheCLibrarysRandomForEachSeed)
{
    // 0 is taken as 1 by both.
    const unsigned seeds[] = {1, 0, 12345, 0x7fffffff, 0xdeadbeef};
    for (unsigned seed : seeds) {
        srandom(seed);
        SnowRandom mine(seed);
        for (int i = 0; i < 100000; i++)
            ASSERT_EQ(mine.next(), (uint32_t)random()) << "seed " << seed << " draw " << i;
    }
}

TEST(SnowRandom, ANewSeedStartsItsSequenceFromTheBeginning)
{
    SnowRandom a, b;
    for (int i = 0; i < 1000; i++)
        a.next();
    a.setSeed(SnowRandom::defaultSeed);
    for (int i = 0; i < 1000; i++)
        ASSERT_EQ(a.next(), b.next()) << i;
}

}  // namespace
