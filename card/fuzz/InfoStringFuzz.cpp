// Info strings as the card reads them from a scene, and the snow they
// tune: any bytes at all, cut at zero bytes into strings (a scene's info
// strings one after another), each read into a group of its own.  Every
// string is used, or refused with a message, or (another first word)
// ignored quietly; whatever got in lies within what the snow can use; the
// snow made from it is stepped idle and shaken and stays finite and
// inside the glass.  Every input starts from the card's starting state.

#include "card.h"
#include "fuzz/SnowCheck.h"

#include <Inventor/SoDB.h>
#include <Inventor/nodes/SoGroup.h>

#include <algorithm>
#include <cctype>
#include <cstdint>
#include <string>

namespace {

// The flakes made from an input: the count only repeats the same rules
// over more flakes, so more would only make each input slower.
const int fuzzFlakes = 300;

// The string's first word, as the card reads it.
std::string
firstWord(const std::string& text)
{
    size_t begin = 0;
    while (begin < text.size() && std::isspace((unsigned char)text[begin]))
        begin++;
    size_t end = begin;
    while (end < text.size() && !std::isspace((unsigned char)text[end]))
        end++;
    return text.substr(begin, end - begin);
}

bool
known(const std::string& word)
{
    for (const char* w : {"nflakes", "fall", "coefs", "swirl", "arm", "maskmode"})
        if (word == w)
            return true;
    return false;
}

void
press(short x, short y)
{
    mouseButton = 1;
    mouseDownPos = lastMousePos = mousePos = SbVec2s(x, y);
    downRot = curRot;
}

void
move(short x, short y)
{
    mousePos = SbVec2s(x, y);
}

void
release(short x, short y)
{
    mouseButton = 0;
    mouseDownPos = lastMousePos = SbVec2s(x, y);
    downRot = curRot;
}

} // namespace

extern "C" int
LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    static bool ready = false;
    if (!ready) {
        SoDB::init();
        snowcheck::collectMessages();
        ready = true;
    }
    ResetCard();
    snowcheck::messages().clear();

    SoGroup* group = new SoGroup;
    group->ref();
    const char* bytes = (const char*)data;
    size_t at = 0;
    while (at < size) {
        const size_t end = std::find(bytes + at, bytes + size, '\0') - bytes;
        const std::string text(bytes + at, end - at);
        at = end + 1;
        const std::string word = firstWord(text);
        const size_t said = snowcheck::messages().size();
        const int children = group->getNumChildren();
        const bool used = ParseInfoString(text.c_str(), group);
        // A string the card could not use says why; one with another
        // first word is passed over without a word (unless that word is
        // too long to read).
        if (known(word) && !used)
            fuzzCheck(snowcheck::messages().size() > said);
        if (!known(word)) {
            fuzzCheck(!used);
            fuzzCheck(snowcheck::messages().size() == said || word.size() > maxInfoWord);
        }
        // Only a "maskmode" string it used adds its switch to the group.
        fuzzCheck(group->getNumChildren() == children + (used && word == "maskmode" ? 1 : 0));
    }
    snowcheck::checkTuning();

    flakes = new FlakeSet(std::min(nPoints, fuzzFlakes), fallMin, fallRange);
    snowcheck::idleShakeSettle(press, move, release);

    group->unref();
    ResetCard();
    return 0;
}
