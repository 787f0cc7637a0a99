#include "EditHistory.h"

#include "MechPiece.h"
#include "SceneText.h"
#include "TableTop.h"
#include "WorldInfo.h"

#include <Inventor/SoPath.h>
#include <Inventor/actions/SoSearchAction.h>
#include <Inventor/nodes/SoSeparator.h>
#include <Inventor/sensors/SoNodeSensor.h>

#include <map>

namespace {

// The top-level pieces below a node, each once, in the order the world
// links them (a search that does not enter the kits).
std::vector<MechPiece*>
piecesBelow(SoNode* node)
{
    std::vector<MechPiece*> pieces;
    if (node == nullptr)
        return pieces;
    SoSearchAction search;
    search.setType(MechPiece::getClassTypeId(), TRUE);
    search.setInterest(SoSearchAction::ALL);
    search.apply(node);
    const SoPathList& paths = search.getPaths();
    for (int i = 0; i < paths.getLength(); i++) {
        MechPiece* piece = static_cast<MechPiece*>(paths[i]->getTail());
        bool seen = false;
        for (MechPiece* p : pieces)
            seen = seen || p == piece;
        if (!seen)
            pieces.push_back(piece);
    }
    return pieces;
}

// The deleted pieces in one separator, to be written as Save writes a
// scene.  The caller holds one reference on it.
SoSeparator*
groupOfDeleted(const SoBaseList& deleted)
{
    SoSeparator* group = new SoSeparator;
    group->ref();
    for (int i = 0; i < deleted.getLength(); i++)
        if (deleted[i]->isOfType(SoNode::getClassTypeId()))
            group->addChild(static_cast<SoNode*>(deleted[i]));
    return group;
}

template <class T>
void
setIfDifferent(T& field, const decltype(field.getValue())& value)
{
    if (field.getValue() != value)
        field.setValue(value);
}

}  // namespace

bool
EditHistory::TableState::operator==(const TableState& o) const
{
    return left == o.left && right == o.right && near == o.near && far == o.far &&
           bottom == o.bottom && top == o.top && smallestBoxMin == o.smallestBoxMin &&
           smallestBoxMax == o.smallestBoxMax;
}

bool
EditHistory::Step::sameWorldAs(const Step& o) const
{
    return scene == o.scene && deleted == o.deleted && hasTable == o.hasTable &&
           (!hasTable || table == o.table);
}

EditHistory::EditHistory(WorldInfo* w, int most)
    : world(w), maxSteps(most > 0 ? size_t(most) : 1), current(0), restoring(false), nextId(0)
{
    // At once, inside the change: a press may come before the delay queue
    // runs again.
    sceneSensor = new SoNodeSensor(changedCB, this);
    sceneSensor->setPriority(0);
    tableSensor = new SoNodeSensor(changedCB, this);
    tableSensor->setPriority(0);
    reset();
}

EditHistory::~EditHistory()
{
    delete sceneSensor;
    delete tableSensor;
}

void
EditHistory::changedCB(void* history, SoSensor*)
{
    EditHistory* h = static_cast<EditHistory*>(history);
    // Writing takes the pieces' connections down and up again: no change.
    if (!h->writing)
        h->changed = true;
}

void
EditHistory::watch()
{
    if (sceneSensor->getAttachedNode() != world->getScene()) {
        sceneSensor->detach();
        if (world->getScene() != nullptr)
            sceneSensor->attach(world->getScene());
    }
    if (tableSensor->getAttachedNode() != world->getTableTop()) {
        tableSensor->detach();
        if (world->getTableTop() != nullptr)
            tableSensor->attach(world->getTableTop());
    }
}

void
EditHistory::reset()
{
    // Pieces that stay in the world keep their numbers.
    steps.clear();
    steps.push_back(snapshot());
    current = 0;
}

void
EditHistory::beginEdit()
{
    watch();
    if (restoring || !changed)
        return;
    Step now = snapshot();
    if (!now.sameWorldAs(steps[current]))
        steps[current] = std::move(now);
}

bool
EditHistory::endEdit()
{
    // Reading a step back replaces the scene, which the world reports as
    // an edit: it is none.
    if (restoring)
        return false;
    Step now = snapshot();
    if (now.sameWorldAs(steps[current]))
        return false;
    steps.erase(steps.begin() + long(current) + 1, steps.end());
    steps.push_back(std::move(now));
    while (steps.size() > maxSteps + 1)
        steps.pop_front();
    current = steps.size() - 1;
    return true;
}

bool
EditHistory::undo()
{
    if (!canUndo() || !restore(steps[current - 1]))
        return false;
    current--;
    return true;
}

bool
EditHistory::redo()
{
    if (!canRedo() || !restore(steps[current + 1]))
        return false;
    current++;
    return true;
}

std::vector<MechPiece*>
EditHistory::piecesNow() const
{
    std::vector<MechPiece*> pieces = piecesBelow(world->getScene());
    const SoBaseList& deleted = world->getDeletedPieces();
    for (int i = 0; i < deleted.getLength(); i++)
        if (deleted[i]->isOfType(MechPiece::getClassTypeId()))
            pieces.push_back(static_cast<MechPiece*>(deleted[i]));
    return pieces;
}

int
EditHistory::pieceId(const SoNode* piece) const
{
    if (piece == nullptr)
        return -1;
    for (int i = 0; i < numbered.getLength(); i++)
        if (numbered[i] == piece)
            return numbers[size_t(i)];
    return -1;
}

MechPiece*
EditHistory::pieceWithId(int id) const
{
    if (id < 0)
        return nullptr;
    for (int i = 0; i < numbered.getLength(); i++)
        if (numbers[size_t(i)] == id)
            return static_cast<MechPiece*>(numbered[i]);
    return nullptr;
}

EditHistory::Step
EditHistory::snapshot()
{
    watch();
    Step step;
    writing = true;
    step.scene = SceneText::write(world->getScene(), SceneText::buttonsAtRest);
    SoSeparator* deleted = groupOfDeleted(world->getDeletedPieces());
    step.deleted = SceneText::write(deleted, SceneText::buttonsAtRest);
    deleted->unref();
    writing = false;
    changed = false;

    TableTop* table = world->getTableTop();
    step.hasTable = table != nullptr;
    if (table != nullptr) {
        step.table = {table->left.getValue(),           table->right.getValue(),
                      table->near.getValue(),           table->far.getValue(),
                      table->bottom.getValue(),         table->top.getValue(),
                      table->smallestBoxMin.getValue(), table->smallestBoxMax.getValue()};
    }

    // Pieces keep their numbers; new ones get the next.  Only the pieces
    // in the world now stay numbered.
    SoNodeList pieces;
    std::vector<int> ids;
    for (MechPiece* piece : piecesNow()) {
        int id = pieceId(piece);
        if (id < 0)
            id = nextId++;
        pieces.append(piece);
        ids.push_back(id);
    }
    numbered = pieces;
    numbers = ids;
    step.ids = ids;
    return step;
}

bool
EditHistory::restore(const Step& step)
{
    SoSeparator* scene = SceneText::read(step.scene);
    SoSeparator* deleted = SceneText::read(step.deleted);
    if (scene == nullptr || deleted == nullptr) {
        if (scene != nullptr)
            scene->unref();
        if (deleted != nullptr)
            deleted->unref();
        return false;
    }

    // What is no edit stays as it is: the selection and the motors' on/off
    // buttons, by piece.
    const int currentId = pieceId(world->getCurrentPiece());
    std::map<int, std::vector<bool>> buttons;
    for (int i = 0; i < numbered.getLength(); i++)
        buttons[numbers[size_t(i)]] = SceneText::buttonStates(numbered[i]);

    // The current piece may be a deleted one that goes with the old list.
    world->setCurrentPiece(nullptr);
    restoring = true;
    world->setScene(scene);
    SoNodeList deletedPieces;
    for (int i = 0; i < deleted->getNumChildren(); i++)
        deletedPieces.append(deleted->getChild(i));
    world->setDeletedPieces(deletedPieces);
    restoring = false;

    // The pieces read take the numbers of the pieces they were written
    // from.
    std::vector<MechPiece*> pieces = piecesNow();
    numbered.truncate(0);
    numbers.clear();
    for (size_t i = 0; i < pieces.size() && i < step.ids.size(); i++) {
        numbered.append(pieces[i]);
        numbers.push_back(step.ids[i]);
    }
    // A piece that did not get a number (the step was written with more
    // pieces than it reads) gets a new one.
    for (size_t i = step.ids.size(); i < pieces.size(); i++) {
        numbered.append(pieces[i]);
        numbers.push_back(nextId++);
    }

    // The table first, while no piece is selected: what the table's
    // draggers report then moves no piece.  Selecting the piece then puts
    // the active plane where that piece lies.
    if (step.hasTable)
        restoreTable(step.table);
    world->setCurrentPiece(pieceWithId(currentId));
    for (const auto& entry : buttons)
        if (MechPiece* piece = pieceWithId(entry.first))
            SceneText::setButtonStates(piece, entry.second);

    scene->unref();
    deleted->unref();
    // The world is the step now, as it would be written.
    watch();
    changed = false;
    return true;
}

void
EditHistory::restoreTable(const TableState& t)
{
    TableTop* table = world->getTableTop();
    if (table == nullptr)
        return;
    const float bottomBefore = table->bottom.getValue();
    // The table keeps itself at least as large as its smallest box at
    // every assignment: that first, so that each edge can then take the
    // value it had.
    setIfDifferent(table->smallestBoxMin, t.smallestBoxMin);
    setIfDifferent(table->smallestBoxMax, t.smallestBoxMax);
    setIfDifferent(table->left, t.left);
    setIfDifferent(table->right, t.right);
    setIfDifferent(table->near, t.near);
    setIfDifferent(table->far, t.far);
    setIfDifferent(table->bottom, t.bottom);
    setIfDifferent(table->top, t.top);
    // The floor under the axles and the shadows' plane go with the bottom,
    // as when its dragger moves it.
    if (table->bottom.getValue() != bottomBefore)
        WorldInfo::bottomDraggerCB(world, nullptr);
}
