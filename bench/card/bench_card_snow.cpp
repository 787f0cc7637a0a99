// Time of the snow's share of one animation step: 1000 flakes and three
// swirls of two arms, shaken (jitter, attack, swirl, fall, limit) and
// settling (decay, swirl, fall, limit).  A frame at 60 per second leaves
// 16 ms for everything; the snow should take a small part of it.

#include "flakeset.h"

#include <chrono>
#include <cstdio>

namespace {

template <class Step>
double
microsecondsPerStep(int steps, Step step)
{
    auto start = std::chrono::steady_clock::now();
    for (int i = 0; i < steps; i++)
        step();
    std::chrono::duration<double, std::micro> took = std::chrono::steady_clock::now() - start;
    return took.count() / steps;
}

} // namespace

int
main()
{
    FlakeSet flakes(1000, 0.03f, 0.08f);
    Swirl a(0, 0.42f, 0), b(0.05f, 0.3f, 0.1f), c(-0.1f, 0.5f, -0.1f);
    a.addArm(1, 0.12f, 1.5f, 0.4f, 6, 0.3f, 2);
    a.addArm(2, 0.85f, 3, 0.8f, 12, 0.5f, 3);
    b.addArm(0, 0.08f, 1.2f, 0.3f, 5, 0.3f, 2);
    b.addArm(1, 0.9f, 2.2f, 0.5f, 9, 0.4f, 3.5f);
    c.addArm(0, 0.65f, 2.5f, 0.6f, 10, 0.4f, 2.5f);
    Swirl* swirls[] = {&a, &b, &c};
    const float dt = 1.0f / 60;

    double shaken = microsecondsPerStep(5000, [&] {
        flakes.randomize(0.1f);
        for (Swirl* s : swirls) {
            s->attack(dt, 0.1f);
            flakes.swirl(*s, dt);
        }
        flakes.fall(dt);
        flakes.limit();
    });
    double settling = microsecondsPerStep(5000, [&] {
        for (Swirl* s : swirls) {
            s->decay(dt);
            flakes.swirl(*s, dt);
        }
        flakes.fall(dt);
        flakes.limit();
    });
    std::printf("bench_card_snow: 1000 flakes, 3 swirls: %.1f us per shaken step, "
                "%.1f us per settling step\n", shaken, settling);
    return 0;
}
