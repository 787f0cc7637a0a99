#ifndef INV_HELP_WINDOW_H
#define INV_HELP_WINDOW_H

// A program's help: the text of its help file in a window of the program
// itself.  One window per program, created on first use and kept for the
// run; asking again reloads the file and raises the window.
//
// Help files are plain text, or HTML when the text starts with '<'.  The
// file is found through DataFile, so an installed copy is used when the
// working directory holds none.

#include <QString>
#include <string>

class QTextBrowser;
class QWidget;

class HelpWindow {
  public:
    // Shows the help file `name` in the help window, titled `title`, over
    // `parent`.  Returns false, showing nothing, when the file cannot be
    // read; the caller then tells the user in its own words.
    static bool show(QWidget* parent, const std::string& name, const QString& title);

    // Reads a help file's text; false when it cannot be read or is larger
    // than any help text (maxBytes).
    static bool readText(const std::string& path, QString& text, bool& isHtml);

    // The window of the run, or nullptr before the first show().
    static QWidget* window();

    static constexpr long maxBytes = 4L * 1024 * 1024;

  private:
    static QWidget* helpWindow;
    static QTextBrowser* browser;
};

#endif
