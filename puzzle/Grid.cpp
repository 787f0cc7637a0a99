/*
 * Holds a puzzle's squares and clues, reads and writes them as text, and keeps the undo history.
 * Reading peeks at the first significant character: a letter sends the file to NonFormat,
 * everything else to NumberReader, whose numbers give the size and then the clues. Changes from
 * change(), copy(), undo() and redo() all end in setState(), which updates the counters and tells
 * the display. History groups form a linked list behind a base group; current marks the last
 * applied one, and beginChange() drops whatever lies after it.
 */
#include "Grid.h"

#include "Change.h"
#include "NonFormat.h"

#include <cctype>
#include <cerrno>
#include <cstring>
#include <climits>
#include <cstdlib>
#include <pwd.h>
#include <unistd.h>

namespace {

// Reads the numbers of a puzzle file, skipping white space and comments,
// and remembers the line it is on for error messages.
class NumberReader {
  public:
    enum Result { OK, AT_END, NOT_A_NUMBER, TOO_LARGE };

    NumberReader(FILE* f, int firstLine) : fp(f), line(firstLine) {}

    // Stops at the first character after the digits and puts it back: of "12,7" the first call
    // gives 12 and the second, meeting the comma, NOT_A_NUMBER. value is set only on OK.
    Result next(int& value)
    {
        int c;
        for (;;) {
            c = get();
            if (c == EOF)
                return AT_END;
            if (c == '#') {
                while ((c = get()) != EOF && c != '\n')
                    ;
                continue;
            }
            if (!std::isspace(c))
                break;
        }
        bool negative = false;
        if (c == '+' || c == '-') {
            negative = c == '-';
            c = get();
        }
        // A sign with no digit after it ends here too, even at the end of the file.
        if (c == EOF || !std::isdigit(c)) {
            if (c != EOF)
                unget(c);
            return NOT_A_NUMBER;
        }
        long long v = 0;
        bool tooLarge = false;
        while (c != EOF && std::isdigit(c)) {
            // Past the limit v stops growing, so a long string of digits cannot overflow it, but
            // the remaining digits are still consumed.
            if (!tooLarge) {
                v = v * 10 + (c - '0');
                // INT_MAX + 1 passes here because its negative is a valid int; without the minus
                // sign the check after the loop refuses it.
                if (v > static_cast<long long>(INT_MAX) + 1)
                    tooLarge = true;
            }
            c = get();
        }
        // Putting back a newline also lowers the line count, so getLine() still names the line the
        // number stood on.
        if (c != EOF)
            unget(c);
        if (negative)
            v = -v;
        if (tooLarge || v > INT_MAX || v < INT_MIN)
            return TOO_LARGE;
        value = static_cast<int>(v);
        return OK;
    }

    int getLine() const { return line; }
    bool failed() const { return std::ferror(fp) != 0; }

  private:
    int get()
    {
        int c = std::getc(fp);
        if (c == '\n')
            line++;
        return c;
    }
    void unget(int c)
    {
        if (c == '\n')
            line--;
        std::ungetc(c, fp);
    }

    FILE* fp;
    int line;
};

// Words a failed read for the user. r must not be OK, which would come out as "too large".
std::string
describe(NumberReader::Result r, const NumberReader& in, const std::string& what)
{
    switch (r) {
    case NumberReader::AT_END:
        // getc() returns EOF for a read error as well as at the real end; only the stream's error
        // flag tells them apart.
        if (in.failed())
            return std::string("the file cannot be read (") + std::strerror(errno) + ")";
        return "the file ends before " + what;
    case NumberReader::NOT_A_NUMBER:
        return "line " + std::to_string(in.getLine()) + ": " + what + " is not a number";
    default:
        return "line " + std::to_string(in.getLine()) + ": " + what + " is too large";
    }
}

// Skips white space and comments; the first character after them (put
// back), or EOF.  line counts the lines passed.
int
peekSignificant(FILE* fp, int& line)
{
    int c;
    while ((c = std::getc(fp)) != EOF) {
        if (c == '\n') {
            line++;
        } else if (c == '#') {
            while ((c = std::getc(fp)) != EOF && c != '\n')
                ;
            if (c == EOF)
                break;
            line++;
        } else if (!std::isspace(c)) {
            std::ungetc(c, fp);
            return c;
        }
    }
    return EOF;
}

}  // namespace

// The empty base group gives current a target from the start, so the history methods use it
// without a null test.
Grid::Grid(Mode m)
    : mode(m), numRows(0), numCols(0), numSquares(0),
      history(new Change), current(nullptr), openChange(nullptr),
      display(nullptr), changeCount(0), numUnknown(0)
{
    current = history;
}

Grid::~Grid()
{
    freeChanges(history);
}

int
Grid::setSize(int r, int c)
{
    if (r < 0 || c < 0 || r > maxSize || c > maxSize)
        return 0;
    numRows = r;
    numCols = c;
    numSquares = r * c;
    SqState start = mode == PUZZLE ? UNKNOWN : EMPTY;
    // resize() may move the squares, and the lines hold pointers to them, so both line arrays must
    // be built anew below.
    squares.resize(numSquares);
    numUnknown = start == UNKNOWN ? numSquares : 0;
    for (int i = 0, k = 0; i < numRows; i++)
        for (int j = 0; j < numCols; j++, k++)
            squares[k] = Square{i, j, start};
    rows = std::make_unique<Line[]>(numRows);
    cols = std::make_unique<Line[]>(numCols);
    // Rows and columns share the squares: with 5 columns, squares[13] is both rows[2].squares[3]
    // and cols[3].squares[2].
    for (int i = 0; i < numRows; i++) {
        rows[i].setLength(numCols);
        for (int j = 0; j < numCols; j++)
            rows[i].squares[j] = &squares[i * numCols + j];
    }
    for (int j = 0; j < numCols; j++) {
        cols[j].setLength(numRows);
        for (int i = 0; i < numRows; i++)
            cols[j].squares[i] = &squares[i * numCols + j];
    }
    // Records of the old size would name squares that may be gone.
    openChange = nullptr;
    // The base group stays. current may point into the freed groups, so it is reset right after.
    freeChanges(history->next);
    current = history;
    changeCount++;
    return 1;
}

bool
Grid::fail(const std::string& why)
{
    readError = why;
    return false;
}

int
Grid::read(FILE* fp)
{
    readError.clear();
    // Our files begin with a number, .non files with a keyword.
    int line = 1;
    // The character is put back, so whichever reader is chosen sees it again; line already counts
    // the lines skipped before it.
    int first = peekSignificant(fp, line);
    if (first != EOF && std::isalpha(first)) {
        std::string why;
        switch (NonFormat::read(fp, line, *this, why)) {
        case NonFormat::READ:
            changeCount++;
            return 1;
        case NonFormat::FAILED:
            return fail(why);
        case NonFormat::NOT_NON:
            break;
        }
        return fail("line " + std::to_string(line) + ": the number of rows is not a number");
    }
    NumberReader in(fp, line);
    NumberReader::Result r;
    int size[2];
    const char* sizeNames[2] = {"the number of rows", "the number of columns"};
    for (int k = 0; k < 2; k++) {
        if ((r = in.next(size[k])) != NumberReader::OK)
            return fail(describe(r, in, sizeNames[k]));
        if (size[k] < 1 || size[k] > maxSize)
            return fail("line " + std::to_string(in.getLine()) + ": " + sizeNames[k] +
                        " must be from 1 to " + std::to_string(maxSize) + ", not " +
                        std::to_string(size[k]));
    }
    setSize(size[0], size[1]);

    // Rows come first, then columns: with 10 rows, k = 12 is cols[2], called "column 3" in
    // messages.
    for (int k = 0; k < numRows + numCols; k++) {
        bool isRow = k < numRows;
        Line* line = isRow ? &rows[k] : &cols[k - numRows];
        std::string name = (isRow ? "row " : "column ") +
                           std::to_string(isRow ? k + 1 : k - numRows + 1);
        std::string where;
        int n;
        if ((r = in.next(n)) != NumberReader::OK)
            return fail(describe(r, in, "the run count of " + name));
        where = "line " + std::to_string(in.getLine()) + ": ";
        // A count of 0 is accepted and gives a clue without runs.
        if (n < 0)
            return fail(where + name + " has a negative run count (" + std::to_string(n) + ")");
        if (n > line->length)
            return fail(where + name + " has " + std::to_string(n) + " runs, more than its " +
                        std::to_string(line->length) + " squares");
        auto spec = std::make_unique<Spec>(n);
        for (int i = 0; i < n; i++) {
            std::string what = "run " + std::to_string(i + 1) + " of " + name;
            if ((r = in.next(spec->runs[i])) != NumberReader::OK)
                return fail(describe(r, in, what));
            where = "line " + std::to_string(in.getLine()) + ": ";
            if (spec->runs[i] < 0)
                return fail(where + what + " has a negative length (" +
                            std::to_string(spec->runs[i]) + ")");
            if (spec->runs[i] > maxSize)
                return fail(where + what + " is longer than any grid (" +
                            std::to_string(spec->runs[i]) + " squares)");
        }
        // A clue is attached only when all its runs are read, so a failure never leaves half a
        // clue on a line.
        line->setSpec(std::move(spec));
    }
    changeCount++;
    return 1;
}

std::string
Grid::loginName()
{
    if (const struct passwd* pw = getpwuid(getuid()))
        if (pw->pw_name && *pw->pw_name)
            return pw->pw_name;
    for (const char* var : {"LOGNAME", "USER"})
        if (const char* v = std::getenv(var))
            if (*v)
                return v;
    return "unknown";
}

int
Grid::write(FILE* fp) const
{
    return write(fp, loginName(), std::time(nullptr));
}

int
Grid::write(FILE* fp, const std::string& user, std::time_t when) const
{
    return writeFile(fp, user, when, false);
}

int
Grid::writeClues(FILE* fp, const std::string& user, std::time_t when) const
{
    return writeFile(fp, user, when, true);
}

// Does the work of write() and writeClues(): held picks the stored clues over the runs found in
// the squares. A line without a stored clue is written with a count of 0.
int
Grid::writeFile(FILE* fp, const std::string& user, std::time_t when, bool held) const
{
    char date[128];
    struct tm local;
    // If the time cannot be converted or formatted, the date is left empty, since the buffer's
    // contents are then undefined.
    if (!localtime_r(&when, &local) || !std::strftime(date, sizeof date, "%A, %D %r", &local))
        date[0] = '\0';
    std::fprintf(fp, "%c Created by %s on %s\n\n", '#', user.c_str(), date);
    std::fprintf(fp, "%d %d\n\n", numRows, numCols);
    for (int pass = 0; pass < 2; pass++) {
        bool isRow = pass == 0;
        std::fprintf(fp, isRow ? "\n%c Rows:\n" : "\n%c Cols:\n", '#');
        for (int i = 0; i < (isRow ? numRows : numCols); i++) {
            const Line* line = isRow ? &rows[i] : &cols[i];
            if (!held)
                writeSpec(fp, line->runsFound());
            else if (line->getSpec())
                writeSpec(fp, *line->getSpec());
            else
                writeSpec(fp, Spec(0));
        }
    }
    // Buffered output may fail only when flushed, so the error flag is read after that.
    std::fflush(fp);
    return std::ferror(fp) ? 0 : 1;
}

void
Grid::writeSpec(FILE* fp, const Spec& spec)
{
    std::fprintf(fp, "%d\t", spec.numRuns);
    for (int i = 0; i < spec.numRuns; i++)
        std::fprintf(fp, "%d ", spec.runs[i]);
    std::fprintf(fp, "\n");
}

void
Grid::copy(const Grid* other)
{
    if (other == this)
        return;
    if (numRows != other->numRows || numCols != other->numCols)
        setSize(other->numRows, other->numCols);
    // States go in before the clues, because computeSpec() reads the runs from this grid's own
    // squares. They bypass change(), so no undo records are made.
    for (int i = 0; i < numSquares; i++)
        setState(i, other->squares[i].state, false);
    bool fromDrawing = mode == PUZZLE && other->mode == DRAWING;
    for (int i = 0; i < numRows; i++) {
        if (fromDrawing)
            computeSpec(&rows[i]);
        else
            rows[i].copySpec(&other->rows[i]);
    }
    for (int j = 0; j < numCols; j++) {
        if (fromDrawing)
            computeSpec(&cols[j]);
        else
            cols[j].copySpec(&other->cols[j]);
    }
    // setState() counts square changes only; this covers the clues, which can differ where no
    // square does.
    changeCount++;
}

void
Grid::computeSpec(Line* line)
{
    line->setSpec(std::make_unique<Spec>(line->runsFound()));
}

void
Grid::clear()
{
    SqState start = mode == PUZZLE ? UNKNOWN : EMPTY;
    beginChange();
    for (int i = 0; i < numSquares; i++)
        change(squares[i].row, squares[i].col, start);
    endChange();
}

// Positions off the grid and changes to the same state are ignored, so records hold real changes
// only. With no group open the square still changes, but undo() has no record of it.
void
Grid::change(int row, int col, SqState state)
{
    if (row < 0 || row >= numRows || col < 0 || col >= numCols)
        return;
    int index = row * numCols + col;
    SqState old = squares[index].state;
    if (old == state)
        return;
    if (openChange)
        openChange->add(row, col, old, state);
    setState(index, state, openChange != nullptr);
}

void
Grid::setState(int index, SqState state, bool grouped)
{
    SqState old = squares[index].state;
    if (old == state)
        return;
    // Each comparison is 0 or 1: UNKNOWN to FILLED adds -1, EMPTY to UNKNOWN adds 1, FILLED to
    // EMPTY adds 0.
    numUnknown += (state == UNKNOWN) - (old == UNKNOWN);
    squares[index].state = state;
    changeCount++;
    if (display)
        display->squareChanged(index, state, grouped);
}

bool
Grid::isSolved() const
{
    return numUnknown == 0;
}

// Starts a group after current, closing one still open. Undone groups are dropped first: with A, B
// and C applied and then C and B undone, a new group D takes the place of B and C, and redo() has
// nothing left.
void
Grid::beginChange()
{
    if (openChange)
        endChange();
    freeChanges(current->next);
    Change* group = new Change;
    group->prev = current;
    current->next = group;
    current = openChange = group;
}

void
Grid::endChange()
{
    if (!openChange)
        return;
    openChange = nullptr;
    if (display)
        display->changesEnded();
}

bool
Grid::canUndo() const
{
    return current != history;
}

bool
Grid::canRedo() const
{
    return current->next != nullptr;
}

void
Grid::undo()
{
    // An open group is closed first and is then the one undone.
    endChange();
    if (!canUndo())
        return;
    const auto& records = current->getRecords();
    // Newest first: a square that went from UNKNOWN to FILLED to EMPTY in one group must end in
    // UNKNOWN, not FILLED.
    for (auto r = records.rbegin(); r != records.rend(); ++r)
        setState(r->row * numCols + r->col, r->oldState, true);
    if (display)
        display->changesEnded();
    current = current->prev;
}

void
Grid::redo()
{
    endChange();
    if (!canRedo())
        return;
    current = current->next;
    // Oldest first, so that a square changed twice in one group ends in
    // its last state.
    for (const auto& r : current->getRecords())
        setState(r.row * numCols + r.col, r.newState, true);
    if (display)
        display->changesEnded();
}

// Deletes first and the groups after it, and clears the link leading to them, so canRedo() turns
// false there. Moving current out of the deleted part is up to the caller.
void
Grid::freeChanges(Change* first)
{
    if (!first)
        return;
    if (first->prev)
        first->prev->next = nullptr;
    while (first) {
        Change* next = first->next;
        delete first;
        first = next;
    }
}
