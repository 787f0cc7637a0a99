#include "card.h"

#include "sincos.h"
#include "snowrandom.h"

#include "DataFile.h"
#include "DisplayCheck.h"
#include "SceneInput.h"

#include <Inventor/Qt/SoQt.h>
#include <Inventor/Qt/SoQtRenderArea.h>
#include <Inventor/SoDB.h>
#include <Inventor/SoInput.h>
#include <Inventor/SoPath.h>
#include <Inventor/misc/SoChildList.h>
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
#include <Inventor/sensors/SoAlarmSensor.h>
#include <Inventor/sensors/SoIdleSensor.h>

#include <GL/gl.h>
#include <algorithm>
#include <cctype>
#include <cerrno>
#include <cmath>
#include <cstdarg>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <initializer_list>
#include <unordered_map>
#include <utility>
#include <vector>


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
float idleTheta = 0;
const IdleCoef ic[3] = {
    {0.1f, 0.01f, 0.0f, 0.2f},   // x
    {0.3f, 0.01f, 0.3f, 0.0f},   // y
    {0.02f, 0.01f, 0.7f, 0.0f},  // z
};
SbTime lastTime = SbTime::getTimeOfDay();
SoIdleSensor* drawer = NULL;
SoAlarmSensor* sens = NULL;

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

// When the step now being drawn was due: frames follow each other on a
// grid of 1/stepsPerSecond from it, so a frame started a little late does
// not put off all the ones after it.
SbTime frameDue;

// Where messages go when not to standard error.
CardMessageCB* messageCB = NULL;
void* messageData = NULL;

// Dragged rotation: radians per pixel of pointer travel since the press,
// and the share of the way to the target covered per step of 1/60 s.
const float dragTiltPerPixel = 0.01f;    // x from vertical travel
const float dragTurnPerPixel = 0.003f;   // y from vertical travel
const float dragRollPerPixel = 0.01f;    // z from horizontal travel
const float dragEase = 0.5f;

// Shaking: agitation per pixel of travel in a step of 1/60 s, and its
// ceiling.
const float agitationPerPixel = 0.003f;
const float maxAgitation = 1.0f;

// Share of the way to the sway's target covered per idle step of 1/60 s.
const float idleEase = 0.2f;

void
say(const char* format, ...)
{
    va_list args;
    va_start(args, format);
    va_list again;
    va_copy(again, args);
    const int length = std::vsnprintf(NULL, 0, format, args);
    va_end(args);
    std::vector<char> text(length > 0 ? length + 1 : 1, '\0');
    if (length > 0)
        std::vsnprintf(text.data(), text.size(), format, again);
    va_end(again);
    if (messageCB)
        messageCB(messageData, text.data());
    else
        std::fputs(text.data(), stderr);
}

// The named group, or NULL with a message when there is none.
SoGroup*
namedGroup(const char* name, const char* path)
{
    SoNode* node = SoNode::getByName(name);
    if (node == NULL) {
        say("%s: scene file %s has no node named \"%s\"\n", cmdName.c_str(), path, name);
        return NULL;
    }
    if (!node->isOfType(SoGroup::getClassTypeId())) {
        say("%s: node \"%s\" in scene file %s is a %s, not a group\n", cmdName.c_str(), name,
            path, node->getTypeId().getName().getString());
        return NULL;
    }
    // A turn appended at the end of a separator ends with it and reaches
    // nothing.
    if (node->isOfType(SoSeparator::getClassTypeId()) ||
        node->isOfType(SoTransformSeparator::getClassTypeId()))
        say("%s: node \"%s\" in scene file %s is a %s; the turn appended to it "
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
    say("%s: info string \"%s\" ignored: %s\n", cmdName.c_str(), string, why);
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

// Numbers the snow can use lie within [lo, hi]; others refuse the string
// with the reason given.
bool
within(std::initializer_list<float> values, float lo, float hi, const char* why,
       const char* string)
{
    for (float v : values)
        if (!(v >= lo && v <= hi)) {
            warn(why, string);
            return false;
        }
    return true;
}

// The share of the way to a target that easing by `share` per step covers
// in `steps` steps (a fraction of a step included).
float
eased(float share, float steps)
{
    return 1.0f - std::pow(1.0f - share, steps);
}

// Whether an ASCII scene file uses a node inside the node's own
// definition ("DEF a Group { ... USE a ... }").  The toolkit's reader
// accepts that and makes a node that holds itself; and when the file then
// goes wrong inside that node, the reader frees the node while still
// reading it.  So such a file is refused before the reader sees it.  The
// scan knows words, braces, strings and comments, and that a name refers
// to its latest definition; binary and compressed files are left to the
// check of the graph after reading.
bool
usesNodeInsideItself(std::istream& in)
{
    std::string header;
    std::getline(in, header);
    if (header.compare(0, 9, "#Inventor") != 0 || header.find("ascii") == std::string::npos)
        return false;
    std::vector<int> frames;                       // open braces, by frame number
    std::unordered_map<std::string, int> latest;   // name: frame of its latest definition
    std::vector<bool> open;                        // frame number: still open
    std::vector<std::string> words;                // the last three words before a brace
    bool using_ = false;
    int c;
    auto word = [&](const std::string& w) {
        if (using_) {
            using_ = false;
            auto found = latest.find(w);
            if (found != latest.end() && open[found->second])
                return true;
        }
        using_ = w == "USE";
        words.push_back(w);
        if (words.size() > 3)
            words.erase(words.begin());
        return false;
    };
    while ((c = in.get()) != EOF) {
        if (std::isspace(c) || c == ',' || c == '[' || c == ']')
            continue;
        if (c == '#') {
            while ((c = in.get()) != EOF && c != '\n')
                ;
            continue;
        }
        if (c == '"') {
            while ((c = in.get()) != EOF && c != '"')
                if (c == '\\')
                    in.get();
            words.clear();
            using_ = false;
            continue;
        }
        if (c == '{') {
            const int frame = (int)open.size();
            open.push_back(true);
            frames.push_back(frame);
            if (words.size() == 3 && words[0] == "DEF")
                latest[words[1]] = frame;
            words.clear();
            using_ = false;
            continue;
        }
        if (c == '}') {
            if (!frames.empty()) {
                open[frames.back()] = false;
                frames.pop_back();
            }
            words.clear();
            using_ = false;
            continue;
        }
        std::string w(1, (char)c);
        while ((c = in.peek()) != EOF && !std::isspace(c) &&
               std::strchr("{}[],\"#", c) == NULL)
            w += (char)in.get();
        if (word(w))
            return true;
    }
    return false;
}

// How many nodes one traversal of the graph below root visits (a node
// used n times is visited n times, so a file of a few lines may reach
// billions), counted up to maxTraversal + 1; -1 when a node holds itself,
// which would send every traversal round for ever.  Such links are cut,
// so that the graph can be freed.  Depth first without recursion: a deep
// graph needs no deep stack.
long
traversalSize(SoNode* root)
{
    struct Mark {
        bool done;
        long visits;   // of the node and all below it
    };
    std::unordered_map<SoNode*, Mark> marks;
    std::vector<std::pair<SoNode*, int>> path;   // nodes and their next child
    bool holdsItself = false;
    auto add = [](long a, long b) { return std::min(a + b, maxTraversal + 1); };
    marks[root] = {false, 1};
    path.push_back({root, 0});
    while (!path.empty()) {
        SoNode* node = path.back().first;
        const int i = path.back().second;
        SoChildList* children = node->getChildren();
        if (children == NULL || i >= children->getLength()) {
            Mark& mark = marks[node];
            mark.done = true;
            const long visits = mark.visits;
            path.pop_back();
            if (!path.empty()) {
                Mark& parent = marks[path.back().first];
                parent.visits = add(parent.visits, visits);
            }
            continue;
        }
        SoNode* child = (*children)[i];
        auto found = marks.find(child);
        if (found == marks.end()) {
            path.back().second++;
            marks[child] = {false, 1};
            path.push_back({child, 0});
        } else if (!found->second.done) {
            // On the path to itself.
            holdsItself = true;
            if (node->isOfType(SoGroup::getClassTypeId()))
                ((SoGroup*)node)->removeChild(i);
            else
                children->remove(i);
        } else {
            path.back().second++;
            marks[node].visits = add(marks[node].visits, found->second.visits);
        }
    }
    return holdsItself ? -1 : marks[root].visits;
}

// Eases one axis towards a target inside its limits.
void
dragAxis(int axis, float target, float share)
{
    if (target > rotHiLim[axis])
        target = rotHiLim[axis];
    else if (target < rotLoLim[axis])
        target = rotLoLim[axis];
    curRot[axis] += share * (target - curRot[axis]);
}

void
swayAxis(int axis, float share)
{
    const IdleCoef& r = ic[axis];
    float s, c;
    card::sincos.eval(r.phase + r.frequency * idleTheta, s, c);
    float target = r.offset + r.amplitude * s;
    curRot[axis] += share * (target - curRot[axis]);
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

SoSeparator*
ReadScene(const char* path)
{
    SceneInput in;
    if (!in.openFile(path, TRUE)) {
        say("Can't open scene file %s\n", path);
        return NULL;
    }
    std::ifstream text(path, std::ios::binary);
    if (usesNodeInsideItself(text)) {
        say("%s: scene file %s has a node that holds itself\n", cmdName.c_str(), path);
        say("Error reading scene file %s\n", path);
        return NULL;
    }
    SoSeparator* scene = in.readAll();
    if (scene == NULL) {
        say("Error reading scene file %s\n", path);
        return NULL;
    }
    scene->ref();
    const long visits = traversalSize(scene);
    if (visits < 0 || visits > maxTraversal) {
        if (visits < 0)
            say("%s: scene file %s has a node that holds itself\n", cmdName.c_str(), path);
        else
            say("%s: scene file %s reaches more than %ld nodes on a traversal\n",
                cmdName.c_str(), path, maxTraversal);
        say("Error reading scene file %s\n", path);
        scene->unref();
        return NULL;
    }
    scene->unrefNoDelete();
    return scene;
}

bool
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

    SoSeparator* scene = ReadScene(path);
    if (scene == NULL)
        return false;
    root->addChild(scene);

    SoGroup* dome = namedGroup("dome", path);
    if (dome == NULL)
        return false;
    SoGroup* silhouette = namedGroup("silhouette", path);
    if (silhouette == NULL)
        return false;
    appendTurn(dome, "zxy", rotx, roty, rotz);
    appendTurn(silhouette, "yxz", unrotx, unroty, unrotz);

    SoNode* named = SoNode::getByName("flakes");
    flakeCB = NULL;
    if (named && named->isOfType(SoCallback::getClassTypeId()))
        flakeCB = (SoCallback*)named;
    else if (named)
        say("%s: node \"flakes\" in scene file %s is a %s, not a callback; no snow\n",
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
    return true;
}

void
SetupFile(const char* path)
{
    if (!BuildScene(path))
        std::exit(1);
    lastTime = frameDue = SbTime::getTimeOfDay();
    drawer = new SoIdleSensor(DrawIt, NULL);
    sens = new SoAlarmSensor(MoveIt, NULL);
    sens->setTime(frameDue);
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
            say("%s: more flakes asked for than the %d there can be\n", cmdName.c_str(),
                (int)maxFlakes);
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
        if (!finite({lo, range}, string) ||
            !within({lo, range}, 0.0f, maxFallSpeed, "the fall speeds must be between 0 and 10",
                    string))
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
        if (!finite({agit}, string) ||
            !within({agit}, 0.0f, maxAgitCoef, "the shaking strength must be between 0 and 10",
                    string))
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
        if (!finite({x, y, z}, string) ||
            !within({x, y, z}, -maxSwirlCentre, maxSwirlCentre,
                    "the centre's coordinates must be between -2 and 2", string)) {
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
        if (!finite({radius, maxSpeed, cruise, accel, stopDecel, hold}, string) ||
            !within({radius}, 0.0f, maxArmRadius, "the radius must be between 0 and 2", string) ||
            !within({maxSpeed, cruise}, 0.0f, maxArmSpeed,
                    "the speeds must be between 0 and 100", string) ||
            !within({accel, stopDecel}, 0.0f, maxArmRate,
                    "the accelerations must be between 0 and 1000", string) ||
            !within({hold}, 0.0f, maxHoldTime, "the hold time must be between 0 and 3600",
                    string))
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
    // The next step one frame after this one was due, or at once when the
    // frame took longer than that.
    frameDue += SbTime(1.0 / stepsPerSecond);
    const SbTime now = SbTime::getTimeOfDay();
    if (frameDue < now)
        frameDue = now;
    sens->setTime(frameDue);
    sens->schedule();
}

float
StepAnimation(float dt)
{
    if (!(dt > 0.0f))
        dt = 0.0f;   // also a clock set back: the snow never runs backwards
    else if (dt > maxStepTime)
        dt = maxStepTime;
    // How many steps of 1/60 s this one is worth.
    const float steps = dt * stepsPerSecond;

    float agitation = 0.0f;
    if (mouseButton) {
        const float dx = (float)(mousePos[0] - mouseDownPos[0]);
        const float dy = (float)(mousePos[1] - mouseDownPos[1]);
        const float share = eased(dragEase, steps);
        dragAxis(2, downRot[2] - dragRollPerPixel * dx, share);
        dragAxis(1, downRot[1] + dragTurnPerPixel * dy, share);
        dragAxis(0, downRot[0] - dragTiltPerPixel * dy, share);
        // The pointer's travel per 1/60 s, so that the same hand shakes
        // the snow as hard at any frame rate.
        const int mx = mousePos[0] - lastMousePos[0];
        const int my = mousePos[1] - lastMousePos[1];
        const float travel = (float)(std::abs(mx) + std::abs(my));
        if (travel > 0.0f)
            agitation = steps > 0.0f ? std::min(agitationPerPixel * travel / steps, maxAgitation)
                                     : maxAgitation;
        lastMousePos = mousePos;
    } else {
        idleTheta += steps;
        // The sway repeats every swaySteps: counting round keeps the angle
        // small and exact however long the card runs.
        if (idleTheta >= swaySteps)
            idleTheta -= swaySteps * std::floor(idleTheta / swaySteps);
        const float share = eased(idleEase, steps);
        swayAxis(2, share);
        swayAxis(1, share);
        swayAxis(0, share);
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
        // The jitter is a random walk: over n steps of 1/60 s it spreads
        // by the square root of n times one step's.  The swirls gain
        // speed from each step's agitation; a longer step gains as much as
        // the steps it stands for.
        if (mouseButton)
            flakes->randomize(agitCoef * agitation * std::sqrt(steps));
        for (int i = 0; i < nSwirls; i++) {
            if (mouseButton)
                swirl[i]->attack(dt, agitation * steps);
            else
                swirl[i]->decay(dt);
            flakes->swirl(*swirl[i], dt);
        }
        flakes->fall(dt);
        flakes->limit(steps);
    }
    return agitation;
}

void
MoveIt(void* data, SoSensor* sensor)
{
    SbTime now = SbTime::getTimeOfDay();
    float dt = (float)(now - lastTime).getValue();
    lastTime = now;
    StepAnimation(dt);
    drawer->schedule();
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
SetMessageCallback(CardMessageCB* callback, void* data)
{
    messageCB = callback;
    messageData = data;
}

void
ResetCard()
{
    delete drawer;
    delete sens;
    drawer = NULL;
    sens = NULL;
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
    card::snowRandom.setSeed(SnowRandom::defaultSeed);
}
