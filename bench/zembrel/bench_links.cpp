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
#include <Inventor/fields/SoSFBool.h>
#include <Inventor/fields/SoSFEnum.h>
#include <Inventor/fields/SoSFInt32.h>
#include <Inventor/fields/SoSFMatrix.h>
#include <Inventor/fields/SoSFRotation.h>
#include <Inventor/fields/SoSFVec2f.h>
#include <Inventor/misc/SoChildList.h>
#include <Inventor/lists/SoFieldList.h>
#include <Inventor/nodes/SoSeparator.h>
#include <Inventor/sensors/SoNodeSensor.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <set>
#include <sstream>
#include <string>
#include <vector>

namespace {

const float kSpacing = 3.5f;  // between wheel centres
const float kStep = 0.03f;    // radians per step

struct Mechanism {
    SoSeparator* root;
    std::vector<Wheel*> wheels;
    // What a step turns: each wheel's axle's zRotation, found once, so
    // that a step costs what the mechanism costs and no part lookups.
    std::vector<SoSFFloat*> turns;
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
        m.turns.push_back(&w->getOriginAxle()->zRotation);
    }
    for (int i = 0; i < struts; i++) {
        DoubleStrut* d = new DoubleStrut;
        d->size1 = 2.5f;
        d->size2 = 2.5f;
        m.root->addChild(d);
        Axle* start = d->getStrut1()->getOriginAxle();
        Axle* end = d->getStrut2()->getEndPointAxle();
        Wheel* w = m.wheels[i % wheels];
        start->follow(w->getInertAxle(), Axle::followIfNew);
        if (i + 1 < wheels)
            end->follow(m.wheels[i + 1]->getOriginAxle(), Axle::followIfNew);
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

// One step: every wheel turns, then the mechanism is read.  Kept out of
// line so that a profiler can collect the steps alone
// (valgrind --tool=callgrind --collect-atstart=no --toggle-collect='*step*').
template <typename Read>
__attribute__((noinline)) void
step(Mechanism& m, Read& read)
{
    for (SoSFFloat* z : m.turns)
        z->setValue(z->getValue() + kStep);
    read();
}

// Counts the changes that reach the top of the scene: every field write
// that notifies (the driven transforms of the links do not) ends there.
void
countCB(void* data, SoSensor*)
{
    ++*static_cast<long*>(data);
}

struct Result {
    double seconds;    // per step
    double changes;    // notifications reaching the scene's root, per step
};

// One run over the given number of steps.  A step turns every wheel, then
// reads the mechanism: a bounding-box traversal reads every driven
// transform as a render does; reading the axles alone pulls the link
// engines and skips the drawing nodes.
Result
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
    long changes = 0;
    SoNodeSensor sensor(countCB, &changes);
    sensor.setPriority(0);
    sensor.attach(m.root);
    const auto t0 = std::chrono::steady_clock::now();
    for (int s = 0; s < steps; s++)
        step(m, read);
    const auto t1 = std::chrono::steady_clock::now();
    sensor.detach();
    return {std::chrono::duration<double>(t1 - t0).count() / steps, (double)changes / steps};
}

// The best of a few alternating runs with and without forced writes, so
// that both see the same machine state.
void
measure(Mechanism& m, int steps, Reading reading, Result& checked, Result& forced)
{
    checked.seconds = forced.seconds = 1e30;
    for (int rep = 0; rep < 3; rep++) {
        CheckingEngine::setForceWrites(FALSE);
        Result c = run(m, steps, reading);
        CheckingEngine::setForceWrites(TRUE);
        Result f = run(m, steps, reading);
        if (c.seconds < checked.seconds)
            checked = c;
        if (f.seconds < forced.seconds)
            forced = f;
    }
    CheckingEngine::setForceWrites(FALSE);
}

// ---- positions, to compare two builds byte for byte ----------------------

void
appendFloat(std::string& out, float f)
{
    char buf[32];
    std::snprintf(buf, sizeof buf, " %a", static_cast<double>(f));
    out += buf;
}

// The value of a field in exact (hexadecimal) form, or false for a field
// of a kind that holds no position (nodes, strings, lists).
bool
appendField(std::string& out, SoField* f)
{
    const SoType t = f->getTypeId();
    if (t == SoSFFloat::getClassTypeId()) {
        appendFloat(out, static_cast<SoSFFloat*>(f)->getValue());
    } else if (t == SoSFVec3f::getClassTypeId()) {
        const SbVec3f v = static_cast<SoSFVec3f*>(f)->getValue();
        for (int i = 0; i < 3; i++)
            appendFloat(out, v[i]);
    } else if (t == SoSFVec2f::getClassTypeId()) {
        const SbVec2f v = static_cast<SoSFVec2f*>(f)->getValue();
        for (int i = 0; i < 2; i++)
            appendFloat(out, v[i]);
    } else if (t == SoSFRotation::getClassTypeId()) {
        const float* q = static_cast<SoSFRotation*>(f)->getValue().getValue();
        for (int i = 0; i < 4; i++)
            appendFloat(out, q[i]);
    } else if (t == SoSFMatrix::getClassTypeId()) {
        const SbMatrix& m = static_cast<SoSFMatrix*>(f)->getValue();
        for (int r = 0; r < 4; r++)
            for (int c = 0; c < 4; c++)
                appendFloat(out, m[r][c]);
    } else if (t == SoSFInt32::getClassTypeId()) {
        out += " " + std::to_string(static_cast<SoSFInt32*>(f)->getValue());
    } else if (t == SoSFBool::getClassTypeId()) {
        out += static_cast<SoSFBool*>(f)->getValue() ? " TRUE" : " FALSE";
    } else if (t.isDerivedFrom(SoSFEnum::getClassTypeId())) {
        out += " " + std::to_string(static_cast<SoSFEnum*>(f)->getValue());
    } else {
        return false;
    }
    return true;
}

// Every node of the mechanism, pieces and their parts alike, each once, in
// depth-first order through the children of groups, switches (all of
// them) and kits.
void
collectNodes(SoNode* node, std::set<SoNode*>& seen, std::vector<SoNode*>& nodes)
{
    if (!node || !seen.insert(node).second)
        return;
    nodes.push_back(node);
    if (SoChildList* children = node->getChildren())
        for (int i = 0; i < children->getLength(); i++)
            collectNodes((*children)[i], seen, nodes);
}

std::vector<SoNode*>
allNodes(SoNode* root)
{
    std::set<SoNode*> seen;
    std::vector<SoNode*> nodes;
    collectNodes(root, seen, nodes);
    return nodes;
}

// Every position, angle, scale, matrix and switch of the mechanism: one
// line per node, the node's type and the values of its fields.
std::string
positions(const std::vector<SoNode*>& nodes)
{
    std::string out;
    for (SoNode* n : nodes) {
        out += n->getTypeId().getName().getString();
        SoFieldList fields;
        n->getFields(fields);
        for (int i = 0; i < fields.getLength(); i++)
            appendField(out, fields[i]);
        out += "\n";
    }
    return out;
}

uint64_t
fnv1a(const std::string& s)
{
    uint64_t h = 1469598103934665603ull;
    for (unsigned char c : s) {
        h ^= c;
        h *= 1099511628211ull;
    }
    return h;
}

// "bench_links --positions PIECES STEPS READING [FILE]": the mechanism's
// positions after every step (a hash each) and in full after the last,
// written out, or compared byte for byte with FILE, a run of another build.
int
runPositions(int argc, char** argv)
{
    if (argc != 5 && argc != 6) {
        std::fprintf(stderr, "usage: bench_links --positions PIECES STEPS READING [FILE]\n");
        return 2;
    }
    const int n = std::max(2, std::min(100000, std::atoi(argv[2])));
    const int steps = std::max(1, std::min(100000, std::atoi(argv[3])));
    const Reading reading = std::atoi(argv[4]) ? AXLES_ONLY : TRAVERSE;
    Mechanism m = build(n);
    const std::vector<SoNode*> nodes = allNodes(m.root);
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
    std::string out = "bench_links positions: " + std::to_string(n) + " pieces, " +
                      std::to_string(steps) + " steps, reading " +
                      (reading == TRAVERSE ? "bounding box" : "axles only") + "\n";
    read();
    for (int s = 0; s < steps; s++) {
        step(m, read);
        char line[64];
        std::snprintf(line, sizeof line, "step %d %016llx\n", s + 1,
                      static_cast<unsigned long long>(fnv1a(positions(nodes))));
        out += line;
    }
    out += positions(nodes);
    m.root->unref();

    if (argc == 5) {
        std::fwrite(out.data(), 1, out.size(), stdout);
        return 0;
    }
    std::ifstream in(argv[5], std::ios::binary);
    if (!in) {
        std::fprintf(stderr, "bench_links: cannot read %s\n", argv[5]);
        return 2;
    }
    std::stringstream before;
    before << in.rdbuf();
    const std::string old = before.str();
    if (old == out) {
        std::printf("positions identical to %s: %zu bytes, %d steps\n", argv[5], out.size(), steps);
        return 0;
    }
    size_t at = 0;
    while (at < old.size() && at < out.size() && old[at] == out[at])
        at++;
    const size_t lineStart = out.rfind('\n', at == 0 ? 0 : at - 1);
    const size_t from = lineStart == std::string::npos ? 0 : lineStart + 1;
    std::printf("positions differ from %s at byte %zu:\n  was: %s\n  now: %s\n", argv[5], at,
                old.substr(from, old.find('\n', from) - from).c_str(),
                out.substr(from, out.find('\n', from) - from).c_str());
    return 1;
}

}  // namespace

int
main(int argc, char** argv)
{
    initZembrelClasses();
    loadResources();

    if (argc > 1 && std::strcmp(argv[1], "--positions") == 0)
        return runPositions(argc, argv);

    // "bench_links PIECES STEPS READING" runs one case once, for a profiler.
    if (argc == 4) {
        const int n = std::max(2, std::min(100000, std::atoi(argv[1])));
        const int steps = std::max(1, std::min(100000, std::atoi(argv[2])));
        const Reading reading = std::atoi(argv[3]) ? AXLES_ONLY : TRAVERSE;
        Mechanism m = build(n);
        run(m, 2, reading);
        const Result r = run(m, steps, reading);
        m.root->unref();
        std::printf("%d pieces: %.3f ms per step\n", n, r.seconds * 1e3);
        return 0;
    }

    const int sizes[] = {50, 200, 800};
    std::printf("bench_links: N pieces = N/2 wheels + N/2 double struts, every wheel turned\n"
                "%.2f rad per step; best of 3 runs, change-only writes vs forced writes\n\n",
                kStep);
    std::printf("%-13s %6s %10s %11s %7s %10s %11s %11s\n", "read per step", "pieces",
                "step (ms)", "forced (ms)", "saved", "us/piece", "changes", "forced");
    const Reading readings[] = {TRAVERSE, AXLES_ONLY};
    for (Reading reading : readings) {
        for (int n : sizes) {
            const int steps = std::max(4, 4000 / n);
            Mechanism m = build(n);
            run(m, 2, reading);
            Result checked = {0, 0}, forced = {0, 0};
            measure(m, steps, reading, checked, forced);
            m.root->unref();
            std::printf("%-13s %6d %10.3f %11.3f %6.1f%% %10.2f %11.0f %11.0f\n",
                        reading == TRAVERSE ? "bounding box" : "axles only", n,
                        checked.seconds * 1e3, forced.seconds * 1e3,
                        100.0 * (forced.seconds - checked.seconds) / forced.seconds,
                        checked.seconds * 1e6 / n, checked.changes, forced.changes);
        }
    }
    return 0;
}
