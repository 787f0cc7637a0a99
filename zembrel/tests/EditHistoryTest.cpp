// Undo and redo: each kind of edit undone gives back a world whose scene
// saves byte for byte as before the edit (and whose table is as it was),
// redone as after it; a drag is one step; pieces read back are linked and
// keep their numbers; the deleted pieces come back with the step; many
// steps back, redo lost after a new edit, reset forgets everything.

#include "Arrow.h"
#include "Axle.h"
#include "AxleDragDriver.h"
#include "DoubleStrut.h"
#include "EditHistory.h"
#include "LinkTestSupport.h"
#include "RotorMotor.h"
#include "ToggleButton.h"
#include "SceneText.h"
#include "TableTop.h"
#include "Wheel.h"
#include "WorldInfo.h"

#include <Inventor/nodes/SoSeparator.h>
#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <string>

namespace {

void
silent(int)
{}

// A world with a wheel, an arrow and two free axles A at (3, 2) and B at
// (2, 2), and a history that starts from it.  Undo and Redo make new
// pieces: the pieces are found by their numbers.
struct Bench {
    WorldInfo* world;
    EditHistory* history;
    int wheelId, arrowId, aId, bId;

    explicit Bench(int maxSteps = EditHistory::defaultMaxSteps)
    {
        world = new WorldInfo;
        world->addNewWheel();
        MechPiece* wheel = world->getCurrentPiece();
        world->addNewArrow();
        MechPiece* arrow = world->getCurrentPiece();
        Axle* a = addAxle(SbVec3f(3, 2, 0));
        Axle* b = addAxle(SbVec3f(2, 2, 0));
        linktest::processSensors();
        history = new EditHistory(world, maxSteps);
        wheelId = history->pieceId(wheel);
        arrowId = history->pieceId(arrow);
        aId = history->pieceId(a);
        bId = history->pieceId(b);
    }
    Wheel* wheel() { return static_cast<Wheel*>(history->pieceWithId(wheelId)); }
    Arrow* arrow() { return static_cast<Arrow*>(history->pieceWithId(arrowId)); }
    Axle* a() { return static_cast<Axle*>(history->pieceWithId(aId)); }
    Axle* b() { return static_cast<Axle*>(history->pieceWithId(bId)); }
    ~Bench()
    {
        delete history;
        delete world;
    }
    Axle* addAxle(const SbVec3f& at)
    {
        world->addNewAxle();
        Axle* axle = static_cast<Axle*>(world->getCurrentPiece());
        axle->origin = at;
        return axle;
    }

    std::string saved() { return linktest::writeScene(world->getScene()); }
    std::string table()
    {
        TableTop* t = world->getTableTop();
        char text[256];
        std::snprintf(text, sizeof text, "%g %g %g %g %g %g", t->left.getValue(),
                      t->right.getValue(), t->near.getValue(), t->far.getValue(),
                      t->bottom.getValue(), t->top.getValue());
        return text;
    }
    void drag(const SbVec3f& from, const SbVec3f& to)
    {
        AxleDragDriver driver(world->getScene());
        driver.drag(AxleDragDriver::pixelOf(from[0], from[1]),
                    AxleDragDriver::pixelOf(to[0], to[1]));
    }
    // Pulls the pin of a follower out along its axis.
    void pullPin(Axle* follower)
    {
        const float angle = follower->pinZRotOffset.getValue() + follower->zRotation.getValue();
        const SbVec3f dir(std::cos(angle), std::sin(angle), 0);
        const SbVec3f at = follower->origin.getValue();
        drag(at + dir * 0.42f, at + dir * 1.2f);
    }
    // One edit between beginEdit and endEdit, as the program brackets them.
    bool edit(const std::function<void()>& change)
    {
        history->beginEdit();
        change();
        linktest::processSensors();
        return history->endEdit();
    }
};

class EditHistoryTest : public ::testing::Test {
  protected:
    void SetUp() override
    {
        linktest::initWithResources();
        Axle::setSoundPlayer(silent);
    }
    void TearDown() override { Axle::setSoundPlayer(nullptr); }
};

struct EditCase {
    const char* name;
    // Made and kept as a step of its own before the edit under test.
    std::function<void(Bench&)> before;
    std::function<void(Bench&)> edit;
};

TEST_F(EditHistoryTest, EachKindOfEditUndoneSavesAsBeforeItAndRedoneAsAfterIt)
{
    const EditCase cases[] = {
        {"add a piece", nullptr, [](Bench& t) { t.world->addNewDoubleStrut(); }},
        {"delete a piece", nullptr,
         [](Bench& t) {
             t.world->setCurrentPiece(t.wheel());
             t.world->deleteCurrentPiece();
         }},
        {"undelete a piece",
         [](Bench& t) {
             t.world->setCurrentPiece(t.wheel());
             t.world->deleteCurrentPiece();
         },
         [](Bench& t) { t.world->undeletePiece(); }},
        {"drag an axle", nullptr, [](Bench& t) { t.drag(SbVec3f(3, 2, 0), SbVec3f(3.5f, 3, 0)); }},
        {"join", nullptr, [](Bench& t) { t.drag(SbVec3f(2, 2, 0), SbVec3f(2.9f, 2, 0)); }},
        {"unlock", [](Bench& t) { t.b()->follow(t.a(), Axle::followIfNew); },
         [](Bench& t) { t.pullPin(t.b()); }},
        {"resize the table", nullptr,
         [](Bench& t) {
             TableTop* table = t.world->getTableTop();
             table->right = table->right.getValue() + 2;
             table->top = table->top.getValue() + 1;
         }},
        {"size a wheel", nullptr, [](Bench& t) { t.wheel()->radius = 1.75f; }},
        {"lengthen an arrow", nullptr, [](Bench& t) { t.arrow()->length = 4.5f; }},
    };
    for (const EditCase& c : cases) {
        SCOPED_TRACE(c.name);
        Bench t;
        if (c.before) {
            ASSERT_TRUE(t.edit([&] { c.before(t); }));
        }
        const std::string savedBefore = t.saved(), tableBefore = t.table();
        ASSERT_TRUE(t.edit([&] { c.edit(t); }));
        const std::string savedAfter = t.saved(), tableAfter = t.table();
        ASSERT_TRUE(savedAfter != savedBefore || tableAfter != tableBefore);
        EXPECT_EQ(t.history->getNumUndoSteps(), c.before ? 2 : 1);

        ASSERT_TRUE(t.history->undo());
        EXPECT_EQ(t.saved(), savedBefore);
        EXPECT_EQ(t.table(), tableBefore);
        ASSERT_TRUE(t.history->redo());
        EXPECT_EQ(t.saved(), savedAfter);
        EXPECT_EQ(t.table(), tableAfter);
        ASSERT_TRUE(t.history->undo());
        EXPECT_EQ(t.saved(), savedBefore);
    }
}

TEST_F(EditHistoryTest, SelectingIsNoStepAndUndoLeavesTheSelectedPieceInItsPlane)
{
    // A piece in a plane of its own, selected as a click selects it: the
    // active plane goes to its plane, and that alone is no step.
    Bench t;
    t.arrow()->setZPlane(0.6f);
    t.world->setCurrentPiece(t.wheel());
    t.history->reset();
    EXPECT_FALSE(t.edit([&] { t.world->setCurrentPiece(t.arrow()); }));
    EXPECT_FLOAT_EQ(t.world->getTableTop()->activePlane.getValue(), 0.6f);
    EXPECT_FALSE(t.edit([&] { t.world->setCurrentPiece(t.wheel()); }));
    EXPECT_FLOAT_EQ(t.world->getTableTop()->activePlane.getValue(), 0.0f);
    const std::string before = t.saved();
    ASSERT_TRUE(t.edit([&] {
        t.world->setCurrentPiece(t.arrow());
        t.arrow()->length = 2.0f;
    }));
    EXPECT_FLOAT_EQ(t.world->getTableTop()->activePlane.getValue(), 0.6f);
    ASSERT_TRUE(t.history->undo());
    EXPECT_EQ(t.saved(), before);
    EXPECT_EQ(t.world->getCurrentPiece(), t.arrow());
    EXPECT_FLOAT_EQ(t.world->getTableTop()->activePlane.getValue(), 0.6f);
}

TEST_F(EditHistoryTest, ADragIsOneStepAndAClickThatChangesNothingIsNone)
{
    Bench t;
    EXPECT_TRUE(t.edit([&] {
        AxleDragDriver driver(t.world->getScene());
        driver.drag(
            AxleDragDriver::pixelOf(3, 2), AxleDragDriver::pixelOf(4, 0), [] {}, 12);
    }));
    EXPECT_EQ(t.history->getNumUndoSteps(), 1);
    EXPECT_FALSE(t.edit([&] { t.drag(SbVec3f(-4, -4, 0), SbVec3f(-4, -4, 0)); }));
    EXPECT_EQ(t.history->getNumUndoSteps(), 1);
}

TEST_F(EditHistoryTest, PiecesReadBackByUndoAreLinkedAndKeepTheirNumbers)
{
    Bench t;
    ASSERT_GE(t.wheelId, 0);
    EXPECT_NE(t.wheelId, t.arrowId);
    EXPECT_NE(t.aId, t.bId);
    Axle* bBefore = t.b();
    // B joins A; the join is undone and redone.
    ASSERT_TRUE(t.edit([&] { t.drag(SbVec3f(2, 2, 0), SbVec3f(2.9f, 2, 0)); }));
    ASSERT_TRUE(t.history->undo());
    ASSERT_TRUE(t.history->redo());

    Axle* a = t.a();
    Axle* b = t.b();
    ASSERT_TRUE(a && b && t.wheel() && t.arrow());
    EXPECT_NE(b, bBefore);  // read anew
    EXPECT_TRUE(t.wheel()->isOfType(Wheel::getClassTypeId()));
    EXPECT_TRUE(t.arrow()->isOfType(Arrow::getClassTypeId()));
    EXPECT_EQ(b->getLeader(), a);
    EXPECT_GE(t.world->findAxle(b), 0);
    // The follower moves with its leader read back with it.
    a->origin = SbVec3f(-3, 3, 0);
    EXPECT_TRUE(linktest::near(b->origin.getValue(), SbVec3f(-3, 3, 0)));
}

TEST_F(EditHistoryTest, UndoOfADeleteTakesThePieceOffTheDeletedList)
{
    Bench t;
    const std::string savedBefore = t.saved();
    ASSERT_TRUE(t.edit([&] {
        t.world->setCurrentPiece(t.wheel());
        t.world->deleteCurrentPiece();
    }));
    ASSERT_EQ(t.world->getDeletedPieces().getLength(), 1);
    ASSERT_TRUE(t.history->undo());
    EXPECT_EQ(t.world->getDeletedPieces().getLength(), 0);
    // Undelete has nothing to bring back: the wheel is in the scene once.
    t.world->undeletePiece();
    EXPECT_EQ(t.saved(), savedBefore);
    // Redone, the deleted wheel is there for Undelete again.
    ASSERT_TRUE(t.history->redo());
    ASSERT_EQ(t.world->getDeletedPieces().getLength(), 1);
    t.world->undeletePiece();
    EXPECT_EQ(t.world->getDeletedPieces().getLength(), 0);
}

TEST_F(EditHistoryTest, ManyStepsGoBackToTheStartAndOnlyTheLatestMostAreKept)
{
    Bench t;
    const std::string start = t.saved();
    const int many = 100;
    for (int i = 1; i <= many; i++)
        ASSERT_TRUE(t.edit([&] { t.wheel()->radius = 1 + 0.01f * i; }));
    EXPECT_EQ(t.history->getNumUndoSteps(), many);
    for (int i = 0; i < many; i++)
        ASSERT_TRUE(t.history->undo()) << i;
    EXPECT_FALSE(t.history->undo());
    EXPECT_EQ(t.saved(), start);
    EXPECT_EQ(t.history->getNumRedoSteps(), many);

    const int most = 5;
    Bench u(most);
    for (int i = 1; i <= most + 3; i++)
        ASSERT_TRUE(u.edit([&] { u.arrow()->length = 1 + 0.5f * i; }));
    EXPECT_EQ(u.history->getNumUndoSteps(), most);
    for (int i = 0; i < most; i++)
        u.history->undo();
    EXPECT_FLOAT_EQ(u.arrow()->length.getValue(), 1 + 0.5f * 3);
}

TEST_F(EditHistoryTest, ANewEditLosesRedoAndResetForgetsEverything)
{
    Bench t;
    ASSERT_TRUE(t.edit([&] { t.wheel()->radius = 1.5f; }));
    ASSERT_TRUE(t.edit([&] { t.wheel()->radius = 2.0f; }));
    const std::string afterFirst = [&] {
        t.history->undo();
        return t.saved();
    }();
    EXPECT_TRUE(t.history->canRedo());
    ASSERT_TRUE(t.edit([&] { t.arrow()->length = 2.0f; }));
    EXPECT_FALSE(t.history->canRedo());
    EXPECT_FALSE(t.history->redo());
    ASSERT_TRUE(t.history->undo());
    EXPECT_EQ(t.saved(), afterFirst);

    t.history->reset();
    EXPECT_FALSE(t.history->canUndo());
    EXPECT_FALSE(t.history->canRedo());
    EXPECT_FALSE(t.history->undo());
}

TEST_F(EditHistoryTest, BeginEditTakesChangesThatWereNoEditIntoTheStepUndoReturnsTo)
{
    // A motor turning the wheel between edits is no edit: Undo of the next
    // edit gives back the wheel as it stood when that edit began.
    Bench t;
    t.wheel()->getOriginAxle()->zRotation = 1.0f;
    linktest::processSensors();
    const std::string turned = t.saved();
    ASSERT_TRUE(t.edit([&] { t.arrow()->length = 2.5f; }));
    ASSERT_TRUE(t.history->undo());
    EXPECT_EQ(t.saved(), turned);
}

TEST_F(EditHistoryTest, MotorsRunOnThroughStepsUndoAndRedoAndTheirButtonMakesNoStep)
{
    Bench t;
    ASSERT_TRUE(t.edit([&] { t.world->addNewRotorMotor(); }));
    const int motorId = t.history->pieceId(t.world->getCurrentPiece());
    auto motor = [&] { return static_cast<RotorMotor*>(t.history->pieceWithId(motorId)); };
    ASSERT_NE(motor(), nullptr);
    ASSERT_FALSE(motor()->isRunning());

    // Switching the motor on is no edit.
    EXPECT_FALSE(t.edit([&] { motor()->getOnOffButton()->isOn = TRUE; }));
    EXPECT_TRUE(motor()->isRunning());
    // An edit's writes leave it running; so do Undo and Redo.
    ASSERT_TRUE(t.edit([&] { t.arrow()->length = 2.25f; }));
    EXPECT_TRUE(motor()->isRunning());
    ASSERT_TRUE(t.history->undo());
    EXPECT_TRUE(motor()->isRunning());
    ASSERT_TRUE(t.history->redo());
    EXPECT_TRUE(motor()->isRunning());
    // And one that stands stays standing.
    motor()->getOnOffButton()->isOn = FALSE;
    ASSERT_TRUE(t.history->undo());
    EXPECT_FALSE(motor()->isRunning());
}

TEST_F(EditHistoryTest, TheHistorysWritesAreTheBytesSaveWrites)
{
    SoSeparator* scene = linktest::readScene(
        "#Inventor V2.1 ascii\n Separator { Wheel { radius 1.5 } Arrow { length 2 } }");
    ASSERT_NE(scene, nullptr);
    const std::string saved = linktest::writeScene(scene);
    EXPECT_EQ(SceneText::write(scene), saved);
    SoSeparator* back = SceneText::read(saved);
    ASSERT_NE(back, nullptr);
    EXPECT_EQ(linktest::writeScene(back), saved);
    back->unref();
    scene->unref();
    EXPECT_EQ(SceneText::read("no scene here"), nullptr);
}

TEST_F(EditHistoryTest, NodesUsedTwiceAreReadBackToBeWrittenAsTheyWere)
{
    // Unnamed nodes used twice are written with names the writer makes up;
    // named ones keep their names, also a name the writer would make up.
    for (const char* name : {"", "crank", "_"}) {
        SCOPED_TRACE(name);
        SoSeparator* scene = new SoSeparator;
        scene->ref();
        Axle* leader = new Axle;
        leader->setName(name);
        Axle* follower = new Axle;
        scene->addChild(leader);
        scene->addChild(follower);
        follower->follow(leader, Axle::followIfNew);
        const std::string saved = linktest::writeScene(scene);
        SoSeparator* back = SceneText::read(saved);
        ASSERT_NE(back, nullptr);
        EXPECT_EQ(linktest::writeScene(back), saved);
        EXPECT_EQ(back->getChild(0)->getName(), SbName(name));
        back->unref();
        scene->unref();
    }
}

}  // namespace
