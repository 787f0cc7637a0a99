/*
 * Reads a puzzle of sizes and clues from a text file, line by line, into a grid. Each line is
 * trimmed and then taken as a comment, a clue of the open section, or a keyword with its value.
 * Width and height must come before the sections, because they tell how many clues a section has
 * and how many runs a clue may hold. Clues are gathered in local lists and reach the grid only
 * after the whole file has passed, so a failed read leaves the grid as it was.
 */
#include "NonFormat.h"

#include "Grid.h"

#include <cctype>
#include <cerrno>
#include <climits>
#include <cstring>
#include <memory>
#include <vector>

namespace {

std::string
lower(std::string s)
{
    for (char& c : s)
        c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    return s;
}

std::string
trim(const std::string& s)
{
    size_t b = 0, e = s.size();
    while (b < e && std::isspace(static_cast<unsigned char>(s[b])))
        b++;
    while (e > b && std::isspace(static_cast<unsigned char>(s[e - 1])))
        e--;
    return s.substr(b, e - b);
}

// Reads one line without its end; false at the end of the file.
enum LineResult { GOT_LINE, AT_END, TOO_LONG, READ_ERROR };

LineResult
readLine(FILE* fp, std::string& line)
{
    line.clear();
    int c;
    bool any = false;
    while ((c = std::getc(fp)) != EOF) {
        any = true;
        if (c == '\n')
            return GOT_LINE;
        // A line of exactly maxLineLength characters still passes if its newline comes next. The
        // rest of a longer line stays unread, so the caller has to stop there.
        if (line.size() >= NonFormat::maxLineLength)
            return TOO_LONG;
        line += static_cast<char>(c);
    }
    if (std::ferror(fp))
        return READ_ERROR;
    // A last line without a newline still counts: "ab" at the end of the file gives GOT_LINE, and
    // the call after it gives AT_END.
    return any ? GOT_LINE : AT_END;
}

// A number of 1 to the largest grid, alone on what follows a keyword.
bool
readSize(const std::string& text, int& value)
{
    // Nine digits reach 999999999 at most, so stoi cannot overflow an int. The range of a grid
    // size is checked by the caller.
    if (text.empty() || text.size() > 9)
        return false;
    for (char c : text)
        if (!std::isdigit(static_cast<unsigned char>(c)))
            return false;
    value = std::stoi(text);
    return true;
}

// A clue: run lengths separated by commas (spaces around them allowed);
// "0" or nothing for no runs.  Returns an error text, empty when read.
std::string
readClue(const std::string& text, std::vector<int>& runs)
{
    runs.clear();
    if (text.empty())
        return "";
    size_t i = 0;
    bool zero = false;
    // Each pass reads one number and then needs a comma or the end. "3, 1" gives 3 and 1, while
    // "3," fails because a digit must follow the comma, and "3 1" fails at the 1.
    for (;;) {
        while (i < text.size() && (text[i] == ' ' || text[i] == '\t'))
            i++;
        if (i >= text.size() || !std::isdigit(static_cast<unsigned char>(text[i])))
            return "is not a list of numbers separated by commas";
        long long v = 0;
        while (i < text.size() && std::isdigit(static_cast<unsigned char>(text[i]))) {
            v = v * 10 + (text[i] - '0');
            // Testing after every digit stops a long number before v can overflow, and makes the
            // cast to int below lossless.
            if (v > Grid::maxSize)
                return "has a run longer than any grid (more than " +
                       std::to_string(Grid::maxSize) + " squares)";
            i++;
        }
        if (v == 0)
            zero = true;
        runs.push_back(static_cast<int>(v));
        while (i < text.size() && (text[i] == ' ' || text[i] == '\t'))
            i++;
        if (i >= text.size())
            break;
        if (text[i] != ',')
            return "is not a list of numbers separated by commas";
        i++;
    }
    // A lone 0 becomes an empty list, the same result as a blank clue; "2,0" is an error.
    if (zero) {
        if (runs.size() > 1)
            return "has a run of length 0 among others";
        runs.clear();
    }
    return "";
}

}  // namespace

bool
NonFormat::isKeyword(const std::string& word)
{
    static const char* const keywords[] = {"width", "height",    "rows",    "columns",   "title",
                                           "by",    "catalogue", "catalog", "copyright", "license",
                                           "goal",  "solution",  "color",   "colour"};
    // Case is ignored, but the whole word must match.
    std::string w = lower(word);
    for (const char* k : keywords)
        if (w == k)
            return true;
    return false;
}

NonFormat::Verdict
NonFormat::read(FILE* fp, int firstLine, Grid& grid, std::string& error)
{
    int width = 0, height = 0;
    int widthLine = 0, heightLine = 0;
    // Decides between NOT_NON and FAILED for text that makes no sense: until a known keyword has
    // been seen, the file may simply be in another format.
    bool knownKeyword = false;
    std::vector<std::vector<int>> clues[2];  // rows, columns
    bool sectionRead[2] = {false, false};
    int section = -1;  // 0 rows, 1 columns, -1 none
    int sectionStart = 0;
    const char* const sectionName[2] = {"rows", "columns"};
    const char* const lineName[2] = {"row", "column"};

    auto at = [](int n) { return "line " + std::to_string(n) + ": "; };
    // Sets the error and yields the verdict in one expression, so each check can return it
    // directly. NOT_NON leaves error untouched.
    auto fail = [&](const std::string& why) {
        error = why;
        return FAILED;
    };

    std::string raw;
    for (int n = firstLine;; n++) {
        LineResult got = readLine(fp, raw);
        if (got == AT_END)
            break;
        if (got == READ_ERROR)
            return fail(std::string("the file cannot be read (") + std::strerror(errno) + ")");
        if (got == TOO_LONG)
            return fail(at(n) + "the line is longer than " + std::to_string(maxLineLength) +
                        " characters");
        std::string text = trim(raw);
        // Comments are dropped before the section test, so one between two clues does not count as
        // a clue.
        if (!text.empty() && text[0] == '#')
            continue;

        // Inside a section a blank line is a clue without runs, so it must be handled before blank
        // lines are skipped. A line starting with a letter goes on to the keyword code, which
        // reports the section as cut short.
        if (section >= 0 && (text.empty() || !std::isalpha(static_cast<unsigned char>(text[0])))) {
            std::vector<int> runs;
            int index = static_cast<int>(clues[section].size());
            std::string why = readClue(text, runs);
            std::string name = std::string(lineName[section]) + " " + std::to_string(index + 1);
            if (!why.empty())
                return fail(at(n) + "the clue of " + name + " " + why + " (\"" + text + "\")");
            // A row is as long as the grid is wide and a column as long as it is high, whereas the
            // number of clues goes the other way. With width 5 and height 3, the rows section
            // takes 3 clues of at most 5 runs each.
            int length = section == 0 ? width : height;
            if (static_cast<int>(runs.size()) > length)
                return fail(at(n) + name + " has " + std::to_string(runs.size()) +
                            " runs, more than its " + std::to_string(length) + " squares");
            clues[section].push_back(runs);
            if (static_cast<int>(clues[section].size()) == (section == 0 ? height : width)) {
                sectionRead[section] = true;
                // The section closes itself at its last clue, so blank lines after it are skipped
                // again.
                section = -1;
            }
            continue;
        }
        if (text.empty())
            continue;

        // The keyword ends at the first character that is not a letter, digit, underscore or
        // hyphen. "Width 20" gives the word "width" and the rest "20".
        size_t wordEnd = 0;
        while (wordEnd < text.size() && (std::isalnum(static_cast<unsigned char>(text[wordEnd])) ||
                                         text[wordEnd] == '_' || text[wordEnd] == '-'))
            wordEnd++;
        std::string word = lower(text.substr(0, wordEnd));
        std::string rest = trim(text.substr(wordEnd));
        // A section still open here lacks clues, since a complete one has already closed itself.
        if (section >= 0) {
            int want = section == 0 ? height : width;
            return fail(at(n) + "the " + sectionName[section] + " section (line " +
                        std::to_string(sectionStart) + ") ends after " +
                        std::to_string(clues[section].size()) + " of its " + std::to_string(want) +
                        " clues");
        }
        if (word.empty() || !std::isalpha(static_cast<unsigned char>(word[0]))) {
            if (!knownKeyword)
                return NOT_NON;
            return fail(at(n) + "\"" + text +
                        "\" is neither a keyword nor a clue in a rows or "
                        "columns section");
        }
        // Unknown words are passed over without an error, but they do not count as a sign of the
        // format.
        if (isKeyword(word))
            knownKeyword = true;

        if (word == "width" || word == "height") {
            bool isWidth = word == "width";
            int& value = isWidth ? width : height;
            int& where = isWidth ? widthLine : heightLine;
            int v = 0;
            if (!readSize(rest, v) || v < 1 || v > Grid::maxSize)
                return fail(at(n) + "the " + word + " must be a number from 1 to " +
                            std::to_string(Grid::maxSize) + " (\"" + rest + "\")");
            // where is 0 until the size has been read, so repeating the same value is accepted and
            // only a different one fails.
            if (where && v != value)
                return fail(at(n) + "a second " + word + " (" + std::to_string(v) +
                            ") differs from the one on line " + std::to_string(where));
            if (v != value && (sectionRead[0] || sectionRead[1]))
                return fail(at(n) + "the " + word + " comes after a clue section");
            value = v;
            where = n;
        } else if (word == "rows" || word == "columns") {
            int which = word == "rows" ? 0 : 1;
            if (!rest.empty())
                return fail(at(n) + "the clues of \"" + word + "\" belong on the lines below it");
            if (sectionRead[which])
                return fail(at(n) + "a second " + word + " section");
            // 0 means not read yet, as no valid size is 0.
            if (!width || !height)
                return fail(at(n) + "the " + word + " section comes before the " +
                            (!width ? "width" : "height"));
            section = which;
            sectionStart = n;
        }
        // Every other keyword (title, by, goal, ...) says nothing the grid
        // holds.
    }

    // Reached by an empty file, or one with only comments, blank lines and unknown words.
    if (!knownKeyword)
        return NOT_NON;
    // The end of the file can also cut a section short. This is tested before the missing sizes
    // and sections so that the message names the line where the section began.
    if (section >= 0) {
        int want = section == 0 ? height : width;
        return fail("the file ends in the " + std::string(sectionName[section]) +
                    " section (line " + std::to_string(sectionStart) + ") after " +
                    std::to_string(clues[section].size()) + " of its " + std::to_string(want) +
                    " clues");
    }
    if (!width)
        return fail("the file has no width");
    if (!height)
        return fail("the file has no height");
    for (int which = 0; which < 2; which++)
        if (!sectionRead[which])
            return fail("the file has no " + std::string(sectionName[which]) + " section");

    // Sizing comes first so that the rows and columns fetched below are those of the new grid. The
    // row count is the first argument.
    grid.setSize(height, width);
    for (int which = 0; which < 2; which++)
        for (size_t i = 0; i < clues[which].size(); i++) {
            const std::vector<int>& runs = clues[which][i];
            // A clue without runs still becomes a Spec, with no runs in it, so every line ends up
            // with a clue rather than null.
            auto spec = std::make_unique<Spec>(static_cast<int>(runs.size()));
            for (size_t k = 0; k < runs.size(); k++)
                spec->runs[k] = runs[k];
            Line* line =
                which == 0 ? grid.getRow(static_cast<int>(i)) : grid.getCol(static_cast<int>(i));
            line->setSpec(std::move(spec));
        }
    return READ;
}
