/*
 * Tests HelpWindow::readText() on real temporary files: the text must come back unchanged, with
 * HTML recognised by its first character after any white space, and unreadable paths must be
 * refused.
 */
#include "HelpWindow.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <fstream>
#include <string>
#include <unistd.h>

namespace {

// Returns the path of a new file holding text; the caller removes it.
std::string
writeTemp(const std::string& text)
{
    char pattern[] = "/tmp/helpwindow.XXXXXX";
    int fd = mkstemp(pattern);
    EXPECT_GE(fd, 0);
    if (fd >= 0) {
        EXPECT_EQ(write(fd, text.data(), text.size()), static_cast<ssize_t>(text.size()));
        close(fd);
    }
    return pattern;
}

TEST(HelpWindowTest, ReadsPlainTextAndTellsHtmlByItsFirstCharacter)
{
    struct Case {
        const char* text;
        bool html;
    } cases[] = {
        {"How to build a mechanism\n\n1. Press a palette button.\n", false},
        {"  \n<html><body><h1>Help</h1></body></html>\n", true},
        {"", false},
    };
    for (const Case& c : cases) {
        std::string path = writeTemp(c.text);
        QString text;
        // Starts at the wrong answer, so a readText() that never sets it fails.
        bool isHtml = !c.html;
        ASSERT_TRUE(HelpWindow::readText(path, text, isHtml)) << c.text;
        EXPECT_EQ(text, QString::fromUtf8(c.text));
        EXPECT_EQ(isHtml, c.html) << c.text;
        std::remove(path.c_str());
    }
}

TEST(HelpWindowTest, RefusesMissingFilesAndFolders)
{
    QString text;
    bool isHtml = false;
    EXPECT_FALSE(HelpWindow::readText("/nonexistent/help.txt", text, isHtml));
    // A folder exists and can even be opened for reading on Linux, so an existence check alone
    // would not refuse it.
    EXPECT_FALSE(HelpWindow::readText("/tmp", text, isHtml));
}

} // namespace
