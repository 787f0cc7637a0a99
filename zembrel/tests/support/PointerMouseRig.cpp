/*
 * Plays a whole mouse drag against a scene, with places given in world coordinates. drag builds
 * the press, the moves and the release, and send projects each point through the rig's own camera
 * to a pixel before applying the event to the graph.
 */
#include "PointerMouseRig.h"

#include <Inventor/SbTime.h>
#include <Inventor/SbViewVolume.h>
#include <Inventor/actions/SoHandleEventAction.h>
#include <Inventor/events/SoLocation2Event.h>
#include <Inventor/events/SoMouseButtonEvent.h>
#include <Inventor/nodes/SoOrthographicCamera.h>
#include <Inventor/nodes/SoSeparator.h>

PointerMouseRig::PointerMouseRig(SoNode* scene) : viewport(kPixels, kPixels)
{
    root = new SoSeparator;
    root->ref();
    camera = new SoOrthographicCamera;
    camera->position.setValue(0, 0, 10);
    camera->height = 6;
    camera->nearDistance = 1;
    camera->farDistance = 20;
    root->addChild(camera);
    root->addChild(scene);
}

PointerMouseRig::~PointerMouseRig()
{
    root->unref();
}

void
PointerMouseRig::drag(const SbVec3f& p, const std::vector<SbVec3f>& path)
{
    SoMouseButtonEvent down;
    down.setButton(SoMouseButtonEvent::BUTTON1);
    down.setState(SoButtonEvent::DOWN);
    send(down, p);
    for (const SbVec3f& q : path) {
        SoLocation2Event move;
        send(move, q);
    }
    SoMouseButtonEvent up;
    up.setButton(SoMouseButtonEvent::BUTTON1);
    up.setState(SoButtonEvent::UP);
    // With an empty path the button goes up where it went down, as back() needs at least one
    // element.
    send(up, path.empty() ? p : path.back());
}

void
PointerMouseRig::send(SoEvent& ev, const SbVec3f& world)
{
    time += 0.05;
    ev.setTime(SbTime(time));
    SbVec3f screen;
    // The aspect of 1 matches the square viewport. Screen coordinates run from 0 to 1: world (1.5,
    // 0, 0) is 0.5 + 1.5 / 6 = 0.75 across, pixel 1500.
    camera->getViewVolume(1.0f).projectToScreen(world, screen);
    ev.setPosition(SbVec2s((short)(screen[0] * kPixels + 0.5f),
                           (short)(screen[1] * kPixels + 0.5f)));
    SoHandleEventAction ha(viewport);
    ha.setEvent(&ev);
    ha.apply(root);
}
