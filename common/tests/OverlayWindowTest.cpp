// The overlay drawn over a real window's main image: the logo shows in
// its corner square and leaves the rest of the picture alone.

#include "FrameCapture.h"
#include "Logo.h"
#include "OverlayDrawing.h"

#include <Inventor/Qt/SoQt.h>
#include <Inventor/nodes/SoSeparator.h>

#include <QWidget>
#include <gtest/gtest.h>

namespace {

typedef FrameCapture<OverlayDrawing<SoQtRenderArea>> CapturingArea;

TEST(OverlayWindow, LogoDrawsInTheLowerLeftSquareOverTheScene)
{
    static char name[] = "overlaytest";
    static char* argv[] = {name, nullptr};
    int argc = 1;
    QWidget* top = SoQt::init(argc, argv, name, "Inventor");
    ASSERT_NE(top, nullptr);

    CapturingArea* area = new CapturingArea(top);
    // Half blue comes out near 128 in a byte, which passes the test for blue below (over 100, with
    // red under 30) and stays well short of the 200 that counts as white.
    area->setBackgroundColor(SbColor(0, 0, 0.5));
    SoSeparator* scene = new SoSeparator;
    // The scene is empty, so the main image is plain background and any white pixel must come from
    // the overlay.
    area->setSceneGraph(scene);
    area->setOverlaySceneGraph(Logo::makeOverlay(SbColor(1, 1, 1)));
    area->setSize(SbVec2s(300, 200));
    area->show();
    SoQt::show(top);

    runUntilFrames(area, 2, 0.2);

    ASSERT_GE(area->frames, 2);
    const int w = area->size[0], h = area->size[1];
    area->writeScreenshot();
    int whiteInSquare = 0, whiteOutside = 0, blueOutside = 0;
    for (int y = 0; y < h; y++)
        for (int x = 0; x < w; x++) {
            const unsigned char* p = area->pixelAt(x, y);
            bool white = p[0] > 200 && p[1] > 200 && p[2] > 200;
            // The square touches the origin, so it is the lower left one as long as row 0 is the
            // bottom row, as in OpenGL images.
            bool inSquare = x < Logo::size && y < Logo::size;
            if (white)
                (inSquare ? whiteInSquare : whiteOutside)++;
            else if (!inSquare && p[2] > 100 && p[0] < 30)
                blueOutside++;
        }
    EXPECT_GT(whiteInSquare, 100);   // the lines and the text
    EXPECT_EQ(whiteOutside, 0);
    // The square's area is taken off first; nine tenths of the remaining pixels must still be
    // background.
    EXPECT_GT(blueOutside, (w * h - Logo::size * Logo::size) * 9 / 10);
}

} // namespace
