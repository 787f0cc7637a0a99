// The "maskmode" switches set the GL masks, depth test and depth clear
// value in a real window's render traversal.

#include "card.h"

#include <Inventor/Qt/SoQt.h>
#include <Inventor/Qt/SoQtRenderArea.h>
#include <Inventor/actions/SoGLRenderAction.h>
#include <Inventor/nodes/SoCallback.h>
#include <Inventor/nodes/SoGroup.h>
#include <Inventor/nodes/SoSeparator.h>
#include <Inventor/sensors/SoTimerSensor.h>

#include <GL/gl.h>
#include <QWidget>
#include <gtest/gtest.h>

#include <vector>

namespace {

// Checks, from inside a live render traversal, what the four numbers of a maskmode string do to
// the GL state. For every row of the table the scene holds, in this order, a callback that sets
// contrary state, the nodes parsed from the string, and a callback that reads the state back into
// a shared list. A timer draws three frames and ends the main loop. The results are then compared
// with the table by index, so the nodes must keep the table's order.
struct MaskCase {
    const char* string;
    bool colour, depthWrite;
    GLenum depthFunc;
    double clearDepth;   // after the switch, from 0.25 before it
};

// The numbers stand for colour writes, depth writes, depth test and depth clear, in that order. "1
// 0 1 0" expects colour on, depth writes off, GL_LEQUAL and a clear value still at the 0.25 set
// beforehand; a last number of 1 expects 1.0 instead.
const MaskCase cases[] = {
    {"maskmode 1 0 1 0", true, false, GL_LEQUAL, 0.25},
    {"maskmode 0 1 0 1", false, true, GL_ALWAYS, 1.0},
    {"maskmode 1 1 1 1", true, true, GL_LEQUAL, 1.0},
    {"maskmode 0 0 0 0", false, false, GL_ALWAYS, 0.25},
    {"maskmode 1 1 0 0", true, true, GL_ALWAYS, 0.25},
};

struct Seen {
    GLboolean colour[4];
    GLboolean depthWrite;
    GLint depthFunc;
    GLdouble clearDepth;
};

std::vector<Seen> seen;
bool recording = true;
int frames = 0;

// Puts every switch the opposite way from what the next case wants.
void
scrambleCB(void* data, SoAction* action)
{
    if (!action->isOfType(SoGLRenderAction::getClassTypeId()))
        return;
    const MaskCase& c = *(const MaskCase*)data;
    GLboolean notColour = c.colour ? GL_FALSE : GL_TRUE;
    glColorMask(notColour, notColour, notColour, notColour);
    glDepthMask(c.depthWrite ? GL_FALSE : GL_TRUE);
    // GL_GREATER is in no row of the table, so a switch that left the depth test alone would fail
    // in either setting.
    glDepthFunc(GL_GREATER);
    glClearDepth(0.25);
}

void
probeCB(void*, SoAction* action)
{
    if (!action->isOfType(SoGLRenderAction::getClassTypeId()) || !recording)
        return;
    Seen s;
    glGetBooleanv(GL_COLOR_WRITEMASK, s.colour);
    glGetBooleanv(GL_DEPTH_WRITEMASK, &s.depthWrite);
    glGetIntegerv(GL_DEPTH_FUNC, &s.depthFunc);
    glGetDoublev(GL_DEPTH_CLEAR_VALUE, &s.clearDepth);
    seen.push_back(s);
}

void
endCB(void*, SoAction* action)
{
    // Closes the list after the first traversal that recorded anything; the later frames would
    // otherwise append the same rows again.
    if (action->isOfType(SoGLRenderAction::getClassTypeId()) && !seen.empty())
        recording = false;
}

void
renderCB(void*, SoSensor*)
{
    renderArea->render();
    if (++frames >= 3)
        SoQt::exitMainLoop();
}

TEST(MaskModeWindow, EachSwitchSetsTheMasksTheDepthTestAndTheClearValue)
{
    static char name[] = "card";
    static char* argv[] = {name, nullptr};
    ParseArgs(1, argv);
    InitRenderArea();

    SoSeparator* scene = new SoSeparator;
    scene->ref();
    for (const MaskCase& c : cases) {
        SoCallback* scramble = new SoCallback;
        // The pointer stays valid during the main loop because it refers to an element of the
        // namespace-level array, not to a copy local to the loop.
        scramble->setCallback(scrambleCB, (void*)&c);
        scene->addChild(scramble);
        SoGroup* holder = new SoGroup;
        ASSERT_TRUE(ParseInfoString(c.string, holder));
        scene->addChild(holder);
        SoCallback* probe = new SoCallback;
        probe->setCallback(probeCB);
        scene->addChild(probe);
    }
    // The last row leaves GL_ALWAYS and a clear value of 0.25 behind. Writes are switched on as
    // well because glClear obeys the colour and depth masks.
    SoGroup* restore = new SoGroup;
    ParseInfoString("maskmode 1 1 1 1", restore);
    scene->addChild(restore);
    SoCallback* end = new SoCallback;
    end->setCallback(endCB);
    scene->addChild(end);
    renderArea->setSceneGraph(scene);
    SoQt::show(mainWindow);

    SoTimerSensor timer(renderCB, NULL);
    timer.setInterval(0.2);
    timer.schedule();
    SoQt::mainLoop();

    // Must stop the test on a mismatch: the loop below indexes the table by position in the list,
    // and a longer list would run past its end.
    ASSERT_EQ(seen.size(), sizeof(cases) / sizeof(cases[0]));
    for (size_t i = 0; i < seen.size(); i++) {
        const MaskCase& c = cases[i];
        const Seen& s = seen[i];
        for (int k = 0; k < 4; k++)
            EXPECT_EQ(s.colour[k] == GL_TRUE, c.colour) << c.string << " channel " << k;
        EXPECT_EQ(s.depthWrite == GL_TRUE, c.depthWrite) << c.string;
        EXPECT_EQ((GLenum)s.depthFunc, c.depthFunc) << c.string;
        EXPECT_DOUBLE_EQ(s.clearDepth, c.clearDepth) << c.string;
    }
    renderArea->setSceneGraph(NULL);
    scene->unref();
}

} // namespace
