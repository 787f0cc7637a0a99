#include "DisplayCheck.h"

#include <X11/Xlib.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>

namespace {

const char*
valueOf(const char* name)
{
    const char* value = std::getenv(name);
    return value != nullptr && value[0] != '\0' ? value : nullptr;
}

// Qt opens windows on an X server unless a platform of its own is named.
bool
usesX()
{
    const char* platform = valueOf("QT_QPA_PLATFORM");
    return platform == nullptr || std::strncmp(platform, "xcb", 3) == 0;
}

} // namespace

bool
DisplayCheck::isDisplayNamed()
{
    return valueOf("DISPLAY") || valueOf("WAYLAND_DISPLAY") || valueOf("QT_QPA_PLATFORM");
}

bool
DisplayCheck::canConnect(const char* display)
{
    // Opened and closed again at once: Qt makes its own connection.
    Display* connection = XOpenDisplay(display);
    if (connection == nullptr)
        return false;
    XCloseDisplay(connection);
    return true;
}

void
DisplayCheck::require(const char* program)
{
    const char* name = program != nullptr ? program : "program";
    if (!isDisplayNamed()) {
        std::fprintf(stderr, "%s: no display to open a window on (DISPLAY is not set)\n", name);
        std::exit(1);
    }
    const char* display = valueOf("DISPLAY");
    if (usesX() && display != nullptr && !canConnect(display)) {
        std::fprintf(stderr, "%s: no display to open a window on (cannot connect to %s)\n", name,
                     display);
        std::exit(1);
    }
}
