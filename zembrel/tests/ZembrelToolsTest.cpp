// The tools on a world without a window: a scene saved with traced axles
// is the file saved without them; Undo and Redo move the traces to the
// axles read back and keep their lines; New and Open forget the history,
// the lines and the marks.

#include "Axle.h"
#include "DoubleStrut.h"
#include "EditHistory.h"
#include "LinkTestSupport.h"
#include "Strut.h"
#include "TraceRecorder.h"
#include "Wheel.h"
#include "WorldInfo.h"
#include "ZembrelApp.h"
#include "ZembrelMenus.h"
#include "ZembrelTools.h"

#include <Inventor/nodes/SoSeparator.h>
#include <gtest/gtest.h>

#include <cstdio>
#include <fstream>
#include <sstream>
#include <string>
#include <unistd.h>

namespace {

// Stands in as the sound player of the axles, so the cases make no noise.
void
silent(int)
{}

std::string
contents(const std::string& path)
{
    std::ifstream in(path, std::ios::binary);
    std::stringstream text;
    text << in.rdbuf();
    return text.str();
}

// The world, the trace recorder and the edit history are shared by the suite. Every case starts by
// reading the same four-bar scene into that world, which also forgets the marks and steps of the
// case before.
class ZembrelToolsTest : public ::testing::Test {
  protected:
    static void SetUpTestSuite()
    {
        linktest::initWithResources();
        Axle::setSoundPlayer(silent);
        world = new WorldInfo;
        ZembrelApp::world = world;
        // The tools are installed without a window: the three null arguments leave them with the
        // world alone.
        ZembrelTools::install(world, nullptr, nullptr, nullptr);
    }

    void SetUp() override
    {
        // The path is relative, so the tests must run from the directory that holds examples.
        char* names[] = {const_cast<char*>("examples/fourbar.iv")};
        // Keeps what the reader prints to stderr out of the test output.
        testing::internal::CaptureStderr();
        world->setScene(ZembrelApp::readSceneFiles(1, names));
        testing::internal::GetCapturedStderr();
        linktest::processSensors();
    }

    // Looks the wheel up on each call instead of keeping a pointer, because Undo and Redo replace
    // the nodes by ones read anew. It gives the first wheel in the scene, or null if there is
    // none, and turn() uses the result unchecked.
    Wheel* crank()
    {
        SoSeparator* scene = world->getScene();
        for (int i = 0; i < scene->getNumChildren(); i++)
            if (scene->getChild(i)->isOfType(Wheel::getClassTypeId()))
                return static_cast<Wheel*>(scene->getChild(i));
        return nullptr;
    }
    DoubleStrut* coupler()
    {
        SoSeparator* scene = world->getScene();
        for (int i = 0; i < scene->getNumChildren(); i++)
            if (scene->getChild(i)->isOfType(DoubleStrut::getClassTypeId()))
                return static_cast<DoubleStrut*>(scene->getChild(i));
        return nullptr;
    }
    // The angle is absolute, not a step from the last one. The sensors must run after it, so that
    // the linked pieces follow and the traces get their points.
    void turn(float angle)
    {
        crank()->getOriginAxle()->zRotation = angle;
        linktest::processSensors();
    }

    static WorldInfo* world;
};

WorldInfo* ZembrelToolsTest::world = nullptr;

TEST_F(ZembrelToolsTest, ASceneSavedWithTracedAxlesIsTheFileSavedWithout)
{
    char dir[] = "/tmp/zembrelToolsXXXXXX";
    ASSERT_NE(mkdtemp(dir), nullptr);
    const std::string with = std::string(dir) + "/with.iv",
                      without = std::string(dir) + "/without.iv";
    auto save = [](const std::string& path) {
        // The program goes on pointing at the name after the lambda returns, so both the string
        // and the array are static.
        static std::string name;
        name = path;
        static char* names[1];
        names[0] = &name[0];
        ZembrelApp::sceneFileNames = names;
        ZembrelApp::sceneFileCount = 1;
        ZembrelMenus::writeScene();
    };

    TraceRecorder* traces = ZembrelTools::getTraces();
    traces->mark(crank()->getInertAxle());
    traces->mark(coupler()->getSharedAxle());
    traces->mark(coupler()->getStrut2()->getEndPointAxle());
    // Eight steps of 0.8 end at 6.4 radians, a little over a full turn of about 6.28, so the lines
    // go all the way round.
    for (int i = 1; i <= 8; i++)
        turn(0.8f * i);
    turn(0);
    // Without lines on the axles the comparison of the two files would prove nothing.
    ASSERT_GT(traces->getNumPoints(0), 5);
    save(with);
    // Nothing but the traces changes between the two saves, so any difference in the files would
    // come from them.
    traces->clearAll();
    save(without);
    const std::string saved = contents(with);
    ASSERT_FALSE(saved.empty());
    EXPECT_EQ(saved, contents(without));
    for (const char* absent : {"Coordinate3", "LineSet", "traces", "DrawStyle"})
        EXPECT_EQ(saved.find(absent), std::string::npos) << absent;
    // rmdir() removes empty directories only, so the files go first.
    std::remove(with.c_str());
    std::remove(without.c_str());
    rmdir(dir);
}

TEST_F(ZembrelToolsTest, UndoAndRedoMoveTheTracesToTheAxlesReadBackAndKeepTheirLines)
{
    TraceRecorder* traces = ZembrelTools::getTraces();
    EditHistory* history = ZembrelTools::getHistory();
    traces->mark(crank()->getInertAxle());
    traces->mark(coupler()->getSharedAxle());
    turn(1.0f);
    turn(2.0f);
    const int kept = traces->getNumPoints(0);
    ASSERT_GE(kept, 3);

    // An edit: the crank grows; then Undo.
    ZembrelTools::beginEdit();
    crank()->radius = 1.25f;
    // The sensors run before the edit is closed, so what the linked pieces do in answer to the new
    // radius belongs to the same step.
    linktest::processSensors();
    ZembrelTools::endEdit();
    ASSERT_TRUE(history->canUndo());
    // Kept for its address alone, to show that Undo put another axle in its place.
    Axle* oldPin = crank()->getInertAxle();
    ZembrelTools::undo();
    ASSERT_NE(crank()->getInertAxle(), oldPin);  // read anew
    // Traces keep the order in which they were marked: 0 is the crank's axle and 1 the coupler's.
    EXPECT_EQ(traces->getTracedAxle(0), crank()->getInertAxle());
    EXPECT_EQ(traces->getTracedAxle(1), coupler()->getSharedAxle());
    // The line is kept, and goes on from the axle read back.
    EXPECT_GE(traces->getNumPoints(0), kept);
    const int before = traces->getNumPoints(0);
    turn(3.0f);
    EXPECT_GT(traces->getNumPoints(0), before);

    ZembrelTools::redo();
    EXPECT_EQ(traces->getTracedAxle(0), crank()->getInertAxle());
    EXPECT_FLOAT_EQ(crank()->radius.getValue(), 1.25f);
    // The recorder outlives the case, so it is cleared here.
    traces->clearAll();
}

TEST_F(ZembrelToolsTest, NewAndOpenForgetTheHistoryTheLinesAndTheMarks)
{
    TraceRecorder* traces = ZembrelTools::getTraces();
    EditHistory* history = ZembrelTools::getHistory();
    traces->mark(crank()->getInertAxle());
    ZembrelTools::beginEdit();
    crank()->radius = 1.5f;
    ZembrelTools::endEdit();
    ASSERT_TRUE(history->canUndo());

    // New, as its menu command makes it: no edit to undo, also once the
    // delay queue has run.
    ZembrelMenus::newScene();
    // A change still waiting in the delay queue could otherwise turn up later as a step, after the
    // history was emptied.
    linktest::processSensors();
    EXPECT_EQ(traces->getNumTraces(), 0);
    EXPECT_FALSE(history->canUndo());

    // Open, after a mark and an edit in the new scene.
    world->addNewAxle();
    // The cast holds because the axle just added is the current piece.
    traces->mark(static_cast<Axle*>(world->getCurrentPiece()));
    ZembrelTools::beginEdit();
    world->addNewWheel();
    ZembrelTools::endEdit();
    ASSERT_TRUE(history->canUndo());
    char* names[] = {const_cast<char*>("examples/fourbar.iv")};
    testing::internal::CaptureStderr();
    world->setScene(ZembrelApp::readSceneFiles(1, names));
    testing::internal::GetCapturedStderr();
    linktest::processSensors();
    EXPECT_EQ(traces->getNumTraces(), 0);
    EXPECT_FALSE(history->canUndo());
    EXPECT_FALSE(history->canRedo());
}

TEST_F(ZembrelToolsTest, AnEditTheWorldReportsIsAStepOnceTheDelayQueueRuns)
{
    EditHistory* history = ZembrelTools::getHistory();
    // The scene is compared as written text, since the nodes themselves are not the same after
    // Undo.
    const std::string before = linktest::writeScene(world->getScene());
    // deleteCurrentPiece() works on the current piece, so the crank is made current first.
    world->setCurrentPiece(crank());
    world->deleteCurrentPiece();
    EXPECT_FALSE(history->canUndo());
    linktest::processSensors();
    ASSERT_TRUE(history->canUndo());
    ZembrelTools::undo();
    // Runs the queue once more, so that a change reported while reading back would show up now as
    // a new step.
    linktest::processSensors();
    EXPECT_EQ(linktest::writeScene(world->getScene()), before);
    // Reading the step back was no edit: it can be redone.
    EXPECT_TRUE(history->canRedo());
}

}  // namespace
