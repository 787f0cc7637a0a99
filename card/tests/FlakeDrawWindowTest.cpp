// The flakes drawn in a real window's render traversal: a small triangle
// where each shown flake is and nothing between them, and the GL state the
// toolkit left (arrays switched on, a buffer bound) as it was afterwards.

#define GL_GLEXT_PROTOTYPES
#include "card.h"

#include <Inventor/Qt/SoQt.h>
#include <Inventor/Qt/SoQtRenderArea.h>
#include <Inventor/actions/SoGLRenderAction.h>
#include <Inventor/nodes/SoBaseColor.h>
#include <Inventor/nodes/SoCallback.h>
#include <Inventor/nodes/SoLightModel.h>
#include <Inventor/nodes/SoOrthographicCamera.h>
#include <Inventor/nodes/SoSeparator.h>
#include <Inventor/sensors/SoTimerSensor.h>

#include <GL/gl.h>
#include <GL/glext.h>
#include <QWidget>
#include <gtest/gtest.h>

#include <cmath>
#include <vector>

namespace {

// Where the flakes are (above the floor, so shown where they are), and
// places half way between them.
const SbVec3f flakeAt[] = {SbVec3f(0, 0, 0), SbVec3f(0.4f, 0.3f, 0), SbVec3f(-0.3f, 0.5f, 0)};
const SbVec3f emptyAt[] = {SbVec3f(0.2f, 0.15f, 0), SbVec3f(-0.15f, 0.25f, 0)};

GLuint buffer = 0;
float normals[3 * 3 * 3];  // enough for every corner, never used

struct Seen {
    bool recorded = false;
    GLint buffer = -1;
    GLboolean vertexArray = GL_TRUE, normalArray = GL_FALSE;
    std::vector<bool> flakeLit, emptyLit;
};
Seen seen;
int frames = 0;

// What other drawing might leave behind: a buffer bound and an array of
// normals switched on.
void
leaveStateCB(void*, SoAction* action)
{
    if (!action->isOfType(SoGLRenderAction::getClassTypeId()))
        return;
    if (buffer == 0)
        glGenBuffers(1, &buffer);
    glBindBuffer(GL_ARRAY_BUFFER, buffer);
    glBufferData(GL_ARRAY_BUFFER, 64, nullptr, GL_STATIC_DRAW);
    glBindBuffer(GL_ARRAY_BUFFER, 0);
    glNormalPointer(GL_FLOAT, 0, normals);
    glEnableClientState(GL_NORMAL_ARRAY);
    glBindBuffer(GL_ARRAY_BUFFER, buffer);
}

// Whether a pixel next to where p lands (a flake is a few pixels wide) is
// lit.
bool
lit(const SbVec3f& p)
{
    GLdouble model[16], projection[16];
    GLint viewport[4];
    glGetDoublev(GL_MODELVIEW_MATRIX, model);
    glGetDoublev(GL_PROJECTION_MATRIX, projection);
    glGetIntegerv(GL_VIEWPORT, viewport);
    double v[4] = {p[0], p[1], p[2], 1}, eye[4] = {0, 0, 0, 0}, clip[4] = {0, 0, 0, 0};
    for (int r = 0; r < 4; r++)
        for (int c = 0; c < 4; c++)
            eye[r] += model[c * 4 + r] * v[c];
    for (int r = 0; r < 4; r++)
        for (int c = 0; c < 4; c++)
            clip[r] += projection[c * 4 + r] * eye[c];
    const int x = viewport[0] + (int)std::lround((clip[0] / clip[3] + 1) / 2 * viewport[2]);
    const int y = viewport[1] + (int)std::lround((clip[1] / clip[3] + 1) / 2 * viewport[3]);
    // Four bytes a pixel: rows need no padding.
    GLubyte rgba[3 * 3 * 4] = {};
    glReadPixels(x - 1, y - 1, 3, 3, GL_RGBA, GL_UNSIGNED_BYTE, rgba);
    for (int i = 0; i < 9; i++)
        if (rgba[4 * i] > 200 && rgba[4 * i + 1] > 200 && rgba[4 * i + 2] > 200)
            return true;
    return false;
}

void
probeCB(void*, SoAction* action)
{
    // The last frame: by then the window is surely on the screen.
    if (!action->isOfType(SoGLRenderAction::getClassTypeId()) || frames < 2 || seen.recorded)
        return;
    glGetIntegerv(GL_ARRAY_BUFFER_BINDING, &seen.buffer);
    glGetBooleanv(GL_VERTEX_ARRAY, &seen.vertexArray);
    glGetBooleanv(GL_NORMAL_ARRAY, &seen.normalArray);
    glBindBuffer(GL_ARRAY_BUFFER, 0);
    glDisableClientState(GL_NORMAL_ARRAY);
    for (const SbVec3f& p : flakeAt)
        seen.flakeLit.push_back(lit(p));
    for (const SbVec3f& p : emptyAt)
        seen.emptyLit.push_back(lit(p));
    seen.recorded = true;
}

void
renderCB(void*, SoSensor*)
{
    renderArea->render();
    if (++frames >= 3)
        SoQt::exitMainLoop();
}

TEST(FlakeDrawWindow, EachFlakeIsATriangleAndTheToolkitsStateIsKept)
{
    static char name[] = "card";
    static char* argv[] = {name, nullptr};
    ParseArgs(1, argv);
    InitRenderArea();

    FlakeSet set(3, 0.05f, 0.1f);
    for (int i = 0; i < 3; i++)
        set.setPosition(i, flakeAt[i]);
    set.limit();

    SoSeparator* scene = new SoSeparator;
    scene->ref();
    SoOrthographicCamera* camera = new SoOrthographicCamera;
    camera->position.setValue(0, 0, 5);
    camera->height = 2;
    scene->addChild(camera);
    SoLightModel* model = new SoLightModel;
    model->model = SoLightModel::BASE_COLOR;
    scene->addChild(model);
    SoBaseColor* white = new SoBaseColor;
    white->rgb.setValue(1, 1, 1);
    scene->addChild(white);
    SoCallback* leave = new SoCallback;
    leave->setCallback(leaveStateCB);
    scene->addChild(leave);
    SoCallback* snow = new SoCallback;
    snow->setCallback(DrawFlakes, &set);
    scene->addChild(snow);
    SoCallback* probe = new SoCallback;
    probe->setCallback(probeCB);
    scene->addChild(probe);
    renderArea->setSceneGraph(scene);
    SoQt::show(mainWindow);

    SoTimerSensor timer(renderCB, NULL);
    timer.setInterval(0.2);
    timer.schedule();
    SoQt::mainLoop();

    ASSERT_TRUE(seen.recorded);
    EXPECT_EQ(seen.buffer, (GLint)buffer);
    EXPECT_EQ(seen.vertexArray, GL_FALSE);
    EXPECT_EQ(seen.normalArray, GL_TRUE);
    for (size_t i = 0; i < seen.flakeLit.size(); i++)
        EXPECT_TRUE(seen.flakeLit[i]) << "flake " << i;
    for (size_t i = 0; i < seen.emptyLit.size(); i++)
        EXPECT_FALSE(seen.emptyLit[i]) << "between flakes " << i;
    renderArea->setSceneGraph(NULL);
    scene->unref();
}

}  // namespace
