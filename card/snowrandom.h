#ifndef CARD_SNOWRANDOM_H
#define CARD_SNOWRANDOM_H

// Random numbers for the snow: the additive feedback generator of the C
// library's random() (31 words of state, taps 3 apart, seeded by the same
// linear congruence and run in by the same 310 draws), so a seed gives the
// very numbers random() gives after srandom() with that seed.  Unlike
// random(), which takes a lock on every call, this one is a plain object
// whose draw is a few instructions inline; the snow draws thousands of
// numbers per frame.

#include <cstdint>

class SnowRandom {
  public:
    // The C library's default seed.
    enum { defaultSeed = 1 };

    explicit SnowRandom(uint32_t seed = defaultSeed) { setSeed(seed); }

    // Starts the sequence of that seed again.
    void setSeed(uint32_t seed);

    // The next number, in [0, 2^31).
    uint32_t next()
    {
        if (used == degree)
            refill();
        return word[used++] >> 1;
    }

  private:
    enum { degree = 31, separation = 3 };

    // The next degree numbers of the sequence at once, each the sum of
    // the one degree places before it (the word it replaces) and the one
    // separation places before it (already replaced, for all but the
    // first few).
    void refill()
    {
        for (int i = 0; i < separation; i++)
            word[i] += word[i + degree - separation];
        for (int i = separation; i < degree; i++)
            word[i] += word[i - separation];
        used = 0;
    }

    uint32_t word[degree];  // the last degree numbers, oldest first
    int used;               // how many of them have been given out
};

// The generator the snow draws from: the flakes' jitter and places, and
// the swirls' senses of turning.
namespace card {
extern SnowRandom snowRandom;
}

#endif
