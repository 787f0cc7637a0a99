#ifndef INV_OVERLAY_DRAWING_H
#define INV_OVERLAY_DRAWING_H

// Overlay scene graphs for render areas and viewers on GL visuals that have
// no overlay planes.
//
// OverlayDrawing<Base> (Base is SoQtRenderArea or one of its viewers) draws
// the graph given to setOverlaySceneGraph() over the main image in the same
// window, after the main scene, with the depth buffer cleared first.  The
// overlay graph therefore always shows on top; nodes in it that set their
// own viewport (such as the logo's corner callback) work as they would in
// real overlay planes.  Call scheduleOverlayRedraw() or scheduleRedraw()
// when the overlay's content changes.

#include <Inventor/Qt/SoQtRenderArea.h>
#include <Inventor/actions/SoGLRenderAction.h>
#include <Inventor/elements/SoGLCacheContextElement.h>
#include <Inventor/nodes/SoNode.h>

#include <GL/gl.h>
#include <utility>

template <class Base>
class OverlayDrawing : public Base {
    typedef Base inherited;

  public:
    template <class... Args>
    explicit OverlayDrawing(Args&&... args)
        : inherited(std::forward<Args>(args)...)
    {
        overlayAction = new SoGLRenderAction(SbViewportRegion(1, 1));
        // A cache context of its own: the toolkit keeps the GL state it has
        // sent, and its caches, per context, and the overlay must not find
        // the main scene's record there (nor leave its own behind).
        overlayAction->setCacheContext(SoGLCacheContextElement::getUniqueCacheContext());
    }

    ~OverlayDrawing() override { delete overlayAction; }

    // The graph drawn over the main image, or NULL.
    SoNode* getDrawnOverlay() { return inherited::getOverlaySceneGraph(); }

    // Redraws both images; the overlay is part of every frame here.
    void scheduleOverlayRedrawToo() { inherited::scheduleRedraw(); }

  protected:
    void actualRedraw() override
    {
        inherited::actualRedraw();
        SoNode* overlay = inherited::getOverlaySceneGraph();
        if (overlay == NULL)
            return;
        overlayAction->setViewportRegion(inherited::getViewportRegion());
        overlayAction->setTransparencyType(SoGLRenderAction::BLEND);
        glClear(GL_DEPTH_BUFFER_BIT);
        // The overlay's own action changes GL state (lighting, viewport)
        // behind the main action's back; give it back as it was.  It starts
        // with lighting off, as its action takes for granted: left on by the
        // main scene, it would shade the overlay's lines.
        glPushAttrib(GL_ALL_ATTRIB_BITS);
        glDisable(GL_LIGHTING);
        overlayAction->apply(overlay);
        glPopAttrib();
    }

  private:
    SoGLRenderAction* overlayAction;
};

#endif
