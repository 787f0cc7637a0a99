#ifndef PUZZLE_LINE_CACHE_H
#define PUZZLE_LINE_CACHE_H

// What the line solver made of a line, by the line's squares.
//
// The line solver's answer depends only on the line's clue and its
// squares' states, and while the solver guesses on a large puzzle it meets
// the same line in the same state again and again: each try spreads
// through much the same lines as the try before.  The cache keeps, for a
// line of the grid and the states of its squares (two bits each), the
// result code and the states the solver left.  Clues are the grid's, so
// the solver empties the cache whenever the grid may have changed.

#include "Line.h"

#include <cstdint>
#include <vector>

class LineCache {
  public:
    LineCache();

    // Forgets every entry; keys hold lines of up to maxLength squares.
    void reset(int maxLength);

    // Words of a packed line.
    int getWords() const { return words; }

    // The packed states of the line's squares (getWords() words).
    void pack(const Line* line, uint64_t* out) const;
    // The same from (to) states one byte each; unpackCells writes whole
    // groups of four, up to three bytes past length.
    void packCells(const uint8_t* states, int length, uint64_t* out) const;
    static void unpackCells(const uint64_t* packed, int length, uint8_t* states);

    // The entry of line number `line` in the state `key`: true, with the
    // result code and (for a code that changed squares) the packed states
    // after solving.
    bool find(int line, const uint64_t* key, int& code, const uint64_t*& after) const;

    // Remembers an answer; after is read only when it is not null.
    void insert(int line, const uint64_t* key, int code, const uint64_t* after);

    // The most the entries may take; a full cache starts afresh.
    static constexpr size_t maxBytes = 64u << 20;

  private:
    uint64_t hash(int line, const uint64_t* key) const;
    void grow();

    int words;          // per key
    size_t entryWords;  // header, key, states after
    size_t count;
    std::vector<uint64_t> entries;  // count entries of entryWords each
    std::vector<uint32_t> slots;    // entry number + 1, 0 for none
};

#endif
