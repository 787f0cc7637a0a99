#ifndef RINKDUEL_GAMEFILES_H
#define RINKDUEL_GAMEFILES_H

// The game's scene files ("data/startup.iv", "data/arena.iv",
// "data/scoreboard.iv") and the named nodes and engines in them that the
// player's program drives.
//
// Every scene file is read through read(), the one place where the game
// turns a file into a scene, with the programs' shared guarded input.  Named things are looked up among everything
// read so far (the toolkit keeps names globally); a name that is missing,
// or names something of the wrong kind, is reported on standard error
// with the name and the kind wanted.  Nothing here ends the program: the
// caller decides, because the player leaves the game before it exits.

#include <Inventor/SoType.h>

class SoEngine;
class SoField;
class SoMFString;
class SoSFFloat;
class SoNode;
class SoSeparator;
class SoSFTrigger;

class GameFiles {
  public:
    // The scene of a file named relative to the working directory (or
    // found as an installed data file), unreferenced; nullptr after
    // "can't open NAME" or "can't read file NAME" on standard error.
    static SoSeparator* read(const char* name);

    // The node of that name and type (or a type derived from it), or
    // nullptr after the report.
    static SoNode* findNode(const char* name, SoType type, const char* kind);

    template <class T>
    static T* find(const char* name, const char* kind)
    {
        return static_cast<T*>(findNode(name, T::getClassTypeId(), kind));
    }

    // A node with a text (an SoMFString field named "string"), or nullptr
    // after the report.
    static SoMFString* findText(const char* name);

    // The angle of a rotation node (an SoSFFloat field named "angle", as
    // SoRotationXYZ has), or nullptr after the report.
    static SoSFFloat* findAngle(const char* name);

    // The engine of that name and type, or nullptr after the report.
    static SoEngine* findEngine(const char* name, SoType type, const char* kind);

    template <class T>
    static T* findEngine(const char* name, const char* kind)
    {
        return static_cast<T*>(findEngine(name, T::getClassTypeId(), kind));
    }

    // The trigger input of an engine of that name (any engine with an
    // SoSFTrigger input named "trigger"), or nullptr after the report.
    static SoSFTrigger* findTrigger(const char* name);

    // Says that name is missing or is not what was wanted.
    static void reportMissing(const char* name, const char* kind);
};

#endif
