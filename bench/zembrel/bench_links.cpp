// bench_links: the cost of one step of a running mechanism against its
// size, and what the change-only engine writers save.
//
// The mechanism is a row of wheels; a double strut joins each wheel's rim
// axle to the centre of the next wheel.  N pieces are N/2 wheels and N/2
// double struts.  A step turns every wheel a little (as motors would) and
// then traverses the scene for its bounding box, which reads every driven
// transform as a render would.  The same run with every engine write
// forced shows how much of the step the change-only writers save.

#include "Axle.h"
#include "CheckingEngine.h"
#include "DoubleStrut.h"
#include "Strut.h"
#include "Wheel.h"
#include "ZembrelClasses.h"

#include <Inventor/SbViewportRegion.h>
#include <Inventor/SoDB.h>
#include <Inventor/SoInput.h>
#include <Inventor/actions/SoGetBoundingBoxAction.h>
#include <Inventor/nodes/SoSeparator.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <vector>

namespace {

const float kSpacing = 3.5f;  // between wheel centres
const float kStep = 0.03f;    // radians per step

struct Mechanism {
    SoSeparator* root;
    std::vector<Wheel*> wheels;
};

void
loadResources()
{
    const char* candidates[] = {"zembrel/linkagesResourceFile.iv", "linkagesResourceFile.iv"};
    for (const char* name : candidates) {
        SoInput in;
        if (!in.openFile(name, TRUE))
            continue;
        SoSeparator* res = SoDB::readAll(&in);
        if (res) {
            res->ref();  // kept for the run: the pieces use its named nodes
            return;
        }
    }
    std::fprintf(stderr, "bench_links: no linkagesResourceFile.iv, pieces without geometry\n");
}

Mechanism
build(int pieces)
{
    Mechanism m;
    m.root = new SoSeparator;
    m.root->ref();
    const int wheels = pieces / 2;
    const int struts = pieces - wheels;
    for (int i = 0; i < wheels; i++) {
        Wheel* w = new Wheel;
        w->radius = 1.0f;
        w->getOriginAxle()->origin = SbVec3f(i * kSpacing, 1.5f, 0);
        w->getOriginAxle()->zRotation = 0.37f * i;
        m.root->addChild(w);
        m.wheels.push_back(w);
    }
    for (int i = 0; i < struts; i++) {
        DoubleStrut* d = new DoubleStrut;
        d->size1 = 2.5f;
        d->size2 = 2.5f;
        m.root->addChild(d);
        Axle* start = d->getStrut1()->getOriginAxle();
        Axle* end = d->getStrut2()->getEndPointAxle();
        Wheel* w = m.wheels[i % wheels];
        start->follow(w->getInertAxle(), FALSE);
        if (i + 1 < wheels)
            end->follow(m.wheels[i + 1]->getOriginAxle(), FALSE);
        else
            end->origin = SbVec3f((i + 1) * kSpacing, 1.5f, 0);
    }
    return m;
}

// Every axle of the mechanism, for the runs that only read positions.
std::vector<Axle*>
allAxles(Mechanism& m)
{
    std::vector<Axle*> axles;
    for (int i = 0; i < m.root->getNumChildren(); i++) {
        SbPList* list = static_cast<MechPiece*>(m.root->getChild(i))->getAxlePtrs();
        for (int k = 0; k < list->getLength(); k++)
            axles.push_back(static_cast<Axle*>((*list)[k]));
    }
    return axles;
}

enum Reading { TRAVERSE, AXLES_ONLY };

// Seconds per step over the given number of steps.  A step turns every
// wheel, then reads the mechanism: a bounding-box traversal reads every
// driven transform as a render does; reading the axles alone pulls the
// link engines and skips the drawing nodes.
double
run(Mechanism& m, int steps, Reading reading)
{
    SoGetBoundingBoxAction bbox(SbViewportRegion(640, 480));
    const std::vector<Axle*> axles = allAxles(m);
    auto read = [&]() {
        if (reading == TRAVERSE) {
            bbox.apply(m.root);
        } else {
            for (Axle* a : axles)
                a->origin.getValue();
        }
    };
    read();
    const auto t0 = std::chrono::steady_clock::now();
    for (int s = 0; s < steps; s++) {
        for (Wheel* w : m.wheels) {
            SoSFFloat& z = w->getOriginAxle()->zRotation;
            z.setValue(z.getValue() + kStep);
        }
        read();
    }
    const auto t1 = std::chrono::steady_clock::now();
    return std::chrono::duration<double>(t1 - t0).count() / steps;
}

// The best of a few alternating runs with and without forced writes, so
// that both see the same machine state.
void
measure(Mechanism& m, int steps, Reading reading, double& checked, double& forced)
{
    checked = forced = 1e30;
    for (int rep = 0; rep < 3; rep++) {
        CheckingEngine::setForceWrites(FALSE);
        checked = std::min(checked, run(m, steps, reading));
        CheckingEngine::setForceWrites(TRUE);
        forced = std::min(forced, run(m, steps, reading));
    }
    CheckingEngine::setForceWrites(FALSE);
}

}  // namespace

int
main()
{
    initZembrelClasses();
    loadResources();

    const int sizes[] = {50, 200, 800};
    std::printf("bench_links: N pieces = N/2 wheels + N/2 double struts, every wheel turned\n"
                "%.2f rad per step; best of 3 runs, change-only writes vs forced writes\n\n",
                kStep);
    std::printf("%-16s %7s %12s %12s %8s %13s\n", "read per step", "pieces", "step (ms)",
                "forced (ms)", "saved", "us per piece");
    const Reading readings[] = {TRAVERSE, AXLES_ONLY};
    for (Reading reading : readings) {
        for (int n : sizes) {
            const int steps = std::max(4, 4000 / n);
            Mechanism m = build(n);
            run(m, 2, reading);
            double checked, forced;
            measure(m, steps, reading, checked, forced);
            m.root->unref();
            std::printf("%-16s %7d %12.3f %12.3f %7.1f%% %13.2f\n",
                        reading == TRAVERSE ? "bounding box" : "axles only", n, checked * 1e3,
                        forced * 1e3, 100.0 * (forced - checked) / forced, checked * 1e6 / n);
        }
    }
    return 0;
}
