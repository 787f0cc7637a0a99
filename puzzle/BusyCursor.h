#ifndef PUZZLE_BUSY_CURSOR_H
#define PUZZLE_BUSY_CURSOR_H

// While one of these lives, the program's windows show the busy cursor:
// around work that keeps the event loop waiting, such as the solver.

class BusyCursor {
  public:
    BusyCursor();
    ~BusyCursor();

    BusyCursor(const BusyCursor&) = delete;
    BusyCursor& operator=(const BusyCursor&) = delete;
};

#endif
