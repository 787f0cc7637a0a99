// bench_traces: what traced axles cost a running motor mechanism.
//
// The mechanism is the motor four-bar of zembrel/examples/couplerCurve.iv
// (a motor turning a crank that drives a double strut, and an arrow
// carrying a point of the coupler), with its crank pin, its coupler joint
// and its coupler point traced, or with nothing traced.  The worst case
// beside it: three free axles moved on spirals that never come back to a
// place, whose traces hold their full number of positions.  A frame is what
// the running program does at each tick of the real-time clock: the clock
// advances by the tick (the motor turns the crank), the delay queue runs
// (the traces take their positions) and the scene is drawn.  The traces
// run long enough first to fill up; one that runs over its own line keeps
// one curve (see TracePath), and that is the state measured.
//
// Headless, "drawn" is a bounding-box traversal of the whole graph (which
// reads every driven transform and every trace point, as a render does).
// With a display (run under tools/with-xvfb), the same frames are also
// drawn for real in the program's viewer, as fast as it draws them (the
// viewer redraws when the delay queue runs after a tick, as in the
// program), and the frame rates with and without traces are compared.  The frames run in
// blocks of 25, with and without the traces in turn, and the median block
// of each counts.
//
//   bench_traces [FRAMES]

#include "Arrow.h"
#include "Axle.h"
#include "DisplayCheck.h"
#include "DoubleStrut.h"
#include "RotorMotor.h"
#include "TraceRecorder.h"
#include "Wheel.h"
#include "WorldInfo.h"
#include "ZembrelApp.h"
#include "ZembrelClasses.h"

#include <Inventor/SbViewportRegion.h>
#include <Inventor/SoDB.h>
#include <Inventor/SoInput.h>
#include <Inventor/Qt/SoQt.h>
#include <Inventor/Qt/viewers/SoQtExaminerViewer.h>
#include <Inventor/actions/SoGetBoundingBoxAction.h>
#include <Inventor/fields/SoSFTime.h>
#include <Inventor/actions/SoGLRenderAction.h>
#include <Inventor/nodes/SoCallback.h>
#include <Inventor/nodes/SoCamera.h>
#include <Inventor/nodes/SoSeparator.h>
#include <Inventor/sensors/SoSensorManager.h>

#include <QApplication>
#include <QWidget>

#include <algorithm>
#include <cmath>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <functional>
#include <vector>

namespace {

const char* const sceneFile = "zembrel/examples/couplerCurve.iv";
const double tick = 0.03;  // seconds, the program's real-time interval

struct Mechanism {
    WorldInfo* world = nullptr;
    TraceRecorder* traces = nullptr;
    // The four-bar's crank pin, coupler joint and coupler point.
    Axle* fourBar[3] = {};
    // Three free axles that wander on outward spirals, never on a place
    // twice: their traces fill up to their bound.
    Axle* wanderers[3] = {};
    Axle** traced = fourBar;
};

long ticks = 0;
Mechanism* moved = nullptr;

bool
loadResources()
{
    SoInput in;
    if (!in.openFile("zembrel/linkagesResourceFile.iv", TRUE))
        return false;
    SoSeparator* resources = SoDB::readAll(&in);
    if (resources == nullptr)
        return false;
    resources->ref();  // kept for the run: the pieces use its named nodes
    return true;
}

bool
build(Mechanism& m)
{
    SoInput in;
    if (!in.openFile(sceneFile))
        return false;
    SoSeparator* scene = SoDB::readAll(&in);
    if (scene == nullptr)
        return false;
    m.world = new WorldInfo;
    m.world->setScene(scene);
    m.traces = new TraceRecorder;
    m.world->getRoot()->addChild(m.traces->getRoot());
    for (int i = 0; i < scene->getNumChildren(); i++) {
        SoNode* n = scene->getChild(i);
        if (n->isOfType(Wheel::getClassTypeId()))
            m.fourBar[0] = static_cast<Wheel*>(n)->getInertAxle();
        else if (n->isOfType(DoubleStrut::getClassTypeId()))
            m.fourBar[1] = static_cast<DoubleStrut*>(n)->getSharedAxle();
        else if (n->isOfType(Arrow::getClassTypeId()))
            m.fourBar[2] = static_cast<Arrow*>(n)->getInertAxle();
    }
    for (Axle*& a : m.wanderers) {
        m.world->addNewAxle();
        a = static_cast<Axle*>(m.world->getCurrentPiece());
    }
    moved = &m;
    return m.fourBar[0] && m.fourBar[1] && m.fourBar[2];
}

void
wander(Mechanism& m)
{
    for (int i = 0; i < 3; i++) {
        const float angle = 0.05f * ticks + 2.1f * i;
        const float radius = 0.5f + 0.0005f * ticks;
        m.wanderers[i]->origin =
            SbVec3f(6 + 3 * i + radius * std::cos(angle), 2 + radius * std::sin(angle), 0);
    }
}

// One tick of the clock and the sensors it wakes, as the main loop runs
// them between two redraws.
void
advance()
{
    SoSFTime* realTime = static_cast<SoSFTime*>(SoDB::getGlobalField("realTime"));
    realTime->setValue(realTime->getValue() + SbTime(tick));
    ticks++;
    if (moved != nullptr)
        wander(*moved);
    SoDB::getSensorManager()->processDelayQueue(FALSE);
}

// Marks three axles and runs the mechanism long enough for any trace to
// fill up (one that draws the same line over again keeps one curve).
void
markAndFill(Mechanism& m, Axle** axles)
{
    m.traces->clearAll();
    m.traced = axles;
    for (int i = 0; i < 3; i++)
        m.traces->mark(axles[i]);
    for (int i = 0; i < TraceRecorder::maxPoints + 100; i++)
        advance();
}

// The traces drawn and taking positions, or out of the graph and deaf.
void
showTraces(Mechanism& m, bool on)
{
    SoSeparator* root = m.world->getRoot();
    const bool shown = root->findChild(m.traces->getRoot()) >= 0;
    if (on && !shown)
        root->addChild(m.traces->getRoot());
    if (!on && shown)
        root->removeChild(m.traces->getRoot());
    for (int i = 0; i < m.traces->getNumTraces(); i++)
        m.traces->setTracedAxle(i, on ? m.traced[i] : nullptr);
}

// Seconds per frame of `frames` frames, each a tick and a drawing.
double
run(int frames, const std::function<void()>& draw)
{
    draw();
    const auto t0 = std::chrono::steady_clock::now();
    for (int f = 0; f < frames; f++) {
        advance();
        draw();
    }
    const auto t1 = std::chrono::steady_clock::now();
    return std::chrono::duration<double>(t1 - t0).count() / frames;
}

void
countRenderCB(void* count, SoAction* action)
{
    if (action->isOfType(SoGLRenderAction::getClassTypeId()))
        ++*static_cast<long*>(count);
}

double
median(std::vector<double> v)
{
    std::sort(v.begin(), v.end());
    return v[v.size() / 2];
}

// Blocks of frames without and with the traces in turn, so that both see
// the same moments of a shared machine: the median frame time of each.
void
compare(Mechanism& m, int frames, const std::function<void()>& draw, double& plain, double& traced)
{
    const int block = 25;
    std::vector<double> without, with;
    for (int b = 0; b < 2 * std::max(1, frames / block); b++) {
        showTraces(m, b % 2 == 1);
        (b % 2 == 1 ? with : without).push_back(run(block, draw));
    }
    showTraces(m, true);
    plain = median(without);
    traced = median(with);
}

void
report(const char* what, double plain, double traced)
{
    std::printf("%-34s %10.3f %10.3f %9.1f %9.1f %+8.1f%%\n", what, plain * 1e3, traced * 1e3,
                1 / plain, 1 / traced, (plain / traced - 1) * 100);
}

}  // namespace

int
main(int argc, char** argv)
{
    const int frames = argc > 1 ? std::max(10, std::min(100000, std::atoi(argv[1]))) : 2000;
    const bool window = DisplayCheck::isDisplayNamed();
    QWidget* top = nullptr;
    if (window) {
        top = SoQt::init(argc, argv, "bench_traces", "Inventor");
        if (top == nullptr)
            return 1;
    }
    initZembrelClasses();
    if (!loadResources())
        std::fprintf(stderr, "bench_traces: no resource file, pieces without geometry\n");
    Mechanism m;
    if (!build(m)) {
        std::fprintf(stderr, "bench_traces: cannot read %s (run from the top folder)\n", sceneFile);
        return 1;
    }

    std::printf("%d frames; traces keep at most %d positions each\n", frames,
                TraceRecorder::maxPoints);
    std::printf("%-34s %10s %10s %9s %9s %9s\n", "traced, drawn", "ms plain", "ms traced",
                "fps plain", "fps traced", "fps diff");
    struct Case {
        const char* name;
        Axle** axles;
    };
    const Case cases[] = {{"four-bar", m.fourBar}, {"never repeating", m.wanderers}};
    SoGetBoundingBoxAction box(SbViewportRegion(520, 400));
    auto bounds = [&] { box.apply(m.world->getRoot()); };
    double plain, traced;
    for (const Case& c : cases) {
        markAndFill(m, c.axles);
        char what[80];
        std::snprintf(what, sizeof what, "%s (%d %d %d), bounding box", c.name,
                      m.traces->getNumPoints(0), m.traces->getNumPoints(1),
                      m.traces->getNumPoints(2));
        compare(m, frames, bounds, plain, traced);
        report(what, plain, traced);
    }

    if (!window) {
        std::printf("(no display: run under tools/with-xvfb for the frames drawn in a window)\n");
        return 0;
    }
    // The program's own form and viewer, at the program's size.
    QWidget* form = ZembrelApp::buildForm(top);
    SoQtExaminerViewer* viewer = ZembrelApp::buildViewer(form, nullptr);
    viewer->setSceneGraph(m.world->getRoot());
    viewer->getCamera()->viewAll(m.world->getScene(), viewer->getViewportRegion());
    form->show();
    SoQt::show(top);
    for (int i = 0; i < 50; i++)
        QApplication::processEvents();
    // The viewer draws as the program's does: once for each tick, when the
    // delay queue runs its redraw.  A callback node at the end of the graph
    // counts the frames drawn.
    long rendered = 0;
    SoCallback* counter = new SoCallback;
    counter->setCallback(countRenderCB, &rendered);
    m.world->getRoot()->addChild(counter);
    const int drawn = std::max(10, frames / 4);
    const std::function<void()> drawnByTheViewer = [] {};
    for (const Case& c : cases) {
        markAndFill(m, c.axles);
        rendered = 0;
        const long ticksBefore = ticks;
        compare(m, drawn, drawnByTheViewer, plain, traced);
        char what[80];
        std::snprintf(what, sizeof what, "%s, in the viewer", c.name);
        report(what, plain, traced);
        std::printf("  (%ld frames drawn for %ld ticks)\n", rendered, ticks - ticksBefore);
    }
    return 0;
}
