/*
 * Sums a quarter wave of sine in single precision, then unfolds it into sine and cosine arrays
 * covering the whole turn, which eval reads with a single index; the shared object's 500 steps
 * give 2000 entries in each.
 */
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
    sine = new float[4 * n];
    cosine = new float[4 * n];
    for (int q = 0; q < 4; q++)
        for (int r = 0; r < n; r++) {
            // As r runs from 0 to n - 1, the mirrored index n - r runs from n down to 1, so the
            // quarter table needs its extra entry.
            const float a0 = table[r], a1 = table[n - r];
            const bool odd = q & 1;
            const float s = odd ? a1 : a0, c = odd ? a0 : a1;
            sine[q * n + r] = q >= 2 ? -s : s;
            cosine[q * n + r] = q == 1 || q == 2 ? -c : c;
        }
    perTurn = 1.0 / (4 * n);
}

SinCos::~SinCos()
{
    delete[] table;
    delete[] sine;
    delete[] cosine;
}

float
SinCos::wrap(float steps) const
{
    if (!std::isfinite(steps))
        return 0.0f;
    // The result keeps the sign of steps and stays within one turn, so eval still has to handle
    // negative counts.
    return std::fmod(steps, 4.0f * n);
}
