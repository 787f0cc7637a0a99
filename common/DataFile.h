#ifndef INV_DATA_FILE_H
#define INV_DATA_FILE_H

// Finds the programs' data files (sounds, scenes, resource and help files).
//
// Data files are named relative to the working directory, and that is
// where they are looked for first.  A program installed elsewhere finds its
// own copies in its installed data folder, and the environment variable
// INVENTORIUM_DATA_DIR may name one more folder to search before that.
//
// The installed data folder lies at a fixed place relative to the program's
// executable, share/inventorium/<program> beside its bin folder, so an
// installed tree works wherever it was installed or moved to.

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

    // The installed data folder of the running program: <folder of the
    // executable>/<path from bin to the data root>/<executable's name>
    // ("" when the executable cannot be found).
    static const char* installedDir();

    // Looks in `dir` instead of the installed data folder; nullptr goes
    // back to the folder beside the executable.
    static void setInstalledDir(const char* dir);

    // The installed data folder of the program whose executable has the
    // canonical path `exe`.
    static std::string installedDirFor(const std::string& exe);

  private:
    static bool exists(const std::string& path);
};

#endif
