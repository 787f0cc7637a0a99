#ifndef ZEMBREL_WORLD_INFO_H
#define ZEMBREL_WORLD_INFO_H

// WorldInfo: everything the user builds in zembrel.  One world is made at
// start-up and lives until exit.
//
//   root                 SoSeparator, shown by the viewer
//   +-- light            SoDirectionalLight, direction (2, -1, -3)
//   +-- shapeHints       SoShapeHints, counterclockwise, solid, convex
//   +-- tableSwitch      SoSwitch: all (table shown) or none
//   |   +-- tableTop     TableTop
//   +-- eventCB          SoEventCallback: selection by clicking
//   +-- sceneAndShadow   SoSeparator
//       +-- scene        SoSeparator: the pieces, what Save writes
//       +-- shadowKit    ShadowKit drawing `scene` flat on the floor
//
// Beside the graph the world keeps every axle of every piece with the
// piece that owns it (axles look for partners there), the current piece,
// and the pieces deleted so far, which Undelete brings back last first.

#include "DraggerCallbacks.h"
#include "PieceKinds.h"

#include <Inventor/SbBox3f.h>
#include <Inventor/lists/SbPList.h>
#include <Inventor/lists/SoBaseList.h>
#include <Inventor/lists/SoNodeList.h>

class Axle;
class MechPiece;
class ShadowKit;
class SoDirectionalLight;
class SoDragger;
class SoEventCallback;
class SoNode;
class SoSeparator;
class SoShapeHints;
class SoSwitch;
class TableTop;

class WorldInfo {
  public:
    WorldInfo();
    ~WorldInfo();

    WorldInfo(const WorldInfo&) = delete;
    WorldInfo& operator=(const WorldInfo&) = delete;

    // The graph the viewer shows, and the scene of pieces in it (what Save
    // writes).  Both belong to the world.
    SoSeparator* getRoot() const { return root; }
    SoSeparator* getScene() const { return scene; }
    TableTop* getTableTop() const { return tableTop; }
    ShadowKit* getShadowKit() const { return shadowKit; }
    // The table's box for an empty scene.
    const SbBox3f& getMinTableBox() const { return minTableBox; }

    // Every axle of every piece the world knows, with the piece that owns
    // it; entry i of both belongs together.  Out of range: null.
    int getNumAxles() const { return axleList->getLength(); }
    Axle* getAxle(int i) const;
    MechPiece* getAxleOwner(int i) const;
    // The index of an axle in the list, -1 if it is not listed.
    int findAxle(const Axle* axle) const { return axleList->find(axle); }

    // The selected piece (not referenced; it may have been deleted since).
    MechPiece* getCurrentPiece() const { return currentPiece; }
    // Deleted pieces, the last deleted at the end; Undelete takes it first.
    const SoBaseList& getDeletedPieces() const { return *deletedPieces; }
    // Replaces the deleted pieces, the last deleted at the end (Undo reads
    // them back with the scene).
    void setDeletedPieces(const SoNodeList& pieces);

    // Replaces the scene and links its pieces to each other and to the
    // world.  Null gives an empty scene; the scene already set changes
    // nothing.
    void setScene(SoSeparator* newScene);
    bool isSceneEmpty();
    // Called after each setScene that replaced the scene (null: none).
    typedef void SceneReplacedCB(void* data, WorldInfo* world);
    void setSceneReplacedCallback(SceneReplacedCB* callback, void* data);

    // Rebuilds the axle lists from the scene and gives every top-level
    // piece the world, twice: the second time every axle is listed, so
    // followers written before their leaders are linked too.
    void calculateAxleList();
    // true while calculateAxleList gives the pieces the world: axles then
    // leave fitting their chains to the end of it.
    bool isRelinking() const { return relinking; }
    void addAxlesToList(MechPiece* piece);
    void removeAxlesFromList(MechPiece* piece);

    void addPiece(SoNode* node);
    void deletePiece(SoNode* node);

    // New pieces for the palette: made with fixed settings, put into the
    // table's active plane, appended to the scene and made current.
    void addNew(PieceKinds::Kind kind);
    void addNewAxle() { addNew(PieceKinds::axle); }
    void addNewRigidStrut() { addNew(PieceKinds::rigidStrut); }
    void addNewDoubleStrut() { addNew(PieceKinds::doubleStrut); }
    void addNewDoubleArrow() { addNew(PieceKinds::doubleArrow); }
    void addNewBell() { addNew(PieceKinds::bell); }
    void addNewArrow() { addNew(PieceKinds::arrow); }
    void addNewWheel() { addNew(PieceKinds::wheel); }
    void addNewRotorMotor() { addNew(PieceKinds::rotorMotor); }

    void setCurrentPiece(MechPiece* piece);
    void deleteCurrentPiece();
    void undeletePiece();

    void setTableOn(bool on);
    bool isTableOn();
    void setShadowOn(bool on);
    bool isShadowOn();
    void setTableTop(TableTop* newTableTop);

    // The scene's box (with the shadows if asked), minTableBox when the
    // scene has no extent.
    SbBox3f& getSceneBounds(bool includeShadow);
    // Fits the table to the scene; the table itself keeps its smallest box.
    void sizeTableTop(bool includeShadow);
    void expandTableTopToFitScene(bool includeShadow);
    void constrainTableTopToFitScene(bool includeShadow);

    // Every edit of the user's that completes passes here: a piece added,
    // deleted or brought back, a new scene, an axle let go after a drag.
    // One callback may follow them (an undo history, for one).
    typedef void EditCB(void* data, WorldInfo* world);
    void setEditCallback(EditCB* callback, void* data);
    void editCompleted();

    static void activePlaneDraggerCB(void* world, SoDragger* dragger);
    static void bottomDraggerCB(void* world, SoDragger* dragger);
    static void mousePressCB(void* world, SoEventCallback* node);

    // The shadow plane and the axles' floors lie this far above the
    // table's bottom.
    static constexpr float floorOffset = 0.05f;

  private:
    // Members, in order of construction.
    SbBox3f minTableBox;            // the table's box for an empty scene
    SoSeparator* root;              // referenced by the world
    SoDirectionalLight* light;
    SoShapeHints* shapeHints;
    SoSwitch* tableSwitch;
    TableTop* tableTop;
    SoSeparator* sceneAndShadow;
    SoEventCallback* eventCB;
    SoSeparator* scene;
    ShadowKit* shadowKit;
    SbBox3f sceneBounds;            // last result of getSceneBounds
    SbPList* axleList;              // Axle*, not referenced
    SbPList* axleOwnerList;         // MechPiece*, parallel to axleList
    MechPiece* currentPiece;        // not referenced
    SoBaseList* deletedPieces;      // referenced; the last deleted at the end
    bool relinking;
    EditCB* editCallback;
    void* editCallbackData;

    // The steps every add-new operation shares once the piece is made and
    // set up: world, active plane, scene, selection.  Takes over the
    // creation reference of `piece`.
    void placeNewPiece(MechPiece* piece);
    void fitTableTop(const SbBox3f& smallest, bool includeShadow);
    // Takes a node out of its group in the scene; false if it is not a
    // child of a group there.
    bool removeFromScene(SoNode* node);
    void registerTableTopCallbacks();
    void activePlaneMoved();
    void bottomMoved();
    void mousePressed(SoEventCallback* node);

    // The world's callbacks on the table top's draggers.
    DraggerCallbacks tableTopCallbacks;

    SceneReplacedCB* sceneReplacedCallback = nullptr;
    void* sceneReplacedData = nullptr;
};

#endif
