#include "DataFile.h"

#include <cstdlib>
#include <deque>
#include <mutex>
#include <sys/stat.h>

namespace {
std::string& installedDirectory()
{
    static std::string dir;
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
    installedDirectory() = dir ? dir : "";
}
