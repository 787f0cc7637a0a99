// The card program's scene conventions, info strings, mouse handling and
// animation step, without a window.

#include "card.h"

#include <Inventor/SbViewportRegion.h>
#include <Inventor/SoDB.h>
#include <Inventor/sensors/SoAlarmSensor.h>
#include <Inventor/sensors/SoIdleSensor.h>
#include <Inventor/sensors/SoSensorManager.h>
#include <Inventor/SoPath.h>
#include <Inventor/actions/SoGetMatrixAction.h>
#include <Inventor/actions/SoHandleEventAction.h>
#include <Inventor/actions/SoSearchAction.h>
#include <Inventor/actions/SoWriteAction.h>
#include <Inventor/events/SoLocation2Event.h>
#include <Inventor/events/SoMouseButtonEvent.h>
#include <Inventor/nodes/SoCallback.h>
#include <Inventor/nodes/SoCube.h>
#include <Inventor/nodes/SoGroup.h>
#include <Inventor/nodes/SoRotationXYZ.h>
#include <Inventor/nodes/SoSeparator.h>

#include <gtest/gtest.h>

#include "sincos.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <string>
#include <unistd.h>
#include <vector>

namespace {

// One step of the rules: a frame at 60 per second.
const float frame = 1.0f / 60.0f;

// The globe's named nodes and nothing else; tests add what they need.
const char* const plainGlobe =
    "#Inventor V2.1 ascii\n"
    "Separator {\n"
    "  DEF dome Group { }\n"
    "  DEF globeShape Cube { }\n"
    "  DEF silhouette Group { }\n"
    "  DEF fixedShape Cube { }\n"
    "  DEF flakes Callback { }\n"
    "}\n";

// The card keeps its state in globals, so every test here shares them and leaves them clean
// through ResetCard. Most tests call build to load a scene, then move and button to act as the
// pointer, and StepAnimation to let time pass without a window or a main loop.
class Card : public ::testing::Test {
  protected:
    // Runs once per suite, so again for each class derived from Card. The database has to be
    // initialised before a test makes or reads a node.
    static void SetUpTestSuite() { SoDB::init(); }

    // The framework calls this even when a fatal assertion ended the test early, so neither the
    // globals nor the temporary file reach the next test.
    void TearDown() override
    {
        ResetCard();
        if (!file.empty())
            std::remove(file.c_str());
    }

    // Writes the scene to a file of its own and builds the card from it.
    void build(const std::string& scene)
    {
        // A test may build more than once. The earlier file has to go now, because file is about
        // to name another one and TearDown removes only the last.
        if (!file.empty())
            std::remove(file.c_str());
        // mkstemp writes the chosen name over the six X's, so this must be a writable array and
        // not a pointer to a literal.
        char name[] = "/tmp/cardtestXXXXXX";
        int fd = mkstemp(name);
        ASSERT_GE(fd, 0);
        close(fd);
        file = name;
        // The stream is a temporary, closed at the end of this statement, so the whole text is on
        // disk before BuildScene opens the file.
        std::ofstream(file) << scene;
        BuildScene(file.c_str());
        ASSERT_NE(root, nullptr);
    }

    // Sends a mouse event through the scene as the render area would.
    void send(SoEvent* event, short x, short y)
    {
        event->setPosition(SbVec2s(x, y));
        // Each event is stamped one second after the one before, by a counter and not the real
        // clock, so event times do not depend on how fast the test runs.
        event->setTime(SbTime(++clock));
        SoHandleEventAction action(SbViewportRegion(480, 600));
        action.setEvent(event);
        action.apply(root);
        // This holds for motion with no button down as well: the move that many tests make before
        // the press must also be reported as handled.
        EXPECT_TRUE(action.isHandled());
    }
    void move(short x, short y)
    {
        SoLocation2Event e;
        send(&e, x, y);
    }
    void button(SoButtonEvent::State state, short x, short y)
    {
        SoMouseButtonEvent e;
        e.setButton(SoMouseButtonEvent::BUTTON1);
        e.setState(state);
        send(&e, x, y);
    }

    // The transformation in effect at a named node.
    SbMatrix matrixAt(const char* name)
    {
        // The path is needed and not just the node, because the matrix builds up from everything
        // passed on the way, here the turns in the groups standing before the shape. The search
        // action owns the path, so it has to outlive its use below.
        SoSearchAction search;
        search.setName(name);
        search.apply(root);
        EXPECT_NE(search.getPath(), nullptr) << name;
        SoGetMatrixAction get(SbViewportRegion(480, 600));
        get.apply(search.getPath());
        return get.getMatrix();
    }

    // Empty until a test makes a scene file; TearDown deletes whatever it names.
    std::string file;
    // Seconds given to the last event sent. Each test gets a new fixture object, so it starts from
    // 0 again.
    double clock = 0;
};

// The inverse of a product is the product of the inverses in reverse order. The dome gets z, x, y,
// so the silhouette must get y, x, z for the two to cancel; any other order would leave a
// remainder as soon as two angles differ from 0.
TEST_F(Card, TurnsAreAppendedLastToDomeAndSilhouetteInTheirOrder)
{
    build(plainGlobe);
    SoGroup* dome = (SoGroup*)SoNode::getByName("dome");
    SoGroup* silhouette = (SoGroup*)SoNode::getByName("silhouette");
    ASSERT_EQ(dome->getNumChildren(), 3);
    EXPECT_EQ(dome->getChild(0), rotz);
    EXPECT_EQ(dome->getChild(1), rotx);
    EXPECT_EQ(dome->getChild(2), roty);
    EXPECT_EQ(rotx->axis.getValue(), SoRotationXYZ::X);
    EXPECT_EQ(roty->axis.getValue(), SoRotationXYZ::Y);
    EXPECT_EQ(rotz->axis.getValue(), SoRotationXYZ::Z);
    ASSERT_EQ(silhouette->getNumChildren(), 3);
    EXPECT_EQ(silhouette->getChild(0), unroty);
    EXPECT_EQ(silhouette->getChild(1), unrotx);
    EXPECT_EQ(silhouette->getChild(2), unrotz);
    ASSERT_NE(flakes, nullptr);
    // This scene has no nflakes string, so 1000 is the count the card uses when nothing sets one.
    EXPECT_EQ(flakes->getCount(), 1000);
}

// A Group passes its transformations on to its later siblings, so the dome's turns reach
// fixedShape too. It stays put only because the silhouette group between them undoes all three
// turns.
TEST_F(Card, TheSilhouetteStaysFixedWhileTheGlobeTurns)
{
    build(plainGlobe);
    curRot.setValue(0.7f, -0.4f, 0.3f);
    downRot = curRot;
    // Pressed without moving: the angles are written into the turns.
    button(SoButtonEvent::DOWN, 0, 0);
    // With the button held and no travel the target equals the present rotation, so the step
    // writes 0.7, -0.4 and 0.3 unchanged. Without the press the idle sway would already have eased
    // them away.
    StepAnimation(frame);
    SbMatrix fixed = matrixAt("fixedShape");
    SbMatrix turned = matrixAt("globeShape");
    EXPECT_TRUE(fixed.equals(SbMatrix::identity(), 1e-5f));
    // Rz Rx Ry on column vectors: y is turned first, then x, then z.
    SbMatrix expect = SbMatrix::identity();
    SbMatrix m;
    m.setRotate(SbRotation(SbVec3f(0, 0, 1), 0.3f));
    // Inventor matrices act on row vectors, and multLeft puts m in front of what is already there.
    // After the three calls the product is Ry Rx Rz, which applies the y turn first.
    expect.multLeft(m);
    m.setRotate(SbRotation(SbVec3f(1, 0, 0), 0.7f));
    expect.multLeft(m);
    m.setRotate(SbRotation(SbVec3f(0, 1, 0), -0.4f));
    expect.multLeft(m);
    SbVec3f up;
    turned.multDirMatrix(SbVec3f(0, 1, 0), up);
    // The y turn leaves the up vector alone, the x turn tips it to (0, cos 0.7, sin 0.7), and the
    // z turn swings that to this vector. It checks the order of x and z by plain trigonometry,
    // independent of the matrix product above; the y turn is covered only by the comparison of
    // whole matrices.
    SbVec3f want(-std::sin(0.3f) * std::cos(0.7f), std::cos(0.3f) * std::cos(0.7f), std::sin(0.7f));
    EXPECT_NEAR((up - want).length(), 0.0f, 1e-5f);
    EXPECT_TRUE(turned.equals(expect, 1e-5f));
}

// One dragging case: the globe's rotation at the press, the pointer's
// travel from the press, and where the rotation ends after many steps.
struct DragCase {
    const char* what;
    SbVec3f startRot;
    // Pixels from the press, with y growing upwards, so a positive dy drags the globe up.
    short dx, dy;
    // Radians about x, y and z, already cut to the limits.
    SbVec3f endRot;
};

class CardDrag : public Card, public ::testing::WithParamInterface<DragCase> {};

TEST_P(CardDrag, TheGlobeEasesToTheDraggedTargetWithinItsLimits)
{
    const DragCase& c = GetParam();
    build(plainGlobe);
    curRot = c.startRot;
    move(200, 300);
    button(SoButtonEvent::DOWN, 200, 300);
    // The press has to record the rotation, since each case's end is that start plus the whole
    // travel from the press.
    EXPECT_EQ(downRot, c.startRot);
    // The far cases leave the 480 by 600 viewport, for instance to (600, 1100), and the drag must
    // still follow the pointer there.
    move(200 + c.dx, 300 + c.dy);
    SbVec3f previous = curRot;
    // Thirty halvings leave 2^-30 of the way, about 1e-9, which is well inside the tolerance of
    // 1e-5 checked after the loop.
    for (int i = 0; i < 30; i++) {
        StepAnimation(frame);
        // Halfway each step, never past the limits of x.
        for (int k = 0; k < 3; k++) {
            float step = curRot[k] - previous[k];
            float rest = c.endRot[k] - previous[k];
            // The first step shows that the target is limited and not merely the result. In "far
            // up" x must go from 0.3 to 0.15, half the way to 0; aiming at the uncut -1.7 would
            // have put it at 0 at once.
            if (i == 0) {
                EXPECT_NEAR(step, 0.5f * rest, 1e-5f) << c.what << " axis " << k;
            }
        }
        EXPECT_GE(curRot[0], 0.0f) << c.what;
        EXPECT_LE(curRot[0], 1.0f) << c.what;
        previous = curRot;
    }
    for (int k = 0; k < 3; k++)
        EXPECT_NEAR(curRot[k], c.endRot[k], 1e-5f) << c.what << " axis " << k;
    // The step must also write the angles into the nodes, with the sign flipped for the
    // silhouette's turns.
    EXPECT_FLOAT_EQ(rotx->angle.getValue(), curRot[0]);
    EXPECT_FLOAT_EQ(unroty->angle.getValue(), -curRot[1]);
    EXPECT_FLOAT_EQ(unrotz->angle.getValue(), -curRot[2]);
}

// The ends follow from 0.01 of x and z and 0.003 of y per pixel. "Down and left" gives x = 0.3 +
// 0.1, y = 0.1 - 0.03 and z = -0.2 + 0.1. Then x is cut to [0, 1], and y and z to [-1, 1]:
// dragging up by 800 from y = 0.5 would give 2.9 and ends at 1.
INSTANTIATE_TEST_SUITE_P(Rules, CardDrag, ::testing::Values(
    DragCase{"press without motion", SbVec3f(0.3f, 0.1f, -0.2f), 0, 0, SbVec3f(0.3f, 0.1f, -0.2f)},
    DragCase{"up", SbVec3f(0.3f, 0.1f, -0.2f), 0, 20, SbVec3f(0.1f, 0.16f, -0.2f)},
    DragCase{"right", SbVec3f(0.3f, 0.1f, -0.2f), 30, 0, SbVec3f(0.3f, 0.1f, -0.5f)},
    DragCase{"down and left", SbVec3f(0.3f, 0.1f, -0.2f), -10, -10, SbVec3f(0.4f, 0.07f, -0.1f)},
    DragCase{"far up: x stops at 0", SbVec3f(0.3f, 0.1f, 0.0f), 0, 200, SbVec3f(0.0f, 0.7f, 0.0f)},
    DragCase{"far down: x stops at 1", SbVec3f(0.3f, 0.1f, 0.0f), 0, -200, SbVec3f(1.0f, -0.5f, 0.0f)},
    DragCase{"far up and right: y and z at their limits", SbVec3f(0.5f, 0.5f, -0.5f), 400, 800,
             SbVec3f(0.0f, 1.0f, -1.0f)},
    DragCase{"far left and down: y and z at the other limits", SbVec3f(0.5f, -0.5f, 0.5f), -400,
             -800, SbVec3f(1.0f, -1.0f, 1.0f)}));

TEST_F(Card, ShakingStrengthFollowsThePointerTravelPerSixtiethOfASecond)
{
    build(plainGlobe);
    move(100, 100);
    button(SoButtonEvent::DOWN, 100, 100);
    EXPECT_EQ(StepAnimation(frame), 0.0f);   // a press alone does not shake
    move(130, 80);
    // The travel is the sum of both axes, 30 + 20 = 50, and not the straight distance of about 36,
    // so the strength is 0.15.
    EXPECT_NEAR(StepAnimation(frame), 0.003f * 50, 1e-6f);
    EXPECT_EQ(StepAnimation(frame), 0.0f);   // no travel since the last step
    // The same travel over two sixtieths is half as hard a shake.
    move(160, 60);
    EXPECT_NEAR(StepAnimation(2 * frame), 0.003f * 50 / 2, 1e-6f);
    move(1000, 1000);
    // From (160, 60) the travel is 840 + 940 = 1780, which would give 5.34 without the limit.
    EXPECT_EQ(StepAnimation(frame), 1.0f);   // at most 1
    button(SoButtonEvent::UP, 1000, 1000);
    EXPECT_EQ(mouseButton, 0);
    EXPECT_EQ(StepAnimation(frame), 0.0f);
}

// One step's length and the share of the way to its target the globe
// covers in it, dragged (halfway per sixtieth of a second) and idle (a
// fifth).  Steps are taken within 0 and 0.1 s.
struct EaseCase {
    // Seconds since the last step; the cases include zero, a negative length and one far too long.
    float dt;
    float dragShare, idleShare;
};

class CardEase : public Card, public ::testing::WithParamInterface<EaseCase> {};

// The share of the way still left is multiplied once per sixtieth of a second, so a long step must
// land where several short ones would. One globe is first dragged and then released, to check both
// rates with the same step length.
TEST_P(CardEase, AStepEasesAsFarAsTheSixtiethsOfASecondItLasts)
{
    const EaseCase& c = GetParam();
    build(plainGlobe);
    curRot.setValue(0.9f, 0.0f, 0.0f);
    move(200, 300);
    button(SoButtonEvent::DOWN, 200, 300);
    // Dragged up by 50 pixels: the tilt's target is 0.4.
    move(200, 350);
    StepAnimation(c.dt);
    // The way to the target is 0.9 - 0.4 = 0.5. A step of 1/30 s covers 0.75 of it, 0.375, and
    // leaves the tilt at 0.525.
    EXPECT_NEAR(curRot[0], 0.9f - c.dragShare * 0.5f, 1e-5f) << c.dt;
    button(SoButtonEvent::UP, 200, 350);
    // Idle from a known place: the sway's target moves on by the steps
    // the step lasts.
    curRot.setValue(0.0f, 0.0f, 0.0f);
    // Read only now, after the dragged step, so the comparison does not depend on whether dragging
    // moves the counter.
    const float before = idleTheta;
    StepAnimation(c.dt);
    // The sway counts sixtieths of a second under the same limits as the easing: the stall of 2.5
    // s counts as 0.1 s, or 6 steps, and a negative length as none.
    const float steps = std::min(std::max(c.dt, 0.0f), 0.1f) * 60.0f;
    EXPECT_NEAR(idleTheta, before + steps, 1e-4f) << c.dt;
    float s, co;
    // The angle is in quarter turns, so 0.01 per step makes a full turn in 400 steps. It uses the
    // counter after the step, as the target is taken from the new place of the sway. Reading the
    // shared table gives the same cut to whole table steps as in the card.
    card::sincos.eval(0.01f * idleTheta, s, co);
    const float target = 0.2f + 0.1f * s;   // the x axis
    // The tilt was set to 0 before the step, so what it has reached is simply the share times the
    // target.
    EXPECT_NEAR(curRot[0], c.idleShare * target, 1e-5f) << c.dt;
}

// The shares are 1 - 0.5^k dragged and 1 - 0.8^k idle, where k is the number of sixtieths. For
// 1/30 s k is 2, giving 0.75 and 0.36; for 1/120 s k is one half, hence the square roots. The
// steps of 0.1 s and 2.5 s share k = 6 because longer steps are cut to 0.1 s.
INSTANTIATE_TEST_SUITE_P(Lengths, CardEase, ::testing::Values(
    EaseCase{1.0f / 60, 0.5f, 0.2f},
    EaseCase{1.0f / 30, 0.75f, 0.36f},
    EaseCase{1.0f / 120, 1 - std::sqrt(0.5f), 1 - std::sqrt(0.8f)},
    EaseCase{0.1f, 1 - std::pow(0.5f, 6.0f), 1 - std::pow(0.8f, 6.0f)},
    EaseCase{2.5f, 1 - std::pow(0.5f, 6.0f), 1 - std::pow(0.8f, 6.0f)},   // a stall
    EaseCase{0.0f, 0.0f, 0.0f},
    EaseCase{-0.5f, 0.0f, 0.0f}));   // a clock set back

TEST_F(Card, TheSwayKeepsTimeWhateverTheFrameRate)
{
    // Two seconds of idling in frames of 60, 30 and 144 per second end
    // at the same place of the sway.
    const float rates[] = {60, 30, 144};
    SbVec3f end[3];
    for (int r = 0; r < 3; r++) {
        // Every rate must begin from the same rotation and the same place in the sway, or the ends
        // could not be compared.
        ResetCard();
        build(plainGlobe);
        for (int i = 0; i < 2 * rates[r]; i++)
            StepAnimation(1.0f / rates[r]);
        // A frame moves the counter by 60 divided by the rate: 1, 2 or about 0.417 steps. Two
        // seconds make 120 in each case, short of the 400 at which the counter goes round.
        EXPECT_NEAR(idleTheta, 120.0f, 1e-2f) << rates[r];
        end[r] = curRot;
    }
    // The tolerance is wider here than for the counter. The target moves during a frame but is
    // taken once per step, so the eased rotation depends slightly on the frame length.
    for (int r = 1; r < 3; r++)
        for (int k = 0; k < 3; k++)
            EXPECT_NEAR(end[r][k], end[0][k], 2e-3f) << rates[r] << " axis " << k;
}

TEST_F(Card, AnyButtonDragsAndItsReleaseEndsTheDrag)
{
    build(plainGlobe);
    const SoMouseButtonEvent::Button buttons[] = {SoMouseButtonEvent::BUTTON1,
                                                  SoMouseButtonEvent::BUTTON2,
                                                  SoMouseButtonEvent::BUTTON3};
    for (auto b : buttons) {
        SoMouseButtonEvent press;
        press.setButton(b);
        press.setState(SoButtonEvent::DOWN);
        send(&press, 50, 60);
        // The value says that a drag is on, not which button began it: it is 1 for all three.
        EXPECT_EQ(mouseButton, 1);
        // Both positions start at the press point, so neither the turn nor the shaking begins with
        // travel left from earlier motion.
        EXPECT_EQ(mouseDownPos, SbVec2s(50, 60));
        EXPECT_EQ(lastMousePos, SbVec2s(50, 60));
        SoMouseButtonEvent release;
        release.setButton(b);
        release.setState(SoButtonEvent::UP);
        send(&release, 70, 80);
        EXPECT_EQ(mouseButton, 0);
    }
}

TEST_F(Card, IdleTheGlobeSwaysGentlyAroundItsRestingTilt)
{
    build(plainGlobe);
    // Both start beyond any angle the sway can reach, so the first sample replaces them.
    SbVec3f lo(10, 10, 10), hi(-10, -10, -10);
    std::vector<SbVec3f> path;
    for (int i = 0; i < 800; i++) {
        StepAnimation(frame);
        path.push_back(curRot);
        // The sway's step counter goes round with its cycle.
        ASSERT_GE(idleTheta, 0.0f);
        ASSERT_LT(idleTheta, swaySteps);
        // The start lies outside the steady sway and would widen the extremes. After 100 steps
        // 0.8^100 of its effect is left, which is nothing in single precision.
        if (i < 100)
            continue;   // easing in from the start
        for (int k = 0; k < 3; k++) {
            lo[k] = std::min(lo[k], curRot[k]);
            hi[k] = std::max(hi[k], curRot[k]);
        }
    }
    // A cycle is 400 steps: the second one repeats the first.
    for (int i = 150; i < 400; i += 10)
        for (int k = 0; k < 3; k++)
            EXPECT_NEAR(path[i + 400][k], path[i][k], 1e-4f) << i << " axis " << k;
    // Offsets 0.2, 0, 0 with amplitudes 0.1, 0.3, 0.02.
    const float offset[] = {0.2f, 0.0f, 0.0f}, amp[] = {0.1f, 0.3f, 0.02f};
    // Easing trails behind a moving target and so flattens the swing a little; it must still reach
    // nine tenths of the amplitude and may not pass the whole of it. For x the peak has to lie
    // between 0.29 and 0.301.
    for (int k = 0; k < 3; k++) {
        EXPECT_GT(hi[k], offset[k] + 0.9f * amp[k]) << k;
        EXPECT_LT(hi[k], offset[k] + amp[k] + 1e-3f) << k;
        EXPECT_LT(lo[k], offset[k] - 0.9f * amp[k]) << k;
        EXPECT_GT(lo[k], offset[k] - amp[k] - 1e-3f) << k;
    }
}

// A Separator and a TransformSeparator restore the transformation on leaving, so turns put inside
// them do not reach the nodes that follow. Each such node must be named in the complaint, while
// plain groups must cause no output at all.
TEST_F(Card, ADomeThatKeepsItsTurnToItselfIsReported)
{
    testing::internal::CaptureStderr();
    build("#Inventor V2.1 ascii\n"
          "Separator { DEF dome Separator { } DEF silhouette TransformSeparator { } }\n");
    std::string said = testing::internal::GetCapturedStderr();
    EXPECT_NE(said.find("node \"dome\""), std::string::npos) << said;
    EXPECT_NE(said.find("node \"silhouette\""), std::string::npos) << said;
    EXPECT_NE(said.find("reaches nothing"), std::string::npos) << said;
    testing::internal::CaptureStderr();
    // The first scene's named nodes and turns have to go before the same names are loaded again.
    ResetCard();
    build(plainGlobe);
    EXPECT_EQ(testing::internal::GetCapturedStderr(), "");
}

// The snow strings are still read when the scene has no flakes node, so the swirl exists, but
// there is no snow to step and its clock stays at 0.
TEST_F(Card, WithoutFlakesTheGlobeStillTurns)
{
    build("#Inventor V2.1 ascii\n"
          "Separator { DEF dome Group { } DEF silhouette Group { }\n"
          "  Info { string \"swirl 0 0.5 0\" } Info { string \"arm 1 0.9 2 0.5 9 0.4 3\" } }\n");
    EXPECT_EQ(flakeCB, nullptr);
    EXPECT_EQ(flakes, nullptr);
    EXPECT_EQ(nSwirls, 1);
    for (int i = 0; i < 50; i++)
        StepAnimation(frame);
    // The idle sway tilts the globe towards a rest of about 0.2, so an angle still at 0 would mean
    // that the step had stopped early for want of flakes.
    EXPECT_NE(rotx->angle.getValue(), 0.0f);
    // No swirl step ran either.
    EXPECT_EQ(swirl[0]->getTime(), 0.0f);
}

TEST_F(Card, InfoStringsAnywhereTuneTheSnowInTraversalOrder)
{
    // The strings stand at different depths, and on both sides of the flakes node. The arm sits in
    // a group of its own and must still join the swirl read before it, since only the order of
    // traversal counts.
    build("#Inventor V2.1 ascii\n"
          "Separator {\n"
          "  Info { string \"nflakes 250\" }\n"
          "  DEF dome Group { }\n"
          "  Separator { Info { string \"fall 0.05 0.1\" } DEF deep Group { Info { string \"maskmode 1 0 1 0\" } Cube { } } }\n"
          "  DEF silhouette Group { }\n"
          "  Info { string \"swirl 0.1 0.2 0.3\" }\n"
          "  Group { Info { string \"arm 2 0.5 3 1 10 0.5 2\" } }\n"
          "  Info { string \"nflakes 300\" }\n"
          "  DEF flakes Callback { }\n"
          "  Info { string \"coefs 0.5\" }\n"
          "}\n");
    EXPECT_EQ(nPoints, 300);   // the later string wins
    ASSERT_NE(flakes, nullptr);
    EXPECT_EQ(flakes->getCount(), 300);
    EXPECT_FLOAT_EQ(fallMin, 0.05f);
    // The second number is the width of the range and not its upper end: 0.05 and 0.1 allow speeds
    // from 0.05 up to 0.15, as checked for every flake below.
    EXPECT_FLOAT_EQ(fallRange, 0.1f);
    EXPECT_FLOAT_EQ(agitCoef, 0.5f);
    ASSERT_EQ(nSwirls, 1);
    EXPECT_EQ(swirl[0]->getCentre(), SbVec3f(0.1f, 0.2f, 0.3f));
    ASSERT_EQ(swirl[0]->getNumArms(), 1);
    EXPECT_EQ(swirl[0]->getArm(0).axis, 2);
    EXPECT_FLOAT_EQ(swirl[0]->getArm(0).holdTime, 2.0f);
    // The mask switch goes last into the group holding its string.
    SoGroup* deep = (SoGroup*)SoNode::getByName("deep");
    // The group held an Info and a Cube, so the added switch is the third child.
    ASSERT_EQ(deep->getNumChildren(), 3);
    SoNode* last = deep->getChild(2);
    ASSERT_TRUE(last->isOfType(SoCallback::getClassTypeId()));
    for (int i = 0; i < 300; i++) {
        float v = flakes->getFallSpeed(i);
        EXPECT_GE(v, 0.05f);
        EXPECT_LT(v, 0.15f);
    }
}

// One info string, what it changes, and what it says on standard error.
struct InfoCase {
    const char* string;
    // What ParseInfoString should return. Being used does not exclude a complaint: a huge nflakes
    // is accepted and still reported against the limit of 200000.
    bool used;
    const char* complaint;   // part of the message, "" for none
};

class CardInfo : public Card, public ::testing::WithParamInterface<InfoCase> {};

TEST_P(CardInfo, StringsAreUsedOrRefusedWithAReason)
{
    const InfoCase& c = GetParam();
    SoGroup* group = new SoGroup;
    // The test holds its own reference, so the group lives until the unref at the end, whatever is
    // done with it in between.
    group->ref();
    // Without a swirl every arm case would be refused for that reason, before its own numbers
    // mattered. It is read before the capture starts, so the captured text belongs to the tested
    // string alone.
    ParseInfoString("swirl 0 0.5 0", NULL);
    const int before = group->getNumChildren();
    testing::internal::CaptureStderr();
    bool used = ParseInfoString(c.string, group);
    std::string said = testing::internal::GetCapturedStderr();
    EXPECT_EQ(used, c.used) << c.string;
    if (*c.complaint)
        EXPECT_NE(said.find(c.complaint), std::string::npos) << c.string << ": " << said;
    else
        EXPECT_EQ(said, "") << c.string;
    // Only a used maskmode string adds to the group.
    bool mask = std::string(c.string).find("maskmode") != std::string::npos;
    EXPECT_EQ(group->getNumChildren(), before + (mask && c.used ? 1 : 0)) << c.string;
    group->unref();
}

// The two lengths lie on either side of the limit of 63 characters. InfoCase keeps only a pointer,
// so the joined strings live at namespace scope, where c_str() stays valid for the whole run.
const std::string longWord(64, 'n');
const std::string longestWord(63, 'n');
const std::string longWordString = longWord + " 5";
const std::string longestWordString = longestWord + " 5";

// A known word with bad numbers is refused with a reason, an unknown word in silence; case
// matters, so "Nflakes" is unknown. The word of 63 characters is merely unknown, while the one of
// 64 is reported as too long. The limits themselves are allowed, as with "coefs 10" and "swirl -2
// 2 2", and nan and inf get their own message instead of the one about ranges.
INSTANTIATE_TEST_SUITE_P(Strings, CardInfo, ::testing::Values(
    InfoCase{"nflakes 250", true, ""},
    InfoCase{"  nflakes\t12  ", true, ""},
    InfoCase{"nflakes", false, "needs a whole number"},
    InfoCase{"nflakes many", false, "needs a whole number"},
    InfoCase{"nflakes 99999999999999999999999", true, "the 200000 there can be"},
    InfoCase{"fall 0.05", false, "needs two numbers"},
    InfoCase{"coefs 2", true, ""},
    InfoCase{"coefs nan", false, "must be finite"},
    InfoCase{"fall 0.01 inf", false, "must be finite"},
    InfoCase{"swirl 0 -inf 0", false, "must be finite"},
    InfoCase{"arm 1 0.9 2 nan 9 0.4 3", false, "must be finite"},
    InfoCase{"swirl 1 2", false, "needs three numbers"},
    InfoCase{"arm 1 0.9 2 0.5 9 0.4 3", true, ""},
    InfoCase{"arm 1 0.9 2 0.5 9 0.4", false, "an axis and six numbers"},
    InfoCase{"arm 3 0.9 2 0.5 9 0.4 3", false, "axis must be 0, 1 or 2"},
    InfoCase{"arm -1 0.9 2 0.5 9 0.4 3", false, "axis must be 0, 1 or 2"},
    InfoCase{"maskmode 1 0 1 0", true, ""},
    InfoCase{"maskmode 1 0 1", false, "needs four numbers"},
    InfoCase{"maskmode 1 0 2 0", false, "must be 0 or 1"},
    // Numbers beyond what the snow can use.
    InfoCase{"coefs 3e38", false, "shaking strength must be between 0 and 10"},
    InfoCase{"coefs -1", false, "shaking strength must be between 0 and 10"},
    InfoCase{"coefs 10", true, ""},
    InfoCase{"fall 0.01 11", false, "fall speeds must be between 0 and 10"},
    InfoCase{"fall -0.1 0.1", false, "fall speeds must be between 0 and 10"},
    InfoCase{"fall 0 10", true, ""},
    InfoCase{"swirl 0 2.5 0", false, "coordinates must be between -2 and 2"},
    InfoCase{"swirl -2 2 2", true, ""},
    InfoCase{"arm 1 3 2 0.5 9 0.4 3", false, "radius must be between 0 and 2"},
    InfoCase{"arm 1 -0.1 2 0.5 9 0.4 3", false, "radius must be between 0 and 2"},
    InfoCase{"arm 1 0.9 3e38 0.5 9 0.4 3", false, "speeds must be between 0 and 100"},
    InfoCase{"arm 1 0.9 2 -0.5 9 0.4 3", false, "speeds must be between 0 and 100"},
    InfoCase{"arm 1 0.9 2 0.5 -9 0.4 3", false, "accelerations must be between 0 and 1000"},
    InfoCase{"arm 1 0.9 2 0.5 9 1001 3", false, "accelerations must be between 0 and 1000"},
    InfoCase{"arm 1 0.9 2 0.5 9 0.4 1e9", false, "hold time must be between 0 and 3600"},
    InfoCase{"arm 1 0.9 2 0.5 9 0.4 -1", false, "hold time must be between 0 and 3600"},
    InfoCase{"arm 2 2 100 100 1000 1000 3600", true, ""},
    InfoCase{"arm 0 0 0 0 0 0 0", true, ""},
    InfoCase{"snowman 1 2 3", false, ""},
    InfoCase{"", false, ""},
    InfoCase{"Nflakes 5", false, ""},
    InfoCase{longestWordString.c_str(), false, ""},
    InfoCase{longWordString.c_str(), false, "longer than 63 characters"}));

TEST_F(Card, NFlakesKeepsNoFlakesBelowZero)
{
    // A negative count is not an error: the string counts as used and the number is raised to 0.
    EXPECT_TRUE(ParseInfoString("nflakes -40", NULL));
    EXPECT_EQ(nPoints, 0);
}

TEST_F(Card, AnArmBeforeAnySwirlIsIgnored)
{
    testing::internal::CaptureStderr();
    // An arm has no place of its own and joins the swirl read last, so with none read yet there is
    // nothing to hold it.
    EXPECT_FALSE(ParseInfoString("arm 1 0.9 2 0.5 9 0.4 3", NULL));
    EXPECT_NE(testing::internal::GetCapturedStderr().find("no swirl"), std::string::npos);
    EXPECT_EQ(nSwirls, 0);
}

// After a refused swirl the last accepted one is still the newest, and an arm meant for the
// refused one could slip into it. The arm must be refused too, with a message that tells this
// apart from having no swirl at all.
TEST_F(Card, TwelveSwirlsAtMostAndTheArmsOfARefusedOneGoNowhere)
{
    for (int i = 0; i < maxSwirls; i++) {
        ASSERT_TRUE(ParseInfoString("swirl 0 0.5 0", NULL));
        ASSERT_TRUE(ParseInfoString("arm 1 0.9 2 0.5 9 0.4 3", NULL));
    }
    testing::internal::CaptureStderr();
    EXPECT_FALSE(ParseInfoString("swirl 0.2 0.2 0.2", NULL));
    EXPECT_FALSE(ParseInfoString("arm 0 0.9 2 0.5 9 0.4 3", NULL));
    std::string said = testing::internal::GetCapturedStderr();
    EXPECT_NE(said.find("12 swirls already"), std::string::npos) << said;
    EXPECT_NE(said.find("swirl before it was ignored"), std::string::npos) << said;
    EXPECT_EQ(nSwirls, maxSwirls);
    // Still the one arm given in the loop, so the arm after the refused swirl was not added here.
    EXPECT_EQ(swirl[maxSwirls - 1]->getNumArms(), 1);
}

TEST_F(Card, ASixthArmLineIsRefused)
{
    ParseInfoString("swirl 0 0.5 0", NULL);
    for (int i = 0; i < 5; i++)
        ASSERT_TRUE(ParseInfoString("arm 1 0.9 2 0.5 9 0.4 3", NULL));
    testing::internal::CaptureStderr();
    // Its numbers differ from those of the five before it, so if it overwrote the last arm, the
    // radius checked below would be 1.5 and not 0.9.
    EXPECT_FALSE(ParseInfoString("arm 0 1.5 5 5 5 5 5", NULL));
    EXPECT_NE(testing::internal::GetCapturedStderr().find("5 arms already"), std::string::npos);
    EXPECT_EQ(swirl[0]->getNumArms(), 5);
    EXPECT_FLOAT_EQ(swirl[0]->getArm(4).radius, 0.9f);
}

TEST_F(Card, SnowTunedToTheBoundsStaysFiniteAndInsideTheGlassWhenShaken)
{
    // Every number at the end of its range the snow finds hardest, the
    // shaking as hard and the steps as long as they come.
    build("#Inventor V2.1 ascii\n"
          "Separator { DEF dome Group { } DEF silhouette Group { } DEF flakes Callback { }\n"
          "  Info { string \"nflakes 300\" } Info { string \"fall 10 10\" }\n"
          "  Info { string \"coefs 10\" }\n"
          "  Info { string \"swirl 2 -2 2\" }\n"
          "  Info { string \"arm 0 2 100 100 1000 0 3600\" }\n"
          "  Info { string \"arm 1 2 100 100 1000 1000 3600\" }\n"
          "  Info { string \"swirl -2 2 -2\" }\n"
          "  Info { string \"arm 2 2 100 0 1000 1000 0\" } }\n");
    ASSERT_EQ(nSwirls, 2);
    ASSERT_EQ(flakes->getCount(), 300);
    // A flake has a stored position and a shown one. The stored one need only be finite; the shown
    // one must lie in the unit sphere and not below the floor at y = 0, with a little room for
    // rounding on the radius.
    auto expectSound = [](const char* when) {
        for (int i = 0; i < flakes->getCount(); i++) {
            const SbVec3f& p = flakes->getPosition(i);
            const SbVec3f& shown = flakes->getShown(i);
            for (int k = 0; k < 3; k++)
                ASSERT_TRUE(std::isfinite(p[k])) << when << " flake " << i;
            ASSERT_LE(shown.length(), 1.0f + 1e-5f) << when << " flake " << i;
            ASSERT_GE(shown[1], 0.0f) << when << " flake " << i;
        }
    };
    move(200, 300);
    button(SoButtonEvent::DOWN, 200, 300);
    for (int i = 0; i < 200; i++) {
        // After the first move x jumps by 2000 pixels each time. That alone gives 0.003 * 2000 = 6
        // for a step of one sixtieth, and still about 1, the greatest strength, when spread over
        // the six sixtieths of a 0.1 s step.
        move(i % 2 ? 1000 : -1000, i % 3 ? 1000 : -1000);
        StepAnimation(i % 2 ? maxStepTime : frame);
        expectSound("shaken");
    }
    button(SoButtonEvent::UP, 0, 0);
    for (int i = 0; i < 2000; i++)
        StepAnimation(i % 2 ? maxStepTime : frame);
    expectSound("settled");
}

// A scene whose traversal would never end, or not for hours: a node
// inside itself, or nodes used twice over at every level.
std::string
doubling(int levels)
{
    std::string scene = "#Inventor V2.1 ascii\nSeparator { DEF dome Group { } "
                        "DEF silhouette Group { } DEF n0 Cube { }\n";
    // Visiting level i takes 2^(i+1) - 1 nodes, and the separator holds every level, so the whole
    // scene takes about 2^(levels+2) visits. That is some 1 million for 18 levels, under the limit
    // of 10000000, and 134 million for 25, from a file of a few dozen lines.
    for (int i = 1; i <= levels; i++)
        scene += "DEF n" + std::to_string(i) + " Group { USE n" + std::to_string(i - 1) +
                 " USE n" + std::to_string(i - 1) + " }\n";
    return scene + "}\n";
}

struct EndlessCase {
    const char* what;
    // Held as a string and not as a pointer, because doubling returns a temporary that the case
    // has to keep.
    std::string scene;
    const char* complaint;   // "" when the scene is taken
};

class CardEndless : public Card, public ::testing::WithParamInterface<EndlessCase> {};

// The file is written here and not by build, which drops the result of BuildScene and demands a
// root, while this test is about that result and the messages that come with it.
TEST_P(CardEndless, ASceneNoTraversalCouldFinishIsRefusedAsUnreadable)
{
    const EndlessCase& c = GetParam();
    std::vector<std::string> said;
    // The function takes no captures, so it can be passed as a plain pointer; the vector reaches
    // it through the data argument instead.
    SetMessageCallback([](void* data, const char* m) {
        ((std::vector<std::string>*)data)->push_back(m);
    }, &said);
    // Stored in the fixture's own member, so TearDown deletes the file. mkstemp fills in the X's
    // inside the string's buffer.
    file = "/tmp/cardtestXXXXXX";
    int fd = mkstemp(&file[0]);
    ASSERT_GE(fd, 0);
    close(fd);
    std::ofstream(file) << c.scene;
    const bool built = BuildScene(file.c_str());
    // The callback points at a local vector, so it has to be taken off before that vector goes.
    SetMessageCallback(NULL, NULL);
    std::string all;
    for (const std::string& m : said)
        all += m;
    // An empty complaint means that the scene must load, and without a single message.
    if (*c.complaint) {
        EXPECT_FALSE(built) << c.what;
        EXPECT_NE(all.find(c.complaint), std::string::npos) << c.what << ": " << all;
        EXPECT_NE(all.find("Error reading scene file " + file), std::string::npos) << all;
    } else {
        EXPECT_TRUE(built) << c.what << ": " << all;
        EXPECT_EQ(all, "") << c.what;
    }
}

// A USE closes a loop when the node it names is still open around it, directly or several levels
// up. In the accepted case the inner "DEF a Cube { }" is already closed when the USE beside it is
// read, so that name means the cube and not the group around it.
INSTANTIATE_TEST_SUITE_P(Scenes, CardEndless, ::testing::Values(
    EndlessCase{"a node inside itself",
                "#Inventor V2.1 ascii\nSeparator { DEF dome Group { } DEF silhouette Group { }\n"
                "  DEF a Separator { Cube { } USE a } }\n",
                "has a node that holds itself"},
    EndlessCase{"a node inside its child",
                "#Inventor V2.1 ascii\nSeparator { DEF dome Group { } DEF silhouette Group { }\n"
                "  DEF a Group { DEF b Separator { Group { USE a } } } }\n",
                "has a node that holds itself"},
    // The toolkit's reader would free the node while reading it.
    EndlessCase{"a node inside itself, then a broken file",
                "#Inventor V2.1 ascii\nSeparator { DEF dome Group { } DEF silhouette Group { }\n"
                "  DEF a Separator { Cube { } DEF b Group { USE a \xba\xba } } }\n",
                "has a node that holds itself"},
    // Names refer to their latest definition, strings and comments are
    // not the file's words.
    EndlessCase{"an inner node of the same name",
                "#Inventor V2.1 ascii\nSeparator { DEF dome Group { } DEF silhouette Group { }\n"
                "  DEF a Group { DEF a Cube { } USE a } USE a\n"
                "  Info { string \"DEF b Group { USE b }\" } # DEF c Group { USE c\n"
                "  DEF c Group { } }\n",
                ""},
    EndlessCase{"2^25 visits", doubling(25), "reaches more than 10000000 nodes"},
    EndlessCase{"2^18 visits", doubling(18), ""}));

TEST_F(Card, ABinarySceneWithANodeInsideItselfIsRefusedAsUnreadable)
{
    // Written by the toolkit as "DEF zq Cube, DEF aa Separator { USE zq }",
    // then renamed in place so that the separator is zq and uses itself.
    SoSeparator* scene = new SoSeparator;
    // Applying an action to a node with no references can delete it, so the scene is held from
    // here until it has been written.
    scene->ref();
    SoGroup* dome = new SoGroup;
    dome->setName("dome");
    scene->addChild(dome);
    SoGroup* silhouette = new SoGroup;
    silhouette->setName("silhouette");
    scene->addChild(silhouette);
    SoCube* cube = new SoCube;
    cube->setName("zq");
    scene->addChild(cube);
    SoSeparator* holder = new SoSeparator;
    holder->setName("aa");
    // The cube hangs in two places, so the writer defines it the first time and only refers to it
    // by name the second time. That reference is what the renaming turns into a loop.
    holder->addChild(cube);
    scene->addChild(holder);
    SoOutput out;
    out.setBinary(TRUE);
    // The buffer belongs to the caller, and realloc lets the output grow it. It may therefore
    // move, which is why the address to free is asked for again after writing.
    out.setBuffer(malloc(1024), 1024, realloc);
    SoWriteAction write(&out);
    write.apply(scene);
    void* buffer;
    size_t size;
    out.getBuffer(buffer, size);
    // Binary data holds zero bytes, so the length must be given; without it the string would end
    // at the first of them.
    std::string bytes((const char*)buffer, size);
    free(buffer);
    scene->unref();
    // The first "zq" is the cube's definition and the first "aa" is the separator's. The later use
    // of "zq" stays as it is.
    const size_t first = bytes.find("zq"), second = bytes.find("aa");
    ASSERT_NE(first, std::string::npos);
    ASSERT_NE(second, std::string::npos);
    // Names are replaced by others of the same length, so no stored length or offset in the file
    // changes and second stays valid after the first replacement. The result reads as cube qq,
    // then separator zq holding a use of zq.
    bytes.replace(first, 2, "qq");
    bytes.replace(second, 2, "zq");

    std::vector<std::string> said;
    SetMessageCallback([](void* data, const char* m) {
        ((std::vector<std::string>*)data)->push_back(m);
    }, &said);
    file = "/tmp/cardtestXXXXXX";
    int fd = mkstemp(&file[0]);
    ASSERT_GE(fd, 0);
    close(fd);
    std::ofstream(file, std::ios::binary) << bytes;
    EXPECT_FALSE(BuildScene(file.c_str()));
    SetMessageCallback(NULL, NULL);
    // Fatal, because the lines below index both entries: first the reason, then the general error
    // with the file's name.
    ASSERT_EQ(said.size(), 2u);
    EXPECT_NE(said[0].find("has a node that holds itself"), std::string::npos) << said[0];
    EXPECT_EQ(said[1], "Error reading scene file " + file + "\n");
}

// The snow draws from one shared generator, so two equal runs require ResetCard to start its
// sequence again as well as to clear the scene. The shaking makes sure that the flakes really move
// and do not just lie where they began.
TEST_F(Card, AfterAResetTheSameSceneMakesTheSameSnow)
{
    const std::string scene = "#Inventor V2.1 ascii\n"
        "Separator { DEF dome Group { } DEF silhouette Group { } DEF flakes Callback { }\n"
        "  Info { string \"nflakes 200\" } Info { string \"swirl 0 0.4 0\" }\n"
        "  Info { string \"arm 2 0.9 3 0.8 12 0.5 1\" } }\n";
    std::vector<SbVec3f> first;
    for (int run = 0; run < 2; run++) {
        ResetCard();
        build(scene);
        move(200, 300);
        button(SoButtonEvent::DOWN, 200, 300);
        for (int i = 0; i < 20; i++) {
            move(200 + (i % 2 ? 30 : -30), 300);
            StepAnimation(frame);
        }
        for (int i = 0; i < flakes->getCount(); i++) {
            if (run == 0)
                first.push_back(flakes->getPosition(i));
            else
                ASSERT_EQ(flakes->getPosition(i), first[i]) << i;
        }
    }
}

TEST_F(Card, FramesAreDueNoSoonerThanASixtiethOfASecondApart)
{
    // This build only serves to leave a scene file on disk. The card is then reset, and SetupFile
    // loads that file together with the sensors that drive the animation.
    build(plainGlobe);
    ResetCard();
    SetupFile(file.c_str());
    ASSERT_NE(sens, nullptr);
    ASSERT_NE(drawer, nullptr);
    SoSensorManager* sensors = SoDB::getSensorManager();
    ASSERT_TRUE(sens->isScheduled());
    // Several rounds, since each step is set by the drawing before it and the spacing has to hold
    // from one to the next.
    for (int n = 0; n < 4; n++) {
        const SbTime due = sens->getTime();
        // Wait for the step to fall due, then run the queues as the main
        // loop does: the step has the frame drawn, the drawing sets the
        // next step.
        while (SbTime::getTimeOfDay() < due)
            usleep(1000);
        sensors->processTimerQueue();
        EXPECT_FALSE(sens->isScheduled()) << n;
        EXPECT_TRUE(drawer->isScheduled()) << n;
        // TRUE also runs the idle sensors, which the manager would otherwise leave waiting.
        sensors->processDelayQueue(TRUE);
        EXPECT_FALSE(drawer->isScheduled()) << n;
        ASSERT_TRUE(sens->isScheduled()) << n;
        // Times of day are around 1.7e9 seconds, where a double resolves only about 2e-7, so the
        // spacing is allowed to fall short by a microsecond.
        EXPECT_GE((sens->getTime() - due).getValue(), 1.0 / 60 - 1e-6) << n;
    }
}

TEST_F(Card, ShakenSnowRisesSwirlsAndSettlesAgain)
{
    build("#Inventor V2.1 ascii\n"
          "Separator { DEF dome Group { } DEF silhouette Group { } DEF flakes Callback { }\n"
          "  Info { string \"nflakes 500\" } Info { string \"fall 0.1 0.1\" }\n"
          "  Info { string \"swirl 0 0.4 0\" } Info { string \"arm 2 0.9 3 0.8 12 0.5 1\" } }\n");
    // Heights are measured from the floor at y = 0, so a mean near 0 says that nearly all the snow
    // is lying down.
    auto meanHeight = [] {
        float sum = 0;
        for (int i = 0; i < flakes->getCount(); i++)
            sum += flakes->getShown(i)[1];
        return sum / flakes->getCount();
    };
    EXPECT_LT(meanHeight(), 0.01f);
    move(200, 300);
    button(SoButtonEvent::DOWN, 200, 300);
    for (int i = 0; i < 100; i++) {
        // Past the first move, the pointer travels 80 pixels across and 20 or 40 up or down each
        // time. Over 1.8 sixtieths of a second, 100 pixels give a strength of about 0.17, well
        // below the limit of 1.
        move(200 + (i % 2 ? 40 : -40), 300 + (i % 3) * 20);
        StepAnimation(0.03f);
    }
    const float shaken = meanHeight();
    EXPECT_GT(shaken, 0.15f);
    // The shaking lasted 100 * 0.03 = 3 s, longer than the arm's hold time of 1 s, so the arm is
    // past its hold and losing speed.
    EXPECT_EQ(swirl[0]->getArm(0).state, Swirl::slowing);
    button(SoButtonEvent::UP, 200, 300);
    // Thirty seconds without shaking, enough for the arm to stop and the snow to come down at 0.1
    // to 0.2 per second.
    for (int i = 0; i < 1000; i++)
        StepAnimation(0.03f);
    EXPECT_LT(meanHeight(), 0.02f);
    EXPECT_EQ(swirl[0]->getArm(0).state, Swirl::still);
    for (int i = 0; i < flakes->getCount(); i++)
        EXPECT_LE(flakes->getShown(i).length(), 1.0f + 1e-5f);
}

} // namespace
