#ifndef INV_DATA_FILE_H
#define INV_DATA_FILE_H

// Finds the programs' data files (sounds, scenes, resource and help files).
//
// Data files are named relative to the working directory, and that is
// where they are looked for first.  A program installed elsewhere finds its
// own copies in its installed data folder, and the environment variable
// INVENTORIUM_DATA_DIR may name one more folder to search before that.

#include <string>

class DataFile {
  public:
    // The path under which a relative name can be opened: the name itself
    // when it exists below the working directory (or is absolute), else
    // the first copy found in the data folders, else the name unchanged so
    // that the caller's own "can't open" message names what was asked for.
    static std::string find(const std::string& name);

    // Like find(), as a C string that stays valid for the rest of the run.
    static const char* findPath(const char* name);

    // The installed data folder of the calling program ("" if unknown).
    static const char* installedDir();

    // Set the installed data folder; each program does this once at
    // start-up from its compiled-in location.
    static void setInstalledDir(const char* dir);

  private:
    static bool exists(const std::string& path);
};

// The compiled-in data folder of the program being built.
#ifdef INV_DATA_DIR
#define INV_INSTALLED_DATA_DIR INV_DATA_DIR
#else
#define INV_INSTALLED_DATA_DIR ""
#endif

#endif
