#include "GameArea.h"

#include <QEvent>
#include <QObject>
#include <QWidget>

namespace {
// Tells the area when the user closes the window it lies in.
class CloseWatcher : public QObject {
  public:
    CloseWatcher(QWidget* window, GameArea* area) : QObject(window), area(area)
    {
        window->installEventFilter(this);
    }

  protected:
    bool eventFilter(QObject* watched, QEvent* event) override
    {
        if (event->type() == QEvent::Close && area->onClose) {
            area->onClose();
            // The owner ends the program; should it not, the window stays.
            event->ignore();
            return true;
        }
        return QObject::eventFilter(watched, event);
    }

  private:
    GameArea* area;
};
} // namespace

GameArea::GameArea(QWidget* parent)
    : inherited(parent, "Puck", TRUE, FALSE, FALSE), closeWatcher(nullptr)
{
    setEventCallback(eventCB, this);
    QWidget* window = parent ? parent->window() : getWidget()->window();
    closeWatcher = new CloseWatcher(window, this);
    // Keys go to the drawing area whenever its window is active.
    QWidget* gl = getGLWidget();
    if (gl) {
        gl->setFocusPolicy(Qt::StrongFocus);
        gl->setMouseTracking(true);
    }
}

GameArea::~GameArea()
{
    delete closeWatcher;
}

void
GameArea::useCrossHairCursor()
{
    if (QWidget* gl = getGLWidget())
        gl->setCursor(Qt::CrossCursor);
}

void
GameArea::sizeChanged(const SbVec2s& size)
{
    inherited::sizeChanged(size);
    if (onSizeChanged)
        onSizeChanged(size);
}

SbBool
GameArea::eventCB(void* data, QEvent* event)
{
    GameArea* area = static_cast<GameArea*>(data);
    return area->onEvent && area->onEvent(event);
}
