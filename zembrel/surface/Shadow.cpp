#include "Shadow.h"

#include <Inventor/SbLinear.h>
#include <Inventor/sensors/SoFieldSensor.h>

#include <cmath>

SO_NODE_SOURCE(Shadow);

namespace {

// Below this cosine between the rays and the plane's normal the shadow
// would stretch out of all proportion.
const float minRayIncidence = 0.03f;
const float collapsedScale = 0.01f;

bool
isFinite(const SbVec3f &v)
{
    return std::isfinite(v[0]) && std::isfinite(v[1]) && std::isfinite(v[2]);
}

} // namespace

void
Shadow::initClass()
{
    static bool done = false;
    if (done)
        return;
    done = true;
    SO_NODE_INIT_CLASS(Shadow, SoMatrixTransform, "MatrixTransform");
}

Shadow::Shadow()
{
    SO_NODE_CONSTRUCTOR(Shadow);
    isBuiltIn = TRUE;

    SO_NODE_ADD_FIELD(direction, (-1.0f, -1.0f, -1.0f));
    SO_NODE_ADD_FIELD(projectionPlane, (SbPlane(SbVec3f(0.0f, 1.0f, 0.0f), 0.0f)));

    directionSensor = new SoFieldSensor(fieldSensorCB, this);
    directionSensor->setPriority(0);
    directionSensor->attach(&direction);
    projectionPlaneSensor = new SoFieldSensor(fieldSensorCB, this);
    projectionPlaneSensor->setPriority(0);
    projectionPlaneSensor->attach(&projectionPlane);

    calculateXform();
}

Shadow::~Shadow()
{
    delete directionSensor;
    delete projectionPlaneSensor;
}

void
Shadow::fieldSensorCB(void *shadow, SoSensor *)
{
    static_cast<Shadow *>(shadow)->calculateXform();
}

void
Shadow::calculateXform()
{
    SbVec3f d = direction.getValue();
    const SbPlane plane = projectionPlane.getValue();
    SbVec3f n = plane.getNormal();
    const float dist = plane.getDistanceFromOrigin();

    float s = n.dot(d);
    if (s < 0.0f) {
        d.negate();
        s = -s;
    }

    SbMatrix m;
    // Also taken when a value is no number: a collapsed shadow is harmless,
    // a matrix of NaNs is not.
    if (!(s >= minRayIncidence) || !isFinite(n) || !isFinite(d) || !std::isfinite(dist)) {
        m.setScale(collapsedScale);
        setMatrix(m);
        return;
    }

    const float k = 1.0f / s;
    const SbVec3f v = d * k;
    const float e = s * k;
    for (int i = 0; i < 3; ++i) {
        for (int j = 0; j < 3; ++j)
            m[i][j] = (i == j ? e : 0.0f) - n[i] * v[j];
        m[i][3] = 0.0f;
    }
    for (int j = 0; j < 3; ++j)
        m[3][j] = dist * v[j];
    m[3][3] = e;
    setMatrix(m);
}

void
Shadow::setMatrix(const SbMatrix &m)
{
    matrix.setValue(m);
    // Derived from the two fields: never written, rebuilt when read.
    matrix.setDefault(TRUE);
}
