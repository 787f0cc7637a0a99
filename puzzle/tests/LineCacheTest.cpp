/*
 * Checks the cache that stores results under a line number and the packed states of that line.
 * First the two ways of packing, from a Line and from plain bytes, must give the same words and
 * unpack to the same states. Then entries are inserted and looked up, and at last the cache is
 * filled past its bound. reset comes first in each test, since it fixes the longest line and with
 * it the words per key.
 */
#include "LineCache.h"

#include <gtest/gtest.h>

#include <random>
#include <vector>

namespace {

// A line over squares of its own with the given states.
struct TestLine {
    // The line points into the squares vector, so the vector must keep its size and a TestLine
    // must not be copied.
    explicit TestLine(const std::vector<uint8_t>& states) : squares(states.size())
    {
        line.setLength(static_cast<int>(states.size()));
        for (size_t i = 0; i < states.size(); i++) {
            squares[i].state = static_cast<SqState>(states[i]);
            line.squares[i] = &squares[i];
        }
    }
    std::vector<Square> squares;
    Line line;
};

TEST(LineCache, PackingKeepsEveryStateAtEveryLength)
{
    std::mt19937 rng(13);
    LineCache cache;
    cache.reset(200);
    // 7 words for 200 squares fits two bits a square: 32 squares a word, so 6 words would hold
    // only 192.
    ASSERT_EQ(cache.getWords(), 7);
    for (int n = 1; n <= 200; n++) {
        std::vector<uint8_t> states(n);
        for (uint8_t& s : states)
            s = static_cast<uint8_t>(rng() % 3);
        TestLine test(states);
        // Both buffers start as zeros, so words that short lines do not need compare equal.
        std::vector<uint64_t> fromLine(7), fromCells(7);
        cache.pack(&test.line, fromLine.data());
        cache.packCells(states.data(), n, fromCells.data());
        EXPECT_EQ(fromLine, fromCells) << n;
        // 9 is no state, so a square left unwritten would show. The 3 spare bytes leave room for
        // writing in steps of 4, and resize drops them before the comparison.
        std::vector<uint8_t> back(n + 3, 9);
        LineCache::unpackCells(fromLine.data(), n, back.data());
        back.resize(n);
        EXPECT_EQ(back, states) << n;
    }
}

TEST(LineCache, FindsWhatWasInsertedForThatLineOnly)
{
    LineCache cache;
    cache.reset(40);
    const int words = cache.getWords();
    ASSERT_EQ(words, 2);
    std::mt19937_64 rng(5);
    std::vector<std::vector<uint64_t>> keys;
    for (int k = 0; k < 5000; k++) {
        // A line of 40 squares has 8 in its second word, which take 16 bits; hence the mask.
        std::vector<uint64_t> key{rng(), rng() & 0xffff}, after{~key[0], key[1]};
        keys.push_back(key);
        // Odd k stores code 1 with an after line, even k stores code 3 without one. Since after
        // ends with each pass, the later checks hold only if the cache copied its words.
        cache.insert(k % 80, key.data(), k % 2 ? 1 : 3, k % 2 ? after.data() : nullptr);
    }
    for (int k = 0; k < 5000; k++) {
        int code = -1;
        const uint64_t* after = nullptr;
        ASSERT_TRUE(cache.find(k % 80, keys[k].data(), code, after)) << k;
        EXPECT_EQ(code, k % 2 ? 1 : 3);
        if (k % 2) {
            EXPECT_EQ(after[0], ~keys[k][0]);
            EXPECT_EQ(after[1], keys[k][1]);
        }
        // The same key under the next line number must not be found, so the number is part of the
        // lookup.
        EXPECT_FALSE(cache.find(k % 80 + 1, keys[k].data(), code, after)) << k;
    }
    cache.reset(40);
    int code;
    const uint64_t* after;
    EXPECT_FALSE(cache.find(0, keys[0].data(), code, after));
}

// A full cache starts afresh instead of growing past its bound, and keeps
// answering from then on.
TEST(LineCache, FullCacheStartsAfresh)
{
    LineCache cache;
    cache.reset(200);
    // An entry is counted as 15 words, 120 bytes: 7 for the key, 7 for the after line and 1 more.
    const size_t entryBytes = (1 + 2 * 7) * sizeof(uint64_t);
    const size_t fits = LineCache::maxBytes / entryBytes;
    std::vector<uint64_t> key(7, 0), after(7, 0);
    // Runs once more than fits, so the last insert is the one that finds the cache full; key 0 is
    // then gone and the newest key present.
    for (size_t k = 0; k <= fits; k++) {
        key[0] = k;
        cache.insert(0, key.data(), 0, nullptr);
    }
    int code;
    const uint64_t* found;
    key[0] = 0;
    EXPECT_FALSE(cache.find(0, key.data(), code, found));
    key[0] = fits;
    EXPECT_TRUE(cache.find(0, key.data(), code, found));
}

}  // namespace
