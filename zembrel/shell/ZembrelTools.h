#ifndef ZEMBREL_TOOLS_H
#define ZEMBREL_TOOLS_H

// ZembrelTools: what the program offers beside building and running a
// mechanism: traced paths of chosen axles, Undo and Redo of the user's
// edits, and pictures of the viewer.
//
// Menu items (added to the menus the menu bar has):
//   "File":    "Save picture..."                     after "Save As..."
//   "Edit":    "Undo" (Ctrl+Z), "Redo" (Ctrl+Shift+Z) after "Undelete"
//   "Options": "Trace (click axles to mark them)" toggle, "Clear traces"
//
// Edits are found where they happen: a press in the viewer or the palette
// may begin one and its release ends it (a drag of an axle, a piece, the
// table or a sizing handle, a join, an unlock, a palette button), the
// Delete and Undelete commands bracket theirs with beginEdit and endEdit,
// and every edit the world reports ends one too.
// The history keeps a step only when the scene, the deleted pieces or the
// table changed, so a click that changes nothing is no step.
//
// New and Open (any replacement of the world's scene other than Undo and
// Redo) forget the history, the traces and the marks.

#include <Inventor/SbLinear.h>

class Axle;
class EditHistory;
class QAction;
class QMenuBar;
class QWidget;
class SoQtExaminerViewer;
class SoOneShotSensor;
class SoQtRenderArea;
class SoSensor;
class TraceRecorder;
class WorldInfo;

class ZembrelTools {
  public:
    // Once at start-up, when the world has its first scene and the menu
    // bar, the palette's render area and the viewer exist.  The palette
    // may be null.
    static void install(WorldInfo* world, SoQtExaminerViewer* viewer, SoQtRenderArea* palette,
                        QMenuBar* menuBar);

    static TraceRecorder* getTraces() { return traces; }
    static EditHistory* getHistory() { return history; }

    // Around an edit that is not made with the mouse in the viewer or the
    // palette (menu commands).
    static void beginEdit();
    static void endEdit();

    // The commands of the menu items.
    static void undo();
    static void redo();
    static void setTracing(bool on);
    static bool isTracing() { return tracing; }
    static void clearTraces();
    static void savePicture();
    // Writes what the viewer shows to a PNG file; the error dialog of a
    // failed write and FALSE when it cannot.
    static bool writePicture(const char* path);

    // While tracing, a click on an axle marks it or unmarks it: the axle
    // drawn at or next to this point of the viewer's window (pixels from
    // the top left), or null.
    static Axle* axleAt(int x, int y);

    // Menu item labels.
    static const char* const savePictureLabel;
    static const char* const undoLabel;
    static const char* const redoLabel;
    static const char* const traceLabel;
    static const char* const clearTracesLabel;

  private:
    friend class ToolEvents;

    static void sceneReplacedCB(void*, WorldInfo*);
    static void worldEditCB(void*, WorldInfo*);
    static void editCompletedCB(void*, SoSensor*);
    static void pictureFileSelectedCB();
    static void addMenuItems(QMenuBar* menuBar);
    // TRUE while a dragger of the viewer or the palette holds the mouse.
    static bool isDragging();
    // Undo or Redo, with the traces moved to the axles read back.
    static void readStep(bool (EditHistory::*read)());

    static WorldInfo* world;
    static SoQtExaminerViewer* viewer;
    static SoQtRenderArea* palette;
    static TraceRecorder* traces;
    static EditHistory* history;
    static bool tracing;
    static QAction* traceAction;
    static SoOneShotSensor* editDone;
    static bool sceneJustReplaced;
};

#endif
