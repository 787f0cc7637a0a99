#include "DataFile.h"

#include <climits>
#include <cstdlib>
#include <deque>
#include <mutex>
#include <sys/stat.h>
#include <unistd.h>

// INV_DATA_FROM_BIN: where the install rules put the data root, relative
// to the folder of the programs ("../share/inventorium").
#ifndef INV_DATA_FROM_BIN
#error "INV_DATA_FROM_BIN is defined by the build"
#endif

namespace {
std::string
runningExecutable()
{
    char path[PATH_MAX];
    ssize_t n = ::readlink("/proc/self/exe", path, sizeof(path));
    if (n <= 0 || n >= ssize_t(sizeof(path)))
        return "";
    return std::string(path, size_t(n));
}

std::string& installedDirectory()
{
    static std::string dir = DataFile::installedDirFor(runningExecutable());
    return dir;
}

std::mutex& pathLock()
{
    static std::mutex lock;
    return lock;
}
} // namespace

bool
DataFile::exists(const std::string& path)
{
    struct stat st;
    return ::stat(path.c_str(), &st) == 0;
}

std::string
DataFile::find(const std::string& name)
{
    if (name.empty() || name[0] == '/' || exists(name))
        return name;

    const char* extra = std::getenv("INVENTORIUM_DATA_DIR");
    const std::string dirs[] = {extra ? extra : "", installedDirectory()};
    for (const std::string& dir : dirs) {
        if (dir.empty())
            continue;
        std::string candidate = dir + "/" + name;
        if (exists(candidate))
            return candidate;
    }
    return name;
}

const char*
DataFile::findPath(const char* name)
{
    // Paths are kept for the run: callers hand them to C interfaces that
    // hold on to the pointer.  A deque never moves its elements.
    static std::deque<std::string> kept;
    std::string path = find(name ? name : "");
    std::lock_guard<std::mutex> guard(pathLock());
    for (const std::string& p : kept)
        if (p == path)
            return p.c_str();
    kept.push_back(path);
    return kept.back().c_str();
}

const char*
DataFile::installedDir()
{
    return installedDirectory().c_str();
}

void
DataFile::setInstalledDir(const char* dir)
{
    installedDirectory() = dir ? dir : installedDirFor(runningExecutable());
}

std::string
DataFile::installedDirFor(const std::string& exe)
{
    size_t slash = exe.rfind('/');
    if (slash == std::string::npos || slash + 1 == exe.size())
        return "";
    // The executable's path is canonical (no links, no "." or ".."), so
    // going up by name is the same as following "..".
    std::string dir = exe.substr(0, slash);
    std::string rel = INV_DATA_FROM_BIN;
    while (rel.compare(0, 3, "../") == 0 && !dir.empty()) {
        dir.erase(dir.rfind('/'));
        rel.erase(0, 3);
    }
    return dir + "/" + rel + "/" + exe.substr(slash + 1);
}
