// The work surface in a real examiner viewer: the table with its graph
// paper, handles and active plane, lit as the world lights it, with the
// shadows of a few blocks on the floor.

#include <gtest/gtest.h>

#include <Inventor/Qt/SoQt.h>
#include <Inventor/Qt/viewers/SoQtExaminerViewer.h>
#include <Inventor/SoDB.h>
#include <Inventor/SoInput.h>
#include <Inventor/nodes/SoCamera.h>
#include <Inventor/nodes/SoCube.h>
#include <Inventor/nodes/SoCylinder.h>
#include <Inventor/nodes/SoDirectionalLight.h>
#include <Inventor/nodes/SoMaterial.h>
#include <Inventor/nodes/SoSeparator.h>
#include <Inventor/nodes/SoShapeHints.h>
#include <Inventor/nodes/SoTranslation.h>
#include <Inventor/sensors/SoTimerSensor.h>

#include <GL/gl.h>
#include <QWidget>

#include <cstdio>
#include <cstdlib>
#include <vector>

#include "ShadowKit.h"
#include "TableTop.h"
#include "ZembrelClasses.h"

namespace {

// Draws a lit table scene with two blocks and their shadows in a live viewer, then judges the
// picture by counting pixel colours. The viewer subclass copies its pixels after every redraw and
// counts frames, while a timer sensor keeps asking for redraws until enough have come and then
// leaves the main loop. The test body builds the scene, runs that loop, and afterwards reads the
// last copied frame, so the pixels mean something only once the loop has returned.
class CapturingViewer : public SoQtExaminerViewer {
  public:
    explicit CapturingViewer(QWidget *parent)
        : SoQtExaminerViewer(parent, "tableTopViewer", TRUE, SoQtFullViewer::BUILD_ALL,
                             SoQtViewer::BROWSER)
    {
    }
    std::vector<unsigned char> pixels;
    SbVec2s size;
    int frames = 0;

  protected:
    void actualRedraw() override
    {
        SoQtExaminerViewer::actualRedraw();
        size = getViewportRegion().getViewportSizePixels();
        pixels.resize(static_cast<size_t>(size[0]) * size[1] * 3);
        // Rows are packed without padding, as the buffer size assumes. With GL's default alignment
        // of 4, a 638 pixel row of 1914 bytes would take 1916 and the read would run past the
        // vector.
        glPixelStorei(GL_PACK_ALIGNMENT, 1);
        glReadPixels(0, 0, size[0], size[1], GL_RGB, GL_UNSIGNED_BYTE, pixels.data());
        frames++;
    }
};

struct ViewerRun {
    CapturingViewer *viewer;
    // An absolute time in seconds, on the same clock as SbTime::getTimeOfDay.
    double holdUntil;
};

void
quitCB(void *data, SoSensor *)
{
    ViewerRun *run = static_cast<ViewerRun *>(data);
    // Both conditions must hold: three frames drawn and the hold time past. A still scene need not
    // redraw by itself, so each tick that does not quit asks for another frame.
    if (run->viewer->frames >= 3 && SbTime::getTimeOfDay().getValue() >= run->holdUntil)
        SoQt::exitMainLoop();
    else
        run->viewer->scheduleRedraw();
}

// The returned separator has no reference yet; the caller must add it to a parent or ref it. Being
// a separator, it keeps its translation and colour from reaching the next block.
SoSeparator *
block(float x, float y, float z, const SbColor &colour, bool round)
{
    SoSeparator *sep = new SoSeparator;
    SoTranslation *at = new SoTranslation;
    at->translation.setValue(x, y, z);
    sep->addChild(at);
    SoMaterial *m = new SoMaterial;
    m->diffuseColor.setValue(colour);
    sep->addChild(m);
    if (round) {
        SoCylinder *c = new SoCylinder;
        c->radius = 0.5f;
        // The same height as a default SoCube, which is 2 units on a side.
        c->height = 2.0f;
        sep->addChild(c);
    } else {
        sep->addChild(new SoCube);
    }
    return sep;
}

TEST(TableTopWindow, TableWithPaperHandlesAndShadowsShowsInTheViewer)
{
    static char name[] = "tabletopwindow";
    static char *argv[] = {name, nullptr};
    int argc = 1;
    QWidget *top = SoQt::init(argc, argv, name, "Inventor");
    ASSERT_NE(top, nullptr);
    // Needs the Inventor database that SoQt::init sets up, and must come before any of the
    // program's own nodes are read or made.
    initZembrelClasses();

    SoInput in;
    ASSERT_TRUE(in.openFile("linkagesResourceFile.iv"));
    SoSeparator *resources = SoDB::readAll(&in);
    ASSERT_NE(resources, nullptr);
    resources->ref();

    // The world's fixed scene: light, shape hints, table, pieces and their
    // shadow.
    SoSeparator *root = new SoSeparator;
    root->ref();
    SoDirectionalLight *light = new SoDirectionalLight;
    light->direction.setValue(2, -1, -3);
    root->addChild(light);
    SoShapeHints *hints = new SoShapeHints;
    hints->vertexOrdering = SoShapeHints::COUNTERCLOCKWISE;
    hints->shapeType = SoShapeHints::SOLID;
    hints->faceType = SoShapeHints::CONVEX;
    root->addChild(hints);
    TableTop *table = new TableTop;
    root->addChild(table);
    SoSeparator *sceneAndShadow = new SoSeparator;
    root->addChild(sceneAndShadow);
    SoSeparator *scene = new SoSeparator;
    scene->addChild(block(-1.5f, 2.5f, 0, SbColor(0.85f, 0.3f, 0.25f), false));
    scene->addChild(block(1.5f, 1.5f, -1, SbColor(0.25f, 0.45f, 0.85f), true));
    sceneAndShadow->addChild(scene);
    ShadowKit *shadow = new ShadowKit;
    // The same node hangs under the scene and in the kit, so blocks and shadows come from one set
    // of shapes.
    shadow->setPart("stuff", scene);
    // The direction repeats the light's and must change with it. At 2 across and 3 back per unit
    // down, the cube's centre, 2.46 above the plane, lands near x 3.4, z -7.4.
    shadow->set("shadow", "projectionPlane 0 1 0 .04 direction 2 -1 -3");
    sceneAndShadow->addChild(shadow);
    // Sized as the world sizes it with shadows on: the shadows fall on the
    // paper.
    table->left = -6;
    table->right = 8;
    table->far = -10;
    table->activePlane = 0.5f;

    CapturingViewer *viewer = new CapturingViewer(top);
    viewer->setHeadlight(FALSE);
    viewer->setSceneGraph(root);
    SoCamera *camera = viewer->getCamera();
    ASSERT_NE(camera, nullptr);
    camera->position.setValue(2, 11, 17);
    camera->pointAt(SbVec3f(0, 2, 0));
    // Moves the camera to fit the scene but keeps its orientation, so the position set above
    // matters only for the viewing angle.
    viewer->viewAll();
    viewer->setSize(SbVec2s(640, 520));
    viewer->show();
    SoQt::show(top);

    const char *hold = std::getenv("INV_HOLD_SECONDS");
    // Without the variable the hold is 0 seconds, and the frame count alone decides when to quit.
    ViewerRun run{viewer, SbTime::getTimeOfDay().getValue() + (hold ? std::atof(hold) : 0.0)};
    SoTimerSensor quit(quitCB, &run);
    quit.setInterval(0.2);
    quit.schedule();
    SoQt::mainLoop();

    // Guards the pixel reads below: if the loop ended before anything was drawn, the buffer would
    // be empty.
    ASSERT_GE(viewer->frames, 3);
    const int w = viewer->size[0], h = viewer->size[1];
    if (const char *shot = std::getenv("INV_SCREENSHOT")) {
        std::FILE *f = std::fopen(shot, "wb");
        std::fprintf(f, "P6 %d %d 255\n", w, h);
        // GL stores the bottom row first and PPM wants the top row first, so rows are written in
        // reverse.
        for (int y = h - 1; y >= 0; y--)
            std::fwrite(&viewer->pixels[static_cast<size_t>(y) * w * 3], 1, static_cast<size_t>(w) * 3, f);
        std::fclose(f);
    }

    // Count the colours of the paper, the orange corner handles and the
    // dark shadows.
    int paper = 0, handle = 0, dark = 0;
    for (int i = 0; i < w * h; ++i) {
        const unsigned char *p = &viewer->pixels[static_cast<size_t>(i) * 3];
        const int r = p[0], g = p[1], b = p[2];
        if (r > 150 && g > 150 && b > 120 && std::abs(r - g) < 30)
            ++paper;
        else if (r > 150 && g > 50 && g < 150 && b < 60)
            ++handle;
        else if (r < 40 && g < 40 && b < 40)
            ++dark;
    }
    // A twentieth of the view: at 600 by 480, more than 14400 of 288000 pixels.
    EXPECT_GT(paper, w * h / 20) << "the graph paper covers much of the view";
    EXPECT_GT(handle, 50) << "the corner handles show";
    EXPECT_GT(dark, 200) << "the blocks cast shadows";

    root->unref();
    resources->unref();
}

} // namespace
