#ifndef ZEMBREL_APP_H
#define ZEMBREL_APP_H

// ZembrelApp: the program-wide state of zembrel and the steps of its
// start-up (main.cpp runs them in order).  The menu commands (ZembrelMenus)
// use the same state: the remembered scene file names, the main form, the
// viewer and the world.
//
// The main form, top to bottom:
//
//   "Form" (QWidget, 520 x 510)
//   +-- menu bar           along the top edge
//   +-- piece palette      from the menu bar down to 20 % of the height
//   +-- examiner viewer    from the palette to the bottom edge

#include "PieceKinds.h"

#include <Inventor/draggers/SoDragger.h>

class ButtonStrip;
class QFileDialog;
class QMenuBar;
class QWidget;
class SoQtExaminerViewer;
class SoSeparator;
class WorldInfo;

class ZembrelApp {
  public:
    // --- program-wide state; created at start-up, kept until exit ---

    // false after -q; the initial state of the sound switch.
    static bool audioWanted;
    // The remembered scene file names, in command-line order.  The array
    // always has room for one name, since Open and Save As keep one.
    static int sceneFileCount;
    static char** sceneFileNames;

    // true while the one remembered file exists but could not be read (at
    // start-up); Save then refuses to write the scene shown over it.  Open
    // and Save As of another file clear it.
    static bool sceneFileUnreadable;
    // true when the last readSceneFiles met a file that exists but could
    // not be read (as against one that does not exist, which Save creates).
    static bool lastReadUnreadable;

    static QWidget* mainForm;
    static ButtonStrip* palette;
    static SoQtExaminerViewer* viewer;
    static WorldInfo* world;
    static QFileDialog* fileDialog;   // made on first use by the menus

    // The parts resource scene, referenced for the whole run so that its
    // named nodes stay alive; null if it could not be read.
    static SoSeparator* resources;

    // The form's size when it is built, in pixels.
    static const int formWidth = 520;
    static const int formHeight = 510;
    // Where the palette ends, in percent of the form's height.
    static const int paletteBottomPercent = 20;

    // --- start-up steps ---

    // Options -h (usage, exit) and -q (no sound); any other option prints
    // the usage and exits.  The remaining arguments are the scene files.
    static void parseCommandLine(int argc, char** argv);

    // The usage text on standard error, then exit status 0.
    static void printUsage(const char* programName);

    // Reads the parts resource file into `resources`.  A missing or
    // unreadable file is reported on standard error; start-up goes on.
    static void readResources();

    // Reads one or more Inventor files into one scene (unreferenced), or
    // null with a message on standard error.  No names: null, no message.
    // Each file's folder is put first in the search path so that files the
    // scene refers to are found next to it.  A file the toolkit complains
    // about while reading (a broken binary body reads as an empty scene)
    // counts as unreadable.
    static SoSeparator* readSceneFiles(int count, char** names);

    // The form, not yet shown, and what goes into it.
    static QWidget* buildForm(QWidget* parent);
    static QMenuBar* buildMenuBar(QWidget* form);
    static ButtonStrip* buildButtonStrip(QWidget* form, QMenuBar* menuBar);
    // The viewer starts ready to work on the pieces (Escape, or its
    // arrow and hand buttons, switch between that and turning the view).
    static SoQtExaminerViewer* buildViewer(QWidget* form, QWidget* paletteWidget);

    // The logo in the viewer's lower-left corner.
    static void addOverlayLogo(SoQtExaminerViewer* viewer);

    // The seven piece buttons, left to right, each adding a new piece of
    // its kind to the world.
    static void fillPalette(ButtonStrip* strip, WorldInfo* world);
    // A palette icon: an unpickable miniature of a piece of the kind.
    static SoSeparator* makeIcon(PieceKinds::Kind kind, SoNode* pickStyle);

    // Palette buttons: user data is the world.  One callback per kind.
    template <PieceKinds::Kind kind>
    static void addPieceCB(void* world, SoDragger*);
    static SoDraggerCB* paletteCallback(PieceKinds::Kind kind);
    static SoDraggerCB* const addRigidStrutCB;
    static SoDraggerCB* const addDoubleStrutCB;
    static SoDraggerCB* const addWheelCB;
    static SoDraggerCB* const addArrowCB;
    static SoDraggerCB* const addDoubleArrowCB;
    static SoDraggerCB* const addBellCB;
    static SoDraggerCB* const addRotorMotorCB;

    // Name of the parts resource file.
    static const char* const resourceFileName;
};

#endif
