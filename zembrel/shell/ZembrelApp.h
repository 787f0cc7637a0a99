#ifndef ZEMBREL_APP_H
#define ZEMBREL_APP_H

// ZembrelApp: the program-wide state of zembrel and the steps of its
// start-up (main.cpp runs them in order).  The menu commands use the same
// state: the remembered scene file names, the main form, the viewer and
// the world.
//
// The main form, top to bottom:
//
//   "Form" (QWidget, 520 x 510)
//   +-- menu bar           along the top edge
//   +-- piece palette      from the menu bar down to 20 % of the height
//   +-- examiner viewer    from the palette to the bottom edge

#include <Inventor/SbBasic.h>

class QFileDialog;
class QMenuBar;
class QWidget;
class SoDragger;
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

    // true after readSceneFiles met a file that exists but could not be
    // read, false after it read its files; a Save must not silently write
    // the scene shown over such a file.
    static bool sceneFileUnreadable;

    static QWidget* mainForm;
    static QWidget* palette;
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
    // scene refers to are found next to it.
    static SoSeparator* readSceneFiles(int count, char** names);

    // The form, not yet shown, and what goes into it.
    static QWidget* buildForm(QWidget* parent);
    static QMenuBar* buildMenuBar(QWidget* form);
    static QWidget* buildButtonStrip(QWidget* form, QMenuBar* menuBar);
    static SoQtExaminerViewer* buildViewer(QWidget* form, QWidget* paletteWidget);

    // The logo in the viewer's lower-left corner.
    static void addOverlayLogo(SoQtExaminerViewer* viewer);

    // Palette buttons: user data is the world.
    static void addRigidStrutCB(void* world, SoDragger*);
    static void addDoubleStrutCB(void* world, SoDragger*);
    static void addWheelCB(void* world, SoDragger*);
    static void addArrowCB(void* world, SoDragger*);
    static void addDoubleArrowCB(void* world, SoDragger*);
    static void addBellCB(void* world, SoDragger*);
    static void addRotorMotorCB(void* world, SoDragger*);

    // Name of the parts resource file.
    static const char* const resourceFileName;
};

#endif
