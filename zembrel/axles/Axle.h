#ifndef ZEMBREL_AXLE_H
#define ZEMBREL_AXLE_H

// Axle: a pivot of a mechanism.  A piece of its own, and a part of every
// link and motor, which take their positions from its origin and their
// turn from its zRotation.  An axle dropped onto an axle of another piece
// follows it: it takes the leader's position in the plane (keeping its own
// depth) and, unless canFollowRot is FALSE, its turn.
//
//   Axle
//   +-- topSeparator
//       +-- shaftAssemblySwitch       SoSwitch        private
//       |   +-- shaft                 AxleShaft       private
//       |   +-- leg                   AxleLeg         private
//       +-- translateToOrigin         SoTranslation   private
//       +-- pinSwitch                 SoSwitch        private
//       |   +-- pinSep                SoSeparator     private
//       |       +-- pinZTranslationOffset  SoTranslation  private
//       |       +-- pinZRotationOffset     SoRotationXYZ  private
//       |       +-- pinZRotation           SoRotationXYZ  private
//       |       +-- pin                    AxlePin        private
//       +-- geomSeparator
//           +-- feedbackSwitch        SoSwitch        private
//               +-- movingFeedback    SoSeparator     public
//               +-- connectFeedback   SoSeparator     public
//               +-- disconnectFeedback SoSeparator    public
//
// The shaft and the leg place themselves through their translation (from
// origin); the pin and the feedback sit under the translation to origin.
// A free or leading axle shows shaft and leg; a follower shows the pin.
// A leader's shaft reaches through the planes of all its followers.
//
// A file is described by origin, zRotation, pinZTransOffset,
// pinZRotOffset, pinActivationDist, canFollowRot and leadingAxle; the
// handles and the follow connections are rebuilt when it is read.

#include "DraggerCallbacks.h"
#include "MechPiece.h"

#include <Inventor/fields/SoSFBool.h>
#include <Inventor/fields/SoSFFloat.h>
#include <Inventor/fields/SoSFNode.h>
#include <Inventor/fields/SoSFVec3f.h>
#include <Inventor/draggers/SoDragger.h>

class AxleFollowEngine;
class AxleLeg;
class AxlePin;
class AxleShaft;
class SoFieldSensor;
class SoSensor;

class Axle : public MechPiece {
    typedef MechPiece inherited;
    SO_KIT_HEADER(Axle);

    SO_KIT_CATALOG_ENTRY_HEADER(shaftAssemblySwitch);
    SO_KIT_CATALOG_ENTRY_HEADER(shaft);
    SO_KIT_CATALOG_ENTRY_HEADER(leg);
    SO_KIT_CATALOG_ENTRY_HEADER(translateToOrigin);
    SO_KIT_CATALOG_ENTRY_HEADER(pinSwitch);
    SO_KIT_CATALOG_ENTRY_HEADER(pinSep);
    SO_KIT_CATALOG_ENTRY_HEADER(pinZTranslationOffset);
    SO_KIT_CATALOG_ENTRY_HEADER(pinZRotationOffset);
    SO_KIT_CATALOG_ENTRY_HEADER(pinZRotation);
    SO_KIT_CATALOG_ENTRY_HEADER(pin);
    SO_KIT_CATALOG_ENTRY_HEADER(feedbackSwitch);
    SO_KIT_CATALOG_ENTRY_HEADER(movingFeedback);
    SO_KIT_CATALOG_ENTRY_HEADER(connectFeedback);
    SO_KIT_CATALOG_ENTRY_HEADER(disconnectFeedback);

  public:
    static void initClass();
    Axle();

    SoSFFloat zRotation;
    SoSFFloat shaftZDepth;
    SoSFFloat floorHeight;
    SoSFVec3f pinZTransOffset;
    SoSFFloat pinZRotOffset;
    SoSFFloat pinActivationDist;
    SoSFBool canFollowRot;
    SoSFNode leadingAxle;

    // Feedback switch values.
    enum Feedback { noFeedback = -1, movingFeedbackChild = 0, connectFeedbackChild = 1,
                    disconnectFeedbackChild = 2 };

    // Whether follow() does anything when asked to follow the leader the
    // axle has already: followAlways sets the follow connections and the
    // shown parts up again.
    enum FollowMode { followIfNew, followAlways };

    // Which shafts adjustShaftZMinMax fits: this axle's alone, or also
    // those of its leaders up the chain.
    enum ShaftPropagation { thisShaftOnly, upTheChain };
    // Whether the leaders are fitted whatever the depth, or only when this
    // axle's depth has changed since it was last fitted.
    enum DepthCondition { evenIfUnmoved, onlyIfMoved };

    bool isDraggable();
    void setDraggable(bool flag);
    bool isShowingParts();
    void setShowingParts(bool flag);
    bool isWithLegs();
    void setWithLegs(bool flag);

    void addShaftStartCallback(SoDraggerCB* cb, void* data = nullptr);
    void removeShaftStartCallback(SoDraggerCB* cb, void* data = nullptr);
    void addShaftFinishCallback(SoDraggerCB* cb, void* data = nullptr);
    void removeShaftFinishCallback(SoDraggerCB* cb, void* data = nullptr);

    // Following.
    Axle* getLeader();
    // Follows `leader` (null: none); TRUE when something was done.
    bool follow(Axle* leader, FollowMode mode);
    Axle* findAxleToFollow();
    bool isPinReadyToUnlock();
    void setUpFollowConnections(bool onOff);
    void tellLeaderToUpdateFollowers();
    void updateRecursiveFollowersList();
    SbPList* getRecursiveFollowersList();  // Axle*, owned by the axle
    void transferFollowers(Axle* newLeader);
    // Fits every chain of the world's axles at once, after the world has
    // given a whole scene its pieces: the top leaders' follower lists and
    // every shaft's reach.
    static void linkChains(WorldInfo* w);
    void adjustShaftZMinMax(ShaftPropagation propagate, DepthCondition condition);

    // The piece protocol.
    virtual void setZPlane(float z) override;
    virtual void setWorld(WorldInfo* w) override;
    virtual void undoAxleDependencies() override;
    virtual SbPList* getAxlePtrs() override;
    virtual int undoConnections(int) override;
    virtual SbBool setUpConnections(SbBool onOff, SbBool doItAlways = FALSE) override;
    virtual void setDefaultOnNonWritingFields() override;

    // Dragger and sensor callbacks; the data is the axle.
    static void subDraggerStartCB(void* axle, SoDragger* d);
    static void pinStartCB(void* axle, SoDragger* d);
    static void shaftMovedCB(void* axle, SoDragger* d);
    static void legMovedCB(void* axle, SoDragger* d);
    static void pinMovedCB(void* axle, SoDragger* d);
    static void shaftFinishCB(void* axle, SoDragger* d);
    static void legFinishCB(void* axle, SoDragger* d);
    static void pinFinishCB(void* axle, SoDragger* d);
    static void axleFieldSensorCB(void* axle, SoSensor* s);

    // Where the click sounds go; the sound player unless a test listens.
    typedef void SoundPlayer(int effect);
    static void setSoundPlayer(SoundPlayer* player);

    // Depth steps that count as a move of the axle.
    static constexpr float depthTolerance = 0.005f;

  protected:
    virtual ~Axle();

  private:
    void setResources();
    void registerDraggerCallbacks(SbBool onOff);
    void subDraggerStarted();
    void draggerMoved(SoDragger* d);
    void draggerFinished(SoDragger* d);
    void pinMoved(SoDragger* d);
    void pinFinished(SoDragger* d);
    void setFeedback(Feedback which);
    void play(int effect);

    // The leader, or null when leadingAxle holds no axle.
    Axle* leaderOf() const;
    // TRUE when starting at `from` and walking the leaders meets this axle.
    bool chainReaches(const Axle* from) const;
    // Clears a leadingAxle written by hand that is no axle or that closes
    // a loop of leaders back to this axle.
    void breakBadLeader();
    // Holds a reference on the node until the delay queue next runs.
    static void keepUntilLater(SoNode* node);
    Axle* topLeader();

    // The axle's callbacks on its shaft, leg and pin.
    DraggerCallbacks draggerCallbacks{this};

    SoFieldSensor* shaftDepthSensor;
    AxleFollowEngine* followEngine;
    SbPList* followers;
    float lastDepth;
    // Marks of updateRecursiveFollowersList's walk up the chains: the walk
    // that last passed this axle, and whether this axle's chain reached
    // the axle updating its list.
    unsigned int walkMark = 0;
    bool walkReaches = false;

    static SoundPlayer* soundPlayer;
};

#endif
