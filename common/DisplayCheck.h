#ifndef INV_DISPLAY_CHECK_H
#define INV_DISPLAY_CHECK_H

// Windows need a display server.  Qt ends a program that finds none named,
// or cannot connect to the X server named, with an abort and a core dump;
// the programs say so and leave with status 1 instead.
class DisplayCheck {
  public:
    // TRUE when the environment names a display server or a Qt platform.
    static bool isDisplayNamed();

    // TRUE when an X server answers on the display name.
    static bool canConnect(const char* display);

    // Returns when a display is named and, for X, answers; otherwise
    // writes to standard error
    //   "<program>: no display to open a window on (DISPLAY is not set)"
    // or "<program>: no display to open a window on (cannot connect to :9)"
    // and exits with status 1.
    static void require(const char* program);
};

#endif
