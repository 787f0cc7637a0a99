#ifndef ZEMBREL_SHADOW_H
#define ZEMBREL_SHADOW_H

#include <Inventor/fields/SoSFPlane.h>
#include <Inventor/fields/SoSFVec3f.h>
#include <Inventor/nodes/SoMatrixTransform.h>
#include <Inventor/nodes/SoSubNode.h>

class SbMatrix;

class SoFieldSensor;
class SoSensor;

// A transformation that squashes everything after it onto a plane along a
// light direction: a point p goes to p - (p . n - D) v, with n the plane's
// normal, D its distance from the origin and v the direction scaled so
// that n . v = 1.  The inherited matrix is recomputed whenever either field
// changes.  Rays (almost) parallel to the plane would throw the shadow to
// infinity; then the matrix shrinks everything to nearly nothing at the
// origin instead.
class Shadow : public SoMatrixTransform {
    typedef SoMatrixTransform inherited;

    SO_NODE_HEADER(Shadow);

  public:
    SoSFVec3f direction;
    SoSFPlane projectionPlane;

    Shadow();

    static void initClass();

    static void fieldSensorCB(void *shadow, SoSensor *sensor);
    void calculateXform();

  protected:
    virtual ~Shadow();

  private:
    void setMatrix(const SbMatrix &m);

    SoFieldSensor *directionSensor;
    SoFieldSensor *projectionPlaneSensor;
};

#endif
