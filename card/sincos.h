#ifndef CARD_SINCOS_H
#define CARD_SINCOS_H

// Sine and cosine of angles given in quarter turns (a = 1 is 90 degrees),
// looked up in a table of one quarter wave.  The snow calls these a few
// thousand times per frame, and angles in quarter turns make the quadrant
// a plain integer division.
//
// The table holds n + 1 values sin(c_i) with c_0 = 0 and c_(i+1) = c_i +
// step, added up in single precision, step = (pi/2)/n.  The other three
// quadrants are the same values read backwards and negated.

#include <cmath>

class SinCos {
  public:
    explicit SinCos(int n);
    ~SinCos();

    SinCos(const SinCos&) = delete;
    SinCos& operator=(const SinCos&) = delete;

    // s = sine, c = cosine of a quarter turns.  The angle is cut to whole
    // table steps towards zero.  An angle that is not a finite number
    // gives the values of angle 0.  Inline: the snow calls it for every
    // flake a swirl reaches.
    void eval(float a, float& s, float& c) const
    {
        float steps = n * a;
        // Whole turns change nothing; taking them off keeps the step count
        // inside an int for angles of any size.
        if (!(std::fabs(steps) < (float)(1 << 30)))
            steps = wrap(steps);
        const int k = (int)steps;   // towards zero
        // The step within the turn, k modulo 4n rounded down (so also
        // below zero).  Within a turn either way, as the snow's angles
        // are, that is k or k + 4n; beyond, the product is at most one off
        // the quotient and costs a fraction of a division.
        const int turn = 4 * n;
        int j;
        if (k > -turn && k < turn) {
            j = k < 0 ? k + turn : k;
        } else {
            j = k - turn * (int)((double)k * perTurn);
            if (j < 0)
                j += turn;
            else if (j >= turn)
                j -= turn;
        }
        s = sine[j];
        c = cosine[j];
    }

    // Steps per quarter turn.
    int getSteps() const { return n; }

  private:
    // The step count of an angle too large for an int, less whole turns;
    // 0 for one that is not a finite number.
    float wrap(float steps) const;

    int n;
    float* table;
    // The whole turn read from the table, step by step: the odd quadrants
    // read it backwards, the sine is negative in quadrants 2 and 3, the
    // cosine in 1 and 2.
    float* sine;
    float* cosine;
    double perTurn;   // 1 / (4 n)
};

// The one table the card program and its snow share (500 steps per
// quarter turn).  It lives in a namespace because the C library declares
// a function of the same name.
namespace card {
extern SinCos sincos;
}

#endif
