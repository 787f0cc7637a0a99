#ifndef PUZZLE_MESSAGE_H
#define PUZZLE_MESSAGE_H

// The puzzle programs' message dialog: a small window named "Message"
// with the text and an OK button, which leaves the program usable while
// it shows.  One message at a time: a message asked for while another is
// showing is dropped.

#include <functional>

class QMessageBox;
class QWidget;

class Message {
  public:
    // Shows text (line breaks start new lines) over parent; dismissed,
    // if given, runs when the user presses OK.  False when another
    // message was showing and this one was dropped.
    static bool show(QWidget* parent, const char* text, std::function<void()> dismissed = {});

    // The dialog showing, or null.
    static QMessageBox* showing() { return dialog; }

    // Messages counted as shown and not yet released.
    static int numShown;

  private:
    static void release();

    static QMessageBox* dialog;
};

#endif
