#ifndef ZEMBREL_EDIT_HISTORY_H
#define ZEMBREL_EDIT_HISTORY_H

// EditHistory: Undo and Redo of the user's edits in a world.
//
// A step is the world as an edit left it: the scene of pieces written to
// memory as Save writes it (the motors' on/off buttons as their `on`
// fields set them, whether a motor runs not being an edit), the deleted
// pieces written the same way (so that Undelete after Undo brings back
// what was deleted then), and the table's edges (a table resize is an
// edit, though Save never writes the table).  The table's active plane is
// not part of a step: it follows the selected piece, and selecting is no
// edit.  Undo reads the step before back into the world, Redo the
// step after; whatever was undone, the scene then saves byte for byte as
// the step was written.
//
// The owner calls beginEdit() when an edit may start (a press on a
// dragger, a menu command) and endEdit() when it is over (the release):
// a new step is kept only when the world differs from the step it began
// from, so a drag is one step however long it runs, and a click that
// changes nothing is none.  beginEdit() first brings the current step up
// to date with changes that were no edit (a running motor turns the
// mechanism), so Undo gives back the world as it was when the edit began;
// it writes the world only when the scene or the table has changed since
// the last step was written (writing a large scene takes a while).
//
// Reading a step makes new pieces.  So that what the program keeps about
// pieces outside the scene (traced axles, motors left running) can find
// them again, every piece has a number that stays with it from step to
// step: pieceId() and pieceWithId().  Motors keep running or standing as
// they were before Undo and Redo; whether a motor runs is not an edit.

#include <deque>
#include <string>
#include <vector>

#include <Inventor/SbVec3f.h>
#include <Inventor/lists/SoNodeList.h>

class MechPiece;
class SoNode;
class SoNodeSensor;
class SoSensor;
class WorldInfo;

class EditHistory {
  public:
    // At most `maxSteps` steps can be undone; older ones are forgotten.
    explicit EditHistory(WorldInfo* world, int maxSteps = defaultMaxSteps);
    ~EditHistory();

    EditHistory(const EditHistory&) = delete;
    EditHistory& operator=(const EditHistory&) = delete;

    // Forgets every step and takes the world as it stands as the first
    // (a new scene, an opened one).
    void reset();

    // Before an edit: the current step takes the world as it stands.
    void beginEdit();
    // After an edit: a new step when the world has changed since
    // beginEdit; the steps that could be redone go.  TRUE when a step was
    // added.
    bool endEdit();

    bool canUndo() const { return current > 0; }
    bool canRedo() const { return current + 1 < steps.size(); }
    int getNumUndoSteps() const { return int(current); }
    int getNumRedoSteps() const { return int(steps.size() - current - 1); }
    // FALSE when there is nothing to undo (redo) or the step does not read.
    bool undo();
    bool redo();

    // TRUE while a step is being read into the world (it replaces the
    // scene: observers of scene changes can tell Undo from Open).
    bool isRestoring() const { return restoring; }

    // The number of a piece in the scene or among the deleted pieces (a
    // top-level piece, as the world links them), -1 if it has none.
    int pieceId(const SoNode* piece) const;
    // The piece with that number in the world now, or null.
    MechPiece* pieceWithId(int id) const;

    static constexpr int defaultMaxSteps = 200;

  private:
    struct TableState {
        float left, right, near, far, bottom, top;
        SbVec3f smallestBoxMin, smallestBoxMax;
        bool operator==(const TableState& o) const;
    };
    struct Step {
        std::string scene;
        std::string deleted;
        bool hasTable;
        TableState table;
        // The numbers of the pieces in the order the step reads them back:
        // the scene's, then the deleted ones.
        std::vector<int> ids;
        bool sameWorldAs(const Step& o) const;
    };

    Step snapshot();
    // The top-level pieces in the world now: the scene's in the order the
    // world links them, then the deleted ones, last deleted last.
    std::vector<MechPiece*> piecesNow() const;
    bool restore(const Step& step);
    void restoreTable(const TableState& table);

    // Watching the scene and the table for changes since the last write.
    void watch();
    static void changedCB(void* history, SoSensor*);

    WorldInfo* world;
    const size_t maxSteps;
    std::deque<Step> steps;
    size_t current;
    bool restoring;
    bool writing = false;
    bool changed = true;
    SoNodeSensor* sceneSensor;
    SoNodeSensor* tableSensor;

    // The pieces that have numbers, referenced so that a freed piece's
    // address cannot come back with its number, and their numbers.
    SoNodeList numbered;
    std::vector<int> numbers;
    int nextId;
};

#endif
