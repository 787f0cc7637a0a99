// The overlay drawn over a real window's main image: the logo shows in
// its corner square and leaves the rest of the picture alone.

#include "Logo.h"
#include "OverlayDrawing.h"

#include <Inventor/Qt/SoQt.h>
#include <Inventor/nodes/SoSeparator.h>
#include <Inventor/sensors/SoTimerSensor.h>

#include <GL/gl.h>
#include <QWidget>
#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>
#include <vector>

namespace {

// Keeps a copy of every frame it draws.
class CapturingArea : public OverlayDrawing<SoQtRenderArea> {
  public:
    explicit CapturingArea(QWidget* parent) : OverlayDrawing<SoQtRenderArea>(parent) {}
    std::vector<unsigned char> pixels;
    SbVec2s size;
    int frames = 0;

  protected:
    void actualRedraw() override
    {
        OverlayDrawing<SoQtRenderArea>::actualRedraw();
        size = getViewportRegion().getViewportSizePixels();
        pixels.resize((size_t)size[0] * size[1] * 3);
        glPixelStorei(GL_PACK_ALIGNMENT, 1);
        glReadPixels(0, 0, size[0], size[1], GL_RGB, GL_UNSIGNED_BYTE, pixels.data());
        frames++;
    }
};

void quitCB(void* data, SoSensor*)
{
    CapturingArea* area = (CapturingArea*)data;
    if (area->frames >= 2)
        SoQt::exitMainLoop();
    else
        area->scheduleRedraw();
}

TEST(OverlayWindow, LogoDrawsInTheLowerLeftSquareOverTheScene)
{
    static char name[] = "overlaytest";
    static char* argv[] = {name, nullptr};
    int argc = 1;
    QWidget* top = SoQt::init(argc, argv, name, "Inventor");
    ASSERT_NE(top, nullptr);

    CapturingArea* area = new CapturingArea(top);
    area->setBackgroundColor(SbColor(0, 0, 0.5));
    SoSeparator* scene = new SoSeparator;
    area->setSceneGraph(scene);
    area->setOverlaySceneGraph(Logo::makeOverlay(SbColor(1, 1, 1)));
    area->setSize(SbVec2s(300, 200));
    area->show();
    SoQt::show(top);

    SoTimerSensor quit(quitCB, area);
    quit.setInterval(0.2);
    quit.schedule();
    SoQt::mainLoop();

    ASSERT_GE(area->frames, 2);
    const int w = area->size[0], h = area->size[1];
    if (const char* shot = std::getenv("INV_SCREENSHOT")) {
        // A picture to look at: PPM, top row first.
        std::FILE* f = std::fopen(shot, "wb");
        std::fprintf(f, "P6 %d %d 255\n", w, h);
        for (int y = h - 1; y >= 0; y--)
            std::fwrite(&area->pixels[(size_t)y * w * 3], 1, (size_t)w * 3, f);
        std::fclose(f);
    }
    int whiteInSquare = 0, whiteOutside = 0, blueOutside = 0;
    for (int y = 0; y < h; y++)
        for (int x = 0; x < w; x++) {
            const unsigned char* p = &area->pixels[((size_t)y * w + x) * 3];
            bool white = p[0] > 200 && p[1] > 200 && p[2] > 200;
            bool inSquare = x < Logo::size && y < Logo::size;
            if (white)
                (inSquare ? whiteInSquare : whiteOutside)++;
            else if (!inSquare && p[2] > 100 && p[0] < 30)
                blueOutside++;
        }
    EXPECT_GT(whiteInSquare, 100);   // the lines and the text
    EXPECT_EQ(whiteOutside, 0);
    EXPECT_GT(blueOutside, (w * h - Logo::size * Logo::size) * 9 / 10);
}

} // namespace
