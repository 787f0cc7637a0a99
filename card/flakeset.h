#ifndef CARD_FLAKESET_H
#define CARD_FLAKESET_H

// The snow inside the globe.
//
// Coordinates are the globe's: the flakes live in and near the unit
// sphere, y is up and the floor is y = 0.  A FlakeSet keeps two positions
// per flake: the simulated one, which swirls, falls and is jittered freely,
// and the shown one, which limit() pulls softly inside the glass.
//
// A Swirl is a vortex.  Its centre wanders on circles driven by all of its
// arms but the last; the last arm is the vortex itself and turns the flakes
// within its radius about its axis.  Each arm speeds up while the globe is
// shaken and runs down in stages afterwards:
//
//   0 still --attack--> 1 slowing --below cruise--> 2 cruising
//     ^                                                 | hold time passed
//     +-------------- speed reached 0 ------ 3 stopping <+
//
// An attack puts every arm into state 1, whatever its state.
//
// Random numbers come from card::snowRandom (the numbers of the C
// library's random() with its default seed, without its lock); each draw
// uses the low 16 bits.

#include <Inventor/SbVec3f.h>

#include <vector>

class Swirl {
  public:
    enum { maxArms = 5 };

    enum ArmState { still = 0, slowing = 1, cruising = 2, stopping = 3 };

    struct Arm {
        int state;          // ArmState
        int axis;           // 0, 1 or 2: the axis the arm turns about
        int direction;      // 1 turns forwards, 0 backwards
        float radius;       // circle of a wandering arm, reach of the vortex
        float angle;        // quarter turns
        float speed;        // quarter turns per second
        float maxSpeed;
        float cruiseSpeed;
        float accel;        // gain of an attack, deceleration while slowing
        float stopDecel;    // deceleration while stopping
        float holdTime;     // seconds after the last attack before stopping
    };

    Swirl(float x, float y, float z);

    // Adds an arm while there are fewer than maxArms; an axis other than
    // 0, 1 or 2 adds none.  Returns whether the arm was added.
    bool addArm(int axis, float radius, float maxSpeed, float cruiseSpeed,
                float accel, float stopDecel, float holdTime);

    // One step while the globe is shaken with the given agitation.
    void attack(float dt, float agitation);

    // One step while it is not; also moves the current centre.
    void decay(float dt);

    const SbVec3f& getCentre() const { return centre; }
    const SbVec3f& getCurrentCentre() const { return currentCentre; }
    float getTime() const { return time; }
    int getNumArms() const { return nArms; }
    const Arm& getArm(int i) const { return arms[i]; }

  private:
    SbVec3f centre;
    SbVec3f currentCentre;
    float time;
    Arm arms[maxArms];
    int nArms;
};

class FlakeSet {
  public:
    // count flakes lying on the floor of the globe, each with a fall speed
    // of fallRange * u^2 + fallMin for a random u in [0, 1).  A count of 0
    // or less makes no flakes.
    FlakeSet(int count, float fallMin, float fallRange);
    ~FlakeSet();

    FlakeSet(const FlakeSet&) = delete;
    FlakeSet& operator=(const FlakeSet&) = delete;

    // Jitters every flake by up to amount along each axis, never below
    // the floor.
    void randomize(float amount);

    // Turns the flakes within reach of the swirl's vortex.
    void swirl(const Swirl& sw, float dt);

    // Lets every flake above the floor fall by its own speed.
    void fall(float dt);

    // Makes the shown positions: the simulated ones pulled softly inside
    // the glass; flakes far outside are drawn back in, by a tenth per
    // step (steps may be a fraction or several at once).
    void limit(float steps = 1.0f);

    // One small triangle per flake at its shown position, in the current
    // colour and material, all in one vertex array.  Needs a current GL
    // context.
    void draw() const;

    int getCount() const { return count; }
    const SbVec3f& getPosition(int i) const { return positions[i]; }
    void setPosition(int i, const SbVec3f& p) { positions[i] = p; }
    const SbVec3f& getShown(int i) const { return shown[i]; }
    float getFallSpeed(int i) const { return fallSpeeds[i]; }

  private:
    int count;
    SbVec3f* positions;
    SbVec3f* shown;
    float* fallSpeeds;
    // The corners draw() hands to GL, three per flake; kept between
    // frames so that drawing allocates nothing.
    mutable std::vector<SbVec3f> corners;
};

#endif
