// Scene files as the card reads them: the bytes of one file, written to a
// scratch file and set up by the card's own BuildScene (reading, the
// turns after "dome" and "silhouette", the info strings, the snow).  A
// scene the card refuses says why and ends that input; one it takes gets
// a few animation steps idle and shaken, with the mouse's events sent
// through the scene as the window sends them, and its snow stays finite
// and inside the glass.  Every input starts from the card's starting
// state; the toolkit's own complaints about a file are counted, not
// printed.

#include "card.h"
#include "fuzz/SnowCheck.h"

#include <Inventor/SbViewportRegion.h>
#include <Inventor/SoDB.h>
#include <Inventor/SoInteraction.h>
#include <Inventor/actions/SoHandleEventAction.h>
#include <Inventor/errors/SoDebugError.h>
#include <Inventor/errors/SoReadError.h>
#include <Inventor/events/SoLocation2Event.h>
#include <Inventor/events/SoMouseButtonEvent.h>
#include <Inventor/nodekits/SoNodeKit.h>
#include <Inventor/nodes/SoGroup.h>
#include <Inventor/nodes/SoRotationXYZ.h>
#include <Inventor/nodes/SoSeparator.h>

#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <unistd.h>

namespace {

std::string scratch;
int toolkitComplaints = 0;
double eventTime = 0;

void
countCB(const SoError*, void*)
{
    toolkitComplaints++;
}

// The mouse as the render area hands it to the scene.
void
send(SoEvent* event, short x, short y)
{
    event->setPosition(SbVec2s(x, y));
    event->setTime(SbTime(++eventTime));
    SoHandleEventAction action(SbViewportRegion(480, 600));
    action.setEvent(event);
    action.apply(root);
}

void
button(SoButtonEvent::State state, short x, short y)
{
    SoMouseButtonEvent e;
    e.setButton(SoMouseButtonEvent::BUTTON1);
    e.setState(state);
    send(&e, x, y);
}

void
press(short x, short y)
{
    SoLocation2Event e;
    send(&e, x, y);
    button(SoButtonEvent::DOWN, x, y);
}

void
move(short x, short y)
{
    SoLocation2Event e;
    send(&e, x, y);
}

void
release(short x, short y)
{
    button(SoButtonEvent::UP, x, y);
}

// Whether the turn r hangs in group g.
bool
holds(SoNode* g, SoRotationXYZ* r)
{
    return g && g->isOfType(SoGroup::getClassTypeId()) && ((SoGroup*)g)->findChild(r) >= 0;
}

bool
writeScratch(const uint8_t* data, size_t size)
{
    FILE* f = std::fopen(scratch.c_str(), "wb");
    if (f == nullptr)
        return false;
    const bool written = std::fwrite(data, 1, size, f) == size;
    return std::fclose(f) == 0 && written;
}

void
removeScratch()
{
    if (!scratch.empty())
        std::remove(scratch.c_str());
}

}  // namespace

extern "C" int
LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    static bool ready = false;
    if (!ready) {
        // What the toolkit's initialisation registers for the window.
        SoDB::init();
        SoNodeKit::init();
        SoInteraction::init();
        SoReadError::setHandlerCallback(countCB, nullptr);
        SoDebugError::setHandlerCallback(countCB, nullptr);
        SoError::setHandlerCallback(countCB, nullptr);
        snowcheck::collectMessages();
        char name[] = "/tmp/card_scene_fuzzXXXXXX";
        int fd = mkstemp(name);
        fuzzCheck(fd >= 0);
        close(fd);
        scratch = name;
        std::atexit(removeScratch);
        ready = true;
    }
    ResetCard();
    snowcheck::messages().clear();
    toolkitComplaints = 0;
    fuzzCheck(writeScratch(data, size));

    if (!BuildScene(scratch.c_str())) {
        // Refused, with the reason.
        fuzzCheck(!snowcheck::messages().empty());
        ResetCard();
        return 0;
    }
    // The turns hang in the groups named for them, the snow exists where
    // its callback does, and the tuning lies within its bounds.
    fuzzCheck(holds(SoNode::getByName("dome"), rotz) && holds(SoNode::getByName("dome"), roty) &&
              holds(SoNode::getByName("dome"), rotx));
    fuzzCheck(holds(SoNode::getByName("silhouette"), unroty) &&
              holds(SoNode::getByName("silhouette"), unrotz));
    fuzzCheck((flakes != nullptr) == (flakeCB != nullptr));
    fuzzCheck(flakes == nullptr || flakes->getCount() == nPoints);
    snowcheck::checkTuning();

    snowcheck::idleShakeSettle(press, move, release);

    ResetCard();
    return 0;
}
