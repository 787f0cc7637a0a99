// Reads a scene file as zembrel does and uses it as a user would: the
// world takes the scene, the delay queue runs a few rounds while the mouse
// drags one axle, and the scene is written as Save writes it.  Whatever
// the file holds, nothing may crash, hang or leak; a file the program
// refuses ends that input and no more.  What Save writes must read back.

#include "Axle.h"
#include "SceneInput.h"
#include "WorldInfo.h"
#include "ZembrelApp.h"
#include "ZembrelClasses.h"
#include "fuzz/FuzzCheck.h"

#include <Inventor/SbViewportRegion.h>
#include <Inventor/SoDB.h>
#include <Inventor/SoInput.h>
#include <Inventor/SoOutput.h>
#include <Inventor/actions/SoHandleEventAction.h>
#include <Inventor/actions/SoWriteAction.h>
#include <Inventor/errors/SoDebugError.h>
#include <Inventor/errors/SoReadError.h>
#include <Inventor/lists/SbStringList.h>
#include <Inventor/events/SoLocation2Event.h>
#include <Inventor/events/SoMouseButtonEvent.h>
#include <Inventor/nodes/SoOrthographicCamera.h>
#include <Inventor/nodes/SoSeparator.h>
#include <Inventor/sensors/SoSensorManager.h>

#include <cmath>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <string>

namespace {

// Each input is written to this file in a folder of its own.
std::string inputFolder;
std::string inputName;

// The toolkit's complaints about the file are expected and many.
void
quiet(const SoError*, void*)
{}

void
setUp()
{
    initZembrelClasses();
    SoReadError::setHandlerCallback(quiet, nullptr);
    SoDebugError::setHandlerCallback(quiet, nullptr);
    // The parts resource file lives beside the program's sources.
    SoInput::addDirectoryFirst(ZEMBREL_SOURCE_DIR);
    ZembrelApp::readResources();
    SoInput::removeDirectory(ZEMBREL_SOURCE_DIR);
    char folder[] = "/tmp/zembrel-scene-fuzz-XXXXXX";
    if (mkdtemp(folder) == nullptr)
        std::abort();
    inputFolder = folder;
    inputName = inputFolder + "/input.iv";
}

// Each read puts the file's folder first in the search path; one input's
// reads must not pile up there for the next.
void
forgetInputFolder()
{
    for (;;) {
        const SbStringList& folders = SoInput::getDirectories();
        bool found = false;
        for (int i = 0; i < folders.getLength(); i++)
            if (*folders[i] == SbString(inputFolder.c_str()))
                found = true;
        if (!found)
            return;
        SoInput::removeDirectory(inputFolder.c_str());
    }
}

void
runDelayQueue(int rounds)
{
    SoSensorManager* sensors = SoDB::getSensorManager();
    for (int i = 0; i < rounds; i++)
        sensors->processDelayQueue(FALSE);
}

// Mouse events in a 400 x 400 view of 10 x 10 units centred on a point.
class Mouse {
  public:
    Mouse(SoNode* scene, const SbVec3f& centre) : viewport(400, 400), clock(100.0)
    {
        root = new SoSeparator;
        root->ref();
        SoOrthographicCamera* camera = new SoOrthographicCamera;
        camera->position = SbVec3f(centre[0], centre[1], centre[2] + 20);
        camera->height = 10;
        camera->nearDistance = 1;
        camera->farDistance = 40;
        root->addChild(camera);
        root->addChild(scene);
    }
    ~Mouse() { root->unref(); }

    void send(SoEvent* event, short x, short y)
    {
        clock += SbTime(0.02);
        event->setTime(clock);
        event->setPosition(SbVec2s(x, y));
        SoHandleEventAction action(viewport);
        action.setEvent(event);
        action.apply(root);
    }
    void button(SoButtonEvent::State state, short x, short y)
    {
        SoMouseButtonEvent e;
        e.setButton(SoMouseButtonEvent::BUTTON1);
        e.setState(state);
        send(&e, x, y);
    }
    void move(short x, short y)
    {
        SoLocation2Event e;
        send(&e, x, y);
    }

  private:
    SoSeparator* root;
    SbViewportRegion viewport;
    SbTime clock;
};

bool
usable(const SbVec3f& p)
{
    for (int i = 0; i < 3; i++)
        if (!std::isfinite(p[i]) || std::fabs(p[i]) > 1e4f)
            return false;
    return true;
}

// Presses on the first listed axle's shaft, in the middle of the view, and
// drags it two units right and one up in a few steps.
void
dragOneAxle(WorldInfo* world)
{
    if (world->getNumAxles() == 0)
        return;
    Axle* axle = world->getAxle(0);
    SbVec3f origin = axle->origin.getValue();
    if (!usable(origin))
        return;
    Mouse mouse(world->getRoot(), origin);
    mouse.button(SoButtonEvent::DOWN, 200, 200);
    for (int step = 1; step <= 4; step++) {
        mouse.move(short(200 + 20 * step), short(200 + 10 * step));
        runDelayQueue(1);
    }
    mouse.button(SoButtonEvent::UP, 280, 240);
}

std::string
written(SoNode* scene)
{
    SoOutput out;
    out.setBuffer(std::malloc(4096), 4096, std::realloc);
    SoWriteAction write(&out);
    write.apply(scene);
    void* buffer = nullptr;
    size_t size = 0;
    out.getBuffer(buffer, size);
    std::string text(static_cast<char*>(buffer), size);
    std::free(buffer);
    return text;
}

}  // namespace

extern "C" int
LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    static bool ready = (setUp(), true);
    (void)ready;

    FILE* file = std::fopen(inputName.c_str(), "wb");
    if (file == nullptr)
        std::abort();
    if (size > 0)
        std::fwrite(data, 1, size, file);
    std::fclose(file);

    std::string name = inputName;
    char* names[2] = {&name[0], &name[0]};
    // The same file twice is the form that reads node by node.
    SoSeparator* twice = ZembrelApp::readSceneFiles(2, names);
    if (twice != nullptr) {
        twice->ref();
        twice->unref();
    }
    SoSeparator* scene = ZembrelApp::readSceneFiles(1, names);
    forgetInputFolder();
    if (scene == nullptr) {
        // What a failed read left for later goes, as the main loop would
        // let it.
        runDelayQueue(1);
        return 0;
    }

    WorldInfo* world = new WorldInfo;
    world->setScene(scene);
    runDelayQueue(3);
    dragOneAxle(world);
    runDelayQueue(3);

    const std::string saved = written(world->getScene());
    SceneInput in;
    in.setBuffer(saved.data(), saved.size());
    SoSeparator* again = in.readAll();
    fuzzCheck(again != nullptr);
    if (again != nullptr) {
        again->ref();
        again->unref();
    }
    delete world;
    runDelayQueue(1);
    return 0;
}
