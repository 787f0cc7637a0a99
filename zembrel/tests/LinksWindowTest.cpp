// The strut family drawn in a real window: a rigid strut, a double strut
// within reach and one out of reach, each in its own colour, the one out of
// reach in the error colour.

#include "Axle.h"
#include "DoubleStrut.h"
#include "LinkTestSupport.h"
#include "RigidStrut.h"
#include "Strut.h"

#include <Inventor/Qt/SoQt.h>
#include <Inventor/Qt/SoQtRenderArea.h>
#include <Inventor/nodes/SoDirectionalLight.h>
#include <Inventor/nodes/SoOrthographicCamera.h>
#include <Inventor/nodes/SoSeparator.h>
#include <Inventor/nodes/SoTranslation.h>
#include <Inventor/sensors/SoTimerSensor.h>

#include <GL/gl.h>
#include <QWidget>
#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>
#include <vector>

namespace {

class CapturingArea : public SoQtRenderArea {
  public:
    explicit CapturingArea(QWidget* parent) : SoQtRenderArea(parent) {}
    std::vector<unsigned char> pixels;
    SbVec2s size;
    int frames = 0;

  protected:
    void actualRedraw() override
    {
        SoQtRenderArea::actualRedraw();
        size = getViewportRegion().getViewportSizePixels();
        pixels.resize((size_t)size[0] * size[1] * 3);
        glPixelStorei(GL_PACK_ALIGNMENT, 1);
        glReadPixels(0, 0, size[0], size[1], GL_RGB, GL_UNSIGNED_BYTE, pixels.data());
        frames++;
    }
};

void
quitCB(void* data, SoSensor*)
{
    CapturingArea* area = static_cast<CapturingArea*>(data);
    if (area->frames >= 3)
        SoQt::exitMainLoop();
    else
        area->scheduleRedraw();
}

// Which of the three looks a pixel has, judged by its dominant channel.
enum Look { other, green, orange, red };

Look
lookOf(const unsigned char* p)
{
    const int r = p[0], g = p[1], b = p[2];
    if (g > 60 && g > r + 30 && g > b + 20)
        return green;
    if (r > 90 && g > 40 && r > g + 30 && g > b + 30)
        return orange;
    if (r > 120 && r > 2 * g && r > 2 * b)
        return red;
    return other;
}

TEST(LinksWindow, StrutsDrawInTheirColoursAndTheErrorStandsOut)
{
    linktest::initWithResources();
    static char name[] = "linkswindowtest";
    static char* argv[] = {name, nullptr};
    int argc = 1;
    QWidget* top = SoQt::init(argc, argv, name, "Inventor");
    ASSERT_NE(top, nullptr);

    SoSeparator* root = new SoSeparator;
    root->ref();
    SoOrthographicCamera* camera = new SoOrthographicCamera;
    camera->position.setValue(2.5f, 1.5f, 10);
    camera->height = 9;
    root->addChild(camera);
    SoDirectionalLight* light = new SoDirectionalLight;
    light->direction.setValue(0.3f, -0.4f, -1);
    root->addChild(light);

    // Left: a rigid strut turned by a drag of its end.  Below: a double
    // strut within reach.  Above: one whose ends are too far apart.
    SoSeparator* left = new SoSeparator;
    SoTranslation* lt = new SoTranslation;
    lt->translation.setValue(-2.5f, -1.5f, 0);
    left->addChild(lt);
    RigidStrut* rigid = new RigidStrut;
    RigidStrut::endAxleStartCB(rigid, nullptr);
    rigid->getEndPointAxle()->origin.setValue(1.5f, 4.5f, 0);
    RigidStrut::endAxleFinishCB(rigid, nullptr);
    left->addChild(rigid);
    root->addChild(left);

    SoSeparator* middle = new SoSeparator;
    SoTranslation* mt = new SoTranslation;
    mt->translation.setValue(2, -1.5f, 0);
    middle->addChild(mt);
    middle->addChild(linktest::paletteDoubleStrut());
    root->addChild(middle);

    SoSeparator* right = new SoSeparator;
    SoTranslation* rt = new SoTranslation;
    rt->translation.setValue(4.5f, 1.5f, 0);
    right->addChild(rt);
    DoubleStrut* broken = linktest::paletteDoubleStrut();
    broken->getStrut2()->getEndPointAxle()->origin.setValue(3.5f, 1, 0);
    right->addChild(broken);
    root->addChild(right);

    CapturingArea* area = new CapturingArea(top);
    area->setBackgroundColor(SbColor(0.1f, 0.1f, 0.12f));
    area->setSceneGraph(root);
    area->setSize(SbVec2s(640, 480));
    area->show();
    SoQt::show(top);

    SoTimerSensor quit(quitCB, area);
    quit.setInterval(0.3);
    quit.schedule();
    SoQt::mainLoop();

    ASSERT_GE(area->frames, 3);
    const int w = area->size[0], h = area->size[1];
    if (const char* shot = std::getenv("INV_SCREENSHOT")) {
        std::FILE* f = std::fopen(shot, "wb");
        std::fprintf(f, "P6 %d %d 255\n", w, h);
        for (int y = h - 1; y >= 0; y--)
            std::fwrite(&area->pixels[(size_t)y * w * 3], 1, (size_t)w * 3, f);
        std::fclose(f);
    }
    // The rigid strut stands in the left third; the double strut within
    // reach lies in the lower half, the one out of reach in the upper half.
    int leftThird[4] = {}, lower[4] = {}, upper[4] = {};
    for (int y = 0; y < h; y++)
        for (int x = 0; x < w; x++) {
            const Look look = lookOf(&area->pixels[((size_t)y * w + x) * 3]);
            if (x < w / 3)
                leftThird[look]++;
            else
                (y < h / 2 ? lower : upper)[look]++;
        }
    EXPECT_GT(leftThird[orange], 300);
    EXPECT_GT(lower[green], 300);
    EXPECT_LT(lower[red], 50);
    EXPECT_GT(upper[red], 300);
    EXPECT_LT(upper[green], 50);

    root->unref();
}

}  // namespace
