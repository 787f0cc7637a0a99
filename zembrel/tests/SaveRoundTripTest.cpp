// Saving loses nothing: a scene opened, saved, opened again and saved again
// gives the same file twice, for every example and for a scene holding
// every kind of piece, joined to each other, with a running motor.  A
// saved file holds field values only.

#include "Arrow.h"
#include "Axle.h"
#include "Bell.h"
#include "DoubleArrow.h"
#include "DoubleStrut.h"
#include "LinkTestSupport.h"
#include "RigidStrut.h"
#include "RotorMotor.h"
#include "Strut.h"
#include "TableTop.h"
#include "Wheel.h"
#include "WorldInfo.h"
#include "ZembrelApp.h"

#include <Inventor/SoDB.h>
#include <Inventor/fields/SoSFTime.h>
#include <Inventor/nodes/SoSeparator.h>

#include <gtest/gtest.h>

#include <dirent.h>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

namespace {

void
silentRing(const char*, float)
{
}

class SaveRoundTripTest : public ::testing::Test {
  protected:
    void SetUp() override
    {
        linktest::initWithResources();
        SoDB::enableRealTimeSensor(FALSE);
        Bell::ringFunction = silentRing;
        Axle::setSoundPlayer([](int) {});
        world = new WorldInfo;
    }
    void TearDown() override
    {
        delete world;
        Bell::ringFunction = Bell::playRing;
        Axle::setSoundPlayer(nullptr);
    }

    // Opens the text as Open does (into the world) and saves it as Save
    // does (the world's scene).
    std::string openAndSave(const std::string& text)
    {
        SoSeparator* scene = linktest::readScene(text);
        EXPECT_NE(scene, nullptr);
        if (!scene)
            return std::string();
        world->setScene(scene);
        scene->unref();
        linktest::processSensors();
        return linktest::writeScene(world->getScene());
    }

    // Opened and saved twice: the two saves are the same, and hold no
    // engine, connection or internal part of an axle.
    void expectLossless(const std::string& text)
    {
        const std::string first = openAndSave(text);
        const std::string second = openAndSave(first);
        EXPECT_EQ(first, second);
        for (const char* internal : {"Engine", "Gate", "ElapsedTime", "realTime", " = ",
                                     "AxleShaft", "AxleLeg", "AxlePin", "shaftAssemblySwitch",
                                     "pinSwitch", "translateToOrigin", "Calculator"})
            EXPECT_EQ(first.find(internal), std::string::npos) << internal << " in\n" << first;
    }

    WorldInfo* world = nullptr;
};

TEST_F(SaveRoundTripTest, EveryExampleSavesTheSameTwice)
{
    std::vector<std::string> names;
    if (DIR* dir = opendir("examples")) {
        while (dirent* e = readdir(dir)) {
            std::string name = e->d_name;
            if (name.size() > 3 && name.compare(name.size() - 3, 3, ".iv") == 0)
                names.push_back("examples/" + name);
        }
        closedir(dir);
    }
    ASSERT_FALSE(names.empty());
    for (const std::string& name : names) {
        SCOPED_TRACE(name);
        std::ifstream in(name);
        std::stringstream text;
        text << in.rdbuf();
        expectLossless(text.str());
    }
}

TEST_F(SaveRoundTripTest, EveryPieceKindJoinedAndARunningMotorSaveTheSameTwice)
{
    SoSFTime* realTime = static_cast<SoSFTime*>(SoDB::getGlobalField("realTime"));
    realTime->setValue(SbTime(100.0));
    world->getTableTop()->activePlane = 0.3f;
    world->addNewRotorMotor();
    RotorMotor* motor = static_cast<RotorMotor*>(world->getCurrentPiece());
    world->addNewWheel();
    Wheel* wheel = static_cast<Wheel*>(world->getCurrentPiece());
    world->addNewRigidStrut();
    RigidStrut* rigid = static_cast<RigidStrut*>(world->getCurrentPiece());
    world->addNewDoubleStrut();
    DoubleStrut* ds = static_cast<DoubleStrut*>(world->getCurrentPiece());
    world->addNewArrow();
    Arrow* arrow = static_cast<Arrow*>(world->getCurrentPiece());
    world->addNewDoubleArrow();
    DoubleArrow* da = static_cast<DoubleArrow*>(world->getCurrentPiece());
    world->addNewBell();
    Bell* bell = static_cast<Bell*>(world->getCurrentPiece());
    world->addNewAxle();
    Axle* axle = static_cast<Axle*>(world->getCurrentPiece());
    ASSERT_TRUE(motor && wheel && rigid && ds && arrow && da && bell && axle);

    // Joined: the wheel on the motor, everything else hung on it in turn.
    ASSERT_TRUE(wheel->getOriginAxle()->follow(motor->getAxle(), Axle::followIfNew));
    ASSERT_TRUE(rigid->getOriginAxle()->follow(wheel->getInertAxle(), Axle::followIfNew));
    ASSERT_TRUE(ds->getStrut1()->getOriginAxle()->follow(rigid->getEndPointAxle(),
                                                          Axle::followIfNew));
    ASSERT_TRUE(arrow->getOriginAxle()->follow(ds->getSharedAxle(), Axle::followIfNew));
    ASSERT_TRUE(da->getArrow1()->getOriginAxle()->follow(arrow->getOriginAxle(),
                                                          Axle::followIfNew));
    ASSERT_TRUE(bell->getArrow1()->getOriginAxle()->follow(wheel->getInertAxle(),
                                                            Axle::followIfNew));
    ASSERT_TRUE(axle->follow(ds->getStrut2()->getEndPointAxle(), Axle::followIfNew));

    // Running: on in its field, turned a little way.
    motor->on = TRUE;
    ASSERT_TRUE(motor->isRunning());
    realTime->setValue(SbTime(100.75));
    ASSERT_NEAR(motor->getAxle()->zRotation.getValue(), 0.75f, 1e-4f);

    const std::string saved = linktest::writeScene(world->getScene());
    EXPECT_TRUE(motor->isRunning());   // saving does not stop it
    expectLossless(saved);
    // Read back, the mechanism stands where it was saved and runs on.
    SoSeparator* again = linktest::readScene(saved);
    ASSERT_NE(again, nullptr);
    std::vector<SoNode*> motors = linktest::findAll(again, RotorMotor::getClassTypeId());
    ASSERT_EQ(motors.size(), 1u);
    RotorMotor* read = static_cast<RotorMotor*>(motors[0]);
    EXPECT_TRUE(read->isRunning());
    EXPECT_NEAR(read->getAxle()->zRotation.getValue(), 0.75f, 1e-4f);
    again->unref();
}

} // namespace
