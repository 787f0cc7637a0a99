#include "sincos.h"

#include <cmath>

namespace card {
SinCos sincos(500);
}

SinCos::SinCos(int steps)
{
    // A table needs at least one step; nothing useful has fewer.
    n = steps < 1 ? 1 : steps;
    table = new float[n + 1];
    const float step = (float)((M_PI / 2.0) / n);
    float c = 0.0f;
    for (int i = 0; i <= n; i++) {
        table[i] = (float)std::sin((double)c);
        c += step;
    }
}

SinCos::~SinCos()
{
    delete[] table;
}

void
SinCos::eval(float a, float& s, float& c) const
{
    float steps = n * a;
    if (!std::isfinite(steps)) {
        s = table[0];
        c = table[n];
        return;
    }
    // Whole turns change nothing; taking them off first keeps the step
    // count inside an int for angles of any size.
    const float turn = 4.0f * n;
    if (std::fabs(steps) >= 1 << 30)
        steps = std::fmod(steps, turn);
    long k = (long)steps;                  // towards zero
    long q = k / n;
    if (k % n != 0 && k < 0)
        q--;                               // floor, also below zero
    long r = k - q * n;                    // 0 <= r < n
    int quadrant = (int)(((q % 4) + 4) % 4);
    switch (quadrant) {
      case 0:
        s = table[r];
        c = table[n - r];
        break;
      case 1:
        s = table[n - r];
        c = -table[r];
        break;
      case 2:
        s = -table[r];
        c = -table[n - r];
        break;
      default:
        s = -table[n - r];
        c = table[r];
        break;
    }
}
