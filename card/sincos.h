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

class SinCos {
  public:
    explicit SinCos(int n);
    ~SinCos();

    SinCos(const SinCos&) = delete;
    SinCos& operator=(const SinCos&) = delete;

    // s = sine, c = cosine of a quarter turns.  The angle is cut to whole
    // table steps towards zero.  An angle that is not a finite number
    // gives the values of angle 0.
    void eval(float a, float& s, float& c) const;

    // Steps per quarter turn.
    int getSteps() const { return n; }

  private:
    int n;
    float* table;
};

// The one table the card program and its snow share (500 steps per
// quarter turn).  It lives in a namespace because the C library declares
// a function of the same name.
namespace card {
extern SinCos sincos;
}

#endif
