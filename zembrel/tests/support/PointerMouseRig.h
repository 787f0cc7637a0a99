#ifndef ZEMBREL_POINTER_MOUSE_RIG_H
#define ZEMBREL_POINTER_MOUSE_RIG_H

// A scene under an orthographic camera looking down -z (6 units high in a
// 2000-pixel square view), and a mouse that presses, moves and lets go at
// world points, so tests can drag a piece's draggers as a user would.

#include <Inventor/SbVec3f.h>
#include <Inventor/SbViewportRegion.h>

#include <vector>

class SoEvent;
class SoNode;
class SoOrthographicCamera;
class SoSeparator;

class PointerMouseRig {
  public:
    explicit PointerMouseRig(SoNode* scene);
    ~PointerMouseRig();
    PointerMouseRig(const PointerMouseRig&) = delete;
    PointerMouseRig& operator=(const PointerMouseRig&) = delete;

    // Presses at p, moves through the points and lets go at the last.
    void drag(const SbVec3f& p, const std::vector<SbVec3f>& path);

  private:
    void send(SoEvent& ev, const SbVec3f& world);

    static constexpr int kPixels = 2000;
    SbViewportRegion viewport;
    SoSeparator* root;
    SoOrthographicCamera* camera;
    double time = 1.0;
};

#endif
