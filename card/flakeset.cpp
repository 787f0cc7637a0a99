#include "flakeset.h"

#include "sincos.h"

#include <GL/gl.h>
#include <cmath>
#include <cstdlib>


namespace {

// Corners of a flake around its shown position.
const SbVec3f v0(-0.01f, -0.01f, 0.0f);
const SbVec3f v1(0.0f, 0.01f, 0.0f);
const SbVec3f v2(0.01f, -0.01f, 0.0f);

// The soft limit: shown flakes keep their distance from the centre up to
// lim_d0, approach lim_dl along a parabola that reaches it at lim_dx, and
// never go beyond.  Simulated flakes past lim_px are drawn back in.
const float lim_d0 = 0.9f;
const float lim_dl = 1.0f;
const float lim_px = 1.2f;
const float lim_k = 0.25f / (lim_dl - lim_d0);
const float lim_dx = 2.0f * lim_dl - lim_d0;

// Flakes at or below this height lie on the floor.
const float floorHeight = 0.01f;

// Low 16 bits of the next random number.
inline float
draw16()
{
    return (float)(random() & 0xffff);
}

// In [-1, 1).
inline float
signedNoise()
{
    return draw16() / 32768.0f - 1.0f;
}

// In [0, 1).
inline float
unsignedNoise()
{
    return draw16() / 65536.0f;
}

inline int
randomBit()
{
    return (int)(random() & 1);
}

// Moves an angle by dt * speed in the arm's sense of turning.
inline void
turn(Swirl::Arm& arm, float dt)
{
    if (arm.direction == 1)
        arm.angle += dt * arm.speed;
    else
        arm.angle -= dt * arm.speed;
}

} // namespace

Swirl::Swirl(float x, float y, float z)
    : centre(x, y, z), currentCentre(x, y, z), time(0.0f), arms(), nArms(0)
{
}

bool
Swirl::addArm(int axis, float radius, float maxSpeed, float cruiseSpeed,
              float accel, float stopDecel, float holdTime)
{
    if (nArms >= maxArms || axis < 0 || axis > 2)
        return false;
    Arm& arm = arms[nArms];
    arm.state = still;
    arm.axis = axis;
    arm.direction = randomBit();
    arm.radius = radius;
    arm.angle = 0.0f;
    arm.speed = 0.0f;
    arm.maxSpeed = maxSpeed;
    arm.cruiseSpeed = cruiseSpeed;
    arm.accel = accel;
    arm.stopDecel = stopDecel;
    arm.holdTime = holdTime;
    nArms++;
    return true;
}

void
Swirl::attack(float dt, float agitation)
{
    time = 0.0f;
    for (int i = 0; i < nArms; i++) {
        Arm& arm = arms[i];
        arm.state = slowing;
        arm.speed += agitation * arm.accel;
        if (arm.speed > arm.maxSpeed)
            arm.speed = arm.maxSpeed;
        turn(arm, dt);
    }
}

void
Swirl::decay(float dt)
{
    time += dt;
    for (int i = 0; i < nArms; i++) {
        Arm& arm = arms[i];
        switch (arm.state) {
          case slowing:
            arm.speed -= dt * arm.accel;
            if (arm.speed < arm.cruiseSpeed)
                arm.state = cruising;
            turn(arm, dt);
            break;
          case cruising:
            if (arm.holdTime < time)
                arm.state = stopping;
            turn(arm, dt);
            break;
          case stopping:
            arm.speed -= dt * arm.stopDecel;
            if (arm.speed < 0.0f) {
                arm.speed = 0.0f;
                arm.direction = randomBit();
                arm.state = still;
            } else {
                turn(arm, dt);
            }
            break;
          default:
            break;
        }
    }

    // The wandering arms carry the centre around on their circles.
    currentCentre = centre;
    for (int i = 0; i < nArms - 1; i++) {
        const Arm& arm = arms[i];
        float s, c;
        card::sincos.eval(arm.angle, s, c);
        int i1 = (arm.axis + 1) % 3, i2 = (arm.axis + 2) % 3;
        currentCentre[i1] += arm.radius * (c + s);
        currentCentre[i2] += arm.radius * (c - s);
    }
}

FlakeSet::FlakeSet(int n, float fallMin, float fallRange)
{
    count = n > 0 ? n : 0;
    positions = new SbVec3f[count];
    shown = new SbVec3f[count];
    fallSpeeds = new float[count];
    for (int i = 0; i < count; i++) {
        float x, y, z;
        do {
            x = signedNoise();
            y = unsignedNoise();
            z = signedNoise();
        } while (std::sqrt(x * x + y * y + z * z) >= 1.2f);
        // The snow starts out lying on the floor.
        positions[i].setValue(x, 0.01f * y, z);
        shown[i] = positions[i];
        float u = unsignedNoise();
        fallSpeeds[i] = fallRange * u * u + fallMin;
    }
}

FlakeSet::~FlakeSet()
{
    delete[] positions;
    delete[] shown;
    delete[] fallSpeeds;
}

void
FlakeSet::randomize(float amount)
{
    for (int i = 0; i < count; i++) {
        SbVec3f& p = positions[i];
        p[0] += amount * signedNoise();
        p[1] += amount * signedNoise();
        p[2] += amount * signedNoise();
        if (p[1] < 0.0f)
            p[1] = 0.0f;
    }
}

void
FlakeSet::swirl(const Swirl& sw, float dt)
{
    if (sw.getNumArms() == 0)
        return;
    const Swirl::Arm& vortex = sw.getArm(sw.getNumArms() - 1);
    const SbVec3f& centre = sw.getCurrentCentre();
    const int a = vortex.axis;
    const int i1 = (a + 1) % 3, i2 = (a + 2) % 3;
    const float k = (vortex.direction == 1 ? vortex.speed : -vortex.speed) * dt;
    const float reach = vortex.radius;

    for (int i = 0; i < count; i++) {
        SbVec3f d = positions[i] - centre;
        float ax = std::fabs(d[0]), ay = std::fabs(d[1]), az = std::fabs(d[2]);
        // A cheap distance: the largest component plus a quarter of the
        // other two.
        float t;
        if (ay < ax)
            t = az < ax ? ax + 0.25f * (ay + az) : az + 0.25f * (ax + ay);
        else
            t = az < ay ? ay + 0.25f * (ax + az) : az + 0.25f * (ax + ay);
        if (t > reach)
            continue;
        float s, c;
        card::sincos.eval((reach - t) * k, s, c);
        SbVec3f nd;
        nd[a] = d[a];
        nd[i1] = d[i2] * s + d[i1] * c;
        nd[i2] = d[i2] * c - d[i1] * s;
        positions[i] = centre + nd;
    }
}

void
FlakeSet::fall(float dt)
{
    for (int i = 0; i < count; i++)
        if (positions[i][1] > floorHeight)
            positions[i][1] -= fallSpeeds[i] * dt;
}

void
FlakeSet::limit()
{
    for (int i = 0; i < count; i++) {
        SbVec3f& p = positions[i];
        SbVec3f& s = shown[i];
        s = p;
        if (p[1] < 0.0f) {
            s[1] = 0.0f;
            // Far below the floor the flake sinks further out of the way.
            if (p[1] < -0.5f)
                p[1] -= 0.2f;
        }
        float d = p.length();
        if (d > lim_d0) {
            float e = lim_dx - d;
            float factor = d > lim_dx ? lim_dl / d : (1.0f - lim_k * e * e) / d;
            s *= factor;
            if (d > lim_px)
                p *= 0.9f;
        }
    }
}

void
FlakeSet::draw() const
{
    for (int i = 0; i < count; i++) {
        const SbVec3f& s = shown[i];
        glBegin(GL_POLYGON);
        glVertex3fv((s + v0).getValue());
        glVertex3fv((s + v1).getValue());
        glVertex3fv((s + v2).getValue());
        glEnd();
    }
}
