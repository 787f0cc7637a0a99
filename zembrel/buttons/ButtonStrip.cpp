/*
 * Lays buttons out in a row under one scene root and shows them in a Qt render area. The
 * constructor builds camera, light model, shared light and backings before the root goes to the
 * render area; buttons come later and are appended to the root. addButton() with two looks wraps
 * them in a new Button and hands it to the other overload, which measures it, places it and
 * recentres the camera. Nodes kept in members outside the root carry a reference of their own,
 * released in the destructor.
 */
#include "ButtonStrip.h"

#include "Button.h"

#include <Inventor/SbBox.h>
#include <Inventor/SbViewportRegion.h>
#include <Inventor/Qt/SoQtRenderArea.h>
#include <Inventor/actions/SoGetBoundingBoxAction.h>
#include <Inventor/lists/SoBaseList.h>
#include <Inventor/nodes/SoDirectionalLight.h>
#include <Inventor/nodes/SoLightModel.h>
#include <Inventor/nodes/SoOrthographicCamera.h>
#include <Inventor/nodes/SoSeparator.h>
#include <Inventor/nodes/SoTranslation.h>

#include <QEvent>
#include <QPointer>
#include <QTimer>
#include <QWidget>

namespace {

// A render area laid out before its window is first shown can keep drawing
// into the GL window's first size (Qt's default, 100 x 30): the GL buffers
// are sized once, when it first draws.  Resized once more after that first
// drawing, it draws into the whole window.
class FirstDrawResize : public QObject {
  public:
    explicit FirstDrawResize(QWidget* glWidget) : QObject(glWidget), gl(glWidget) {}

  protected:
    bool eventFilter(QObject* watched, QEvent* event) override
    {
        if (event->type() == QEvent::Paint) {
            // Once is enough, and removing the filter keeps the two resizes below from starting
            // another round.
            watched->removeEventFilter(this);
            QPointer<QWidget> widget = gl;
            // A zero timer runs after the current paint event has been handled; the widget may be
            // gone by then, hence the QPointer.
            QTimer::singleShot(0, [widget] {
                if (!widget)
                    return;
                const QSize size = widget->size();
                // Resizing to the current size would do nothing, so 640 x 80 goes to 641 x 80 and
                // back.
                widget->resize(size.width() + 1, size.height());
                widget->resize(size);
            });
        }
        return QObject::eventFilter(watched, event);
    }

  private:
    QWidget* gl;
};

} // namespace

ButtonStrip::ButtonStrip(QWidget* parent, const char* name, SbBool buildInsideParent)
{
    renderArea = new SoQtRenderArea(parent, name, buildInsideParent, TRUE, TRUE);
    QWidget* gl = renderArea->getGLWidget();
    gl->installEventFilter(new FirstDrawResize(gl));

    root = new SoSeparator;
    root->ref();
    camera = new SoOrthographicCamera;
    root->addChild(camera);
    camera->position.setValue(0, 0, 10);
    camera->nearDistance = 0.01f;
    camera->farDistance = 20;
    camera->height = 2;
    lightModel = new SoLightModel;
    root->addChild(lightModel);
    lightModel->model = SoLightModel::BASE_COLOR;
    lightModel->setOverride(TRUE);

    buttons = new SoBaseList;
    // The toolkit draws a dragger's parts lit, whatever light model is in
    // force; a light from the camera's side lets the buttons' looks show.
    lookLight = new SoDirectionalLight;
    lookLight->ref();
    lookLight->direction.setValue(-0.3f, -0.4f, -1.0f);
    backing = makeBacking("buttonStripBacking");
    activeBacking = makeBacking("buttonStripBackingActive");

    renderArea->setSceneGraph(root);
}

ButtonStrip::~ButtonStrip()
{
    // The render area leaves its window to the parent; the strip's window
    // goes with the strip.
    QPointer<QWidget> window = renderArea->getWidget();
    delete renderArea;
    // Null if the window has already been destroyed, and then the delete does nothing.
    delete window.data();
    buttons->truncate(0);
    delete buttons;
    root->unref();
    lookLight->unref();
    if (backing)
        backing->unref();
    if (activeBacking)
        activeBacking->unref();
}

SoGroup*
ButtonStrip::makeBacking(const char* resourceName)
{
    SoNode* look = SoNode::getByName(resourceName);
    if (!look)
        return nullptr;
    SoGroup* group = new SoGroup;
    group->ref();
    SoTranslation* behind = new SoTranslation;
    behind->translation.setValue(0, 0, -backingDepth);
    // A plain group does not confine the translation: whatever follows the backing inside a look
    // would be moved back too, so the backing is added last.
    group->addChild(behind);
    group->addChild(look);
    return group;
}

void
ButtonStrip::addButton(SoNode* normalLook, SoNode* pressedLook, SoDraggerCB* callback,
                       void* userData)
{
    if (normalLook)
        normalLook->ref();
    if (pressedLook)
        pressedLook->ref();

    Button* button = new Button;
    // Holds the button until the list and the root have it; one that is not added goes with the
    // unref below.
    button->ref();
    SoSeparator* normal = new SoSeparator;
    normal->addChild(lookLight);
    if (normalLook)
        normal->addChild(normalLook);
    if (backing)
        normal->addChild(backing);
    SoSeparator* pressed = new SoSeparator;
    pressed->addChild(lookLight);
    if (pressedLook)
        pressed->addChild(pressedLook);
    if (activeBacking)
        pressed->addChild(activeBacking);
    button->setPart("buttonGeom", normal);
    button->setPart("buttonActiveGeom", pressed);
    button->setPart("buttonText", nullptr);
    button->setPart("buttonActiveText", nullptr);
    if (callback)
        button->addStartCallback(callback, userData);

    addButton(button);

    button->unref();
    if (normalLook)
        normalLook->unref();
    if (pressedLook)
        pressedLook->unref();
}

void
ButtonStrip::addButton(Button* button)
{
    if (!button)
        return;
    button->ref();
    SoGetBoundingBoxAction measure(SbViewportRegion(0, 0));
    measure.apply(button);
    const SbBox3f box = measure.getXfBoundingBox().project();
    // An empty box has its maximum below its minimum; a flat one, with both equal, passes.
    if (!(box.getMax()[0] < box.getMin()[0])) {
        if (buttons->getLength() > 0) {
            // Translations add up along the root: the third button comes after two steps, at x 4.
            SoTranslation* step = new SoTranslation;
            step->translation.setValue(spacing, 0, 0);
            root->addChild(step);
        }
        buttons->append(button);
        root->addChild(button);
        // Midpoint of the row for a spacing of 2: three buttons at x 0, 2 and 4 put the camera at
        // x 2.
        camera->position.setValue(buttons->getLength() - 1, 0, 10);
    }
    button->unref();
}

int
ButtonStrip::getNumButtons() const
{
    return buttons->getLength();
}

Button*
ButtonStrip::getButton(int i) const
{
    if (i < 0 || i >= buttons->getLength())
        return nullptr;
    return static_cast<Button*>((*buttons)[i]);
}
