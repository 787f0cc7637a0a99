#ifndef ZEMBREL_MECH_PIECE_H
#define ZEMBREL_MECH_PIECE_H

// MechPiece: the base nodekit of every piece of a mechanism (axles, links,
// motors).
//
//   MechPiece (catalog of the interaction kit, unchanged)
//   +-- topSeparator   SoSeparator  private
//       +-- geomSeparator SoSeparator private
//
// Field: origin, the piece's reference point; its z is the depth plane the
// piece lies in.
//
// Every piece keeps its internal connections while it lives and takes
// them down only while it is written, so a scene file holds field values
// and nothing else; the connections come back at the end of the write and
// when a file is read.  All connections are made through the idempotent
// helpers below, so setting up connections twice changes nothing.

#include <Inventor/nodekits/SoInteractionKit.h>
#include <Inventor/nodekits/SoSubKit.h>
#include <Inventor/fields/SoSFNode.h>
#include <Inventor/fields/SoSFVec3f.h>
#include <Inventor/lists/SbPList.h>

class SoEngineOutput;
class SoField;
class SoOutput;
class SoWriteAction;
class WorldInfo;
class Axle;

class MechPiece : public SoInteractionKit {
    typedef SoInteractionKit inherited;
    SO_KIT_HEADER(MechPiece);

  public:
    static void initClass();
    MechPiece();

    SoSFVec3f origin;

    // Moves the piece, and every axle it owns, into the depth plane z.
    virtual void setZPlane(float z);
    float getZPlane();

    // Tells the piece, and every axle it owns, which world it is in (may
    // be null).
    virtual void setWorld(WorldInfo* w);
    WorldInfo* getWorld() const { return world; }

    // Lets the piece's axles go of the axles they follow or lead; called
    // before the piece leaves the scene.
    virtual void undoAxleDependencies();

    // The axles the piece owns at this moment, as Axle*.  The list belongs
    // to the piece: use it at once, do not keep it.
    virtual SbPList* getAxlePtrs();

    // Removes this class's connections and callbacks, then the base's.
    virtual int undoConnections(int);

    virtual SbBool setUpConnections(SbBool onOff, SbBool doItAlways = FALSE) override;
    virtual void setDefaultOnNonWritingFields() override;

    // Connections come down in the counting pass of a write and go back up
    // after the writing pass.  Below a group the counting pass reaches a
    // kit through addWriteReference, at the top of the action through
    // write.
    virtual void write(SoWriteAction* action) override;
    virtual void addWriteReference(SoOutput* out, SbBool isFromField = FALSE) override;

    // Connections go back up only after a read that succeeded.  The
    // toolkit restores them after a failed read too, on a kit whose parts
    // were read in part; making a part of such a kit corrupts memory.
    virtual SbBool readInstance(SoInput* in, unsigned short flags) override;

    // A part named as a list entry ("name[i]") must be a list part of the
    // catalog: the toolkit takes any part so named for a list, and a file
    // may name any part so.
    virtual SbBool setAnyPart(const SbName& partName, SoNode* from, SbBool anyPart = TRUE) override;

    // Connection helpers used by every piece and dragger class.
    static void connectFromField(SoField* from, SoField* to);
    static void connectFromEngine(SoEngineOutput* from, SoField* to);
    static void disconnectField(SoField& field, SoField* from);
    static void makeNodeFieldStopNotifying(SoSFNode& partField);
    static void setVec3fDisabled(SoSFVec3f& field, const SbVec3f& value);

    // Depth changes smaller than this are not made.
    static constexpr float zPlaneTolerance = 0.005f;

  protected:
    virtual ~MechPiece();

    // Takes down (FALSE) or restores (TRUE) the connections of every piece
    // held as a part of this one, at any depth.
    void setNestedConnections(SbBool onOff);

    // Turns caching and culling off on this kit and on its top separator.
    void setCachingAndCullingOff();

    WorldInfo* world;   // not owned
    SbPList* axleList;  // Axle*, not referenced
};

#endif
