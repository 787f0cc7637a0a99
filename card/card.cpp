#include "card.h"

#include "sincos.h"

#include "DataFile.h"
#include "DisplayCheck.h"
#include "SceneInput.h"

#include <Inventor/Qt/SoQt.h>
#include <Inventor/Qt/SoQtRenderArea.h>
#include <Inventor/SoDB.h>
#include <Inventor/SoInput.h>
#include <Inventor/SoPath.h>
#include <Inventor/actions/SoGLRenderAction.h>
#include <Inventor/actions/SoSearchAction.h>
#include <Inventor/bundles/SoMaterialBundle.h>
#include <Inventor/elements/SoCacheElement.h>
#include <Inventor/events/SoLocation2Event.h>
#include <Inventor/events/SoMouseButtonEvent.h>
#include <Inventor/nodes/SoCallback.h>
#include <Inventor/nodes/SoEventCallback.h>
#include <Inventor/nodes/SoInfo.h>
#include <Inventor/nodes/SoRotationXYZ.h>
#include <Inventor/nodes/SoSeparator.h>
#include <Inventor/nodes/SoTransformSeparator.h>
#include <Inventor/sensors/SoIdleSensor.h>

#include <GL/gl.h>
#include <cctype>
#include <cmath>
#include <initializer_list>
#include <cerrno>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>


std::string cmdName = "card";
std::string cardFileName = "./card.iv";
QWidget* mainWindow = NULL;
SoQtRenderArea* renderArea = NULL;
SoSeparator* root = NULL;
SoRotationXYZ *rotx = NULL, *roty = NULL, *rotz = NULL;
SoRotationXYZ *unrotx = NULL, *unroty = NULL, *unrotz = NULL;
SoCallback* flakeCB = NULL;
FlakeSet* flakes = NULL;
Swirl* swirl[maxSwirls];
int nSwirls = 0;
int nPoints = 1000;
float fallMin = 0.001f;
float fallRange = 0.003f;
float agitCoef = 1.0f;
int mouseButton = 0;
SbVec2s mousePos(0, 0), lastMousePos(0, 0), mouseDownPos(0, 0);
SbVec3f curRot(0, 0, 0);
SbVec3f downRot(0, 0, 0);
SbVec3f rotHiLim(1, 1, 1);
SbVec3f rotLoLim(0, -1, -1);
int idleTheta = 0;
const IdleCoef ic[3] = {
    {0.1f, 0.01f, 0.0f, 0.2f},   // x
    {0.3f, 0.01f, 0.3f, 0.0f},   // y
    {0.02f, 0.01f, 0.7f, 0.0f},  // z
};
SbTime lastTime = SbTime::getTimeOfDay();
SoIdleSensor *drawer = NULL, *sens = NULL;

namespace {

// What the toolkit's initialisation gets besides the name.
int toolkitArgc = 0;
char** toolkitArgv = NULL;

// Set when a "swirl" string was refused: its "arm" strings must not land
// on the swirl declared before it.
bool lastSwirlRefused = false;

const char* const defaultFile = "./card.iv";
const char* const windowTitle = "Season's Greetings";

// Window size of a card standing upright.
const SbVec2s cardSize(480, 600);

// Dragged rotation: radians per pixel of pointer travel since the press,
// and the share of the way to the target covered per step.
const float dragTiltPerPixel = 0.01f;    // x from vertical travel
const float dragTurnPerPixel = 0.003f;   // y from vertical travel
const float dragRollPerPixel = 0.01f;    // z from horizontal travel
const float dragEase = 0.5f;

// Shaking: agitation per pixel of travel in one step, and its ceiling.
const float agitationPerPixel = 0.003f;
const float maxAgitation = 1.0f;

// Share of the way to the sway's target covered per idle step.
const float idleEase = 0.2f;

[[noreturn]] void
fail(const char* format, const char* path)
{
    std::fprintf(stderr, format, path);
    std::exit(1);
}

SoGroup*
namedGroup(const char* name, const char* path)
{
    SoNode* node = SoNode::getByName(name);
    if (node == NULL) {
        std::fprintf(stderr, "%s: scene file %s has no node named \"%s\"\n",
                     cmdName.c_str(), path, name);
        std::exit(1);
    }
    if (!node->isOfType(SoGroup::getClassTypeId())) {
        std::fprintf(stderr, "%s: node \"%s\" in scene file %s is a %s, not a group\n",
                     cmdName.c_str(), name, path, node->getTypeId().getName().getString());
        std::exit(1);
    }
    // A turn appended at the end of a separator ends with it and reaches
    // nothing.
    if (node->isOfType(SoSeparator::getClassTypeId()) ||
        node->isOfType(SoTransformSeparator::getClassTypeId()))
        std::fprintf(stderr, "%s: node \"%s\" in scene file %s is a %s; the turn appended to it "
                     "reaches nothing after it (use a Group)\n",
                     cmdName.c_str(), name, path, node->getTypeId().getName().getString());
    return (SoGroup*)node;
}

SoRotationXYZ*
makeRotation(SoRotationXYZ::Axis axis)
{
    SoRotationXYZ* r = new SoRotationXYZ;
    r->axis = axis;
    return r;
}

// Three fresh rotations about X, Y and Z into x, y and z, appended to
// group in the order of the axes named in order ("zxy": z first).
void
appendTurn(SoGroup* group, const char* order, SoRotationXYZ*& x, SoRotationXYZ*& y,
           SoRotationXYZ*& z)
{
    x = makeRotation(SoRotationXYZ::X);
    y = makeRotation(SoRotationXYZ::Y);
    z = makeRotation(SoRotationXYZ::Z);
    for (const char* axis = order; *axis; axis++)
        group->addChild(*axis == 'x' ? x : *axis == 'y' ? y : z);
}

void
warn(const char* why, const char* string)
{
    std::fprintf(stderr, "%s: info string \"%s\" ignored: %s\n", cmdName.c_str(), string, why);
}

// Numbers that are not finite ("nan", "inf") would spread through the
// whole snow; they are refused with the string.
bool
finite(std::initializer_list<float> values, const char* string)
{
    for (float v : values)
        if (!std::isfinite(v)) {
            warn("its numbers must be finite", string);
            return false;
        }
    return true;
}

// Eases one axis halfway to a target inside its limits.
void
dragAxis(int axis, float target)
{
    if (target > rotHiLim[axis])
        target = rotHiLim[axis];
    else if (target < rotLoLim[axis])
        target = rotLoLim[axis];
    curRot[axis] += dragEase * (target - curRot[axis]);
}

void
swayAxis(int axis)
{
    const IdleCoef& r = ic[axis];
    float s, c;
    card::sincos.eval(r.phase + r.frequency * idleTheta, s, c);
    float target = r.offset + r.amplitude * s;
    curRot[axis] += idleEase * (target - curRot[axis]);
}

} // namespace

void
ParseArgs(int argc, char** argv)
{
    toolkitArgc = argc;
    toolkitArgv = argv;
    cmdName = argc > 0 && argv[0] ? argv[0] : "card";
    // The default scene is looked for below the working directory first,
    // then among the installed data files.
    cardFileName = argc > 1 ? std::string(argv[1]) : DataFile::find(defaultFile);
}

void
InitRenderArea()
{
    DisplayCheck::require(cmdName.c_str());
    mainWindow = SoQt::init(toolkitArgc, toolkitArgv, cmdName.c_str(), "Inventor");
    renderArea = new SoQtRenderArea(mainWindow, "cardRenderArea", TRUE, TRUE, TRUE);
    renderArea->setTitle(windowTitle);
    renderArea->setAutoRedraw(FALSE);
    // The main image is cleared before every frame, so any scene draws
    // cleanly; the render area has no overlay to clear.
    renderArea->setClearBeforeOverlayRender(FALSE);
    // Translucent glass is blended in the order the scene draws it, so
    // that the scene's mask switches around it apply.
    renderArea->setTransparencyType(SoGLRenderAction::BLEND);
    renderArea->setSize(cardSize);
    renderArea->show();
}

void
BuildScene(const char* path)
{
    root = new SoSeparator;
    root->ref();
    if (renderArea)
        renderArea->setSceneGraph(root);

    SoEventCallback* mouse = new SoEventCallback;
    mouse->addEventCallback(SoMouseButtonEvent::getClassTypeId(), HandleMouse, NULL);
    mouse->addEventCallback(SoLocation2Event::getClassTypeId(), HandleMouse, NULL);
    root->addChild(mouse);

    SceneInput in;
    if (!in.openFile(path, TRUE))
        fail("Can't open scene file %s\n", path);
    SoSeparator* scene = in.readAll();
    if (scene == NULL)
        fail("Error reading scene file %s\n", path);
    root->addChild(scene);

    appendTurn(namedGroup("dome", path), "zxy", rotx, roty, rotz);
    appendTurn(namedGroup("silhouette", path), "yxz", unrotx, unroty, unrotz);

    SoNode* named = SoNode::getByName("flakes");
    flakeCB = NULL;
    if (named && named->isOfType(SoCallback::getClassTypeId()))
        flakeCB = (SoCallback*)named;
    else if (named)
        std::fprintf(stderr, "%s: node \"flakes\" in scene file %s is a %s, not a callback; no snow\n",
                     cmdName.c_str(), path, named->getTypeId().getName().getString());

    SoSearchAction search;
    search.setType(SoInfo::getClassTypeId(), TRUE);
    search.setInterest(SoSearchAction::ALL);
    search.apply(root);
    const SoPathList& found = search.getPaths();
    for (int i = 0; i < found.getLength(); i++)
        ParseInfo(found[i]);

    if (flakeCB) {
        flakes = new FlakeSet(nPoints, fallMin, fallRange);
        flakeCB->setCallback(DrawFlakes, flakes);
    }
}

void
SetupFile(const char* path)
{
    BuildScene(path);
    lastTime = SbTime::getTimeOfDay();
    drawer = new SoIdleSensor(DrawIt, NULL);
    drawer->schedule();
    sens = new SoIdleSensor(MoveIt, NULL);
    sens->schedule();
}

void
ParseInfo(SoPath* path)
{
    SoInfo* info = (SoInfo*)path->getTail();
    SoGroup* group = NULL;
    if (path->getLength() >= 2) {
        SoNode* parent = path->getNodeFromTail(1);
        if (parent->isOfType(SoGroup::getClassTypeId()))
            group = (SoGroup*)parent;
    }
    ParseInfoString(info->string.getValue().getString(), group);
}

bool
ParseInfoString(const char* string, SoGroup* group)
{
    // The first word, up to its allowed length.
    const char* p = string;
    while (*p && std::isspace((unsigned char)*p))
        p++;
    size_t length = 0;
    while (p[length] && !std::isspace((unsigned char)p[length]))
        length++;
    if (length > maxInfoWord) {
        warn("its first word is longer than 63 characters", string);
        return false;
    }
    std::string word(p, length);

    if (word == "nflakes") {
        // Read as a long, so that a count of any size is seen as too big
        // rather than wrapping round.
        int skip = 0;
        std::sscanf(string, "%*s%n", &skip);
        const char* number = string + skip;
        char* end = NULL;
        errno = 0;
        long n = std::strtol(number, &end, 10);
        if (end == number) {
            warn("\"nflakes\" needs a whole number", string);
            return false;
        }
        if (n > maxFlakes || (errno == ERANGE && n > 0)) {
            std::fprintf(stderr, "%s: more flakes asked for than the %d there can be\n",
                         cmdName.c_str(), (int)maxFlakes);
            n = maxFlakes;
        }
        nPoints = n < 0 ? 0 : (int)n;
        return true;
    }
    if (word == "fall") {
        float lo, range;
        if (std::sscanf(string, "%*s %f %f", &lo, &range) != 2) {
            warn("\"fall\" needs two numbers", string);
            return false;
        }
        if (!finite({lo, range}, string))
            return false;
        fallMin = lo;
        fallRange = range;
        return true;
    }
    if (word == "coefs") {
        float agit;
        if (std::sscanf(string, "%*s %f", &agit) != 1) {
            warn("\"coefs\" needs a number", string);
            return false;
        }
        if (!finite({agit}, string))
            return false;
        agitCoef = agit;
        return true;
    }
    if (word == "swirl") {
        float x, y, z;
        if (std::sscanf(string, "%*s %f %f %f", &x, &y, &z) != 3) {
            warn("\"swirl\" needs three numbers", string);
            lastSwirlRefused = true;
            return false;
        }
        if (!finite({x, y, z}, string)) {
            lastSwirlRefused = true;
            return false;
        }
        if (nSwirls >= maxSwirls) {
            warn("there are 12 swirls already; its arms are ignored too", string);
            lastSwirlRefused = true;
            return false;
        }
        swirl[nSwirls++] = new Swirl(x, y, z);
        lastSwirlRefused = false;
        return true;
    }
    if (word == "arm") {
        int axis;
        float radius, maxSpeed, cruise, accel, stopDecel, hold;
        if (std::sscanf(string, "%*s %d %f %f %f %f %f %f", &axis, &radius, &maxSpeed,
                        &cruise, &accel, &stopDecel, &hold) != 7) {
            warn("\"arm\" needs an axis and six numbers", string);
            return false;
        }
        if (!finite({radius, maxSpeed, cruise, accel, stopDecel, hold}, string))
            return false;
        if (nSwirls == 0) {
            warn("no swirl has been declared before it", string);
            return false;
        }
        if (lastSwirlRefused) {
            warn("the swirl before it was ignored", string);
            return false;
        }
        if (axis < 0 || axis > 2) {
            warn("the axis must be 0, 1 or 2", string);
            return false;
        }
        if (swirl[nSwirls - 1]->getNumArms() >= Swirl::maxArms) {
            warn("its swirl has 5 arms already", string);
            return false;
        }
        return swirl[nSwirls - 1]->addArm(axis, radius, maxSpeed, cruise, accel, stopDecel, hold);
    }
    if (word == "maskmode") {
        int v[4];
        if (std::sscanf(string, "%*s %d %d %d %d", &v[0], &v[1], &v[2], &v[3]) != 4) {
            warn("\"maskmode\" needs four numbers", string);
            return false;
        }
        for (int b : v)
            if (b != 0 && b != 1) {
                warn("the maskmode numbers must be 0 or 1", string);
                return false;
            }
        if (group == NULL) {
            warn("it is not inside a group", string);
            return false;
        }
        intptr_t bits = v[0] * maskColour + v[1] * maskDepthWrite + v[2] * maskDepthTest +
                        v[3] * maskClearDepth;
        SoCallback* cb = new SoCallback;
        cb->setCallback(MaskMode, (void*)bits);
        group->addChild(cb);
        return true;
    }
    return false;
}

void
HandleMouse(void* data, SoEventCallback* node)
{
    const SoEvent* event = node->getEvent();
    if (event->isOfType(SoMouseButtonEvent::getClassTypeId())) {
        const SoMouseButtonEvent* button = (const SoMouseButtonEvent*)event;
        mouseButton = button->getState() == SoButtonEvent::DOWN;
        mouseDownPos = event->getPosition();
        lastMousePos = event->getPosition();
        downRot = curRot;
        node->setHandled();
    } else if (event->isOfType(SoLocation2Event::getClassTypeId())) {
        mousePos = event->getPosition();
        node->setHandled();
    }
}

void
DrawIt(void* data, SoSensor* sensor)
{
    if (renderArea)
        renderArea->render();
    drawer->schedule();
}

float
StepAnimation(float dt)
{
    float agitation = 0.0f;
    if (mouseButton) {
        const float dx = (float)(mousePos[0] - mouseDownPos[0]);
        const float dy = (float)(mousePos[1] - mouseDownPos[1]);
        dragAxis(2, downRot[2] - dragRollPerPixel * dx);
        dragAxis(1, downRot[1] + dragTurnPerPixel * dy);
        dragAxis(0, downRot[0] - dragTiltPerPixel * dy);
        const int mx = mousePos[0] - lastMousePos[0];
        const int my = mousePos[1] - lastMousePos[1];
        agitation = agitationPerPixel * (float)(std::abs(mx) + std::abs(my));
        if (agitation > maxAgitation)
            agitation = maxAgitation;
        lastMousePos = mousePos;
    } else {
        idleTheta++;
        swayAxis(2);
        swayAxis(1);
        swayAxis(0);
    }

    if (rotx) {
        rotx->angle = curRot[0];
        roty->angle = curRot[1];
        rotz->angle = curRot[2];
        unrotx->angle = -curRot[0];
        unroty->angle = -curRot[1];
        unrotz->angle = -curRot[2];
    }

    if (flakes) {
        if (mouseButton)
            flakes->randomize(agitCoef * agitation);
        for (int i = 0; i < nSwirls; i++) {
            if (mouseButton)
                swirl[i]->attack(dt, agitation);
            else
                swirl[i]->decay(dt);
            flakes->swirl(*swirl[i], dt);
        }
        flakes->fall(dt);
        flakes->limit();
    }
    return agitation;
}

void
MoveIt(void* data, SoSensor* sensor)
{
    SbTime now = SbTime::getTimeOfDay();
    float dt = (float)(now - lastTime).getValue();
    lastTime = now;
    // A clock set back must not run the snow backwards.
    if (dt < 0.0f)
        dt = 0.0f;
    StepAnimation(dt);
    sens->schedule();
}

void
DrawFlakes(void* data, SoAction* action)
{
    if (!action->isOfType(SoGLRenderAction::getClassTypeId()))
        return;
    SoState* state = action->getState();
    SoMaterialBundle material(action);
    material.sendFirst();
    ((FlakeSet*)data)->draw();
    // The snow moves every frame: no cache above may keep it.
    SoCacheElement::invalidate(state);
}

void
MaskMode(void* data, SoAction* action)
{
    // Only a render traversal has a GL context of this window current;
    // events, searches and picks traverse the node too.
    if (!action->isOfType(SoGLRenderAction::getClassTypeId()))
        return;
    const intptr_t bits = (intptr_t)data;
    const GLboolean colour = (bits & maskColour) ? GL_TRUE : GL_FALSE;
    glColorMask(colour, colour, colour, colour);
    glDepthMask((bits & maskDepthWrite) ? GL_TRUE : GL_FALSE);
    glDepthFunc((bits & maskDepthTest) ? GL_LEQUAL : GL_ALWAYS);
    if (bits & maskClearDepth)
        glClearDepth(1.0);
}

void
ResetCard()
{
    delete drawer;
    delete sens;
    drawer = sens = NULL;
    if (root)
        root->unref();
    root = NULL;
    rotx = roty = rotz = unrotx = unroty = unrotz = NULL;
    flakeCB = NULL;
    delete flakes;
    flakes = NULL;
    for (int i = 0; i < nSwirls; i++)
        delete swirl[i];
    nSwirls = 0;
    lastSwirlRefused = false;
    nPoints = 1000;
    fallMin = 0.001f;
    fallRange = 0.003f;
    agitCoef = 1.0f;
    mouseButton = 0;
    mousePos = lastMousePos = mouseDownPos = SbVec2s(0, 0);
    curRot = downRot = SbVec3f(0, 0, 0);
    idleTheta = 0;
}
