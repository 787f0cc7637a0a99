// Axles: their handles and looks, joining by distance and depth, chains
// of leaders, hand-over on delete, the leader's shaft span, the pin, and
// joined axles written to a file and read back.

#include "Axle.h"
#include "AxleDragDriver.h"
#include "AxleLeg.h"
#include "AxlePin.h"
#include "AxleShaft.h"
#include "LinkTestSupport.h"
#include "Sound.h"
#include "TableTop.h"
#include "WorldInfo.h"
#include "ZembrelClasses.h"

#include <Inventor/nodes/SoRotationXYZ.h>
#include <Inventor/nodes/SoSeparator.h>
#include <Inventor/nodes/SoSwitch.h>
#include <Inventor/nodes/SoTranslation.h>

#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

// A piece that owns two axles, as a link does.
class TwoAxlePiece : public MechPiece {
    SO_KIT_HEADER(TwoAxlePiece);

  public:
    static void initClass()
    {
        // SetUp calls this before each test, but Inventor may register a class just once. The type
        // check turns the later calls into no-ops.
        if (getClassTypeId() == SoType::badType())
            SO_KIT_INIT_CLASS(TwoAxlePiece, MechPiece, "MechPiece");
    }
    TwoAxlePiece()
    {
        SO_KIT_CONSTRUCTOR(TwoAxlePiece);
        isBuiltIn = TRUE;
        SO_KIT_INIT_INSTANCE();
        // The loop variable is a reference to the pointer, so the new axle lands in the array
        // itself. No part or child list holds these axles, so the piece takes a reference to each
        // and gives it back in its destructor.
        for (Axle*& a : axles) {
            a = new Axle;
            a->ref();
        }
    }
    SbPList* getAxlePtrs() override
    {
        // The one list is reused by each call. Without the truncate a second call would return
        // four entries, each axle twice.
        axleList->truncate(0);
        for (Axle* a : axles)
            axleList->append(a);
        return axleList;
    }
    Axle* axles[2];

  private:
    ~TwoAxlePiece() override
    {
        for (Axle* a : axles)
            a->unref();
    }
};

SO_KIT_SOURCE(TwoAxlePiece);

namespace {

using linktest::near;
using linktest::partNode;

// recordSound gets nothing but the sound number, so its log has to live outside the test object.
// SetUp empties it, which keeps one test's sounds out of the next.
std::vector<int> sounds;
void
recordSound(int effect)
{
    sounds.push_back(effect);
}

// Returns -99 for a missing part. Inventor's special switch values are -1 to -3 and children count
// from 0, so a missing switch can't pass for a switch in some state. The cast is unchecked: the
// name has to be that of a switch part.
int
switchOf(SoNode* kit, const char* name)
{
    SoSwitch* s = static_cast<SoSwitch*>(partNode(kit, name));
    return s ? s->whichChild.getValue() : -99;
}

AxleShaft*
shaftOf(Axle* a)
{
    return static_cast<AxleShaft*>(partNode(a, "shaft"));
}

AxlePin*
pinOf(Axle* a)
{
    return static_cast<AxlePin*>(partNode(a, "pin"));
}

// The span is measured from the axle's own plane, not from the world's zero. A leader at depth 2
// with a follower at depth 1 and a reach of 0.3 gives -1.3 here.
float
spanMin(Axle* a)
{
    return shaftOf(a)->zMin.getValue();
}

float
spanMax(Axle* a)
{
    return shaftOf(a)->zMax.getValue();
}

class AxleTest : public ::testing::Test {
  protected:
    void SetUp() override
    {
        // The real looks, so that drags grab what a user would.
        linktest::initWithResources();
        // Inventor needs a parent class registered before its subclass, so this comes after the
        // call that sets up the program's own classes.
        TwoAxlePiece::initClass();
        sounds.clear();
        Axle::setSoundPlayer(recordSound);
        world = new WorldInfo;
    }
    void TearDown() override
    {
        delete world;
        Axle::setSoundPlayer(nullptr);
    }

    // A free axle piece at p, given the world and put into the scene.
    Axle* addAxle(const SbVec3f& p)
    {
        // The caller gets a plain pointer without a reference; being in the world is what keeps
        // the axle alive. A test that still uses an axle after deletePiece must ref it first. The
        // order of addAxle calls matters too: it is the order of the world's axle list, which
        // settles ties.
        Axle* a = new Axle;
        a->origin = p;
        a->setWorld(world);
        world->addPiece(a);
        return a;
    }

    WorldInfo* world = nullptr;
};

TEST_F(AxleTest, NewAxleShowsShaftAndLegButNoPinAndNoFeedback)
{
    Axle* a = new Axle;
    // This axle goes into no scene, so the test holds the reference that keeps it alive while its
    // parts are looked up.
    a->ref();
    EXPECT_EQ(switchOf(a, "shaftAssemblySwitch"), SO_SWITCH_ALL);
    EXPECT_EQ(switchOf(a, "pinSwitch"), SO_SWITCH_NONE);
    EXPECT_EQ(switchOf(a, "feedbackSwitch"), SO_SWITCH_NONE);
    EXPECT_TRUE(a->isShowingParts());
    EXPECT_TRUE(a->isWithLegs());
    EXPECT_TRUE(a->isDraggable());
    EXPECT_EQ(a->getLeader(), nullptr);
    EXPECT_EQ(a->findAxleToFollow(), nullptr);  // no world
    // A single axle answers the same question as a piece with several: its list holds just itself.
    ASSERT_EQ(a->getAxlePtrs()->getLength(), 1);
    EXPECT_EQ((*a->getAxlePtrs())[0], a);
    // A free axle's shaft reaches shaftZDepth on both sides of its plane.
    EXPECT_FLOAT_EQ(spanMin(a), -0.3f);
    EXPECT_FLOAT_EQ(spanMax(a), 0.3f);

    a->setShowingParts(FALSE);
    EXPECT_FALSE(a->isShowingParts());
    EXPECT_EQ(switchOf(a, "shaftAssemblySwitch"), SO_SWITCH_NONE);
    a->setDraggable(FALSE);
    EXPECT_FALSE(a->isDraggable());
    a->unref();
}

TEST_F(AxleTest, GivenTheWorldItStandsOnTheTableBottom)
{
    // Set before the axle exists, so the axle has to pick up -0.5 at the moment it is given the
    // world. The leg's lower end then has to agree with the axle's floorHeight.
    world->getTableTop()->bottom = -0.5f;
    Axle* a = addAxle(SbVec3f(0, 1, 0));
    EXPECT_FLOAT_EQ(a->floorHeight.getValue(), world->getTableTop()->bottom.getValue());
    AxleLeg* leg = static_cast<AxleLeg*>(partNode(a, "leg"));
    EXPECT_FLOAT_EQ(leg->yMin.getValue(), a->floorHeight.getValue());
}

struct JoinCase {
    // Offsets from the target at (1, 1, 0), not from where the mover stood before.
    float dx, dy, dz;
    bool joins;
};

TEST_F(AxleTest, JoinsOnlyStrictlyWithinTheJoiningDistance)
{
    // Distance is measured in the plane and must be less than 0.5. An offset of (0.36, 0.36) is
    // about 0.509 away and fails although each part is below 0.5; (0.3, 0.3) is about 0.424 and
    // joins. The row with dz 5 shows that depth doesn't count against joining.
    const JoinCase cases[] = {
        {0.3f, 0, 0, true},      {0.5f, 0, 0, false},   {0.49f, 0, 0, true},
        {0, -0.49f, 0, true},    {0, 0.51f, 0, false},  {0.36f, 0.36f, 0, false},
        {0.3f, 0.3f, 0, true},   {0.3f, 0, 5, true},    {0, 0, 0, true},
    };
    Axle* target = addAxle(SbVec3f(1, 1, 0));
    Axle* mover = addAxle(SbVec3f(4, 4, 0));
    for (const JoinCase& c : cases) {
        // findAxleToFollow looks for a leader without joining it, so the same free mover can serve
        // every row.
        mover->origin = SbVec3f(1 + c.dx, 1 + c.dy, c.dz);
        EXPECT_EQ(mover->findAxleToFollow(), c.joins ? target : nullptr)
            << c.dx << " " << c.dy << " " << c.dz;
    }

    // A joining distance of 0 or less, or no world: nothing changes.
    mover->origin = SbVec3f(1.1f, 1, 0);
    mover->pinActivationDist = 0.0f;
    EXPECT_EQ(mover->findAxleToFollow(), nullptr);
    mover->pinActivationDist = -1.0f;
    EXPECT_EQ(mover->findAxleToFollow(), nullptr);
    // Back to a distance that joins, so that the missing world is the one reason left for finding
    // nothing.
    mover->pinActivationDist = 0.5f;
    mover->setWorld(nullptr);
    EXPECT_EQ(mover->findAxleToFollow(), nullptr);
}

TEST_F(AxleTest, AxlesOfOnePieceNeverJoinEachOther)
{
    TwoAxlePiece* link = new TwoAxlePiece;
    link->axles[0]->origin = SbVec3f(0, 0, 0);
    // The two axles are 0.01 apart, far inside the joining distance, so nothing but their common
    // owner can keep them from joining.
    link->axles[1]->origin = SbVec3f(0.01f, 0, 0);
    link->setWorld(world);
    world->addPiece(link);
    EXPECT_EQ(link->axles[1]->findAxleToFollow(), nullptr);

    // An axle of another piece there is found.
    Axle* other = addAxle(SbVec3f(0.2f, 0, 0));
    EXPECT_EQ(link->axles[1]->findAxleToFollow(), other);
}

TEST_F(AxleTest, HiddenAxlesAreNeverJoined)
{
    // The hidden axle is both nearer in the plane and earlier in the list than the one shown
    // later, so neither rule could explain its being passed over.
    Axle* hidden = addAxle(SbVec3f(0.1f, 0, 0));
    hidden->setShowingParts(FALSE);
    Axle* mover = addAxle(SbVec3f(0, 0, 0));
    EXPECT_EQ(mover->findAxleToFollow(), nullptr);

    Axle* shown = addAxle(SbVec3f(0.3f, 0, 0));
    EXPECT_EQ(mover->findAxleToFollow(), shown);
}

TEST_F(AxleTest, NearestInDepthWinsAndEarlierWinsATie)
{
    // All three lie 0.2 from the mover in the plane, so depth decides: they are 3, 1 and 1 away.
    // The two at depth distance 1 tie, and near1 wins because it was added first.
    Axle* far = addAxle(SbVec3f(0.2f, 0, 3));
    Axle* near1 = addAxle(SbVec3f(-0.2f, 0, 1));
    Axle* near2 = addAxle(SbVec3f(0, 0.2f, -1));
    Axle* mover = addAxle(SbVec3f(0, 0, 0));
    EXPECT_EQ(mover->findAxleToFollow(), near1);
    (void)far;
    (void)near2;

    // A candidate that follows another is not followed.
    near1->follow(far, Axle::followIfNew);
    EXPECT_EQ(mover->findAxleToFollow(), near2);
}

TEST_F(AxleTest, FollowerTakesTheLeadersPlaneAndTurnButKeepsItsDepth)
{
    Axle* leader = addAxle(SbVec3f(1, 2, 0));
    Axle* follower = addAxle(SbVec3f(1.2f, 2.1f, 1));
    EXPECT_TRUE(follower->follow(leader, Axle::followIfNew));
    // The result tells whether anything changed. Asking for the leader it already has changes
    // nothing, so the answer is FALSE.
    EXPECT_FALSE(follower->follow(leader, Axle::followIfNew));

    EXPECT_EQ(follower->origin.getValue(), SbVec3f(1, 2, 1));
    // The follower isn't told about these changes; its fields are tied to the leader's and give
    // the new values when read.
    leader->origin = SbVec3f(-3, 0.5f, 0);
    leader->zRotation = 0.8f;
    EXPECT_EQ(follower->origin.getValue(), SbVec3f(-3, 0.5f, 1));
    EXPECT_FLOAT_EQ(follower->zRotation.getValue(), 0.8f);

    // The follower shows its pin, the leader its shaft through both planes.
    EXPECT_EQ(switchOf(follower, "shaftAssemblySwitch"), SO_SWITCH_NONE);
    EXPECT_EQ(switchOf(follower, "pinSwitch"), SO_SWITCH_ALL);
    // The leader's span covers its own plane at 0 and the follower's at 1, with the reach of 0.3
    // added at each end: -0.3 to 1.3. The follower's own shaft is switched off but keeps the plain
    // span, ready for when it is free again.
    EXPECT_FLOAT_EQ(spanMin(leader), -0.3f);
    EXPECT_FLOAT_EQ(spanMax(leader), 1.3f);
    EXPECT_FLOAT_EQ(spanMin(follower), -0.3f);
    EXPECT_FLOAT_EQ(spanMax(follower), 0.3f);
    ASSERT_EQ(leader->getRecursiveFollowersList()->getLength(), 1);
    EXPECT_EQ((*leader->getRecursiveFollowersList())[0], follower);

    // Letting go: free again, the leader's span back to its own plane.
    EXPECT_TRUE(follower->follow(nullptr, Axle::followIfNew));
    // The follower must stay at the last place it shared with the leader. Moving the leader away
    // shows that the tie is really cut.
    leader->origin = SbVec3f(5, 5, 0);
    EXPECT_EQ(follower->origin.getValue(), SbVec3f(-3, 0.5f, 1));
    EXPECT_EQ(switchOf(follower, "shaftAssemblySwitch"), SO_SWITCH_ALL);
    EXPECT_EQ(switchOf(follower, "pinSwitch"), SO_SWITCH_NONE);
    EXPECT_FLOAT_EQ(spanMax(leader), 0.3f);
    EXPECT_EQ(leader->getRecursiveFollowersList()->getLength(), 0);
}

TEST_F(AxleTest, AxleThatDoesNotFollowRotationKeepsWhatDrivesItsTurn)
{
    Axle* leader = addAxle(SbVec3f(0, 0, 0));
    Axle* motorAxle = addAxle(SbVec3f(0.1f, 0, 1));
    // Set before follow, so that joining leaves the turn alone from the start.
    motorAxle->canFollowRot = FALSE;
    SoRotationXYZ* drive = new SoRotationXYZ;
    // The node stands outside the scene, so the test keeps it alive for as long as the axle's turn
    // is connected to it.
    drive->ref();
    drive->angle = 0.25f;
    motorAxle->zRotation.connectFrom(&drive->angle);

    motorAxle->follow(leader, Axle::followIfNew);
    leader->zRotation = 1.5f;
    leader->origin = SbVec3f(2, 0, 0);
    // The position comes from the leader while the turn stays at the driver's 0.25, not the
    // leader's 1.5.
    EXPECT_EQ(motorAxle->origin.getValue(), SbVec3f(2, 0, 1));
    EXPECT_FLOAT_EQ(motorAxle->zRotation.getValue(), 0.25f);
    motorAxle->follow(nullptr, Axle::followIfNew);
    // Letting go cuts what joining connected and nothing more; a motor that lost this connection
    // would stop turning its axle.
    EXPECT_TRUE(motorAxle->zRotation.isConnected());
    drive->unref();
}

TEST_F(AxleTest, ChainSpanAndHandOverWhenTheMiddleGoes)
{
    // a follows b, b follows c: c is the top leader of both.
    Axle* c = addAxle(SbVec3f(0, 0, 0));
    Axle* b = addAxle(SbVec3f(0, 0, 1));
    Axle* a = addAxle(SbVec3f(0, 0, -2));
    b->follow(c, Axle::followIfNew);
    a->follow(b, Axle::followIfNew);
    // The top leader's list also holds the followers of its followers. Its shaft has to reach them
    // all: planes -2, 0 and 1 with 0.3 at each end give -2.3 to 1.3.
    ASSERT_EQ(c->getRecursiveFollowersList()->getLength(), 2);
    EXPECT_EQ((*c->getRecursiveFollowersList())[0], b);  // world list order
    EXPECT_EQ((*c->getRecursiveFollowersList())[1], a);
    EXPECT_FLOAT_EQ(spanMin(c), -2.3f);
    EXPECT_FLOAT_EQ(spanMax(c), 1.3f);

    // The move passes through b to reach a, which isn't tied to c directly.
    c->origin = SbVec3f(1, 1, 0);
    EXPECT_EQ(a->origin.getValue(), SbVec3f(1, 1, -2));

    // Keeps b alive past its deletion, so that its leader can still be asked for.
    b->ref();
    world->deletePiece(b);
    // The follower of the deleted axle goes to that axle's own leader, so the rest of the chain
    // stays joined. The span loses b's plane at 1 and its upper end falls from 1.3 to 0.3.
    EXPECT_EQ(a->getLeader(), c);
    EXPECT_EQ(b->getLeader(), nullptr);
    b->unref();
    ASSERT_EQ(c->getRecursiveFollowersList()->getLength(), 1);
    EXPECT_FLOAT_EQ(spanMin(c), -2.3f);
    EXPECT_FLOAT_EQ(spanMax(c), 0.3f);
    c->origin = SbVec3f(2, 2, 0);
    EXPECT_EQ(a->origin.getValue(), SbVec3f(2, 2, -2));
}

TEST_F(AxleTest, DeletedLeaderSetsItsFollowersFree)
{
    Axle* leader = addAxle(SbVec3f(0, 0, 0));
    Axle* f1 = addAxle(SbVec3f(0, 0, 1));
    Axle* f2 = addAxle(SbVec3f(0, 0, 2));
    f1->follow(leader, Axle::followIfNew);
    f2->follow(leader, Axle::followIfNew);
    // The reference lets the test move the deleted leader further down and see that nobody follows
    // it any more.
    leader->ref();
    world->deletePiece(leader);
    // With no leader above the deleted one there is nobody to hand the followers to, so they
    // become free and show their shafts again.
    EXPECT_EQ(f1->getLeader(), nullptr);
    EXPECT_EQ(f2->getLeader(), nullptr);
    EXPECT_EQ(switchOf(f1, "shaftAssemblySwitch"), SO_SWITCH_ALL);
    leader->origin = SbVec3f(4, 4, 0);
    EXPECT_EQ(f1->origin.getValue(), SbVec3f(0, 0, 1));
    leader->unref();
}

TEST_F(AxleTest, MovingInDepthMovesTheHandlesAndRecomputesTheSpans)
{
    Axle* leader = addAxle(SbVec3f(1, 1, 0));
    Axle* follower = addAxle(SbVec3f(1, 1, 1));
    follower->follow(leader, Axle::followIfNew);

    // The leader now stands at 2 and the follower still at 1, which is -1 from the leader. The
    // lower end becomes -1 - 0.3 = -1.3 and the upper end falls back to the leader's own 0.3.
    leader->setZPlane(2);
    EXPECT_FLOAT_EQ(shaftOf(leader)->translation.getValue()[2], 2.0f);
    EXPECT_FLOAT_EQ(static_cast<AxleLeg*>(partNode(leader, "leg"))->translation.getValue()[2], 2.0f);
    EXPECT_FLOAT_EQ(static_cast<SoTranslation*>(partNode(leader, "translateToOrigin"))
                        ->translation.getValue()[2],
                    2.0f);
    EXPECT_FLOAT_EQ(spanMin(leader), -1.3f);
    EXPECT_FLOAT_EQ(spanMax(leader), 0.3f);

    // A follower's move in depth reaches its leader's span.
    follower->setZPlane(4);
    EXPECT_FLOAT_EQ(follower->origin.getValue()[2], 4.0f);
    EXPECT_FLOAT_EQ(spanMin(leader), -0.3f);
    EXPECT_FLOAT_EQ(spanMax(leader), 2.3f);

    // A new reach takes effect at once.
    leader->shaftZDepth = 0.5f;
    EXPECT_FLOAT_EQ(spanMin(leader), -0.5f);
    EXPECT_FLOAT_EQ(spanMax(leader), 2.5f);
}

TEST_F(AxleTest, LegCanBeTakenAwayAndGivenBack)
{
    Axle* a = addAxle(SbVec3f(0, 1, 0));
    a->setWithLegs(FALSE);
    EXPECT_FALSE(a->isWithLegs());
    // The shaft must go on tracking the origin when there is no leg.
    a->origin = SbVec3f(1, 1, 0);
    EXPECT_EQ(shaftOf(a)->translation.getValue(), SbVec3f(1, 1, 0));
    // Taking away a leg that is already gone must do no harm.
    a->setWithLegs(FALSE);

    // Changed while there is no leg to receive it, so the new leg has to fetch the floor height
    // when it is made. The move below checks that it is tied to the origin as well.
    a->floorHeight = -0.7f;
    a->setWithLegs(TRUE);
    AxleLeg* leg = static_cast<AxleLeg*>(partNode(a, "leg"));
    ASSERT_NE(leg, nullptr);
    EXPECT_FLOAT_EQ(leg->yMin.getValue(), -0.7f);
    a->origin = SbVec3f(2, 1, 0);
    EXPECT_EQ(leg->translation.getValue(), SbVec3f(2, 1, 0));
}

// Dragging the shaft of one axle onto another through mouse events.
TEST_F(AxleTest, ShaftDroppedNearAnotherAxleJoinsItWithSounds)
{
    Axle* target = addAxle(SbVec3f(2, 1, 0));
    Axle* mover = addAxle(SbVec3f(-2, 1, 0));
    AxleDragDriver driver(world->getScene());
    int feedbackMidDrag = -99;
    // The drop point is about 0.22 from the target, inside the joining distance. The feedback is
    // read during the drag because the release switches it off.
    ASSERT_TRUE(driver.drag(AxleDragDriver::pixelOf(-2, 1), AxleDragDriver::pixelOf(1.8f, 1.1f),
                            [&] { feedbackMidDrag = switchOf(mover, "feedbackSwitch"); }));
    EXPECT_EQ(feedbackMidDrag, Axle::connectFeedbackChild);
    EXPECT_EQ(switchOf(mover, "feedbackSwitch"), SO_SWITCH_NONE);
    EXPECT_EQ(mover->getLeader(), target);
    // Exactly the target's place, not the drop point (1.8, 1.1): the mover has taken over its
    // leader's position.
    EXPECT_EQ(mover->origin.getValue(), SbVec3f(2, 1, 0));
    ASSERT_FALSE(sounds.empty());
    EXPECT_EQ(sounds.back(), Sound::CONNECTED);
    // Joining sounds once per drop. The ready sound may come more than once, as a drag can enter
    // the joining range repeatedly.
    EXPECT_EQ(std::count(sounds.begin(), sounds.end(), int(Sound::CONNECTED)), 1);
    EXPECT_GE(std::count(sounds.begin(), sounds.end(), int(Sound::READY_TO_CONNECT)), 1);
}

TEST_F(AxleTest, LegSlidesTheAxleSidewaysOntoAnother)
{
    Axle* target = addAxle(SbVec3f(2, 1.5f, 0));
    Axle* mover = addAxle(SbVec3f(-2, 1.5f, 0));
    // The grab at height 1 finds the post only if the post reaches below that height.
    ASSERT_LT(mover->floorHeight.getValue(), 1.0f);
    AxleDragDriver driver(world->getScene());
    // The post is grabbed below the axle and pulled right and down: the
    // axle moves along x only.
    ASSERT_TRUE(driver.drag(AxleDragDriver::pixelOf(-2, 1.0f), AxleDragDriver::pixelOf(1.8f, 0.2f)));
    EXPECT_EQ(mover->getLeader(), target);
    EXPECT_EQ(mover->origin.getValue(), SbVec3f(2, 1.5f, 0));
    EXPECT_EQ(std::count(sounds.begin(), sounds.end(), int(Sound::CONNECTED)), 1);
}

TEST_F(AxleTest, ShaftDroppedInTheOpenStaysFreeAndSilent)
{
    Axle* mover = addAxle(SbVec3f(-2, 1, 0));
    addAxle(SbVec3f(2, 1, 0));
    AxleDragDriver driver(world->getScene());
    int feedbackMidDrag = -99;
    ASSERT_TRUE(driver.drag(AxleDragDriver::pixelOf(-2, 1), AxleDragDriver::pixelOf(0, 1),
                            [&] { feedbackMidDrag = switchOf(mover, "feedbackSwitch"); }));
    EXPECT_EQ(feedbackMidDrag, Axle::movingFeedbackChild);
    EXPECT_EQ(mover->getLeader(), nullptr);
    // Mouse positions are whole pixels, so a free drop lands near the wanted point and not exactly
    // on it. The nearest axle is 2 away.
    EXPECT_TRUE(near(mover->origin.getValue(), SbVec3f(0, 1, 0), 0.05f));
    EXPECT_TRUE(sounds.empty());
}

TEST_F(AxleTest, MotionStepThatChangesNothingIsSilent)
{
    Axle* target = addAxle(SbVec3f(0, 0, 0));
    Axle* mover = addAxle(SbVec3f(0.2f, 0, 0));
    (void)target;
    Axle::shaftMovedCB(mover, shaftOf(mover));  // translation equals origin
    // The release joins the axle that is 0.2 away even though the shaft didn't move.
    Axle::shaftFinishCB(mover, shaftOf(mover));
    EXPECT_EQ(mover->getLeader(), target);
    sounds.clear();
    // Released again on its own leader: nothing changes, no sound.
    Axle::shaftFinishCB(mover, shaftOf(mover));
    EXPECT_EQ(mover->getLeader(), target);
    EXPECT_TRUE(sounds.empty());
}

TEST_F(AxleTest, PinPulledPastTheJoiningDistanceUnlocks)
{
    struct PinCase {
        float pull;
        bool unlocks;
    };
    // The pull must be longer than 0.5 to unlock; exactly 0.5 still holds. The row with -0.6 shows
    // that the direction doesn't matter.
    const PinCase cases[] = {{0.4f, false}, {0.5f, false}, {0.6f, true}, {-0.6f, true}};
    Axle* leader = addAxle(SbVec3f(0, 0, 0));
    Axle* follower = addAxle(SbVec3f(0, 0, 1));
    for (const PinCase& c : cases) {
        // Joins again after a row that unlocked and changes nothing after one that held, so each
        // row starts from a joined follower. The sounds are cleared after it, leaving those of the
        // release.
        follower->follow(leader, Axle::followIfNew);
        sounds.clear();
        AxlePin* pin = pinOf(follower);
        pin->translation = SbVec3f(c.pull, 0, 0);
        EXPECT_EQ(follower->isPinReadyToUnlock(), c.unlocks ? TRUE : FALSE) << c.pull;
        Axle::pinFinishCB(follower, pin);
        EXPECT_EQ(follower->getLeader(), c.unlocks ? nullptr : leader) << c.pull;
        // The pin goes back to its rest position whether or not it unlocked; otherwise the next
        // pull would start from an offset.
        EXPECT_EQ(pin->translation.getValue(), SbVec3f(0, 0, 0)) << c.pull;
        EXPECT_EQ(sounds, c.unlocks ? std::vector<int>{Sound::DISCONNECTED} : std::vector<int>{})
            << c.pull;
    }
    // A joining distance of 0 turns unlocking off, however far the pin is pulled. The axle is
    // joined again first because the last row set it free.
    follower->pinActivationDist = 0.0f;
    follower->follow(leader, Axle::followIfNew);
    pinOf(follower)->translation = SbVec3f(5, 0, 0);
    EXPECT_FALSE(follower->isPinReadyToUnlock());
}

// Pulls the pin of a follower at (0, 0) out along its axis with mouse
// events; returns the sounds made.
std::vector<int>
pullPin(WorldInfo* world, Axle* follower, int& feedbackWhilePulled)
{
    sounds.clear();
    // The pin points along its own offset plus the axle's turn, so the mouse path has to be worked
    // out from both.
    const float angle = follower->pinZRotOffset.getValue() + follower->zRotation.getValue();
    const SbVec2f dir(std::cos(angle), std::sin(angle));
    // The drag runs along the pin's axis from 0.42 to 1.2 from the centre, a pull of about 0.78,
    // which is past the joining distance of 0.5. Both points are measured from (0, 0), hence the
    // need for a follower standing there.
    const SbVec2f knob = dir * 0.42f;
    const SbVec2f out = dir * 1.2f;
    AxleDragDriver driver(world->getScene());
    driver.drag(AxleDragDriver::pixelOf(knob[0], knob[1]), AxleDragDriver::pixelOf(out[0], out[1]),
                [&] { feedbackWhilePulled = switchOf(follower, "feedbackSwitch"); }, 6);
    // Returned as a copy, so the caller can keep one drag's sounds while the next drag clears the
    // log.
    return sounds;
}

TEST_F(AxleTest, PinPulledWithTheMouseUnlocksOnceHoweverOftenConnectionsWereMade)
{
    Axle* leader = addAxle(SbVec3f(0, 0, 0));
    Axle* plain = addAxle(SbVec3f(0, 0, 1));
    plain->follow(leader, Axle::followIfNew);
    int feedback = -99;
    const std::vector<int> once = pullPin(world, plain, feedback);
    EXPECT_EQ(plain->getLeader(), nullptr);
    EXPECT_EQ(feedback, Axle::disconnectFeedbackChild);
    ASSERT_FALSE(once.empty());
    EXPECT_EQ(once.back(), Sound::DISCONNECTED);
    EXPECT_GE(std::count(once.begin(), once.end(), int(Sound::READY_TO_DISCONNECT)), 1);
    // Leaves the place to the second axle, which has the same position and leader. The two drags
    // can then be compared sound for sound.
    world->deletePiece(plain);

    // Connections set up again and again: the same drag makes the same
    // sounds, not twice as many.
    Axle* busy = addAxle(SbVec3f(0, 0, 1));
    busy->follow(leader, Axle::followIfNew);
    // A callback added again without the old one being removed would fire twice per mouse step and
    // double the sounds. The last call leaves everything connected, and the axle must still have
    // its leader after being disconnected in between.
    busy->setUpConnections(TRUE, TRUE);
    busy->setUpConnections(FALSE, FALSE);
    busy->setUpConnections(TRUE, FALSE);
    busy->setUpConnections(TRUE, TRUE);
    ASSERT_EQ(busy->getLeader(), leader);
    EXPECT_EQ(pullPin(world, busy, feedback), once);
    EXPECT_EQ(busy->getLeader(), nullptr);
}

std::string
sceneText(WorldInfo* world)
{
    return linktest::writeScene(world->getScene());
}

TEST_F(AxleTest, JoinedAxlesAreWrittenAsFieldsAndReadBackJoined)
{
    // The follower comes first in the scene, so the file describes its
    // leader inside its leadingAxle field.
    Axle* follower = addAxle(SbVec3f(0.1f, 1, 1));
    Axle* leader = addAxle(SbVec3f(0, 1, 0));
    follower->follow(leader, Axle::followIfNew);
    leader->zRotation = 0.5f;
    const std::string text = sceneText(world);
    // These are names of parts, engines and derived fields, which are rebuilt on reading and don't
    // belong in the file. The blank after "pin" keeps the search from hitting longer names that
    // begin the same way.
    for (const char* absent : {"Engine", "Calculator", "shaft", "leg", "pin ", "Switch", "fields [",
                               "Caching", "Culling", "floorHeight", "shaftZDepth", "translateToOrigin"})
        EXPECT_EQ(text.find(absent), std::string::npos) << absent << " in\n" << text;
    EXPECT_NE(text.find("leadingAxle"), std::string::npos) << text;

    // In memory everything is connected again after the write.
    leader->origin = SbVec3f(3, 3, 0);
    EXPECT_EQ(follower->origin.getValue(), SbVec3f(3, 3, 1));

    SoSeparator* read = linktest::readScene(text);
    ASSERT_NE(read, nullptr);
    world->setScene(read);
    // The world holds the scene by now, so the test can drop its own reference.
    read->unref();
    std::vector<SoNode*> axles = linktest::findAll(world->getScene(), Axle::getClassTypeId());
    ASSERT_EQ(axles.size(), 2u);
    // Found in scene order, so the follower comes first here as it did when written.
    Axle* f2 = static_cast<Axle*>(axles[0]);
    Axle* l2 = static_cast<Axle*>(axles[1]);
    ASSERT_EQ(f2->getLeader(), l2);
    // Follower's x is 0, the leader's, and not the 0.1 it was created with. Its depth of 1 is its
    // own.
    EXPECT_EQ(f2->origin.getValue(), SbVec3f(0, 1, 1));
    EXPECT_FLOAT_EQ(f2->zRotation.getValue(), 0.5f);
    l2->origin = SbVec3f(-1, 2, 0);
    l2->zRotation = 1.0f;
    EXPECT_EQ(f2->origin.getValue(), SbVec3f(-1, 2, 1));
    EXPECT_FLOAT_EQ(f2->zRotation.getValue(), 1.0f);
    EXPECT_FLOAT_EQ(spanMax(l2), 1.3f);
    EXPECT_EQ(switchOf(f2, "pinSwitch"), SO_SWITCH_ALL);
    ASSERT_EQ(l2->getRecursiveFollowersList()->getLength(), 1);
}

TEST_F(AxleTest, WrittenFollowerHoldsItsLeadersLatestPosition)
{
    Axle* leader = addAxle(SbVec3f(0, 1, 0));
    Axle* follower = addAxle(SbVec3f(0.2f, 1, 1));
    follower->follow(leader, Axle::followIfNew);
    // The follower's origin is not read between the move and the write.
    leader->origin = SbVec3f(-2.5f, 3, 0);
    leader->zRotation = 1.25f;
    SoSeparator* read = linktest::readScene(sceneText(world));
    ASSERT_NE(read, nullptr);
    std::vector<SoNode*> axles = linktest::findAll(read, Axle::getClassTypeId());
    ASSERT_EQ(axles.size(), 2u);
    // Read without a world: the follow connections are there all the same.
    Axle* f2 = static_cast<Axle*>(axles[1]);
    EXPECT_EQ(f2->getLeader(), axles[0]);
    f2->follow(nullptr, Axle::followIfNew);  // look at the stored value itself
    EXPECT_EQ(f2->origin.getValue(), SbVec3f(-2.5f, 3, 1));
    EXPECT_FLOAT_EQ(f2->zRotation.getValue(), 1.25f);
    read->unref();
}

TEST_F(AxleTest, FollowerThatGoesLeavesItsLeadersListClean)
{
    Axle* leader = addAxle(SbVec3f(0, 0, 0));
    Axle* follower = new Axle;
    follower->ref();
    follower->setWorld(world);
    // Joined before the world lists the follower, so the leader is told to rebuild its list once
    // addPiece has run.
    follower->follow(leader, Axle::followIfNew);
    world->addPiece(follower);
    leader->tellLeaderToUpdateFollowers();
    ASSERT_EQ(leader->getRecursiveFollowersList()->getLength(), 1);
    // Taken out of the scene without letting go, then destroyed.
    world->getScene()->removeChild(follower);
    world->removeAxlesFromList(follower);
    // Gives up the last reference, which destroys the axle while it is still joined. Its leader
    // must drop it from the list by then, or the recomputation below would use a dead pointer.
    follower->unref();
    EXPECT_EQ(leader->getRecursiveFollowersList()->getLength(), 0);
    leader->adjustShaftZMinMax(Axle::upTheChain, Axle::evenIfUnmoved);
    EXPECT_FLOAT_EQ(spanMax(leader), 0.3f);
}

TEST_F(AxleTest, ValuesThatAreNotFiniteNeverJoinOrUnlock)
{
    const float nan = std::nanf("");
    const float inf = INFINITY;
    struct WildCase {
        const char* name;
        SbVec3f origin;
        float dist, depth;
        bool joins;  // depth plays no part in joining
    };
    // A comparison with NaN is false, so a NaN origin or distance can't count as near enough. An
    // infinite distance accepts 0.1 like any larger limit. In the last row depth plus reach is
    // 6e38, beyond the range of a float, and joining must not be upset by it.
    const WildCase cases[] = {
        {"origin nan", {nan, 0, 0}, 0.5f, 0.3f, false},
        {"origin inf", {inf, 0, 0}, 0.5f, 0.3f, false},
        {"distance nan", {0.1f, 0, 0}, nan, 0.3f, false},
        {"distance inf", {0.1f, 0, 0}, inf, 0.3f, true},
        {"depth nan", {0.1f, 0, 0}, 0.5f, nan, true},
        {"depth huge", {0.1f, 0, 3e38f}, 0.5f, 3e38f, true},
    };
    Axle* target = addAxle(SbVec3f(0, 0, 0));
    for (const WildCase& c : cases) {
        Axle* a = addAxle(c.origin);
        a->pinActivationDist = c.dist;
        a->shaftZDepth = c.depth;
        EXPECT_EQ(a->findAxleToFollow(), c.joins ? target : nullptr) << c.name;
        // Joined by force even where the search found nothing, so that the pin, the depth move and
        // the span are worked through with the odd values too.
        a->follow(target, Axle::followIfNew);
        pinOf(a)->translation = SbVec3f(c.dist, 0, 0);
        Axle::pinFinishCB(a, pinOf(a));
        a->setZPlane(c.origin[2]);
        target->adjustShaftZMinMax(Axle::upTheChain, Axle::evenIfUnmoved);
        // Clears the place for the next row, leaving the target as the one axle to be found. Each
        // deletion must also take the axle off the target's list, which is checked after the loop.
        world->deletePiece(a);
    }
    EXPECT_EQ(target->getRecursiveFollowersList()->getLength(), 0);
}

struct BadFileCase {
    const char* name;
    const char* text;
    bool jointLeft;   // whether cutting the loop leaves axles joined
};

TEST_F(AxleTest, LeadersWrittenInALoopAreCutOnReading)
{
    // Cutting one link opens a loop. An axle following itself has no other link, so no joint is
    // left; a loop of two keeps one and a loop of three keeps two. The last case has no loop: its
    // leader is a cube, which must be reported and dropped. The USE lines place the nested axles
    // in the scene itself, where the search finds them.
    const BadFileCase cases[] = {
        {"itself", "#Inventor V2.1 ascii\nSeparator { DEF A Axle { leadingAxle USE A } }\n", false},
        {"two", "#Inventor V2.1 ascii\nSeparator {\n"
                "  DEF A Axle { origin 0 0 0 leadingAxle DEF B Axle { origin 1 0 1 leadingAxle USE A } }\n"
                "  USE B }\n", true},
        {"three", "#Inventor V2.1 ascii\nSeparator {\n"
                  "  DEF A Axle { leadingAxle DEF B Axle { leadingAxle DEF C Axle {\n"
                  "      origin 0 0 2 leadingAxle USE A } } }\n"
                  "  USE B USE C }\n", true},
        {"not an axle", "#Inventor V2.1 ascii\nSeparator { Axle { leadingAxle Cube { } } }\n", false},
    };
    for (const BadFileCase& c : cases) {
        // The capture spans reading, handing the scene to the world and the waiting sensors, so
        // the message counts whichever of these steps prints it.
        testing::internal::CaptureStderr();
        SoSeparator* read = linktest::readScene(c.text);
        ASSERT_NE(read, nullptr) << c.name;
        world->setScene(read);
        read->unref();
        linktest::processSensors();
        const std::string err = testing::internal::GetCapturedStderr();
        EXPECT_NE(err.find("zembrel: "), std::string::npos) << c.name;

        std::vector<SoNode*> axles = linktest::findAll(world->getScene(), Axle::getClassTypeId());
        ASSERT_FALSE(axles.empty()) << c.name;
        for (SoNode* n : axles) {
            // Every chain ends at a free axle within as many steps as
            // there are axles.
            Axle* a = static_cast<Axle*>(n);
            size_t steps = 0;
            // The step limit makes a loop that was left in place fail the check below instead of
            // hanging the test. With two axles, a proper chain reaches null after two steps at
            // most.
            while (a && steps <= axles.size()) {
                a = a->getLeader();
                steps++;
            }
            EXPECT_EQ(a, nullptr) << c.name;
            static_cast<Axle*>(n)->adjustShaftZMinMax(Axle::upTheChain, Axle::evenIfUnmoved);
        }
        // The scene still works: where a joint is left, its free leader
        // moves and its followers come along in the plane.
        Axle* leader = nullptr;
        for (SoNode* n : axles) {
            Axle* a = static_cast<Axle*>(n);
            // A free axle with followers is the top of a joint. In the cases where no joint is
            // left, none is found.
            if (a->getLeader() == nullptr && a->getRecursiveFollowersList()->getLength() > 0)
                leader = a;
        }
        ASSERT_EQ(leader != nullptr, c.jointLeft) << c.name;
        if (leader == nullptr)
            continue;
        // The depth is kept, so the move is purely in the plane, which is what followers share
        // with their leader.
        leader->origin = SbVec3f(7, 7, leader->origin.getValue()[2]);
        linktest::processSensors();
        const SbPList* followers = leader->getRecursiveFollowersList();
        for (int i = 0; i < followers->getLength(); i++) {
            const SbVec3f p = static_cast<Axle*>((*followers)[i])->origin.getValue();
            EXPECT_FLOAT_EQ(p[0], 7.0f) << c.name << " follower " << i;
            EXPECT_FLOAT_EQ(p[1], 7.0f) << c.name << " follower " << i;
        }
    }
}

TEST_F(AxleTest, FollowingAnAxleThatFollowsThisOneIsRefused)
{
    Axle* a = addAxle(SbVec3f(0, 0, 0));
    Axle* b = addAxle(SbVec3f(0, 0, 1));
    b->follow(a, Axle::followIfNew);
    testing::internal::CaptureStderr();
    // b already follows a, so this would close a loop. The refusal gives FALSE and a message, and
    // leaves both axles as they were.
    EXPECT_FALSE(a->follow(b, Axle::followIfNew));
    EXPECT_FALSE(testing::internal::GetCapturedStderr().empty());
    EXPECT_EQ(a->getLeader(), nullptr);
    EXPECT_EQ(b->getLeader(), a);
    testing::internal::CaptureStderr();
    // Following itself is the shortest loop and is refused as well. The capture is ended without
    // looking at the text.
    EXPECT_FALSE(a->follow(a, Axle::followIfNew));
    testing::internal::GetCapturedStderr();
}

} // namespace
