#include "flakeset.h"

#include "sincos.h"
#include "snowrandom.h"

#define GL_GLEXT_PROTOTYPES
#include <GL/gl.h>
#include <GL/glext.h>
#include <cmath>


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
draw16(SnowRandom& random)
{
    return (float)(random.next() & 0xffff);
}

// In [-1, 1).
inline float
signedNoise(SnowRandom& random)
{
    return draw16(random) / 32768.0f - 1.0f;
}

// In [0, 1).
inline float
unsignedNoise(SnowRandom& random)
{
    return draw16(random) / 65536.0f;
}

inline int
randomBit()
{
    return (int)(card::snowRandom.next() & 1);
}

// Angles beyond this many quarter turns lose whole turns, so that they
// keep the precision of small ones however long an arm turns.
const float maxAngle = 4096.0f;

// Moves an angle by dt * speed in the arm's sense of turning.
inline void
turn(Swirl::Arm& arm, float dt)
{
    if (arm.direction == 1)
        arm.angle += dt * arm.speed;
    else
        arm.angle -= dt * arm.speed;
    if (std::fabs(arm.angle) > maxAngle)
        arm.angle = std::fmod(arm.angle, 4.0f);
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
            x = signedNoise(card::snowRandom);
            y = unsignedNoise(card::snowRandom);
            z = signedNoise(card::snowRandom);
        } while (std::sqrt(x * x + y * y + z * z) >= 1.2f);
        // The snow starts out lying on the floor.
        positions[i].setValue(x, 0.01f * y, z);
        shown[i] = positions[i];
        float u = unsignedNoise(card::snowRandom);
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
    // A copy of the generator for the loop, so that its place in the
    // sequence stays in registers rather than going back to memory with
    // every flake; it continues from where the copy left off.
    SnowRandom random = card::snowRandom;
    for (int i = 0; i < count; i++) {
        SbVec3f& p = positions[i];
        p[0] += amount * signedNoise(random);
        p[1] += amount * signedNoise(random);
        p[2] += amount * signedNoise(random);
        if (p[1] < 0.0f)
            p[1] = 0.0f;
    }
    card::snowRandom = random;
}

namespace {

// Turns the flakes within reach of a vortex about axis a through the
// centre c, by (reach - distance) * k quarter turns.  The axis is a
// template argument so that the components it picks are fixed in each
// of the three loops and the flake stays in registers.
template <int a>
void
turnAbout(SbVec3f* flakes, int n, const SbVec3f& centre, float reach, float k)
{
    const int i1 = (a + 1) % 3, i2 = (a + 2) % 3;
    const float c0 = centre[0], c1 = centre[1], c2 = centre[2];
    for (int i = 0; i < n; i++) {
        SbVec3f& p = flakes[i];
        const float d[3] = {p[0] - c0, p[1] - c1, p[2] - c2};
        const float ax = std::fabs(d[0]), ay = std::fabs(d[1]), az = std::fabs(d[2]);
        // A cheap distance: the largest component plus a quarter of the
        // other two.  That sum is the largest of the three such sums, and
        // taking it so needs no branch on which component is largest.
        const float tx = ax + 0.25f * (ay + az);
        const float ty = ay + 0.25f * (ax + az);
        const float tz = az + 0.25f * (ax + ay);
        const float txy = tx < ty ? ty : tx;
        const float t = txy < tz ? tz : txy;
        if (t > reach)
            continue;
        float s, c;
        card::sincos.eval((reach - t) * k, s, c);
        p[a] = centre[a] + d[a];
        p[i1] = centre[i1] + (d[i2] * s + d[i1] * c);
        p[i2] = centre[i2] + (d[i2] * c - d[i1] * s);
    }
}

} // namespace

void
FlakeSet::swirl(const Swirl& sw, float dt)
{
    if (sw.getNumArms() == 0)
        return;
    const Swirl::Arm& vortex = sw.getArm(sw.getNumArms() - 1);
    // A copy: the flakes' positions are written while it is read.
    const SbVec3f centre = sw.getCurrentCentre();
    const float k = (vortex.direction == 1 ? vortex.speed : -vortex.speed) * dt;
    const float reach = vortex.radius;
    switch (vortex.axis) {
      case 0:
        turnAbout<0>(positions, count, centre, reach, k);
        break;
      case 1:
        turnAbout<1>(positions, count, centre, reach, k);
        break;
      default:
        turnAbout<2>(positions, count, centre, reach, k);
        break;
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
FlakeSet::limit(float steps)
{
    // A tenth per step, and the sinking, in proportion to the steps.
    const float pull = steps == 1.0f ? 0.9f : std::pow(0.9f, steps);
    const float sink = 0.2f * steps;
    for (int i = 0; i < count; i++) {
        SbVec3f& p = positions[i];
        SbVec3f& s = shown[i];
        s = p;
        if (p[1] < 0.0f) {
            s[1] = 0.0f;
            // Far below the floor the flake sinks further out of the way.
            if (p[1] < -0.5f)
                p[1] -= sink;
        }
        float d = std::sqrt(p[0] * p[0] + p[1] * p[1] + p[2] * p[2]);
        if (d > lim_d0) {
            float e = lim_dx - d;
            float factor = d > lim_dx ? lim_dl / d : (1.0f - lim_k * e * e) / d;
            s *= factor;
            if (d > lim_px)
                p *= pull;
        }
    }
}

// The corners go to GL as tightly packed triples of floats.
static_assert(sizeof(SbVec3f) == 3 * sizeof(float), "SbVec3f is three floats");

void
FlakeSet::draw() const
{
    if (count == 0)
        return;
    corners.resize(3 * (size_t)count);
    SbVec3f* corner = corners.data();
    for (int i = 0; i < count; i++) {
        const SbVec3f& s = shown[i];
        corner[0] = s + v0;
        corner[1] = s + v1;
        corner[2] = s + v2;
        corner += 3;
    }
    // The toolkit's own drawing may have left a buffer bound or other
    // arrays switched on; the array is read from memory, alone, and the
    // state is put back afterwards.
    GLint buffer = 0;
    glGetIntegerv(GL_ARRAY_BUFFER_BINDING, &buffer);
    if (buffer != 0)
        glBindBuffer(GL_ARRAY_BUFFER, 0);
    glPushClientAttrib(GL_CLIENT_VERTEX_ARRAY_BIT);
    glDisableClientState(GL_NORMAL_ARRAY);
    glDisableClientState(GL_COLOR_ARRAY);
    glDisableClientState(GL_SECONDARY_COLOR_ARRAY);
    glDisableClientState(GL_INDEX_ARRAY);
    glDisableClientState(GL_TEXTURE_COORD_ARRAY);
    glDisableClientState(GL_FOG_COORD_ARRAY);
    glDisableClientState(GL_EDGE_FLAG_ARRAY);
    glEnableClientState(GL_VERTEX_ARRAY);
    glVertexPointer(3, GL_FLOAT, 0, corners.data());
    glDrawArrays(GL_TRIANGLES, 0, 3 * count);
    glPopClientAttrib();
    if (buffer != 0)
        glBindBuffer(GL_ARRAY_BUFFER, (GLuint)buffer);
}
