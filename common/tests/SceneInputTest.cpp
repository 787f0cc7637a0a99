// The scene input's refusals: what the toolkit's reader would hang, crash
// or run out of memory on gets a read error, and ordinary scenes read as
// they do through the toolkit's own input.

#include "SceneInput.h"

#include <Inventor/SoDB.h>
#include <Inventor/SoOutput.h>
#include <Inventor/actions/SoWriteAction.h>
#include <Inventor/errors/SoReadError.h>
#include <Inventor/nodes/SoSeparator.h>

#include <gtest/gtest.h>

#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <string>
#include <unistd.h>
#include <vector>

namespace {

// Shared by the tests: the handler appends to it and SetUp empties it, so a test sees its own
// errors only.
std::vector<std::string> readErrors;

void
collectReadError(const SoError* error, void*)
{
    // Copies the text, because the error object is only lent to the handler for the call.
    readErrors.push_back(error->getDebugString().getString());
}

// A scene as the ASCII text the toolkit writes, for comparing reads.
std::string
asText(SoNode* node)
{
    SoOutput out;
    // The buffer must come from malloc because SoOutput grows it with realloc. Growing can move
    // it, so the address to read and free is the one getBuffer reports at the end, not the one
    // passed in here.
    out.setBuffer(std::malloc(1024), 1024, std::realloc);
    SoWriteAction write(&out);
    write.apply(node);
    void* buffer = nullptr;
    size_t size = 0;
    out.getBuffer(buffer, size);
    std::string text(static_cast<char*>(buffer), size);
    std::free(buffer);
    return text;
}

// The scene of an ASCII text, written in the toolkit's binary format.
std::string
asBinary(const std::string& ascii)
{
    SoInput in;
    in.setBuffer(ascii.data(), ascii.size());
    SoSeparator* scene = SoDB::readAll(&in);
    EXPECT_NE(scene, nullptr) << ascii;
    if (scene == nullptr)
        return "";
    scene->ref();
    SoOutput out;
    out.setBuffer(std::malloc(1024), 1024, std::realloc);
    out.setBinary(TRUE);
    SoWriteAction write(&out);
    // A scene with one child is written as that child alone: the text with a single Texture2 comes
    // back from reading inside a separator, and the binary then holds just the texture. Scenes
    // with several children are written whole, separator included.
    write.apply(scene->getNumChildren() == 1 ? scene->getChild(0) : scene);
    void* buffer = nullptr;
    size_t size = 0;
    out.getBuffer(buffer, size);
    std::string bytes(static_cast<char*>(buffer), size);
    std::free(buffer);
    scene->unref();
    return bytes;
}

// Overwrites the big-endian word that follows a field name in a binary
// scene: the field's value count.
std::string
withCount(std::string binary, const std::string& field, uint32_t count)
{
    // The zero byte in the search keeps a longer name that merely begins with the same letters
    // from matching.
    std::string::size_type at = binary.find(field + std::string(1, '\0'));
    EXPECT_NE(at, std::string::npos) << field;
    // Rounds the name and its zero byte up to four: "rgb" gives (3 + 4) / 4 * 4 = 4, and a
    // five-letter name gives 8.
    at += (field.size() + 4) / 4 * 4;  // names are padded to whole words
    for (int i = 0; i < 4; i++)
        binary[at + i] = char((count >> (24 - 8 * i)) & 0xff);
    return binary;
}

class SceneInputTest : public ::testing::Test {
  protected:
    // Runs once before the first test, since node classes must be initialised before a scene is
    // read or built.
    static void SetUpTestSuite() { SoDB::init(); }

    void SetUp() override
    {
        readErrors.clear();
        SoReadError::setHandlerCallback(collectReadError, nullptr);
        // mkdtemp replaces the X's in place, so the pattern has to be a writable array and not a
        // string literal.
        char pattern[] = "/tmp/sceneinput-XXXXXX";
        ASSERT_NE(mkdtemp(pattern), nullptr);
        dir = pattern;
    }

    void TearDown() override
    {
        SoReadError::setHandlerCallback(nullptr, nullptr);
        std::string cmd = "rm -rf '" + dir + "'";
        ASSERT_EQ(std::system(cmd.c_str()), 0);
    }

    std::string write(const std::string& name, const std::string& bytes)
    {
        std::string path = dir + "/" + name;
        // The temporary stream closes at the end of the statement, so the file is complete before
        // its path is returned. Binary mode keeps the bytes unchanged.
        std::ofstream(path, std::ios::binary) << bytes;
        return path;
    }

    // Reads a file through the scene input; the scene (referenced) or null.
    SoSeparator* readFile(const std::string& path, SceneInput& in)
    {
        // A refusal on opening and one while reading both end in null. The caller owns the input,
        // so it can still ask for the reason afterwards.
        if (!in.openFile(path.c_str()))
            return nullptr;
        SoSeparator* scene = in.readAll();
        if (scene)
            scene->ref();
        return scene;
    }

    std::string dir;
};

const char* const colours =
    "#Inventor V2.1 ascii\n"
    "Separator { BaseColor { rgb [1 0 0, 0 1 0, 0 0 1] } Cube { } }\n";

TEST_F(SceneInputTest, ABinaryCountThatTheFileCannotHoldIsAReadError)
{
    const std::string binary = asBinary(colours);
    // Each colour takes 12 bytes, so 2^30 of them make exactly 3 * 2^32 bytes, which wraps to 0 in
    // 32-bit arithmetic. 2^24 colours (192 MiB) do not wrap but are still far more than this small
    // file holds. The list thus covers counts that overflow and counts that are merely too large.
    for (uint32_t count : {0x7fffffffu, 1u << 30, 1u << 29, 1u << 24, (1u << 20) + 1}) {
        SceneInput in;
        readErrors.clear();
        SoSeparator* scene = readFile(write("count.iv", withCount(binary, "rgb", count)), in);
        EXPECT_EQ(scene, nullptr) << count;
        // A position of 0 means the refusal begins with this text; what follows it is left open.
        EXPECT_EQ(in.getRefusal().find("a count of " + std::to_string(count) + " values"), 0u)
            << in.getRefusal();
        // The refusal is the first complaint; the toolkit adds its own after.
        ASSERT_FALSE(readErrors.empty()) << count;
        EXPECT_NE(readErrors[0].find(in.getRefusal()), std::string::npos) << readErrors[0];
        if (scene)
            scene->unref();
    }
}

TEST_F(SceneInputTest, OrdinaryScenesReadAsThroughTheToolkitsOwnInput)
{
    const std::string included = write("part.iv", "#Inventor V2.1 ascii\nSphere { radius 2 }\n");
    const std::string ascii =
        "#Inventor V2.1 ascii\n"
        "Separator {\n"
        "  Switch { whichChild 0 Info { string \"hello\" } }\n"
        "  Texture2 { image 2 2 3 0xff0000 0x00ff00 0x0000ff 0xffffff }\n"
        "  Coordinate3 { point [0 0 0, 1 0 0, 1 1 0] }\n"
        "  DrawStyle { linePattern 0xf0f0 }\n"
        "  IndexedFaceSet { coordIndex [0, 1, 2, -1] }\n"
        "  File { name \"" +
        included +
        "\" }\n"
        "}\n";
    // The same comparison runs for ASCII, for its binary form and for a second binary scene with a
    // list of several colours.
    for (const std::string& bytes : {ascii, asBinary(ascii), asBinary(colours)}) {
        const std::string path = write("scene.iv", bytes);
        SoInput plain;
        ASSERT_TRUE(plain.openFile(path.c_str()));
        SoSeparator* expected = SoDB::readAll(&plain);
        ASSERT_NE(expected, nullptr);
        expected->ref();
        SceneInput in;
        SoSeparator* scene = readFile(path, in);
        ASSERT_NE(scene, nullptr) << in.getRefusal();
        EXPECT_EQ(in.getRefusal(), "");
        // Both scenes go through the same writer, so a difference in the text means a difference
        // in what was read.
        EXPECT_EQ(asText(scene), asText(expected));
        scene->unref();
        expected->unref();
    }
    // The list is not cleared inside the loop, so this covers all the reads above, through either
    // input.
    EXPECT_TRUE(readErrors.empty());
}

TEST_F(SceneInputTest, AnImageLargerThanTheFileIsAReadError)
{
    // 32767 * 32767 * 4 is 4294705156 bytes, just under 2^32, while the file supplies a single
    // pixel value.
    const std::string image = "#Inventor V2.1 ascii\nTexture2 { image 32767 32767 4 0xff }\n";
    const std::string binary = asBinary("#Inventor V2.1 ascii\nTexture2 { image 1 1 4 0xff }\n");
    std::string wide = binary;
    // width and height are the two words behind "image"
    std::string::size_type at = wide.find(std::string("image") + '\0') + 8;
    // Sets the third byte of each big-endian word, so a size of 1 becomes 0x7f01, or 32513, in
    // both directions.
    wide[at + 2] = wide[at + 6] = char(0x7f);
    // The middle case has a small width and height, but 2 * 2 * 99 = 396 bytes is still more than
    // the file's length.
    for (const std::string& bytes :
         {image, std::string("#Inventor V2.1 ascii\nTexture2 { image 2 2 99 0xff }\n"), wide}) {
        SceneInput in;
        SoSeparator* scene = readFile(write("image.iv", bytes), in);
        EXPECT_EQ(scene, nullptr);
        EXPECT_EQ(in.getRefusal().find("an image of "), 0u) << in.getRefusal();
        if (scene)
            scene->unref();
    }
}

TEST_F(SceneInputTest, IncludedDevicesAndEndlessIncludesAreReadErrors)
{
    // The path is absolute and known before the file exists, so the file can name itself.
    const std::string self = dir + "/self.iv";
    write("self.iv", "#Inventor V2.1 ascii\nSeparator { File { name \"" + self + "\" } }\n");
    // Each file includes the next one twice: 2^10 reads if nothing stopped it.
    for (int i = 0; i < 10; i++)
        write("twice" + std::to_string(i) + ".iv",
              "#Inventor V2.1 ascii\nSeparator { File { name \"" + dir + "/twice" +
                  std::to_string(i + 1) + ".iv\" } File { name \"" + dir + "/twice" +
                  std::to_string(i + 1) + ".iv\" } }\n");
    write("twice10.iv", "#Inventor V2.1 ascii\nCube { }\n");
    // The write() calls in the table create their files while it is being built, before the loop
    // reads the first one.
    struct {
        std::string path;
        std::string refusal;
    } cases[] = {
        {write("zero.iv", "#Inventor V2.1 ascii\nFile { name \"/dev/zero\" }\n"),
         "included /dev/zero is not a regular file"},
        {write("folder.iv", "#Inventor V2.1 ascii\nFile { name \"" + dir + "\" }\n"),
         "included " + dir + " is not a regular file"},
        {self, "files included more than 16 deep"},
        {dir + "/twice0.iv", "more than 64 files included"},
    };
    // The file including itself grows by one level per file, so it meets the depth limit of 16
    // before the count of 64. The doubling chain is only ten includes deep, so there it is the
    // total that stops it.
    for (auto& c : cases) {
        SceneInput in;
        SoSeparator* scene = readFile(c.path, in);
        EXPECT_EQ(scene, nullptr) << c.path;
        EXPECT_EQ(in.getRefusal(), c.refusal);
        if (scene)
            scene->unref();
    }
    // Files read one after another are not nested, however many.
    std::string flat = "#Inventor V2.1 ascii\nSeparator {";
    // Forty is above the depth limit and below the total limit, so this reads only if the depth
    // falls again when an included file ends.
    for (int i = 0; i < 40; i++)
        flat += " File { name \"" + dir + "/twice10.iv\" }";
    SceneInput sequence;
    SoSeparator* scene = readFile(write("flat.iv", flat + " }\n"), sequence);
    ASSERT_NE(scene, nullptr) << sequence.getRefusal();
    // One child for each File node: the file's only top-level separator is returned itself, not
    // wrapped in another.
    EXPECT_EQ(scene->getNumChildren(), 40);
    scene->unref();

    // TRUE tells openFile that a missing file is acceptable. A device is refused all the same, and
    // the reason is recorded.
    SceneInput device;
    EXPECT_FALSE(device.openFile("/dev/zero", TRUE));
    EXPECT_EQ(device.getRefusal(), "/dev/zero is not a regular file");
}

TEST_F(SceneInputTest, NestingDeeperThanTheReaderCanTakeIsAReadError)
{
    std::string deep = "#Inventor V2.1 ascii\n";
    // The reader descends one level of calls for each nested node, so this depth would exhaust the
    // stack if nothing stopped it. The text itself is only about 2.4 MB.
    const int levels = 200000;
    for (int i = 0; i < levels; i++)
        deep += "Separator {";
    deep += std::string(levels, '}') + "\n";
    SceneInput in;
    SoSeparator* scene = readFile(write("deep.iv", deep), in);
    EXPECT_EQ(scene, nullptr);
    EXPECT_EQ(in.getRefusal(), "nodes nested too deep");
    if (scene)
        scene->unref();

    // A nesting as deep as any real scene reads.
    std::string fifty = "#Inventor V2.1 ascii\n";
    // Guards the other side: a depth limit set below fifty would fail here.
    for (int i = 0; i < 50; i++)
        fifty += "Separator {";
    fifty += std::string(50, '}') + "\n";
    SceneInput ok;
    scene = readFile(write("fifty.iv", fifty), ok);
    ASSERT_NE(scene, nullptr) << ok.getRefusal();
    scene->unref();
}

TEST_F(SceneInputTest, VrmlFilesAreReadErrors)
{
    // P's body contains P itself, so expanding it would never end. The expected refusal names the
    // file format and not the nesting, so it does not depend on how the prototype is written.
    const std::string proto = "#VRML V2.0 utf8\nPROTO P [] { Group { children [ P {} ] } }\nP {}\n";
    SceneInput in;
    SoSeparator* scene = readFile(write("proto.wrl", proto), in);
    EXPECT_EQ(scene, nullptr);
    EXPECT_EQ(in.getRefusal(), "a VRML file, not an Inventor scene");
    if (scene)
        scene->unref();
}

TEST_F(SceneInputTest, ABufferIsWeighedByItsOwnSize)
{
    const std::string binary = withCount(asBinary(colours), "rgb", 0x7fffffffu);
    SceneInput in;
    // SoInput reads from the caller's memory, so the string must outlive the reading. There is no
    // file to measure here; the size passed in is what the count is held against.
    in.setBuffer(binary.data(), binary.size());
    EXPECT_EQ(in.readAll(), nullptr);
    EXPECT_EQ(in.getRefusal().find("a count of 2147483647 values"), 0u) << in.getRefusal();

    // The same scene with its true count reads from a buffer, so the refusal above is due to the
    // altered count alone.
    const std::string good = asBinary(colours);
    SceneInput plain;
    plain.setBuffer(good.data(), good.size());
    SoSeparator* scene = plain.readAll();
    ASSERT_NE(scene, nullptr);
    // Taking and dropping a reference deletes the scene, which nobody else holds.
    scene->ref();
    scene->unref();
}

}  // namespace
