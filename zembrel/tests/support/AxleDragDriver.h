#ifndef ZEMBREL_AXLE_DRAG_DRIVER_H
#define ZEMBREL_AXLE_DRAG_DRIVER_H

// Drives draggers without a window: a scene under an orthographic camera
// looking down -z, and synthetic mouse events sent through a handle-event
// action.  The camera shows 10 x 10 units centred on the origin in a
// 400 x 400 viewport, so one unit is 40 pixels.

#include <Inventor/SbLinear.h>
#include <Inventor/SbTime.h>
#include <Inventor/SbViewportRegion.h>

class SoNode;
class SoSeparator;

class AxleDragDriver {
  public:
    explicit AxleDragDriver(SoNode* scene);
    ~AxleDragDriver();
    AxleDragDriver(const AxleDragDriver&) = delete;
    AxleDragDriver& operator=(const AxleDragDriver&) = delete;

    // The pixel where a point of the xy plane appears.
    static SbVec2s pixelOf(float x, float y);

    // Each returns TRUE when the event was handled by the scene.
    bool press(SbVec2s pixel);
    bool moveTo(SbVec2s pixel);
    bool release(SbVec2s pixel);

    // Press, a few moves along the way, release.  `between` runs after the
    // last move, before the release (to look at the scene mid-drag).
    template <class F>
    bool drag(SbVec2s from, SbVec2s to, F between, int steps = 4)
    {
        if (!press(from))
            return false;
        for (int i = 1; i <= steps; i++) {
            const float f = float(i) / steps;
            moveTo(SbVec2s(short(from[0] + (to[0] - from[0]) * f),
                           short(from[1] + (to[1] - from[1]) * f)));
        }
        between();
        release(to);
        return true;
    }
    bool drag(SbVec2s from, SbVec2s to)
    {
        return drag(from, to, [] {});
    }

  private:
    bool send(class SoEvent* event, SbVec2s pixel);

    SoSeparator* root;
    SbViewportRegion viewport;
    SbTime clock;
};

#endif
