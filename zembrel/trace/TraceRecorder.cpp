/*
 * Follows the origins of marked axles and redraws a line set for each as they move. mark builds a
 * trace and its nodes, and attach ties it to an axle through a field sensor. A change of origin
 * then runs from originChangedCB through originChanged and take into the trace's TracePath, and
 * draw copies the path to the nodes when it has changed. Traces are addressed by their index in
 * the vector, so removing one shifts those after it.
 */
#include "TraceRecorder.h"

#include "Axle.h"
#include "WorldInfo.h"

#include <Inventor/SbViewVolume.h>
#include <Inventor/nodes/SoCoordinate3.h>
#include <Inventor/nodes/SoDrawStyle.h>
#include <Inventor/nodes/SoLineSet.h>
#include <Inventor/nodes/SoMaterial.h>
#include <Inventor/nodes/SoNormal.h>
#include <Inventor/nodes/SoNormalBinding.h>
#include <Inventor/nodes/SoPickStyle.h>
#include <Inventor/nodes/SoSeparator.h>
#include <Inventor/sensors/SoFieldSensor.h>

namespace {

// Colours that none of the pieces, the table or the error display use, so
// a trace stands out from what it is drawn over.
const SbColor traceColours[] = {
    SbColor(1.0f, 0.5f, 0.0f),    // orange
    SbColor(0.9f, 0.0f, 0.9f),    // magenta
    SbColor(1.0f, 0.9f, 0.0f),    // yellow
    SbColor(0.0f, 0.85f, 0.9f),   // cyan
    SbColor(0.55f, 0.35f, 1.0f),  // violet
    SbColor(0.95f, 0.95f, 0.95f)  // white
};
const int numColours = int(sizeof(traceColours) / sizeof(traceColours[0]));

}  // namespace

TraceRecorder::TraceRecorder()
{
    root = new SoSeparator;
    root->ref();
    root->setName("traces");

    // These property nodes go in ahead of any trace group, because Inventor state set by a child
    // reaches the siblings after it.
    SoPickStyle* pickStyle = new SoPickStyle;
    pickStyle->style = SoPickStyle::UNPICKABLE;
    root->addChild(pickStyle);
    SoDrawStyle* drawStyle = new SoDrawStyle;
    drawStyle->lineWidth = lineWidth;
    root->addChild(drawStyle);
    SoNormalBinding* normalBinding = new SoNormalBinding;
    normalBinding->value = SoNormalBinding::OVERALL;
    root->addChild(normalBinding);
    SoNormal* normal = new SoNormal;
    normal->vector.setValue(SbVec3f(0, 0, 1));
    root->addChild(normal);
}

TraceRecorder::~TraceRecorder()
{
    // Removing a trace takes its group out of root, so this must come before root is released.
    clearAll();
    root->unref();
}

int
TraceRecorder::find(const Axle* axle) const
{
    // Waiting traces hold a null axle; without this test a search for null would find one of them.
    if (axle == nullptr)
        return -1;
    for (size_t i = 0; i < traces.size(); i++)
        if (traces[i]->axle == axle)
            return int(i);
    return -1;
}

int
TraceRecorder::freeColour() const
{
    // With colours 0 and 2 in use the answer is 1. With all six in use the count decides: six
    // traces give 6 % 6 = 0, a seventh 7 % 6 = 1. The new trace is not in the list yet when mark
    // asks.
    for (int c = 0; c < numColours; c++) {
        bool taken = false;
        for (const Trace* t : traces)
            taken = taken || t->colour == c;
        if (!taken)
            return c;
    }
    return int(traces.size()) % numColours;
}

void
TraceRecorder::mark(Axle* axle)
{
    if (axle == nullptr || isMarked(axle))
        return;
    // The values follow the order of the fields in Trace. The axle starts as null so that attach
    // sees a change and takes its reference.
    Trace* t = new Trace{this,    nullptr, -1,      0,       nullptr,
                         nullptr, nullptr, nullptr, nullptr, TracePath(maxPoints)};
    t->colour = freeColour();
    // At its default priority the sensor waits in the delay queue, so several changes of origin
    // before the queue runs lead to one call, with the latest position.
    t->sensor = new SoFieldSensor(originChangedCB, t);

    t->group = new SoSeparator;
    t->material = new SoMaterial;
    t->material->diffuseColor.setValue(traceColours[t->colour]);
    t->group->addChild(t->material);
    t->coordinates = new SoCoordinate3;
    t->coordinates->point.setNum(0);
    t->group->addChild(t->coordinates);
    t->line = new SoLineSet;
    t->line->numVertices.setNum(0);
    t->group->addChild(t->line);
    root->addChild(t->group);

    traces.push_back(t);
    // This comes last because attach records the first position and draws it at once, which needs
    // the sensor, the coordinates and the line in place.
    attach(t, axle);
}

void
TraceRecorder::unmark(Axle* axle)
{
    const int i = find(axle);
    if (i >= 0)
        remove(i);
}

bool
TraceRecorder::toggleMark(Axle* axle)
{
    if (axle == nullptr)
        return false;
    if (isMarked(axle)) {
        unmark(axle);
        return false;
    }
    mark(axle);
    return true;
}

void
TraceRecorder::remove(int index)
{
    Trace* t = traces[size_t(index)];
    traces.erase(traces.begin() + index);
    // Detaches the sensor and gives up the axle's reference while both are still there; the sensor
    // and the trace can be deleted only after that.
    attach(t, nullptr);
    delete t->sensor;
    root->removeChild(t->group);
    delete t;
}

void
TraceRecorder::clearTraces()
{
    for (Trace* t : traces) {
        // A waiting trace ends up empty but keeps its place, its colour and its tag.
        t->path.clear();
        if (t->axle != nullptr)
            t->path.add(t->axle->origin.getValue(), TracePath::newStrip);
        draw(t);
    }
}

void
TraceRecorder::clearAll()
{
    while (!traces.empty())
        remove(int(traces.size()) - 1);
}

Axle*
TraceRecorder::getTracedAxle(int trace) const
{
    if (trace < 0 || trace >= getNumTraces())
        return nullptr;
    return traces[size_t(trace)]->axle;
}

void
TraceRecorder::setTracedAxle(int trace, Axle* axle)
{
    // If trace 0 follows an axle and trace 1 is given the same one, trace 1 ends up waiting with
    // null, and its former axle is let go.
    if (trace < 0 || trace >= getNumTraces())
        return;
    // One trace per axle: an axle that has a trace already keeps that one.
    if (axle != nullptr && find(axle) >= 0 && find(axle) != trace)
        axle = nullptr;
    attach(traces[size_t(trace)], axle);
}

long
TraceRecorder::getTag(int trace) const
{
    if (trace < 0 || trace >= getNumTraces())
        return -1;
    return traces[size_t(trace)]->tag;
}

void
TraceRecorder::setTag(int trace, long tag)
{
    if (trace >= 0 && trace < getNumTraces())
        traces[size_t(trace)]->tag = tag;
}

const TracePath&
TraceRecorder::getPath(int trace) const
{
    // Static, so that the reference returned for a bad index stays valid after the call.
    static const TracePath none(TraceRecorder::maxPoints);
    if (trace < 0 || trace >= getNumTraces())
        return none;
    return traces[size_t(trace)]->path;
}

int
TraceRecorder::getNumPoints(int trace) const
{
    if (trace < 0 || trace >= getNumTraces())
        return 0;
    return traces[size_t(trace)]->path.size();
}

int
TraceRecorder::getNumStrips(int trace) const
{
    if (trace < 0 || trace >= getNumTraces())
        return 0;
    return traces[size_t(trace)]->path.numStrips();
}

SbVec3f
TraceRecorder::getPoint(int trace, int i) const
{
    // getNumPoints is 0 for a bad trace index, so this one test covers both arguments.
    if (i < 0 || i >= getNumPoints(trace))
        return SbVec3f(0, 0, 0);
    return traces[size_t(trace)]->path[i];
}

SbColor
TraceRecorder::getColor(int trace) const
{
    if (trace < 0 || trace >= getNumTraces())
        return SbColor(0, 0, 0);
    return traceColours[traces[size_t(trace)]->colour];
}

void
TraceRecorder::attach(Trace* t, Axle* axle)
{
    // Giving a trace the axle it already has changes nothing, so its strip goes on unbroken.
    if (axle == t->axle)
        return;
    t->sensor->detach();
    // The new axle is referenced before the old one is released, in case letting go of the old one
    // would otherwise free the new one too.
    if (axle != nullptr)
        axle->ref();
    if (t->axle != nullptr)
        t->axle->unref();
    t->axle = axle;
    if (axle == nullptr)
        return;
    t->sensor->attach(&axle->origin);
    // The new axle may stand elsewhere than the old one was last seen (the
    // scene was read back as it was before a drag): the line goes on from
    // there without a stroke across the jump.
    take(t, axle->origin.getValue(), TracePath::newStrip);
}

void
TraceRecorder::take(Trace* t, const SbVec3f& position, TracePath::Continuation how)
{
    if (t->path.add(position, how))
        draw(t);
}

void
TraceRecorder::draw(Trace* t)
{
    // The whole line is copied each time: once the path is full, dropping the oldest position
    // moves every index.
    SoMFVec3f& points = t->coordinates->point;
    const int n = t->path.size();
    points.setNum(n);
    SbVec3f* values = points.startEditing();
    for (int i = 0; i < n; i++)
        values[i] = t->path[i];
    points.finishEditing();
    const std::vector<int32_t> strips = t->path.stripLengths();
    // setValues overwrites entries but does not shorten the field, so setNum has to cut it. Going
    // from 5, 3, 2 to 5, 4 would otherwise leave the 2 behind as a third strip.
    t->line->numVertices.setValues(0, int(strips.size()), strips.data());
    t->line->numVertices.setNum(int(strips.size()));
}

void
TraceRecorder::originChangedCB(void* trace, SoSensor*)
{
    Trace* t = static_cast<Trace*>(trace);
    t->recorder->originChanged(t);
}

void
TraceRecorder::originChanged(Trace* t)
{
    if (t->axle == nullptr)
        return;
    // The sensor hears every notification of origin, also those that leave
    // it where it was (an engine re-evaluated, connections rebuilt while
    // the scene is written): only a move adds a position.
    const SbVec3f position = t->axle->origin.getValue();
    // The distance is taken from the last position kept, not the last one heard of, so slow
    // creeping adds up: in steps of 0.00004 along a line, the third, at 0.00012, goes on to the
    // path. The size test comes first because last() needs a position.
    if (t->path.size() > 0 && (position - t->path.last()).length() < minStep)
        return;
    take(t, position, TracePath::sameStrip);
}

Axle*
TraceRecorder::axleNear(const WorldInfo* world, const SbViewVolume& view, const SbVec2s& windowSize,
                        const SbVec2s& pixel, float radius)
{
    if (world == nullptr)
        return nullptr;
    Axle* best = nullptr;
    float bestDistance = radius, bestDepth = 0;
    // Within this many pixels two axles count as drawn on the same spot.
    const float sameSpot = 0.5f;
    for (int i = 0; i < world->getNumAxles(); i++) {
        Axle* axle = world->getAxle(i);
        SbVec3f screen;
        view.projectToScreen(axle->origin.getValue(), screen);
        // Behind the eye or beyond the far plane: not drawn.
        if (!(screen[2] >= 0 && screen[2] <= 1))
            continue;
        // Screen coordinates count up from the bottom and window pixels down from the top, hence
        // the flip: (0.25, 0.75) in an 800 x 600 window is (200, 150).
        const SbVec2f at(screen[0] * windowSize[0], (1 - screen[1]) * windowSize[1]);
        const float distance = (at - SbVec2f(pixel[0], pixel[1])).length();
        // With the best so far at 5.0 pixels, one at 4.4 wins whatever its depth, while one at 5.3
        // wins only if it is closer to the eye.
        const bool nearer = distance < bestDistance - sameSpot;
        const bool sameButInFront =
            best != nullptr && distance < bestDistance + sameSpot && screen[2] < bestDepth;
        // The null test lets in a first candidate just inside the radius: 11.8 pixels does not
        // beat the starting 12 by more than half a pixel. The radius test keeps the half-pixel
        // allowance from reaching beyond the limit.
        if (distance < radius && (nearer || sameButInFront || best == nullptr)) {
            best = axle;
            bestDistance = distance;
            bestDepth = screen[2];
        }
    }
    return best;
}
