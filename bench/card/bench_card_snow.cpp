// Time of the snow's share of one animation step: the card's three swirls
// (as card.iv declares them) and any number of flakes (1000, as in
// card.iv, by default), shaken (jitter, attack, swirl, fall, limit) and
// settling (decay, swirl, fall, limit), at 60 steps per second.  A frame
// at 60 per second leaves 16 ms for everything; the snow should take a
// small part of it.
//
//   bench_card_snow [flakes]
//
// Each figure is the median of 15 rounds, so that other work on the
// machine in one round does not decide it.

#include "flakeset.h"

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <vector>

namespace {

template <class Step>
double
microsecondsPerStep(int rounds, int steps, Step step)
{
    std::vector<double> perStep;
    for (int r = 0; r < rounds; r++) {
        auto start = std::chrono::steady_clock::now();
        for (int i = 0; i < steps; i++)
            step();
        std::chrono::duration<double, std::micro> took = std::chrono::steady_clock::now() - start;
        perStep.push_back(took.count() / steps);
    }
    std::sort(perStep.begin(), perStep.end());
    return perStep[perStep.size() / 2];
}

} // namespace

int
main(int argc, char** argv)
{
    const int count = argc > 1 ? std::atoi(argv[1]) : 1000;
    if (count < 1) {
        std::fprintf(stderr, "usage: %s [flakes]\n", argv[0]);
        return 2;
    }
    FlakeSet flakes(count, 0.03f, 0.08f);
    Swirl a(0, 0.42f, 0), b(0.05f, 0.3f, 0.1f), c(-0.1f, 0.5f, -0.1f);
    a.addArm(1, 0.12f, 1.5f, 0.4f, 6, 0.3f, 2);
    a.addArm(2, 0.85f, 3, 0.8f, 12, 0.5f, 3);
    b.addArm(0, 0.08f, 1.2f, 0.3f, 5, 0.3f, 2);
    b.addArm(1, 0.9f, 2.2f, 0.5f, 9, 0.4f, 3.5f);
    c.addArm(0, 0.65f, 2.5f, 0.6f, 10, 0.4f, 2.5f);
    Swirl* swirls[] = {&a, &b, &c};
    const float dt = 1.0f / 60;
    // About a second's worth of work per round, at least 20 steps.
    const int steps = std::max(20, 300000 / count);
    const int rounds = 15;

    double shaken = microsecondsPerStep(rounds, steps, [&] {
        flakes.randomize(0.1f);
        for (Swirl* s : swirls) {
            s->attack(dt, 0.1f);
            flakes.swirl(*s, dt);
        }
        flakes.fall(dt);
        flakes.limit();
    });
    double settling = microsecondsPerStep(rounds, steps, [&] {
        for (Swirl* s : swirls) {
            s->decay(dt);
            flakes.swirl(*s, dt);
        }
        flakes.fall(dt);
        flakes.limit();
    });
    std::printf("bench_card_snow: %d flakes, 3 swirls: %.1f us per shaken step, "
                "%.1f us per settling step\n", count, shaken, settling);
    return 0;
}
