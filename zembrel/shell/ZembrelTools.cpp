#include "ZembrelTools.h"

#include "Axle.h"
#include "EditHistory.h"
#include "MechPiece.h"
#include "PictureTaking.h"
#include "TraceRecorder.h"
#include "WorldInfo.h"
#include "ZembrelApp.h"
#include "ZembrelMenus.h"

#include <Inventor/SbViewVolume.h>
#include <Inventor/SoSceneManager.h>
#include <Inventor/Qt/viewers/SoQtExaminerViewer.h>
#include <Inventor/actions/SoHandleEventAction.h>
#include <Inventor/nodes/SoCamera.h>
#include <Inventor/nodes/SoSeparator.h>
#include <Inventor/sensors/SoOneShotSensor.h>

#include <QAction>
#include <QEvent>
#include <QFile>
#include <QFileDialog>
#include <QMenu>
#include <QMenuBar>
#include <QMouseEvent>
#include <QTimer>
#include <QWidget>

#include <string>

WorldInfo* ZembrelTools::world = nullptr;
SoQtExaminerViewer* ZembrelTools::viewer = nullptr;
SoQtRenderArea* ZembrelTools::palette = nullptr;
TraceRecorder* ZembrelTools::traces = nullptr;
EditHistory* ZembrelTools::history = nullptr;
bool ZembrelTools::tracing = false;
QAction* ZembrelTools::traceAction = nullptr;
SoOneShotSensor* ZembrelTools::editDone = nullptr;
bool ZembrelTools::sceneJustReplaced = false;

const char* const ZembrelTools::savePictureLabel = "Save picture...";
const char* const ZembrelTools::undoLabel = "Undo";
const char* const ZembrelTools::redoLabel = "Redo";
const char* const ZembrelTools::traceLabel = "Trace (click axles to mark them)";
const char* const ZembrelTools::clearTracesLabel = "Clear traces";

// The mouse in the viewer and the palette, seen before the toolkit sees
// it: a press may begin an edit and its release ends it; while tracing, a
// click on an axle marks it instead of reaching the axle's draggers.
class ToolEvents : public QObject {
  public:
    ToolEvents(QObject* parent, bool inViewer) : QObject(parent), inViewer(inViewer) {}

  protected:
    bool eventFilter(QObject*, QEvent* event) override
    {
        switch (event->type()) {
        case QEvent::MouseButtonPress:
        case QEvent::MouseButtonDblClick:
            return pressed(static_cast<QMouseEvent*>(event));
        case QEvent::MouseMove:
            return marking;
        case QEvent::MouseButtonRelease:
            return released();
        default:
            return false;
        }
    }

  private:
    bool pressed(QMouseEvent* event)
    {
        if (marking)
            return true;
        if (inViewer && ZembrelTools::tracing && event->button() == Qt::LeftButton) {
            if (Axle* axle = ZembrelTools::axleAt(event->pos().x(), event->pos().y())) {
                ZembrelTools::traces->toggleMark(axle);
                marking = true;
                return true;
            }
        }
        // In the viewer's viewing mode the mouse turns the camera: no edit.
        if (!editing && !(inViewer && ZembrelTools::viewer->isViewing())) {
            ZembrelTools::beginEdit();
            editing = true;
        }
        return false;
    }

    bool released()
    {
        if (marking) {
            marking = false;
            return true;
        }
        if (editing) {
            editing = false;
            // After the toolkit has handled the release: the drag's finish
            // callbacks (a join, an unlock, a new piece) have run then.
            QTimer::singleShot(0, [] { ZembrelTools::endEdit(); });
        }
        return false;
    }

    const bool inViewer;
    bool marking = false;
    bool editing = false;
};

namespace {

// The action whose label begins with `label` in a menu, or null.
QAction*
findAction(QMenu* menu, const char* label)
{
    for (QAction* a : menu->actions())
        if (a->text().startsWith(QString::fromLatin1(label)))
            return a;
    return nullptr;
}

// The menu of the bar with that title, made at the end if it is missing.
QMenu*
findMenu(QMenuBar* bar, const char* title)
{
    for (QAction* a : bar->actions())
        if (a->menu() != nullptr && a->text() == QString::fromLatin1(title))
            return a->menu();
    return bar->addMenu(QString::fromLatin1(title));
}

// Puts an action into a menu right after the one whose label begins with
// `after`, or at the end.
void
insertAfter(QMenu* menu, const char* after, QAction* action)
{
    QList<QAction*> actions = menu->actions();
    QAction* previous = findAction(menu, after);
    const int i = previous != nullptr ? actions.indexOf(previous) : -1;
    if (i >= 0 && i + 1 < actions.size())
        menu->insertAction(actions[i + 1], action);
    else
        menu->addAction(action);
}

// The top-level piece in the world that owns an axle: in the scene, or
// among the deleted pieces.
MechPiece*
ownerOf(WorldInfo* world, Axle* axle)
{
    const int listed = world->findAxle(axle);
    if (listed >= 0)
        return world->getAxleOwner(listed);
    const SoBaseList& deleted = world->getDeletedPieces();
    for (int i = 0; i < deleted.getLength(); i++) {
        if (!deleted[i]->isOfType(MechPiece::getClassTypeId()))
            continue;
        MechPiece* piece = static_cast<MechPiece*>(deleted[i]);
        if (piece->getAxlePtrs()->find(axle) >= 0)
            return piece;
    }
    return nullptr;
}

// Where a traced axle is: its piece's number and its place among the
// piece's axles, in one tag.
const long axlesPerPiece = 1 << 16;

long
tagOf(WorldInfo* world, EditHistory* history, Axle* axle)
{
    MechPiece* owner = ownerOf(world, axle);
    const int id = history->pieceId(owner);
    const int index = owner != nullptr ? owner->getAxlePtrs()->find(axle) : -1;
    if (id < 0 || index < 0 || index >= axlesPerPiece)
        return -1;
    return long(id) * axlesPerPiece + index;
}

Axle*
axleOfTag(EditHistory* history, long tag)
{
    if (tag < 0)
        return nullptr;
    MechPiece* piece = history->pieceWithId(int(tag / axlesPerPiece));
    if (piece == nullptr)
        return nullptr;
    SbPList* axles = piece->getAxlePtrs();
    const int index = int(tag % axlesPerPiece);
    return index < axles->getLength() ? static_cast<Axle*>((*axles)[index]) : nullptr;
}

}  // namespace

void
ZembrelTools::install(WorldInfo* w, SoQtExaminerViewer* v, SoQtRenderArea* p, QMenuBar* menuBar)
{
    world = w;
    viewer = v;
    palette = p;
    traces = new TraceRecorder;
    // Drawn with the pieces, under the world's light, outside the scene
    // that Save writes.
    world->getRoot()->addChild(traces->getRoot());
    history = new EditHistory(world);
    world->setSceneReplacedCallback(sceneReplacedCB, nullptr);
    // Edits the world reports end a step too, once the delay queue runs:
    // the world reports some from inside a dragger's callbacks, where the
    // pieces must not be written (writing takes their callbacks off).
    editDone = new SoOneShotSensor(editCompletedCB, nullptr);
    world->setEditCallback(worldEditCB, nullptr);

    if (viewer != nullptr && viewer->getGLWidget() != nullptr)
        viewer->getGLWidget()->installEventFilter(new ToolEvents(viewer->getGLWidget(), true));
    if (palette != nullptr && palette->getGLWidget() != nullptr)
        palette->getGLWidget()->installEventFilter(new ToolEvents(palette->getGLWidget(), false));
    if (menuBar != nullptr)
        addMenuItems(menuBar);
}

void
ZembrelTools::addMenuItems(QMenuBar* bar)
{
    QMenu* file = findMenu(bar, "File");
    QAction* picture = new QAction(QString::fromLatin1(savePictureLabel), file);
    QObject::connect(picture, &QAction::triggered, [] { savePicture(); });
    insertAfter(file, "Save As", picture);

    QMenu* edit = findMenu(bar, "Edit");
    QAction* undoAction = new QAction(QString::fromLatin1(undoLabel), edit);
    undoAction->setShortcut(QKeySequence(Qt::CTRL | Qt::Key_Z));
    QObject::connect(undoAction, &QAction::triggered, [] { undo(); });
    QAction* redoAction = new QAction(QString::fromLatin1(redoLabel), edit);
    redoAction->setShortcut(QKeySequence(Qt::CTRL | Qt::SHIFT | Qt::Key_Z));
    QObject::connect(redoAction, &QAction::triggered, [] { redo(); });
    insertAfter(edit, "Undelete", redoAction);
    insertAfter(edit, "Undelete", undoAction);

    QMenu* options = findMenu(bar, "Options");
    options->addSeparator();
    traceAction = new QAction(QString::fromLatin1(traceLabel), options);
    traceAction->setCheckable(true);
    traceAction->setChecked(tracing);
    QObject::connect(traceAction, &QAction::triggered, [](bool on) { setTracing(on); });
    options->addAction(traceAction);
    QAction* clear = new QAction(QString::fromLatin1(clearTracesLabel), options);
    QObject::connect(clear, &QAction::triggered, [] { clearTraces(); });
    options->addAction(clear);
}

void
ZembrelTools::worldEditCB(void*, WorldInfo*)
{
    // A scene replaced (New, Open, a step read back) is reported as an
    // edit right after it is replaced: it is none.
    if (sceneJustReplaced) {
        sceneJustReplaced = false;
        return;
    }
    if (editDone != nullptr && !editDone->isScheduled())
        editDone->schedule();
}

void
ZembrelTools::editCompletedCB(void*, SoSensor*)
{
    endEdit();
}

void
ZembrelTools::sceneReplacedCB(void*, WorldInfo*)
{
    sceneJustReplaced = true;
    if (history == nullptr || history->isRestoring())
        return;
    history->reset();
    traces->clearAll();
}

bool
ZembrelTools::isDragging()
{
    for (SoQtRenderArea* area : {static_cast<SoQtRenderArea*>(viewer), palette}) {
        if (area == nullptr || area->getSceneManager() == nullptr)
            continue;
        SoHandleEventAction* handler = area->getSceneManager()->getHandleEventAction();
        if (handler != nullptr && handler->getGrabber() != nullptr)
            return true;
    }
    return false;
}

void
ZembrelTools::beginEdit()
{
    if (history != nullptr)
        history->beginEdit();
}

void
ZembrelTools::endEdit()
{
    if (history != nullptr)
        history->endEdit();
}

void
ZembrelTools::undo()
{
    readStep(&EditHistory::undo);
}

void
ZembrelTools::redo()
{
    readStep(&EditHistory::redo);
}

void
ZembrelTools::readStep(bool (EditHistory::*read)())
{
    // A step read in the middle of a drag would take the dragged parts
    // away from under the mouse.
    if (history == nullptr || isDragging())
        return;
    // The traces go to the axles read back in place of theirs.
    for (int i = 0; i < traces->getNumTraces(); i++)
        if (Axle* axle = traces->getTracedAxle(i))
            traces->setTag(i, tagOf(world, history, axle));
    if ((history->*read)())
        for (int i = 0; i < traces->getNumTraces(); i++)
            traces->setTracedAxle(i, axleOfTag(history, traces->getTag(i)));
}

void
ZembrelTools::setTracing(bool on)
{
    tracing = on;
    if (traceAction != nullptr && traceAction->isChecked() != on)
        traceAction->setChecked(on);
}

void
ZembrelTools::clearTraces()
{
    if (traces != nullptr)
        traces->clearTraces();
}

Axle*
ZembrelTools::axleAt(int x, int y)
{
    if (viewer == nullptr || viewer->getCamera() == nullptr)
        return nullptr;
    const SbViewportRegion& region = viewer->getViewportRegion();
    const SbViewVolume view = viewer->getCamera()->getViewVolume(region.getViewportAspectRatio());
    return TraceRecorder::axleNear(world, view, region.getWindowSize(),
                                   SbVec2s(short(x), short(y)));
}

void
ZembrelTools::savePicture()
{
    ZembrelMenus::showFileDialog(pictureFileSelectedCB);
    ZembrelApp::fileDialog->setAcceptMode(QFileDialog::AcceptSave);
}

void
ZembrelTools::pictureFileSelectedCB()
{
    const QStringList chosen = ZembrelApp::fileDialog->selectedFiles();
    if (chosen.isEmpty())
        return;
    writePicture(chosen.first().toLocal8Bit().constData());
}

bool
ZembrelTools::writePicture(const char* path)
{
    // The same dialogs as a scene file's: one when the file cannot be made,
    // one when writing it fails (a full disk, or no picture to write).
    QFile file(QString::fromLocal8Bit(path));
    if (!file.open(QIODevice::WriteOnly | QIODevice::Truncate)) {
        const std::string text = std::string("Error creating file: ") + path;
        ZembrelMenus::showErrorDialog(ZembrelApp::mainForm, "File Write Error Dialog", text.c_str(),
                                      nullptr);
        return false;
    }
    PictureSource* source = dynamic_cast<PictureSource*>(viewer);
    const QImage picture = source != nullptr ? source->takePicture() : QImage();
    const bool written = !picture.isNull() && picture.save(&file, "PNG") && file.flush();
    file.close();
    if (!written || file.error() != QFileDevice::NoError) {
        const std::string text = std::string("Error writing file: ") + path;
        ZembrelMenus::showErrorDialog(ZembrelApp::mainForm, "File Write Error Dialog", text.c_str(),
                                      nullptr);
        return false;
    }
    return true;
}
