#ifndef COMMON_TESTS_FRAMECAPTURE_H
#define COMMON_TESTS_FRAMECAPTURE_H

// For window tests: a render area or viewer that keeps a copy of every
// frame it draws, and a main loop that runs until it has drawn enough.
//
//   FrameCapture<SoQtRenderArea>* area = new FrameCapture<SoQtRenderArea>(top);
//   ...
//   runUntilFrames(area, 2, 0.2);
//   area->writeScreenshot();          // to $INV_SCREENSHOT, if set
//   const unsigned char* rgb = area->pixelAt(x, y);

#include <Inventor/Qt/SoQt.h>
#include <Inventor/sensors/SoTimerSensor.h>

#include <GL/gl.h>

#include <cstdio>
#include <cstdlib>
#include <vector>

template <class Base>
class FrameCapture : public Base {
  public:
    using Base::Base;

    // The last frame: RGB, 3 bytes a pixel, bottom row first.
    std::vector<unsigned char> pixels;
    SbVec2s size;
    int frames = 0;

    // x from the left, y from the bottom of the last frame.
    const unsigned char* pixelAt(int x, int y) const
    {
        return &pixels[(static_cast<size_t>(y) * size[0] + x) * 3];
    }

    // The last frame as a PPM picture, top row first, to the file that
    // $INV_SCREENSHOT names; nothing when it is not set.
    void writeScreenshot() const
    {
        const char* path = std::getenv("INV_SCREENSHOT");
        if (!path)
            return;
        std::FILE* f = std::fopen(path, "wb");
        if (!f)
            return;
        const int w = size[0], h = size[1];
        std::fprintf(f, "P6 %d %d 255\n", w, h);
        for (int y = h - 1; y >= 0; y--)
            std::fwrite(pixelAt(0, y), 1, static_cast<size_t>(w) * 3, f);
        std::fclose(f);
    }

  protected:
    void actualRedraw() override
    {
        Base::actualRedraw();
        size = this->getViewportRegion().getViewportSizePixels();
        pixels.resize(static_cast<size_t>(size[0]) * size[1] * 3);
        glPixelStorei(GL_PACK_ALIGNMENT, 1);
        glReadPixels(0, 0, size[0], size[1], GL_RGB, GL_UNSIGNED_BYTE, pixels.data());
        frames++;
    }
};

// Runs the main loop, asking for a redraw every interval seconds, until
// the window has drawn at least the given number of frames.
template <class Base>
void
runUntilFrames(FrameCapture<Base>* window, int frames, double interval)
{
    struct Goal {
        FrameCapture<Base>* window;
        int frames;
    } goal{window, frames};
    SoTimerSensor check(
        [](void* data, SoSensor*) {
            Goal* g = static_cast<Goal*>(data);
            if (g->window->frames >= g->frames)
                SoQt::exitMainLoop();
            else
                g->window->scheduleRedraw();
        },
        &goal);
    check.setInterval(interval);
    check.schedule();
    SoQt::mainLoop();
}

#endif
