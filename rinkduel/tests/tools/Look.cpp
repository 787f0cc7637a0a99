// rinkduel_look WINDOW: looks at the game's window the way the real-window
// checks need, faster than a screenshot: prints one line,
//   "X Y clear|blocked"  or  "none clear|blocked"
// with the window pixel of the middle of the puck (the one black thing on
// the ice, below the scoreboard and away from the logo's corner), and
// whether the line from the gun to the far goal is free of raised pillars
// (pillars 0 and 1 stand on it, 10 in front of each goal, and show their
// red-orange sides in two boxes of the view).

#include <X11/Xlib.h>
#include <X11/Xutil.h>

#include <cmath>
#include <cstdio>
#include <cstdlib>

namespace {

struct Box {
    int x, y, w, h;
};

// Red-orange of a raised pillar, and how near a pixel must be (the root
// of the mean squared channel difference, 0..255).
const int pillarColour[3] = {193, 49, 13};
const double pillarNear = 0.15 * 255;

bool
isPillar(const int rgb[3])
{
    double sum = 0;
    for (int i = 0; i < 3; i++)
        sum += double(rgb[i] - pillarColour[i]) * (rgb[i] - pillarColour[i]);
    return std::sqrt(sum / 3) <= pillarNear;
}

} // namespace

int
main(int argc, char** argv)
{
    if (argc != 2) {
        std::fprintf(stderr, "usage: %s WINDOW\n", argv[0]);
        return 2;
    }
    Display* display = XOpenDisplay(nullptr);
    if (display == nullptr)
        return 1;
    Window window = Window(std::strtoul(argv[1], nullptr, 0));
    XWindowAttributes attributes;
    if (!XGetWindowAttributes(display, window, &attributes))
        return 1;
    const int w = attributes.width, h = attributes.height;
    XImage* image = XGetImage(display, window, 0, 0, unsigned(w), unsigned(h), AllPlanes, ZPixmap);
    if (image == nullptr)
        return 1;
    auto rgbAt = [&](int x, int y, int rgb[3]) {
        unsigned long p = XGetPixel(image, x, y);
        rgb[0] = int((p & image->red_mask) >> 16);
        rgb[1] = int((p & image->green_mask) >> 8);
        rgb[2] = int(p & image->blue_mask);
    };

    const Box ice = {0, 70, w, h - 70};
    const Box logo = {0, h - 92, 91, 92};
    int minX = w, minY = h, maxX = -1, maxY = -1;
    for (int y = ice.y; y < ice.y + ice.h; y++)
        for (int x = ice.x; x < ice.x + ice.w; x++) {
            if (x < logo.x + logo.w && y >= logo.y)
                continue;
            int rgb[3];
            rgbAt(x, y, rgb);
            int top = rgb[0] > rgb[1] ? rgb[0] : rgb[1];
            top = top > rgb[2] ? top : rgb[2];
            if (top < 36) {
                minX = x < minX ? x : minX;
                maxX = x > maxX ? x : maxX;
                minY = y < minY ? y : minY;
                maxY = y > maxY ? y : maxY;
            }
        }

    const Box lanes[2] = {{305, 380, 30, 60}, {313, 56, 14, 14}};
    const int most[2] = {150, 15};
    bool clear = true;
    for (int i = 0; i < 2; i++) {
        int count = 0;
        for (int y = lanes[i].y; y < lanes[i].y + lanes[i].h && y < h; y++)
            for (int x = lanes[i].x; x < lanes[i].x + lanes[i].w && x < w; x++) {
                int rgb[3];
                rgbAt(x, y, rgb);
                count += isPillar(rgb);
            }
        clear = clear && count < most[i];
    }

    int bw = maxX - minX + 1, bh = maxY - minY + 1;
    if (maxX >= 0 && bw >= 2 && bw <= 90 && bh <= 60)
        std::printf("%d %d %s\n", (minX + maxX) / 2, (minY + maxY) / 2, clear ? "clear" : "blocked");
    else
        std::printf("none %s\n", clear ? "clear" : "blocked");
    XDestroyImage(image);
    XCloseDisplay(display);
    return 0;
}
