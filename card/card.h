#ifndef CARD_CARD_H
#define CARD_CARD_H

// The greeting card: a snow globe read from a scene file, swaying by
// itself, turned with the mouse, with snow inside that is shaken up,
// stirred by swirls and settles again.
//
// The program is free functions over the global state below.  The scene
// file supplies the geometry and names the places the program hooks into:
//
//   "dome"        a group; the turn of the globe (rotz, rotx, roty) is
//                 appended to it and acts on everything traversed after it
//   "silhouette"  a group; the exact inverse turn (unroty, unrotx, unrotz)
//                 is appended, so what follows stays fixed on the screen
//   "flakes"      a callback node (optional) that draws the snow
//
// Info nodes anywhere in the scene tune the snow; the first word of the
// string says what the numbers after it mean:
//
//   nflakes N                 number of flakes
//   fall MIN RANGE            fall speeds (units per second)
//   coefs AGIT                strength of the shaking
//   swirl X Y Z               a new swirl centred there (at most 12)
//   arm AXIS RADIUS MAX CRUISE ACCEL STOP HOLD
//                             an arm for the swirl declared last
//   maskmode C D T Z          GL colour writes, depth writes, depth test
//                             (LEQUAL or ALWAYS), depth clear value 1.0,
//                             each 0 or 1, set at that place in the scene
//
// Numbers the snow cannot use (see the bounds below) refuse their string
// with a message, as do strings short of numbers.

#include "flakeset.h"

#include <Inventor/SbTime.h>
#include <Inventor/SbVec2s.h>
#include <Inventor/SbVec3f.h>

#include <string>

class QWidget;
class SoAction;
class SoAlarmSensor;
class SoCallback;
class SoEventCallback;
class SoGroup;
class SoIdleSensor;
class SoPath;
class SoQtRenderArea;
class SoRotationXYZ;
class SoSensor;
class SoSeparator;

// Idle sway of one axis: angles in radians, frequency and phase in
// quarter turns.
struct IdleCoef {
    float amplitude;
    float frequency;
    float phase;
    float offset;
};

enum { maxSwirls = 12 };

// Longest first word of an info string.
enum { maxInfoWord = 63 };

// Packed bits of a "maskmode" info string.
enum {
    maskColour = 8,      // colour writes on (else off)
    maskDepthWrite = 4,  // depth writes on (else off)
    maskDepthTest = 2,   // depth test LEQUAL (else ALWAYS)
    maskClearDepth = 1   // depth clear value 1.0 (else left alone)
};

// Largest number of flakes a scene may ask for.
enum { maxFlakes = 200000 };

// What the snow can use of the other numbers of the info strings; a string
// with a number outside these bounds is refused with a message.  Lengths
// are in globe units (the glass has radius 1), speeds per second, arm
// speeds in quarter turns.
const float maxFallSpeed = 10.0f;    // "fall": each number in [0, 10]
const float maxAgitCoef = 10.0f;     // "coefs": in [0, 10]
const float maxSwirlCentre = 2.0f;   // "swirl": each coordinate in [-2, 2]
const float maxArmRadius = 2.0f;     // "arm" radius: in [0, 2]
const float maxArmSpeed = 100.0f;    // "arm" top and cruise speeds: in [0, 100]
const float maxArmRate = 1000.0f;    // "arm" accelerations: in [0, 1000]
const float maxHoldTime = 3600.0f;   // "arm" hold time: in [0, 3600] seconds

// Most nodes one traversal of a scene may visit.
const long maxTraversal = 10000000;

// The animation's clock.  The rules of a step (the easing of the turn,
// the sway, the shaking) are written for steps of 1/60 s; a step of
// another length applies them in proportion, so the card looks the same
// at any frame rate.  Frames come no more often than stepsPerSecond, and
// a step never covers more than maxStepTime (after a stall the card goes
// on rather than catching up at once).
const float stepsPerSecond = 60.0f;
const float maxStepTime = 0.1f;

// The idle sway's cycle, in steps: every axis turns its whole sine wave
// (four quarter turns at 0.01 per step) in it.
const float swaySteps = 400.0f;

extern std::string cmdName;
extern std::string cardFileName;
extern QWidget* mainWindow;
extern SoQtRenderArea* renderArea;
extern SoSeparator* root;
extern SoRotationXYZ *rotx, *roty, *rotz;
extern SoRotationXYZ *unrotx, *unroty, *unrotz;
extern SoCallback* flakeCB;
extern FlakeSet* flakes;
extern Swirl* swirl[maxSwirls];
extern int nSwirls;
extern int nPoints;
extern float fallMin;
extern float fallRange;
extern float agitCoef;
extern int mouseButton;
extern SbVec2s mousePos, lastMousePos, mouseDownPos;
extern SbVec3f curRot;
extern SbVec3f downRot;
extern SbVec3f rotHiLim;
extern SbVec3f rotLoLim;
extern float idleTheta;
extern const IdleCoef ic[3];
extern SbTime lastTime;
extern SoIdleSensor* drawer;
extern SoAlarmSensor* sens;

// cmdName = argv[0]; cardFileName = argv[1], else "./card.iv".
void ParseArgs(int argc, char** argv);

// The toolkit, the window "Season's Greetings" and its render area.
void InitRenderArea();

// Reads the scene and starts the animation.  A scene that cannot be
// opened or read, or that lacks "dome" or "silhouette", ends the program
// with a message and status 1.
void SetupFile(const char* path);

// Interprets the info node at the tail of the path.
void ParseInfo(SoPath* path);

// Event callback for mouse-button and pointer-motion events.
void HandleMouse(void* data, SoEventCallback* node);

// The animation's sensors.  MoveIt makes one step of the time since the
// last one and has the frame drawn; DrawIt renders it and sets the alarm
// for the next step one frame (1/stepsPerSecond) after this one was due,
// so the card draws no more frames than that, and fewer when a frame
// takes longer.
void DrawIt(void* data, SoSensor* sensor);
void MoveIt(void* data, SoSensor* sensor);

// Callback of the "flakes" node; data is the FlakeSet.
void DrawFlakes(void* data, SoAction* action);

// Callback of the nodes made by "maskmode"; data holds the packed bits.
void MaskMode(void* data, SoAction* action);

// --- The pieces SetupFile, ParseInfo and MoveIt are made of. ---

// Reads the scene file: the scene, or NULL when the file cannot be opened
// ("Can't open scene file ...") or read ("Error reading scene file ...").
// A scene with a node inside itself, or one whose traversal would visit
// more than maxTraversal nodes (shared nodes counted each time they are
// reached), counts as unreadable: every frame traverses it.  Every scene
// the card shows is read here.
SoSeparator* ReadScene(const char* path);

// SetupFile without the animation: root, mouse callback, the scene, the
// turns, the info strings and the flakes.  Returns FALSE, with the
// message, when the scene cannot be used; what was built is left for
// ResetCard.
bool BuildScene(const char* path);

// Interprets one info string; group is the group holding the info node
// (where "maskmode" appends its callback), or NULL.  Returns whether the
// string was used.  Strings with other first words are ignored quietly;
// strings that cannot be used as written are reported.
bool ParseInfoString(const char* string, SoGroup* group);

// One animation step of dt seconds (taken within [0, maxStepTime])
// without rescheduling: the rotation, then the snow.  Returns the
// agitation of the step: the pointer's travel since the last step at
// 0.003 per pixel per 1/60 s, at most 1 (0 when not dragging).
float StepAnimation(float dt);

// Where the card's messages about its scene go: standard error, unless a
// function is set (tests and fuzz targets collect them).  NULL restores
// standard error.
typedef void CardMessageCB(void* data, const char* message);
void SetMessageCallback(CardMessageCB* callback, void* data);

// Releases the scene, the snow and the swirls and returns every global
// (and the snow's random numbers) to its starting value.
void ResetCard();

#endif
