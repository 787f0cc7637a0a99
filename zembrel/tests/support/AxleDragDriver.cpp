/*
 * Applies synthetic mouse events to a scene placed beside a fixed camera. press, moveTo and
 * release each build one event and pass it to send, which stamps it with a time and a pixel, runs
 * it through the graph and reports whether it was handled. They share one clock, so event times
 * keep rising from one gesture to the next.
 */
#include "AxleDragDriver.h"

#include <Inventor/actions/SoHandleEventAction.h>
#include <Inventor/events/SoLocation2Event.h>
#include <Inventor/events/SoMouseButtonEvent.h>
#include <Inventor/nodes/SoOrthographicCamera.h>
#include <Inventor/nodes/SoSeparator.h>

namespace {
const short viewportSize = 400;
const float viewHeight = 10.0f;
} // namespace

AxleDragDriver::AxleDragDriver(SoNode* scene)
    : viewport(viewportSize, viewportSize), clock(100.0)
{
    root = new SoSeparator;
    root->ref();
    SoOrthographicCamera* camera = new SoOrthographicCamera;
    camera->position = SbVec3f(0, 0, 20);
    camera->height = viewHeight;
    camera->nearDistance = 1;
    camera->farDistance = 40;
    root->addChild(camera);
    root->addChild(scene);
}

AxleDragDriver::~AxleDragDriver()
{
    root->unref();
}

SbVec2s
AxleDragDriver::pixelOf(float x, float y)
{
    const float perUnit = viewportSize / viewHeight;
    // At 40 pixels a unit, (1.5, 1) gives 200 + 60 and 200 + 40, so pixel (260, 240). The cast
    // truncates, and the added 0.5 makes it round.
    return SbVec2s(short(viewportSize / 2 + x * perUnit + 0.5f),
                   short(viewportSize / 2 + y * perUnit + 0.5f));
}

bool
AxleDragDriver::send(SoEvent* event, SbVec2s pixel)
{
    clock += SbTime(0.02);
    event->setTime(clock);
    event->setPosition(pixel);
    SoHandleEventAction action(viewport);
    action.setEvent(event);
    action.apply(root);
    return action.isHandled();
}

bool
AxleDragDriver::press(SbVec2s pixel)
{
    SoMouseButtonEvent e;
    e.setButton(SoMouseButtonEvent::BUTTON1);
    e.setState(SoButtonEvent::DOWN);
    return send(&e, pixel);
}

bool
AxleDragDriver::moveTo(SbVec2s pixel)
{
    SoLocation2Event e;
    return send(&e, pixel);
}

bool
AxleDragDriver::release(SbVec2s pixel)
{
    SoMouseButtonEvent e;
    e.setButton(SoMouseButtonEvent::BUTTON1);
    e.setState(SoButtonEvent::UP);
    return send(&e, pixel);
}
