#ifndef INV_DISPLAY_CHECK_H
#define INV_DISPLAY_CHECK_H

// Windows need a display server.  Qt ends a program that finds none named
// with an abort and a core dump; the programs say so and leave with status
// 1 instead.
class DisplayCheck {
  public:
    // TRUE when the environment names a display server or a Qt platform.
    static bool isDisplayNamed();

    // Returns when a display is named; otherwise writes
    // "<program>: no display to open a window on (DISPLAY is not set)"
    // to standard error and exits with status 1.
    static void require(const char* program);
};

#endif
