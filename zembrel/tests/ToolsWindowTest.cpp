// Traces, pictures and undo in the real window, started as the program
// starts: the motor four-bar of examples/couplerCurve.iv runs; with
// "Trace" on, clicks on its crank pin, its coupler joint and the point its
// coupler carries mark them; after one full turn of the crank every trace
// is closed (the point is on its line, within one step of the motor,
// wherever it goes on to), and "Save picture..."
// writes through the file dialog a PNG of the viewer's size that shows the
// curves.  A wrong join made with the mouse is undone with Undo.
//
// The pictures go to $ZEMBREL_SHOT_DIR when set, else to a temporary
// folder named on the output.

#include "Axle.h"
#include "DoubleStrut.h"
#include "Arrow.h"
#include "ButtonStrip.h"
#include "EditHistory.h"
#include "LinkTestSupport.h"
#include "MotorClock.h"
#include "RotorMotor.h"
#include "Strut.h"
#include "TracePath.h"
#include "TraceRecorder.h"
#include "Wheel.h"
#include "WorldInfo.h"
#include "ZembrelApp.h"
#include "ZembrelClasses.h"
#include "ZembrelMenus.h"
#include "ToggleButton.h"
#include "ZembrelTools.h"

#include <Inventor/SoDB.h>
#include <Inventor/SoSceneManager.h>
#include <Inventor/SbViewVolume.h>
#include <Inventor/Qt/SoQt.h>
#include <Inventor/Qt/viewers/SoQtExaminerViewer.h>
#include <Inventor/actions/SoGetBoundingBoxAction.h>
#include <Inventor/actions/SoSearchAction.h>
#include <Inventor/fields/SoSFTime.h>
#include <Inventor/nodes/SoCamera.h>
#include <Inventor/nodes/SoOrthographicCamera.h>
#include <Inventor/nodes/SoSeparator.h>

#include <QAction>
#include <QApplication>
#include <QElapsedTimer>
#include <QFileDialog>
#include <QImage>
#include <QMenu>
#include <QMenuBar>
#include <QMessageBox>
#include <QMouseEvent>
#include <QPixmap>
#include <QScreen>
#include <QTemporaryDir>
#include <QWidget>

#include <gtest/gtest.h>

#include <cmath>
#include <cstdlib>
#include <set>
#include <string>

namespace {

QMenuBar* menuBar = nullptr;

// The program's window, built once as main() builds it.
void
startProgram()
{
    static bool started = false;
    if (started)
        return;
    started = true;
    static char name[] = "zembrel";
    static char* argv[] = {name, nullptr};
    int argc = 1;
    QWidget* top = SoQt::init(argc, argv, name, "Inventor");
    ASSERT_NE(top, nullptr);
    SoDB::setRealTimeInterval(SbTime(0.03));
    SoSceneManager::enableRealTimeUpdate(FALSE);
    MotorClock::take();
    initZembrelClasses();
    ZembrelApp::audioWanted = false;
    ZembrelApp::readResources();
    QWidget* form = ZembrelApp::buildForm(top);
    ZembrelApp::mainForm = form;
    menuBar = ZembrelApp::buildMenuBar(form);
    ZembrelApp::palette = ZembrelApp::buildButtonStrip(form, menuBar);
    ZembrelApp::viewer =
        ZembrelApp::buildViewer(form, ZembrelApp::palette->getRenderArea()->getWidget());
    ZembrelApp::world = new WorldInfo;
    ZembrelApp::world->setShadowOn(FALSE);
    ZembrelApp::addOverlayLogo(ZembrelApp::viewer);
    ZembrelApp::fillPalette(ZembrelApp::palette, ZembrelApp::world);
    ZembrelTools::install(ZembrelApp::world, ZembrelApp::viewer,
                          ZembrelApp::palette->getRenderArea(), menuBar);
    ZembrelApp::palette->getRenderArea()->show();
    ZembrelApp::viewer->setSceneGraph(ZembrelApp::world->getRoot());
    ZembrelApp::viewer->show();
    form->show();
    SoQt::show(top);
}

// Runs the event loop until `done` holds or the time is up.
template <class F>
bool
waitFor(F done, int milliseconds = 15000)
{
    QElapsedTimer clock;
    clock.start();
    while (!done()) {
        if (clock.elapsed() > milliseconds)
            return false;
        QApplication::processEvents(QEventLoop::AllEvents, 20);
    }
    return true;
}

void
settle(int milliseconds = 300)
{
    QElapsedTimer clock;
    clock.start();
    while (clock.elapsed() < milliseconds)
        QApplication::processEvents(QEventLoop::AllEvents, 20);
}

void
openScene(const char* path)
{
    char* names[] = {const_cast<char*>(path)};
    SoSeparator* scene = ZembrelApp::readSceneFiles(1, names);
    ASSERT_NE(scene, nullptr) << path;
    ZembrelApp::world->setScene(scene);
    ZembrelApp::viewer->viewAll();
    settle();
}

QAction*
menuItem(const char* menu, const char* label)
{
    for (QAction* m : menuBar->actions())
        if (m->menu() != nullptr && m->text() == menu)
            for (QAction* a : m->menu()->actions())
                if (a->text().startsWith(label))
                    return a;
    return nullptr;
}

QWidget*
glWidget()
{
    return ZembrelApp::viewer->getGLWidget();
}

// Where a point of the world shows in the viewer's window (pixels from the
// top left).
QPoint
pixelOf(const SbVec3f& point)
{
    const SbViewportRegion& region = ZembrelApp::viewer->getViewportRegion();
    const SbVec2s size = region.getWindowSize();
    const SbViewVolume volume =
        ZembrelApp::viewer->getCamera()->getViewVolume(region.getViewportAspectRatio());
    SbVec3f screen;
    volume.projectToScreen(point, screen);
    return QPoint(int(screen[0] * size[0]), int((1 - screen[1]) * size[1]));
}

void
mouse(QEvent::Type type, const QPoint& at, QWidget* widget = glWidget())
{
    const Qt::MouseButtons held =
        type == QEvent::MouseButtonRelease ? Qt::NoButton : Qt::LeftButton;
    QMouseEvent event(type, QPointF(at), widget->mapToGlobal(at),
                      type == QEvent::MouseMove ? Qt::NoButton : Qt::LeftButton, held,
                      Qt::NoModifier);
    QApplication::sendEvent(widget, &event);
    QApplication::processEvents();
}

void
click(const QPoint& at, QWidget* widget = glWidget())
{
    mouse(QEvent::MouseButtonPress, at, widget);
    mouse(QEvent::MouseButtonRelease, at, widget);
}

// Where the middle of a palette button shows in the palette's window.
QPoint
pixelOfButton(int i)
{
    ButtonStrip* strip = ZembrelApp::palette;
    const SbViewportRegion& region = strip->getRenderArea()->getViewportRegion();
    SoSearchAction search;
    search.setNode(strip->getButton(i));
    search.apply(strip->getSceneGraph());
    SoGetBoundingBoxAction box(region);
    box.apply(search.getPath());
    const SbVec3f middle = box.getXfBoundingBox().project().getCenter();
    const SbViewVolume volume = strip->getCamera()->getViewVolume(region.getViewportAspectRatio());
    SbVec3f screen;
    volume.projectToScreen(middle, screen);
    const SbVec2s size = region.getWindowSize();
    return QPoint(int(screen[0] * size[0]), int((1 - screen[1]) * size[1]));
}

void
drag(const QPoint& from, const QPoint& to)
{
    mouse(QEvent::MouseMove, from);
    mouse(QEvent::MouseButtonPress, from);
    const int steps = 8;
    for (int i = 1; i <= steps; i++)
        mouse(QEvent::MouseMove, from + (to - from) * i / steps);
    mouse(QEvent::MouseButtonRelease, to);
    settle();
}

std::string
shotDir()
{
    static QTemporaryDir temporary;
    const char* dir = std::getenv("ZEMBREL_SHOT_DIR");
    return dir != nullptr ? dir : temporary.path().toStdString();
}

// The pieces of the coupler-curve example, in scene order.
struct FourBar {
    RotorMotor* motor;
    Wheel* crank;
    DoubleStrut* coupler;
    Arrow* pointer;
};

FourBar
fourBarOfScene()
{
    FourBar f{};
    SoSeparator* scene = ZembrelApp::world->getScene();
    for (int i = 0; i < scene->getNumChildren(); i++) {
        SoNode* n = scene->getChild(i);
        if (n->isOfType(RotorMotor::getClassTypeId()))
            f.motor = static_cast<RotorMotor*>(n);
        else if (n->isOfType(Wheel::getClassTypeId()))
            f.crank = static_cast<Wheel*>(n);
        else if (n->isOfType(DoubleStrut::getClassTypeId()))
            f.coupler = static_cast<DoubleStrut*>(n);
        else if (n->isOfType(Arrow::getClassTypeId()))
            f.pointer = static_cast<Arrow*>(n);
    }
    return f;
}

// Pixels of a colour, give or take `fuzz` in each channel.
int
countColour(const QImage& image, QColor colour, int fuzz)
{
    int n = 0;
    for (int y = 0; y < image.height(); y++)
        for (int x = 0; x < image.width(); x++) {
            const QColor c = image.pixelColor(x, y);
            if (std::abs(c.red() - colour.red()) <= fuzz &&
                std::abs(c.green() - colour.green()) <= fuzz &&
                std::abs(c.blue() - colour.blue()) <= fuzz)
                n++;
        }
    return n;
}

class ToolsWindowTest : public ::testing::Test {
  protected:
    void SetUp() override
    {
        startProgram();
        ZembrelTools::setTracing(false);
    }
};

TEST_F(ToolsWindowTest, TracedFourBarDrawsClosedCurvesAndSavePictureWritesThem)
{
    openScene("examples/couplerCurve.iv");
    // Closer, as a user would look: the pieces fill the view.
    ZembrelApp::viewer->getCamera()->viewAll(ZembrelApp::world->getScene(),
                                             ZembrelApp::viewer->getViewportRegion());
    settle();
    FourBar f = fourBarOfScene();
    ASSERT_TRUE(f.motor && f.crank && f.coupler && f.pointer);
    ASSERT_TRUE(waitFor([&] { return f.motor->isRunning(); }));

    // The clock in the test's hands from here: the motor moves a 30th of a
    // second per tick however slowly this machine draws, so a turn always
    // takes the same steps.
    SoSFTime* realTime = static_cast<SoSFTime*>(SoDB::getGlobalField("realTime"));
    ASSERT_NE(realTime, nullptr);
    SoDB::enableRealTimeSensor(FALSE);
    auto tick = [&] {
        realTime->setValue(realTime->getValue() + SbTime(1.0 / 30));
        QApplication::processEvents(QEventLoop::AllEvents, 5);
    };
    auto tickUntil = [&](auto done) {
        for (int n = 0; n < 2000; n++) {
            if (done())
                return true;
            tick();
        }
        return false;
    };

    // "Trace" on from the menu, then a click on each point to trace.
    QAction* trace = menuItem("Options", ZembrelTools::traceLabel);
    ASSERT_NE(trace, nullptr);
    trace->trigger();
    ASSERT_TRUE(ZembrelTools::isTracing());
    TraceRecorder* traces = ZembrelTools::getTraces();
    const struct {
        const char* name;
        Axle* axle;
    } points[] = {
        {"crank pin", f.crank->getInertAxle()},
        {"coupler joint", f.coupler->getSharedAxle()},
        {"coupler point", f.pointer->getInertAxle()},
    };
    for (const auto& p : points) {
        SCOPED_TRACE(p.name);
        const int before = traces->getNumTraces();
        const SbVec3f at = p.axle->origin.getValue();
        click(pixelOf(at));
        ASSERT_EQ(traces->getNumTraces(), before + 1);
        // The axle clicked, or one joined to it: it stands where that one
        // stands (the motor has gone on meanwhile).
        const SbVec3f marked = traces->getTracedAxle(before)->origin.getValue();
        const SbVec3f now = p.axle->origin.getValue();
        EXPECT_LT(SbVec2f(marked[0] - now[0], marked[1] - now[1]).length(), 1e-3f);
    }
    // A click where there is no axle marks nothing.
    click(QPoint(3, 3));
    EXPECT_EQ(traces->getNumTraces(), 3);
    trace->trigger();
    EXPECT_FALSE(ZembrelTools::isTracing());

    // One full turn of the crank, and a little more.
    Axle* driven = f.motor->getAxle();
    const float start = driven->zRotation.getValue();
    ASSERT_TRUE(tickUntil([&] { return driven->zRotation.getValue() - start > 2 * M_PI + 0.3; }));
    // The longest segment each line is drawn with: one step of the motor.
    float step[3] = {0, 0, 0};
    for (int t = 0; t < 3; t++) {
        SCOPED_TRACE(points[t].name);
        const TracePath& path = traces->getPath(t);
        ASSERT_GT(path.size(), 30);
        int i = 0;
        for (int32_t length : path.stripLengths()) {
            for (int k = 1; k < length; k++)
                step[t] = std::max(step[t], (path[i + k] - path[i + k - 1]).length());
            i += length;
        }
        // And the line goes somewhere.
        float farthest = 0;
        for (int k = 0; k < path.size(); k++)
            farthest = std::max(farthest, (path[k] - path[0]).length());
        EXPECT_GT(farthest, 5 * step[t]);
    }
    // Closed: wherever the mechanism goes on to, each point is on its line
    // (within a step of a position kept).
    for (int tick = 0; tick < 10; tick++) {
        const float now = driven->zRotation.getValue();
        ASSERT_TRUE(tickUntil([&] { return driven->zRotation.getValue() > now; }));
        for (int t = 0; t < 3; t++) {
            const SbVec3f at = traces->getTracedAxle(t)->origin.getValue();
            const TracePath& path = traces->getPath(t);
            float nearest = 1e9f;
            for (int k = 0; k < path.size(); k++)
                nearest = std::min(nearest, (path[k] - at).length());
            EXPECT_LE(nearest, step[t]) << points[t].name << " at tick " << tick;
        }
    }

    // Stopped, so that the window and the picture show the same moment.
    f.motor->getOnOffButton()->isOn = FALSE;
    SoDB::enableRealTimeSensor(TRUE);
    settle();

    // "Save picture..." through the file dialog.
    const std::string path = shotDir() + "/couplerCurves.png";
    QAction* save = menuItem("File", ZembrelTools::savePictureLabel);
    ASSERT_NE(save, nullptr);
    save->trigger();
    QFileDialog* dialog = ZembrelApp::fileDialog;
    ASSERT_NE(dialog, nullptr);
    ASSERT_TRUE(waitFor([&] { return dialog->isVisible(); }));
    dialog->selectFile(QString::fromStdString(path));
    static_cast<QDialog*>(dialog)->accept();
    settle();
    QImage picture(QString::fromStdString(path));
    ASSERT_FALSE(picture.isNull()) << path;
    std::printf("picture in %s\n", path.c_str());
    const SbVec2s size = ZembrelApp::viewer->getViewportRegion().getWindowSize();
    EXPECT_EQ(picture.width(), size[0]);
    EXPECT_EQ(picture.height(), size[1]);
    std::set<QRgb> colours;
    for (int y = 0; y < picture.height(); y += 3)
        for (int x = 0; x < picture.width(); x += 3)
            colours.insert(picture.pixel(x, y));
    EXPECT_GT(colours.size(), 50u);
    // The three curves in their colours, lit (where the pieces do not hide
    // them).
    for (int t = 0; t < 3; t++) {
        const SbColor c = traces->getColor(t);
        const QColor expected(int(c[0] * 255), int(c[1] * 255), int(c[2] * 255));
        EXPECT_GT(countColour(picture, expected, 80), 60) << points[t].name;
    }
    // What the window shows.
    const QImage shown = glWidget()->screen()->grabWindow(glWidget()->winId()).toImage();
    ASSERT_EQ(shown.size(), picture.size());
    int differ = 0;
    for (int y = 0; y < picture.height(); y++)
        for (int x = 0; x < picture.width(); x++)
            differ += (shown.pixel(x, y) & 0xffffff) != (picture.pixel(x, y) & 0xffffff);
    EXPECT_LT(differ, picture.width() * picture.height() / 100);
}

TEST_F(ToolsWindowTest, SavePictureWhereNoFileCanBeMadeShowsTheWriteErrorDialog)
{
    const char* path = "/nonexistent-folder/picture.png";
    EXPECT_FALSE(ZembrelTools::writePicture(path));
    QMessageBox* shown = nullptr;
    ASSERT_TRUE(waitFor([&] {
        for (QWidget* w : QApplication::topLevelWidgets())
            if (QMessageBox* box = qobject_cast<QMessageBox*>(w))
                if (box->isVisible())
                    shown = box;
        return shown != nullptr;
    }));
    EXPECT_EQ(shown->windowTitle(), "File Write Error Dialog");
    EXPECT_EQ(shown->text(), QString("Error creating file: ") + path);
    shown->close();
    settle();
}

TEST_F(ToolsWindowTest, APaletteAddAndAMenuDeleteAreOneStepOfUndoEach)
{
    openScene("examples/fourbar.iv");
    const std::string before = linktest::writeScene(ZembrelApp::world->getScene());
    const int pieces = ZembrelApp::world->getScene()->getNumChildren();
    // The second button of the palette: a double strut.
    click(pixelOfButton(1), ZembrelApp::palette->getRenderArea()->getGLWidget());
    settle();
    ASSERT_EQ(ZembrelApp::world->getScene()->getNumChildren(), pieces + 1);
    EXPECT_TRUE(ZembrelApp::world->getCurrentPiece()->isOfType(DoubleStrut::getClassTypeId()));
    const std::string added = linktest::writeScene(ZembrelApp::world->getScene());
    // Edit > Delete takes it away again.
    QAction* remove = menuItem("Edit", "Delete");
    ASSERT_NE(remove, nullptr);
    remove->trigger();
    settle();
    ASSERT_EQ(ZembrelApp::world->getScene()->getNumChildren(), pieces);
    EXPECT_EQ(ZembrelTools::getHistory()->getNumUndoSteps(), 2);

    ZembrelTools::undo();
    EXPECT_EQ(linktest::writeScene(ZembrelApp::world->getScene()), added);
    ZembrelTools::undo();
    EXPECT_EQ(linktest::writeScene(ZembrelApp::world->getScene()), before);
    EXPECT_FALSE(ZembrelTools::getHistory()->canUndo());
}

TEST_F(ToolsWindowTest, AWrongJoinMadeWithTheMouseIsUndoneAndRedone)
{
    openScene("examples/fourbar.iv");
    const std::string before = linktest::writeScene(ZembrelApp::world->getScene());
    FourBar f = fourBarOfScene();
    ASSERT_TRUE(f.crank && f.coupler);
    // The rocker's pivot dropped onto the crank's centre: a wrong join.
    Axle* pivot = f.coupler->getStrut2()->getEndPointAxle();
    const SbVec3f from = pivot->origin.getValue();
    const SbVec3f onto = f.crank->getOriginAxle()->origin.getValue();
    drag(pixelOf(from), pixelOf(SbVec3f(onto[0] + 0.1f, onto[1], from[2])));
    ASSERT_EQ(pivot->getLeader(), f.crank->getOriginAxle());
    const std::string joined = linktest::writeScene(ZembrelApp::world->getScene());

    QAction* undo = menuItem("Edit", ZembrelTools::undoLabel);
    QAction* redo = menuItem("Edit", ZembrelTools::redoLabel);
    ASSERT_TRUE(undo && redo);
    EXPECT_EQ(undo->shortcut(), QKeySequence("Ctrl+Z"));
    EXPECT_EQ(redo->shortcut(), QKeySequence("Ctrl+Shift+Z"));
    undo->trigger();
    settle();
    EXPECT_EQ(linktest::writeScene(ZembrelApp::world->getScene()), before);
    redo->trigger();
    settle();
    EXPECT_EQ(linktest::writeScene(ZembrelApp::world->getScene()), joined);
    undo->trigger();
    settle();
    f = fourBarOfScene();
    EXPECT_EQ(f.coupler->getStrut2()->getEndPointAxle()->getLeader(), nullptr);
}

}  // namespace
