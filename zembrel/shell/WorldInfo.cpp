#include "WorldInfo.h"

#include "Axle.h"
#include "MechPiece.h"
#include "PieceKinds.h"
#include "Shadow.h"
#include "ShadowKit.h"
#include "TableTop.h"

#include <Inventor/SbLinear.h>
#include <Inventor/SbViewportRegion.h>
#include <Inventor/SoPath.h>
#include <Inventor/SoPickedPoint.h>
#include <Inventor/actions/SoGetBoundingBoxAction.h>
#include <Inventor/actions/SoSearchAction.h>
#include <Inventor/draggers/SoDragger.h>
#include <Inventor/events/SoMouseButtonEvent.h>
#include <Inventor/nodes/SoDirectionalLight.h>
#include <Inventor/nodes/SoEventCallback.h>
#include <Inventor/nodes/SoSeparator.h>
#include <Inventor/nodes/SoShapeHints.h>
#include <Inventor/nodes/SoSwitch.h>

#include <cmath>

namespace {

const int SWITCH_ALL = SO_SWITCH_ALL;
const int SWITCH_NONE = SO_SWITCH_NONE;

SoDragger*
draggerPart(TableTop* table, const char* name)
{
    SoNode* part = table->getPart(name, TRUE);
    if (part == nullptr || !part->isOfType(SoDragger::getClassTypeId()))
        return nullptr;
    return (SoDragger*)part;
}

// A box that a damaged file (positions or sizes out of range) has made
// infinite or undefined would size the table without end.
bool
isFinite(const SbBox3f& box)
{
    for (int i = 0; i < 3; i++)
        if (!std::isfinite(box.getMin()[i]) || !std::isfinite(box.getMax()[i]))
            return false;
    return true;
}

} // namespace

WorldInfo::WorldInfo()
    : relinking(false), editCallback(nullptr), editCallbackData(nullptr), tableTopCallbacks(this)
{
    minTableBox.makeEmpty();
    sceneBounds.makeEmpty();
    root = new SoSeparator;
    root->ref();

    light = new SoDirectionalLight;
    root->addChild(light);
    light->direction.setValue(2, -1, -3);

    shapeHints = new SoShapeHints;
    root->addChild(shapeHints);
    shapeHints->vertexOrdering = SoShapeHints::COUNTERCLOCKWISE;
    shapeHints->shapeType = SoShapeHints::SOLID;
    shapeHints->faceType = SoShapeHints::CONVEX;

    tableSwitch = new SoSwitch;
    root->addChild(tableSwitch);
    tableSwitch->whichChild = SWITCH_ALL;
    tableTop = new TableTop;
    tableSwitch->addChild(tableTop);

    eventCB = new SoEventCallback;
    root->addChild(eventCB);
    sceneAndShadow = new SoSeparator;
    root->addChild(sceneAndShadow);
    scene = new SoSeparator;
    sceneAndShadow->addChild(scene);
    shadowKit = new ShadowKit;
    sceneAndShadow->addChild(shadowKit);

    axleList = new SbPList;
    axleOwnerList = new SbPList;
    deletedPieces = new SoBaseList;

    shadowKit->setPart("stuff", scene);
    shadowKit->set("shadow", "projectionPlane 0 1 0 .04");
    shadowKit->set("shadow", "direction 2 -1 -3");

    currentPiece = nullptr;

    registerTableTopCallbacks();
    eventCB->addEventCallback(SoMouseButtonEvent::getClassTypeId(), mousePressCB, this);

    minTableBox.setBounds(SbVec3f(-2, 0, -2), SbVec3f(2, 4, 2));
    sceneBounds = minTableBox;
}

WorldInfo::~WorldInfo()
{
    // Pieces that outlive the world (someone else holds them) must not
    // keep a pointer to it.
    if (scene != nullptr) {
        SoSearchAction search;
        search.setType(MechPiece::getClassTypeId(), TRUE);
        search.setInterest(SoSearchAction::ALL);
        search.apply(scene);
        const SoPathList& paths = search.getPaths();
        for (int i = 0; i < paths.getLength(); i++)
            ((MechPiece*)paths[i]->getTail())->setWorld(nullptr);
    }
    for (int i = 0; i < deletedPieces->getLength(); i++) {
        SoBase* piece = (*deletedPieces)[i];
        if (piece->isOfType(MechPiece::getClassTypeId()))
            ((MechPiece*)piece)->setWorld(nullptr);
    }

    tableTopCallbacks.removeAll();
    root->unref();
    delete axleList;
    delete axleOwnerList;
    deletedPieces->truncate(0);
    delete deletedPieces;
}

// ---------------------------------------------------------------------------
// Scene and axle lists

void
WorldInfo::setScene(SoSeparator* newScene)
{
    if (newScene != nullptr && newScene == scene)
        return;
    if (newScene == nullptr)
        newScene = new SoSeparator;

    // The old scene may be freed below: keep it alive until the new one is
    // in place, and forget a current piece that does not come along.
    SoSeparator* oldScene = scene;
    if (oldScene != nullptr)
        oldScene->ref();

    if (oldScene != nullptr && sceneAndShadow->findChild(oldScene) >= 0)
        sceneAndShadow->replaceChild(oldScene, newScene);
    else
        sceneAndShadow->insertChild(newScene, 0);
    scene = newScene;

    if (shadowKit != nullptr)
        shadowKit->setPart("stuff", scene);

    if (currentPiece != nullptr) {
        SoSearchAction search;
        search.setNode(currentPiece);
        search.apply(scene);
        if (search.getPath() == nullptr)
            currentPiece = nullptr;
    }

    calculateAxleList();
    if (isTableOn())
        sizeTableTop(isShadowOn());

    if (oldScene != nullptr)
        oldScene->unref();
    if (sceneReplacedCallback != nullptr)
        sceneReplacedCallback(sceneReplacedData, this);
    editCompleted();
}

void
WorldInfo::setSceneReplacedCallback(SceneReplacedCB* callback, void* data)
{
    sceneReplacedCallback = callback;
    sceneReplacedData = data;
}

bool
WorldInfo::isSceneEmpty()
{
    return scene == nullptr || scene->getNumChildren() == 0;
}

void
WorldInfo::calculateAxleList()
{
    axleList->truncate(0);
    axleOwnerList->truncate(0);
    if (scene == nullptr)
        return;

    SoSearchAction search;
    search.setType(MechPiece::getClassTypeId(), TRUE);
    search.setInterest(SoSearchAction::ALL);
    search.apply(scene);
    // The pieces, each once: a file may put one piece into the scene at two
    // places (DEF and USE), and its axles must not be listed twice.
    SbPList pieces;
    const SoPathList& paths = search.getPaths();
    for (int i = 0; i < paths.getLength(); i++) {
        SoNode* piece = paths[i]->getTail();
        if (pieces.find(piece) < 0)
            pieces.append(piece);
    }
    // The search's paths keep the pieces alive while they are given the
    // world, whatever that does to the graph.

    // First pass: a piece meets only the axles listed before it.
    relinking = true;
    for (int i = 0; i < pieces.getLength(); i++) {
        MechPiece* piece = (MechPiece*)pieces[i];
        piece->setWorld(this);
        addAxlesToList(piece);
    }
    // Second pass: every axle of the scene is listed now, so a piece whose
    // axles follow axles of later pieces links as fully as any other.
    for (int i = 0; i < pieces.getLength(); i++)
        ((MechPiece*)pieces[i])->setWorld(this);
    relinking = false;
    // The chains of followers, each fitted once.
    Axle::linkChains(this);
}

Axle*
WorldInfo::getAxle(int i) const
{
    if (i < 0 || i >= axleList->getLength())
        return nullptr;
    return (Axle*)(*axleList)[i];
}

MechPiece*
WorldInfo::getAxleOwner(int i) const
{
    if (i < 0 || i >= axleOwnerList->getLength())
        return nullptr;
    return (MechPiece*)(*axleOwnerList)[i];
}

void
WorldInfo::addAxlesToList(MechPiece* piece)
{
    if (piece == nullptr)
        return;
    SbPList* axles = piece->getAxlePtrs();
    if (axles == nullptr)
        return;
    // Copied first: setWorld may refill the piece's own list.
    SbPList own(*axles);
    for (int i = 0; i < own.getLength(); i++) {
        Axle* axle = (Axle*)own[i];
        if (axle == nullptr)
            continue;
        axle->setWorld(this);
        axleList->append(axle);
        axleOwnerList->append(piece);
    }
}

void
WorldInfo::removeAxlesFromList(MechPiece* piece)
{
    if (piece == nullptr)
        return;
    SbPList* axles = piece->getAxlePtrs();
    if (axles == nullptr)
        return;
    SbPList own(*axles);
    for (int i = 0; i < own.getLength(); i++) {
        int index = axleList->find(own[i]);
        if (index >= 0) {
            axleList->remove(index);
            axleOwnerList->remove(index);
        }
    }
}

void
WorldInfo::addPiece(SoNode* node)
{
    if (node == nullptr || scene == nullptr)
        return;
    scene->addChild(node);
    if (node->isOfType(MechPiece::getClassTypeId()))
        addAxlesToList((MechPiece*)node);
}

void
WorldInfo::deletePiece(SoNode* node)
{
    removeFromScene(node);
}

bool
WorldInfo::removeFromScene(SoNode* node)
{
    if (node == nullptr || scene == nullptr)
        return false;
    SoSearchAction search;
    search.setNode(node);
    search.apply(scene);
    // The search does not enter nodekits, so the path has no hidden part.
    SoPath* path = search.getPath();
    if (path == nullptr || path->getLength() < 2 || path->getTail() != node)
        return false;
    SoNode* parent = path->getNodeFromTail(1);
    if (!parent->isOfType(SoGroup::getClassTypeId()))
        return false;

    // The parent may hold the only reference: the node is freed on leaving
    // unless the caller keeps it.
    node->ref();
    if (node->isOfType(MechPiece::getClassTypeId())) {
        MechPiece* piece = (MechPiece*)node;
        piece->undoAxleDependencies();
        removeAxlesFromList(piece);
    }
    ((SoGroup*)parent)->removeChild(node);
    node->unref();
    return true;
}

// ---------------------------------------------------------------------------
// New pieces

void
WorldInfo::placeNewPiece(MechPiece* piece)
{
    if (piece == nullptr)
        return;
    piece->setWorld(this);
    if (tableTop != nullptr)
        piece->setZPlane(tableTop->activePlane.getValue());
    addPiece(piece);
    setCurrentPiece(piece);
    piece->unrefNoDelete();
    editCompleted();
}

// Each kind of piece is made by its class name, so the world needs no more
// than the piece base's interface; a kind whose class is not registered
// makes nothing.
void
WorldInfo::addNew(PieceKinds::Kind kind)
{
    placeNewPiece(PieceKinds::make(kind, PieceKinds::describe(kind).newPiece));
}

// ---------------------------------------------------------------------------
// Selection, delete and undelete

void
WorldInfo::setCurrentPiece(MechPiece* piece)
{
    if (piece == currentPiece)
        return;
    currentPiece = piece;
    if (piece != nullptr && tableTop != nullptr && isTableOn())
        tableTop->activePlane = piece->getZPlane();
}

void
WorldInfo::deleteCurrentPiece()
{
    if (currentPiece == nullptr)
        return;
    // A piece already taken out of the scene stays current; deleting it
    // again lists nothing, so Undelete never puts one piece in twice.
    currentPiece->ref();
    const bool deleted = removeFromScene(currentPiece);
    if (deleted)
        deletedPieces->append(currentPiece);
    currentPiece->unref();
    if (deleted)
        editCompleted();
}

void
WorldInfo::undeletePiece()
{
    const int n = deletedPieces->getLength();
    if (n == 0)
        return;
    MechPiece* piece = (MechPiece*)(*deletedPieces)[n - 1];
    piece->ref();
    piece->setWorld(this);
    if (tableTop != nullptr)
        piece->setZPlane(tableTop->activePlane.getValue());
    addPiece(piece);
    setCurrentPiece(piece);
    deletedPieces->remove(n - 1);
    piece->unrefNoDelete();
    editCompleted();
}

void
WorldInfo::setEditCallback(EditCB* callback, void* data)
{
    editCallback = callback;
    editCallbackData = data;
}

void
WorldInfo::editCompleted()
{
    if (editCallback)
        editCallback(editCallbackData, this);
}

void
WorldInfo::setDeletedPieces(const SoNodeList& pieces)
{
    // The caller's list keeps the pieces alive while this one lets go.
    deletedPieces->truncate(0);
    for (int i = 0; i < pieces.getLength(); i++)
        if (pieces[i] != nullptr)
            deletedPieces->append(pieces[i]);
}

// ---------------------------------------------------------------------------
// Table and shadows

bool
WorldInfo::isTableOn()
{
    if (tableSwitch == nullptr || tableTop == nullptr)
        return false;
    return tableSwitch->whichChild.getValue() == SWITCH_ALL;
}

void
WorldInfo::setTableOn(bool on)
{
    if (tableSwitch == nullptr)
        return;
    if (on) {
        tableSwitch->whichChild = SWITCH_ALL;
        sizeTableTop(isShadowOn());
        if (tableTop != nullptr && currentPiece != nullptr)
            tableTop->activePlane = currentPiece->getZPlane();
    } else {
        tableSwitch->whichChild = SWITCH_NONE;
    }
}

bool
WorldInfo::isShadowOn()
{
    return shadowKit != nullptr && shadowKit->isShown();
}

void
WorldInfo::setShadowOn(bool on)
{
    if (shadowKit == nullptr)
        return;
    if (on) {
        shadowKit->setPart("stuff", scene);
        shadowKit->show();
    } else {
        shadowKit->setPart("stuff", nullptr);
        shadowKit->hide();
    }
    sizeTableTop(isShadowOn());
}

void
WorldInfo::setTableTop(TableTop* newTableTop)
{
    if (newTableTop == tableTop)
        return;
    if (tableTop != nullptr) {
        // Whoever keeps the old table must not call back into this world.
        tableTopCallbacks.removeAll();
        tableSwitch->removeChild(tableTop);
    }
    tableTop = newTableTop;
    if (tableTop != nullptr) {
        tableSwitch->addChild(tableTop);
        registerTableTopCallbacks();
    }
}

void
WorldInfo::registerTableTopCallbacks()
{
    tableTopCallbacks.removeAll();
    if (tableTop == nullptr)
        return;
    tableTopCallbacks.add(draggerPart(tableTop, "activePlaneDragger"),
                          DraggerCallbacks::valueChanged, activePlaneDraggerCB);
    tableTopCallbacks.add(draggerPart(tableTop, "bottomDragger"),
                          DraggerCallbacks::valueChanged, bottomDraggerCB);
}

// ---------------------------------------------------------------------------
// Fitting the table to the scene

SbBox3f&
WorldInfo::getSceneBounds(bool includeShadow)
{
    SoNode* measured = includeShadow ? (SoNode*)sceneAndShadow : (SoNode*)scene;
    if (sceneAndShadow == nullptr || measured == nullptr) {
        sceneBounds = minTableBox;
        return sceneBounds;
    }
    SoGetBoundingBoxAction box(SbViewportRegion(0, 0));
    box.apply(measured);
    sceneBounds = box.getXfBoundingBox().project();
    if (sceneBounds.isEmpty() || sceneBounds.getMax()[0] < sceneBounds.getMin()[0] ||
        !isFinite(sceneBounds))
        sceneBounds = minTableBox;
    return sceneBounds;
}

void
WorldInfo::sizeTableTop(bool includeShadow)
{
    if (tableTop == nullptr)
        return;
    SbBox3f bounds = getSceneBounds(includeShadow);
    const SbVec3f& lo = bounds.getMin();
    const SbVec3f& hi = bounds.getMax();

    auto clampActivePlane = [&]() {
        float a = tableTop->activePlane.getValue();
        if (a < lo[2])
            tableTop->activePlane = lo[2];
        else if (a > hi[2])
            tableTop->activePlane = hi[2];
    };
    // Each assignment is constrained by the table at once; it never gets
    // smaller than its smallest box, so it ends up covering both.
    clampActivePlane();
    tableTop->left = lo[0];
    tableTop->right = hi[0];
    tableTop->bottom = lo[1];
    tableTop->top = hi[1];
    tableTop->far = lo[2];
    tableTop->near = hi[2];
    clampActivePlane();
}

void
WorldInfo::fitTableTop(const SbBox3f& smallest, bool includeShadow)
{
    SbBox3f box = smallest;
    box.extendBy(getSceneBounds(includeShadow));
    if (tableTop->smallestBoxMin.getValue() != box.getMin())
        tableTop->smallestBoxMin = box.getMin();
    if (tableTop->smallestBoxMax.getValue() != box.getMax())
        tableTop->smallestBoxMax = box.getMax();
    sizeTableTop(includeShadow);
}

void
WorldInfo::expandTableTopToFitScene(bool includeShadow)
{
    if (tableTop == nullptr)
        return;
    fitTableTop(SbBox3f(tableTop->smallestBoxMin.getValue(), tableTop->smallestBoxMax.getValue()),
                includeShadow);
}

void
WorldInfo::constrainTableTopToFitScene(bool includeShadow)
{
    if (tableTop == nullptr)
        return;
    fitTableTop(minTableBox, includeShadow);
}

// ---------------------------------------------------------------------------
// Callbacks

void
WorldInfo::activePlaneDraggerCB(void* world, SoDragger*)
{
    if (world != nullptr)
        ((WorldInfo*)world)->activePlaneMoved();
}

void
WorldInfo::activePlaneMoved()
{
    // The table has already constrained its fields: read them as they are.
    if (tableTop != nullptr && currentPiece != nullptr)
        currentPiece->setZPlane(tableTop->activePlane.getValue());
}

void
WorldInfo::bottomDraggerCB(void* world, SoDragger*)
{
    if (world != nullptr)
        ((WorldInfo*)world)->bottomMoved();
}

void
WorldInfo::bottomMoved()
{
    if (tableTop == nullptr)
        return;
    const float floor = tableTop->bottom.getValue() + floorOffset;
    if (shadowKit != nullptr) {
        SoNode* part = shadowKit->getPart("shadow", TRUE);
        if (part != nullptr && part->isOfType(Shadow::getClassTypeId()))
            ((Shadow*)part)->projectionPlane = SbPlane(SbVec3f(0, 1, 0), floor);
    }
    for (int i = 0; i < axleList->getLength(); i++)
        ((Axle*)(*axleList)[i])->floorHeight = floor;
}

void
WorldInfo::mousePressCB(void* world, SoEventCallback* node)
{
    ((WorldInfo*)world)->mousePressed(node);
}

void
WorldInfo::mousePressed(SoEventCallback* node)
{
    // Only presses select; the event is left unhandled so the same click
    // reaches the piece's draggers too.
    const SoEvent* event = node->getEvent();
    if (!SO_MOUSE_PRESS_EVENT(event, ANY))
        return;
    const SoPickedPoint* picked = node->getPickedPoint();
    if (picked == nullptr)
        return;
    SoPath* path = picked->getPath();
    if (path == nullptr)
        return;
    // Parts inside nodekits are hidden: the tail is the outermost kit.
    SoNode* tail = path->getTail();
    if (tail == nullptr || !tail->isOfType(MechPiece::getClassTypeId()))
        return;
    MechPiece* piece = (MechPiece*)tail;
    if (piece == currentPiece)
        return;
    if (scene == nullptr || !path->containsNode(scene))
        return;
    // A click on a piece's shadow does not select it.
    if (shadowKit != nullptr && path->containsNode(shadowKit))
        return;
    setCurrentPiece(piece);
}
