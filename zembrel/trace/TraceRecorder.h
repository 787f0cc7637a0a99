#ifndef ZEMBREL_TRACE_RECORDER_H
#define ZEMBREL_TRACE_RECORDER_H

// TraceRecorder: the paths that chosen axles draw while the mechanism
// moves, whether a motor turns it or the user drags a piece.  Each marked
// axle has a trace: a line through the positions its origin has taken, in
// the axle's own depth plane, in a colour of its own.  A trace keeps the
// last maxPoints positions and forgets older ones, so it never grows
// without bound; it takes a position only when the axle has moved, and not
// one on the line it has drawn already (see TracePath): a mechanism that
// runs round and round draws its curve once, at the cost of one curve.
//
//   root                  SoSeparator      referenced by the recorder
//   +-- pickStyle         SoPickStyle      unpickable: clicks reach the pieces
//   +-- drawStyle         SoDrawStyle      lines lineWidth pixels wide
//   +-- normalBinding     SoNormalBinding  overall
//   +-- normal            SoNormal         (0, 0, 1), the pieces' planes' normal
//   +-- one per trace     SoSeparator
//       +-- material      SoMaterial       the trace's colour
//       +-- coordinates   SoCoordinate3    the positions, oldest first
//       +-- line          SoLineSet        strips through them
//
// The root goes into the graph the viewer shows, after the world's light
// and beside the scene of pieces, never into it: traces and marks are not
// part of a scene and are never written.  With the normal the lines are
// lit by the world's light as the pieces' faces are (a line set without
// normals would be drawn unlit).
//
// A marked axle is referenced by its trace.  When the scene is read again
// (undo), the owner of the recorder moves each trace to the axle that
// stands for the old one (setTracedAxle) and keeps its line; a trace whose
// axle is gone keeps its line and waits without an axle.

#include "TracePath.h"

#include <Inventor/SbColor.h>
#include <Inventor/SbVec2s.h>
#include <Inventor/SbVec3f.h>

#include <vector>

class Axle;
class SoCoordinate3;
class SoFieldSensor;
class SoLineSet;
class SoMaterial;
class SbViewVolume;
class WorldInfo;
class SoSensor;
class SoSeparator;

class TraceRecorder {
  public:
    TraceRecorder();
    ~TraceRecorder();

    TraceRecorder(const TraceRecorder&) = delete;
    TraceRecorder& operator=(const TraceRecorder&) = delete;

    // The lines, to be put into the shown graph outside the scene.
    SoSeparator* getRoot() const { return root; }

    // Marking.  A new mark starts its trace at the axle's position.
    bool isMarked(const Axle* axle) const { return find(axle) >= 0; }
    void mark(Axle* axle);
    void unmark(Axle* axle);
    // Marks an axle that is not marked, unmarks one that is; TRUE when the
    // axle is marked afterwards.
    bool toggleMark(Axle* axle);

    // Removes the lines and keeps the marks: each trace starts again from
    // where its axle stands.
    void clearTraces();
    // Removes marks and lines.
    void clearAll();

    // The traces, in the order their axles were marked.
    int getNumTraces() const { return int(traces.size()); }
    // Null for a trace waiting without an axle.
    Axle* getTracedAxle(int trace) const;
    // Moves a trace to another axle (null: none), keeping its line; the
    // line goes on from where the new axle stands, without a stroke from
    // where the old one was.
    void setTracedAxle(int trace, Axle* axle);
    // Where the owner remembers the trace's axle to be, to find it again
    // after the scene is read anew; -1 until set.
    long getTag(int trace) const;
    void setTag(int trace, long tag);

    // The positions a trace keeps, in their strips (an empty path for a
    // trace that is not there).
    const TracePath& getPath(int trace) const;
    int getNumPoints(int trace) const;
    // The strips the line is drawn in: one, and one more after each move
    // of the trace to another axle.
    int getNumStrips(int trace) const;
    SbVec3f getPoint(int trace, int i) const;
    SbColor getColor(int trace) const;

    // Positions kept per trace.
    static constexpr int maxPoints = 4000;
    // An axle nearer than this to its trace's last position has not moved.
    static constexpr float minStep = 1e-4f;
    static constexpr float lineWidth = 3.0f;

    // The world's axle drawn nearest to a point of a window showing the
    // view volume (pixels from the top left), if it is nearer than
    // `radius` pixels; of axles drawn on the same spot, the one nearest
    // the eye.  Axles are small and often lie under the links they join,
    // so a click near one is taken as a click on it.
    static Axle* axleNear(const WorldInfo* world, const SbViewVolume& view,
                          const SbVec2s& windowSize, const SbVec2s& pixel,
                          float radius = pickRadius);
    static constexpr float pickRadius = 12.0f;

  private:
    struct Trace {
        TraceRecorder* recorder;
        Axle* axle;  // referenced; null while waiting
        long tag;
        int colour;  // index into the recorder's colours
        SoFieldSensor* sensor;
        SoSeparator* group;
        SoMaterial* material;
        SoCoordinate3* coordinates;
        SoLineSet* line;
        TracePath path;
    };

    int find(const Axle* axle) const;
    // The first colour no trace has, or the next in turn when all are taken.
    int freeColour() const;
    void take(Trace* trace, const SbVec3f& position, TracePath::Continuation how);
    // The line drawn through the positions the path keeps.
    static void draw(Trace* trace);
    void attach(Trace* trace, Axle* axle);
    void remove(int index);
    static void originChangedCB(void* trace, SoSensor*);
    void originChanged(Trace* trace);

    SoSeparator* root;
    std::vector<Trace*> traces;
};

#endif
