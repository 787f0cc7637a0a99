#ifndef RINKDUEL_GAMEAREA_H
#define RINKDUEL_GAMEAREA_H

// The game's window: a render area without the toolkit's own mouse and
// keyboard handling, which draws its overlay graph (the logo and the
// scoreboard) over the arena, and hands its owner the window's events,
// the changes of its size and the closing of its window.

#include "OverlayDrawing.h"

#include <Inventor/Qt/SoQtRenderArea.h>

#include <functional>

class QEvent;
class QObject;

class GameArea : public OverlayDrawing<SoQtRenderArea> {
    typedef OverlayDrawing<SoQtRenderArea> inherited;

  public:
    explicit GameArea(QWidget* parent);
    ~GameArea() override;

    // Keys, buttons and pointer motion in the window; true when taken.
    std::function<bool(QEvent*)> onEvent;
    // The drawing area's new size in pixels.
    std::function<void(const SbVec2s&)> onSizeChanged;
    // The user closed the window.
    std::function<void()> onClose;

    // The pointer over the window becomes the cross-hair.
    void useCrossHairCursor();

  protected:
    void sizeChanged(const SbVec2s& size) override;

  private:
    static SbBool eventCB(void* data, QEvent* event);

    QObject* closeWatcher;
};

#endif
