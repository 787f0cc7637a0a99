#include "snowrandom.h"

namespace card {
SnowRandom snowRandom;
}

void
SnowRandom::setSeed(uint32_t seed)
{
    // The first degree numbers come from the seed by x = 16807 x mod
    // (2^31 - 1), computed without overflow (Schrage's method) on signed
    // words; seed 0 would leave them all zero.
    int32_t x[degree];
    x[0] = seed == 0 ? 1 : (int32_t)seed;
    for (int i = 1; i < degree; i++) {
        const int32_t hi = x[i - 1] / 127773;
        const int32_t lo = x[i - 1] % 127773;
        int32_t next = 16807 * lo - 2836 * hi;
        if (next < 0)
            next += 2147483647;
        x[i] = next;
    }
    // As the C library counts them, the sequence starts x[3], ..., x[30],
    // x[0], x[1], x[2], so the first number it gives is x[3] + x[0].
    for (int i = 0; i < degree; i++)
        word[i] = (uint32_t)x[(i + separation) % degree];
    used = degree;
    // The first numbers still show the seed's pattern; they are run off.
    for (int i = 0; i < 10; i++)
        refill();
    used = degree;
}
