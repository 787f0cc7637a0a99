#ifndef PUZZLE_NON_FORMAT_H
#define PUZZLE_NON_FORMAT_H

// Puzzles in the widely used plain-text ".non" format, which the puzzle
// programs read besides their own:
//
//     title "A heart"            (title, by, catalogue, copyright, goal
//     width 10                    and other keywords are read and
//     height 10                   ignored)
//
//     rows                       then one clue per row, top to bottom:
//     2,2                        run lengths separated by commas,
//     0                          0 or an empty line for no runs
//     ...
//     columns                    and one per column, left to right
//     ...
//
// Keywords come first on their lines; "width" and "height" must come
// before the two sections.  Lines starting with '#' are comments.

#include <cstdio>
#include <string>

class Grid;

class NonFormat {
  public:
    enum Verdict {
        READ,    // the grid holds the puzzle
        FAILED,  // a .non file with a fault, named in error
        NOT_NON  // no keyword of the format: some other file
    };

    // Reads the rest of fp into grid (size and clues); firstLine is the
    // number of the line fp is on, for the messages.
    static Verdict read(FILE* fp, int firstLine, Grid& grid, std::string& error);

    // True for a keyword of the format (any case).
    static bool isKeyword(const std::string& word);

    // Lines longer than this are refused (a goal line of the largest grid
    // fits many times over).
    static constexpr size_t maxLineLength = 1 << 20;
};

#endif
