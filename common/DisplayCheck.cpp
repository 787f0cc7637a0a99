#include "DisplayCheck.h"

#include <cstdio>
#include <cstdlib>

namespace {
bool
isSet(const char* name)
{
    const char* value = std::getenv(name);
    return value != NULL && value[0] != '\0';
}
} // namespace

bool
DisplayCheck::isDisplayNamed()
{
    return isSet("DISPLAY") || isSet("WAYLAND_DISPLAY") || isSet("QT_QPA_PLATFORM");
}

void
DisplayCheck::require(const char* program)
{
    if (isDisplayNamed())
        return;
    std::fprintf(stderr, "%s: no display to open a window on (DISPLAY is not set)\n",
                 program != NULL ? program : "program");
    std::exit(1);
}
