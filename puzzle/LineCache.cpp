/*
 * Stores solver answers in one flat array of fixed-size entries and finds them through a hash
 * table of entry numbers. reset fixes the key width, pack or packCells builds a key of that width,
 * and find and insert hash it together with the line number. Entries are only appended, so a full
 * cache is emptied as a whole.
 */
#include "LineCache.h"

#include <algorithm>
#include <cstring>

LineCache::LineCache() : words(1), entryWords(3), count(0) {}

void
LineCache::reset(int maxLength)
{
    // A word holds 32 squares: 32 squares need (64 + 63) / 64 = 1 word and 33 need 129 / 64 = 2.
    // Even an empty line gets one word.
    words = std::max(1, (2 * maxLength + 63) / 64);
    entryWords = 1 + 2 * static_cast<size_t>(words);
    count = 0;
    entries.clear();
    // The slot count must stay a power of two, because the probes wrap with size - 1 as a mask.
    slots.assign(1024, 0);
}

void
LineCache::pack(const Line* line, uint64_t* out) const
{
    // Unused bits must be zero, since whole words are hashed and compared.
    std::fill(out, out + words, 0);
    Square* const* sq = line->squares.data();
    for (int i = 0; i < line->length; i++)
        out[i >> 5] |= static_cast<uint64_t>(sq[i]->state) << ((i & 31) * 2);
}

void
LineCache::packCells(const uint8_t* states, int length, uint64_t* out) const
{
    std::fill(out, out + words, 0);
    int i = 0;
    // i is a multiple of 4 here, so the eight bits of a group never straddle two words.
    for (; i + 4 <= length; i += 4) {
        uint64_t group = states[i] | states[i + 1] << 2 | states[i + 2] << 4 | states[i + 3] << 6;
        out[i >> 5] |= group << ((i & 31) * 2);
    }
    for (; i < length; i++)
        out[i >> 5] |= static_cast<uint64_t>(states[i]) << ((i & 31) * 2);
}

namespace {

// The four states packed in a byte, one byte each, lowest first.
struct ByteTable {
    ByteTable()
    {
        for (int b = 0; b < 256; b++) {
            uint8_t s[4] = {uint8_t(b & 3), uint8_t(b >> 2 & 3), uint8_t(b >> 4 & 3),
                            uint8_t(b >> 6 & 3)};
            // Copying bytes rather than shifting keeps the first square first in memory on either
            // byte order.
            std::memcpy(&cells[b], s, 4);
        }
    }
    uint32_t cells[256];
};

const ByteTable byteTable;

}  // namespace

void
LineCache::unpackCells(const uint64_t* packed, int length, uint8_t* states)
{
    for (int i = 0; i < length; i += 4) {
        uint32_t four = byteTable.cells[(packed[i >> 5] >> ((i & 31) * 2)) & 0xff];
        std::memcpy(states + i, &four, 4);
    }
}

uint64_t
LineCache::hash(int line, const uint64_t* key) const
{
    uint64_t h = 0x9e3779b97f4a7c15ull * (static_cast<uint64_t>(line) + 1);
    for (int i = 0; i < words; i++) {
        h ^= key[i];
        h *= 0xbf58476d1ce4e5b9ull;
        h ^= h >> 31;
    }
    return h;
}

bool
LineCache::find(int line, const uint64_t* key, int& code, const uint64_t*& after) const
{
    if (slots.empty())
        return false;
    size_t mask = slots.size() - 1;
    // Probing ends because insert keeps at least half of the slots empty.
    for (size_t s = hash(line, key) & mask;; s = (s + 1) & mask) {
        uint32_t e = slots[s];
        if (e == 0)
            return false;
        const uint64_t* entry = &entries[(e - 1) * entryWords];
        if (static_cast<int>(entry[0] >> 8) == line &&
            std::memcmp(entry + 1, key, words * sizeof(uint64_t)) == 0) {
            code = static_cast<int>(entry[0] & 0xff);
            // This points into entries, so the next insert or reset can invalidate it.
            after = entry + 1 + words;
            return true;
        }
    }
}

void
LineCache::insert(int line, const uint64_t* key, int code, const uint64_t* after)
{
    // Before any reset the table has no slots; 32 * words squares give the same key width again.
    if (slots.empty())
        reset(32 * words);
    if ((count + 1) * entryWords * sizeof(uint64_t) > maxBytes) {
        count = 0;
        entries.clear();
        std::fill(slots.begin(), slots.end(), 0);
    }
    if (2 * (count + 1) > slots.size())
        grow();
    entries.resize((count + 1) * entryWords);
    uint64_t* entry = &entries[count * entryWords];
    // The low byte holds the code and the bits above it the line, so a code must fit in 0 to 255.
    entry[0] = static_cast<uint64_t>(line) << 8 | static_cast<uint64_t>(code & 0xff);
    std::memcpy(entry + 1, key, words * sizeof(uint64_t));
    if (after)
        std::memcpy(entry + 1 + words, after, words * sizeof(uint64_t));
    else
        std::fill(entry + 1 + words, entry + 1 + 2 * words, 0);
    count++;
    size_t mask = slots.size() - 1;
    size_t s = hash(line, key) & mask;
    while (slots[s] != 0)
        s = (s + 1) & mask;
    // count is already raised, so this is the entry number plus one and never the 0 of a free
    // slot.
    slots[s] = static_cast<uint32_t>(count);
}

void
LineCache::grow()
{
    // Slot positions depend on the mask, so every entry is hashed again; the entries themselves
    // stay put.
    slots.assign(slots.size() * 2, 0);
    size_t mask = slots.size() - 1;
    for (size_t e = 0; e < count; e++) {
        const uint64_t* entry = &entries[e * entryWords];
        size_t s = hash(static_cast<int>(entry[0] >> 8), entry + 1) & mask;
        while (slots[s] != 0)
            s = (s + 1) & mask;
        slots[s] = static_cast<uint32_t>(e + 1);
    }
}
