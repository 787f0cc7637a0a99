#include "SceneInput.h"

#include <Inventor/SbName.h>
#include <Inventor/SoDB.h>
#include <Inventor/nodes/SoSeparator.h>
#include <Inventor/SbString.h>
#include <Inventor/errors/SoReadError.h>
#include <Inventor/lists/SbStringList.h>

#include <sys/stat.h>

namespace {

// Image sizes are products of shorts; past this any image is refused, and
// a long run of shorts (a list of them) does not overflow the product.
const long long productCap = 1LL << 40;

// Where a file name may be found by the toolkit's search: the name as it
// is, then below each search folder.  False when any of them exists and is
// not a regular file, so that nothing the search might pick is a device.
bool
onlyRegularFiles(const char* fileName, std::string& offender)
{
    std::string name(fileName ? fileName : "");
    struct stat info;
    if (stat(name.c_str(), &info) == 0 && !S_ISREG(info.st_mode)) {
        offender = name;
        return false;
    }
    if (!name.empty() && name[0] == '/')
        return true;
    const SbStringList& folders = SoInput::getDirectories();
    for (int i = 0; i < folders.getLength(); i++) {
        std::string path = std::string(folders[i]->getString()) + "/" + name;
        if (stat(path.c_str(), &info) == 0 && !S_ISREG(info.st_mode)) {
            offender = path;
            return false;
        }
    }
    return true;
}

}  // namespace

SceneInput::SceneInput()
    : stackBase(static_cast<const char*>(__builtin_frame_address(0))), bufferSize(0), fileDepth(0),
      filesPushed(0), shortsInARow(0), shortProduct(1), negativeShort(false)
{}

SceneInput::~SceneInput() {}

SoSeparator*
SceneInput::readAll()
{
    SoSeparator* scene = SoDB::readAll(this);
    if (scene != nullptr && !refusal.empty()) {
        scene->ref();
        scene->unref();
        return nullptr;
    }
    return scene;
}

SbBool
SceneInput::readNode(SoNode*& node)
{
    node = nullptr;
    SbBool ok = SoDB::read(this, node);
    if (!refusal.empty()) {
        if (node != nullptr) {
            node->ref();
            node->unref();
        }
        node = nullptr;
        return FALSE;
    }
    return ok;
}

SbBool
SceneInput::refuse(const std::string& why)
{
    if (refusal.empty())
        refusal = why;
    SoReadError::post(this, "%s", why.c_str());
    return FALSE;
}

long long
SceneInput::bytesLeft() const
{
    long long size = -1;
    FILE* file = getCurFile();
    if (file != nullptr) {
        struct stat info;
        if (fstat(fileno(file), &info) == 0 && S_ISREG(info.st_mode))
            size = info.st_size;
    } else if (fromBuffer()) {
        size = (long long)bufferSize;
    }
    if (size < 0)
        return -1;
    long long read = (long long)getNumBytesRead();
    return read < size ? size - read : 0;
}

SbBool
SceneInput::openFile(const char* fileName, SbBool okIfNotFound)
{
    std::string offender;
    if (!onlyRegularFiles(fileName, offender)) {
        refusal = offender + " is not a regular file";
        if (!okIfNotFound)
            SoReadError::post(this, "%s", refusal.c_str());
        return FALSE;
    }
    return inherited::openFile(fileName, okIfNotFound);
}

void
SceneInput::setBuffer(const void* bufpointer, size_t bufsize)
{
    bufferSize = bufsize;
    inherited::setBuffer(bufpointer, bufsize);
}

SbBool
SceneInput::pushFile(const char* fileName)
{
    if (!refusal.empty())
        return FALSE;
    if (fileDepth >= maxFileDepth)
        return refuse("files included more than " + std::to_string(maxFileDepth) + " deep");
    if (filesPushed >= maxFiles)
        return refuse("more than " + std::to_string(maxFiles) + " files included");
    std::string offender;
    if (!onlyRegularFiles(fileName, offender))
        return refuse("included " + offender + " is not a regular file");
    if (!inherited::pushFile(fileName))
        return FALSE;
    fileDepth++;
    filesPushed++;
    return TRUE;
}

SbBool
SceneInput::popFile()
{
    if (fileDepth > 0)
        fileDepth--;
    return inherited::popFile();
}

SbBool
SceneInput::read(int& i)
{
    if (!refusal.empty())
        return FALSE;
    if (!inherited::read(i))
        return FALSE;
    if (shortsInARow >= 2) {
        shortsInARow = 0;
        return checkImage(i);
    }
    shortsInARow = 0;
    // In a binary file the count of a multiple-value field is the one
    // integer the toolkit sizes memory from; a plain integer field reads
    // the same way, so only a value past freeCount is weighed.
    if (isBinary() && i > freeCount) {
        long long left = bytesLeft();
        if (left < 0 || (long long)i > left / 4)
            return refuse("a count of " + std::to_string(i) + " values where " +
                          std::to_string(left < 0 ? 0 : left) + " bytes are left");
    }
    return TRUE;
}

SbBool
SceneInput::checkImage(int components)
{
    long long pixels = shortProduct;
    shortProduct = 1;
    bool negative = negativeShort;
    negativeShort = false;
    if (negative || components < 0 || components > 4)
        return refuse("an image of " + std::to_string(pixels) + " pixels of " +
                      std::to_string(components) + " components");
    // Each pixel takes at least a character of text, or its components'
    // bytes in a binary file.
    long long needed = isBinary() ? pixels * components : pixels;
    if (needed == 0)
        return TRUE;
    long long left = bytesLeft();
    if (left < 0 || needed > left)
        return refuse("an image of " + std::to_string(pixels) + " pixels where " +
                      std::to_string(left < 0 ? 0 : left) + " bytes are left");
    return TRUE;
}

SbBool
SceneInput::read(short& s)
{
    if (!refusal.empty())
        return FALSE;
    if (!inherited::read(s))
        return FALSE;
    if (shortsInARow == 0) {
        shortProduct = 1;
        negativeShort = false;
    }
    shortsInARow++;
    if (s < 0)
        negativeShort = true;
    else if (shortProduct <= productCap)
        shortProduct *= s;
    return TRUE;
}

SbBool
SceneInput::read(unsigned short& s)
{
    if (!refusal.empty())
        return FALSE;
    shortsInARow = 0;
    return inherited::read(s);
}

SbBool
SceneInput::read(unsigned int& i)
{
    if (!refusal.empty())
        return FALSE;
    shortsInARow = 0;
    return inherited::read(i);
}

SbBool
SceneInput::read(float& f)
{
    if (!refusal.empty())
        return FALSE;
    shortsInARow = 0;
    return inherited::read(f);
}

SbBool
SceneInput::read(SbString& s)
{
    if (!refusal.empty())
        return FALSE;
    shortsInARow = 0;
    return inherited::read(s);
}

SbBool
SceneInput::read(SbName& n, SbBool validIdent)
{
    if (!refusal.empty())
        return FALSE;
    shortsInARow = 0;
    // Every node begins with its type's name: the place to stop a scene
    // nested deeper than the reader's stack can take.
    const char* here = static_cast<const char*>(__builtin_frame_address(0));
    size_t used = here < stackBase ? size_t(stackBase - here) : size_t(here - stackBase);
    if (used > stackAllowance)
        return refuse("nodes nested too deep");
    if (isFileVRML1() || isFileVRML2())
        return refuse("a VRML file, not an Inventor scene");
    return inherited::read(n, validIdent);
}
