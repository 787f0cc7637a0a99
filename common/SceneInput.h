#ifndef INV_SCENE_INPUT_H
#define INV_SCENE_INPUT_H

// The input every program reads scene files through: an SoInput that
// refuses, with a read error, what the toolkit's reader would otherwise
// hang, crash or exhaust memory on.  Use it wherever an SoInput would be:
//
//   SceneInput in;
//   if (in.openFile(name)) scene = in.readAll();
//
// Once a read is refused, every further read of the input fails, and
// readAll() and readNode() return nothing even where the toolkit would
// have kept what it read before the refusal.
// What it refuses, each checked as the toolkit reads:
// - a value count of a binary multiple-value field that the bytes left in
//   the file cannot hold (every binary value takes at least one 4-byte
//   word); the toolkit sizes the field from the count before it reads a
//   value, and a count near 2^31 keeps it looping for ever;
// - an image field whose width x height (x components, in binary files)
//   needs more bytes than are left: the toolkit allocates the pixels first;
// - nesting of nodes deeper than the reader's stack allowance (each level
//   of a scene is a few nested calls in the toolkit's reader);
// - File nodes naming anything but a regular file (a device or pipe reads
//   for ever or blocks), nested more than maxFileDepth deep, or more than
//   maxFiles in one read;
// - VRML files: the programs read Inventor scenes, and VRML brings
//   prototypes that the toolkit expands without a bound.
//
// The stack allowance is measured from where the input was constructed, so
// construct it in the function that reads.

#include <Inventor/SoInput.h>

class SoNode;
class SoSeparator;

#include <cstddef>
#include <string>

class SceneInput : public SoInput {
  public:
    typedef SoInput inherited;

    SceneInput();
    ~SceneInput() override;

    // SoDB::readAll and SoDB::read through this input; null (FALSE) after a
    // refusal as after any read error.  The scene comes unreferenced.
    SoSeparator* readAll();
    SbBool readNode(SoNode*& node);

    // Why the last read was refused, or "" when nothing was.
    const std::string& getRefusal() const { return refusal; }

    // Opens a regular file only: a device, pipe or folder is refused.
    SbBool openFile(const char* fileName, SbBool okIfNotFound = FALSE) override;
    void setBuffer(const void* bufpointer, size_t bufsize) override;

    SbBool pushFile(const char* fileName) override;

    using SoInput::read;
    SbBool read(int& i) override;
    SbBool read(short& s) override;
    SbBool read(unsigned short& s) override;
    SbBool read(unsigned int& i) override;
    SbBool read(float& f) override;
    SbBool read(SbString& s) override;
    SbBool read(SbName& n, SbBool validIdent = FALSE) override;

    // A count of binary values above this is taken only when the bytes
    // left can hold it; below it any count is cheap to allocate.
    static const int freeCount = 1 << 20;
    static const int maxFileDepth = 16;
    static const int maxFiles = 64;
    // Stack the reader may use below the point of construction.
    static const size_t stackAllowance = 2 * 1024 * 1024;

  protected:
    SbBool popFile() override;

  private:
    // Marks the read refused: posts a read error with the reason.
    SbBool refuse(const std::string& why);
    // Bytes of the current file or buffer not read yet, or -1 if unknown.
    long long bytesLeft() const;
    // Checks an image's size once its component count is read.
    SbBool checkImage(int components);

    std::string refusal;
    const char* stackBase;
    size_t bufferSize;
    int fileDepth;
    int filesPushed;
    // Short values read one after another: the dimensions of an image
    // field are read as shorts right before its component count.
    int shortsInARow;
    long long shortProduct;
    bool negativeShort;
};

#endif
