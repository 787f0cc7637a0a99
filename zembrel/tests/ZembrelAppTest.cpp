// Start-up helpers without a window: the command line, the resource file
// and the scene files, with the exact messages a user sees.

#include "Axle.h"
#include "ZembrelApp.h"
#include "ZembrelClasses.h"

#include <Inventor/SoDB.h>
#include <Inventor/SoInput.h>
#include <Inventor/fields/SoSFNode.h>
#include <Inventor/errors/SoReadError.h>
#include <Inventor/lists/SbStringList.h>
#include <Inventor/misc/SoChildList.h>
#include <Inventor/nodes/SoCube.h>
#include <Inventor/nodes/SoFile.h>
#include <Inventor/nodes/SoSeparator.h>
#include <Inventor/nodes/SoSphere.h>

#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <string>
#include <sys/stat.h>
#include <unistd.h>
#include <vector>

namespace {

// The toolkit's own read complaints would mix with the program's messages.
void quietReadErrors(const SoError*, void*) {}

// Gives each test a fresh temporary folder and undoes what a test changes outside it: the working
// directory and the folders added to the toolkit's search path. Both belong to the whole process,
// so without this one test could find files or folders left by another.
class ZembrelAppTest : public ::testing::Test {
  protected:
    void SetUp() override
    {
        initZembrelClasses();
        SoReadError::setHandlerCallback(quietReadErrors, nullptr);
        // mkdtemp writes the chosen name over the six X's, so this has to be a writable array
        // rather than a pointer to a literal.
        char pattern[] = "/tmp/zembrelapp-XXXXXX";
        ASSERT_NE(mkdtemp(pattern), nullptr);
        dir = pattern;
        ASSERT_NE(getcwd(oldCwd, sizeof oldCwd), nullptr);
        // Only the length is remembered. TearDown takes entries off the front until this length is
        // reached again, which works as long as tests and reads add folders at the front.
        searchDirs = SoInput::getDirectories().getLength();
    }

    void TearDown() override
    {
        // Comes first because a test may have moved into the temporary folder, which is about to
        // be deleted.
        ASSERT_EQ(chdir(oldCwd), 0);
        // Folders the reads put in front of the search path.
        while (SoInput::getDirectories().getLength() > searchDirs) {
            // Takes a copy, so that the name handed to removeDirectory does not point into the
            // entry being removed.
            SbString first = *SoInput::getDirectories()[0];
            SoInput::removeDirectory(first.getString());
        }
        std::string cmd = "rm -rf '" + dir + "'";
        ASSERT_EQ(std::system(cmd.c_str()), 0);
    }

    // Writes a file below the temporary folder and returns its full path. The name may hold
    // folders: "dir/sub/x.iv" first creates dir/sub. The stream is a temporary, so the file is
    // flushed and closed before the return, and the text goes out by its length, so zero bytes
    // inside it survive.
    std::string write(const std::string& name, const std::string& text)
    {
        std::string path = dir + "/" + name;
        std::string::size_type slash = path.rfind('/');
        std::string cmd = "mkdir -p '" + path.substr(0, slash) + "'";
        EXPECT_EQ(std::system(cmd.c_str()), 0);
        std::ofstream(path) << text;
        return path;
    }

    // Runs readSceneFiles over the names; returns what it wrote to stderr.
    std::string read(std::vector<std::string> names, SoSeparator*& scene)
    {
        // The pointers lead into names, which is taken by value so that the strings are writable
        // and outlive the call below.
        std::vector<char*> argv;
        for (std::string& n : names)
            argv.push_back(&n[0]);
        testing::internal::CaptureStderr();
        // With a scene, the caller receives one reference, taken just below, and must unref it.
        // Without one, scene becomes null.
        scene = ZembrelApp::readSceneFiles((int)argv.size(), argv.empty() ? nullptr : argv.data());
        if (scene != nullptr)
            scene->ref();
        return testing::internal::GetCapturedStderr();
    }

    std::string dir;
    char oldCwd[4096];
    int searchDirs = 0;
};

// --- command line --------------------------------------------------------

TEST_F(ZembrelAppTest, HelpAndUnknownOptionsPrintTheUsageAndExitWithZero)
{
    // The whole text, byte for byte, is checked on the program itself
    // (tests/commandLine.sh); here the option handling.
    const char* usage = "Usage: zembrel-test \\[ -hq\\] \\[ infiles \\]\n\t-h ";
    // The arguments after the program name. The third case shows that an accepted -q does not stop
    // a later -h from ending the program, the fourth that letters may be joined.
    struct Case {
        std::vector<std::string> args;
    } cases[] = {{{"-h"}}, {{"-x"}}, {{"-q", "-h", "a.iv"}}, {{"-hq"}}};
    for (const Case& c : cases) {
        std::vector<std::string> args = {"zembrel-test"};
        args.insert(args.end(), c.args.begin(), c.args.end());
        // The statement runs in a child process, so the exit does not end the test run. The
        // pattern is a regular expression searched for in the child's stderr, hence the escaped
        // brackets, and it begins with the name passed as argv[0].
        EXPECT_EXIT(
            {
                std::vector<char*> argv;
                for (std::string& a : args)
                    argv.push_back(&a[0]);
                argv.push_back(nullptr);
                ZembrelApp::parseCommandLine((int)args.size(), argv.data());
            },
            ::testing::ExitedWithCode(0), usage)
            << c.args[0];
    }
}

TEST_F(ZembrelAppTest, QuietOptionAndSceneFileNames)
{
    // In the last case "--" ends the options, so "-h" is taken as a file name and no usage is
    // printed.
    struct Case {
        std::vector<std::string> args;
        bool audio;
        std::vector<std::string> files;
    } cases[] = {
        {{}, true, {}},
        {{"-q"}, false, {}},
        {{"a.iv", "dir/b.iv"}, true, {"a.iv", "dir/b.iv"}},
        {{"-q", "a.iv"}, false, {"a.iv"}},
        {{"-q", "--", "-h"}, false, {"-h"}},
    };
    for (Case& c : cases) {
        std::vector<std::string> args = {"zembrel"};
        args.insert(args.end(), c.args.begin(), c.args.end());
        std::vector<char*> argv;
        for (std::string& a : args)
            argv.push_back(&a[0]);
        // Ends the array with a null as main's argv does; args.size() leaves it out of the count.
        argv.push_back(nullptr);
        // The setting is static and outlives a case: after {"-q"} it is false, and the next case,
        // which has no -q, expects true.
        ZembrelApp::audioWanted = true;
        ZembrelApp::parseCommandLine((int)args.size(), argv.data());
        EXPECT_EQ(ZembrelApp::audioWanted, c.audio);
        // Stops the test on a wrong count, since the loop below indexes the names by the expected
        // one.
        ASSERT_EQ(ZembrelApp::sceneFileCount, (int)c.files.size());
        ASSERT_NE(ZembrelApp::sceneFileNames, nullptr);   // room for one name always
        for (size_t i = 0; i < c.files.size(); i++)
            EXPECT_EQ(c.files[i], ZembrelApp::sceneFileNames[i]);
    }
}

// --- scene files ---------------------------------------------------------

TEST_F(ZembrelAppTest, NoFilesReadsNothingAndSaysNothing)
{
    SoSeparator* scene = nullptr;
    EXPECT_EQ(read({}, scene), "");
    EXPECT_EQ(scene, nullptr);
}

TEST_F(ZembrelAppTest, FailuresGiveTheirMessageAndNoScene)
{
    // The files are written once and shared by the cases below. count.iv is built with an explicit
    // length because its text holds zero bytes, at the first of which a plain literal would end; a
    // change to its bytes must change that length too.
    const std::string good = write("good.iv", "#Inventor V2.1 ascii\nCube {}\n");
    const std::string bad = write("bad.iv", "#Inventor V2.1 ascii\nCube { width }\n");
    const std::string notInventor = write("text.iv", "just some words\n");
    // The binary header and a body of noise: the toolkit reads it as an
    // empty scene, complaining as it goes.
    std::string noise = "#Inventor V2.1 binary\n";
    // A fixed seed gives the same noise on every run. Unsigned arithmetic wraps, so the first step
    // leaves 3554416254, and its bits 16 to 23 give the byte 0xDC.
    unsigned int seed = 12345;
    for (int i = 0; i < 2000; i++) {
        seed = seed * 1103515245u + 12345u;
        noise += char(seed >> 16);
    }
    const std::string brokenBinary = write("broken.iv", noise);
    // A binary scene whose colour list claims 2^31 - 1 values in a file of
    // 88 bytes: the toolkit alone would try to size the list for ever.
    const std::string hostile = write("count.iv", std::string(
        "#Inventor V2.1 binary  \n"
        "\0\0\0\x09" "BaseColor\0\0\0" "\0\0\0\0" "\0\0\0\x01"
        "\0\0\0\x03" "rgb\0" "\x7f\xff\xff\xff"
        "\x3f\x80\0\0" "\0\0\0\0" "\0\0\0\0" "\0\0\0\0" "\x3f\x80\0\0" "\0\0\0\0"
        "\0\0\0\0", 88));
    // A piece whose part is of a type nobody knows: read in part, it must
    // not set up its connections.
    const std::string misspelt = write("misspelt.iv",
        "#Inventor V2.1 ascii\nSeparator { Wheel { offsetAngleRotator Rotation { }\n"
        "  rotatorRing RotateDiskDragger { } sizingRing Scale2UniformDragger { } } Cube { } }\n");
    // A piece used inside its own body in a file that ends there.
    const std::string selfUse = write("self.iv",
        "#Inventor V2.1 ascii\nDEF c Axle { bogus Arrow { originAxle Axle { leadingAxle USE c }\n");
    const std::string missing = dir + "/missing.iv";
    // unreadable: a file that exists could not be read (so a Save must
    // not write over it); a missing file is simply new.
    struct Case {
        // Several names test that one bad file spoils the whole read, whether the good one comes
        // before or after it.
        std::vector<std::string> names;
        std::string message;
        bool unreadable;
    } cases[] = {
        {{missing}, "Error opening file " + missing + "\n", false},
        {{dir}, "Error reading file " + dir + "\n", true},   // a folder opens, but reads as nothing
        {{bad}, "Error reading file " + bad + "\n", true},
        {{notInventor}, "Error reading file " + notInventor + "\n", true},
        {{good, missing}, "Error opening file " + missing + "\n", false},
        {{missing, good}, "Error opening file " + missing + "\n", false},
        {{good, bad}, "Error reading file " + bad + "\n", true},
        {{notInventor, good}, "Error reading file " + notInventor + "\n", true},
        {{brokenBinary}, "Error reading file " + brokenBinary + "\n", true},
        {{good, brokenBinary}, "Error reading file " + brokenBinary + "\n", true},
        {{hostile}, "Error reading file " + hostile + "\n", true},
        {{misspelt}, "Error reading file " + misspelt + "\n", true},
        {{selfUse}, "Error reading file " + selfUse + "\n", true},
        {{good, hostile}, "Error reading file " + hostile + "\n", true},
    };
    for (Case& c : cases) {
        SoSeparator* scene = nullptr;
        // Starts at the opposite of the expected value, so a read that leaves the flag alone
        // fails. For the missing file it starts true and must end false.
        ZembrelApp::lastReadUnreadable = !c.unreadable;
        // Compares everything written to stderr, so a stray extra line fails as well. The first
        // name tells which case it was.
        EXPECT_EQ(read(c.names, scene), "Reading file(s)...\n" + c.message) << c.names[0];
        EXPECT_EQ(scene, nullptr);
        EXPECT_EQ(ZembrelApp::lastReadUnreadable, c.unreadable) << c.names[0];
        if (scene)
            scene->unref();
    }
    SoSeparator* scene = nullptr;
    // A successful read has to clear the flag left by an earlier failure.
    ZembrelApp::lastReadUnreadable = true;
    read({good}, scene);
    ASSERT_NE(scene, nullptr);
    EXPECT_FALSE(ZembrelApp::lastReadUnreadable);
    scene->unref();
}

TEST_F(ZembrelAppTest, APartNamedAsAListEntryItIsNotIsIgnored)
{
    // The bracket after originAxle is what makes the name a list entry. The origin 5 5 0 marks the
    // axle from the file, so it can be told from the arrow's own.
    const std::string listEntry =
        write("list.iv", "#Inventor V2.1 ascii\nArrow { originAxle[ Axle { origin 5 5 0 } }\n");
    SoSeparator* scene = nullptr;
    EXPECT_EQ(read({listEntry}, scene), "Reading file(s)...\n");
    ASSERT_NE(scene, nullptr);
    ASSERT_EQ(scene->getNumChildren(), 1);
    // The arrow keeps an axle of its own, not the one so named.
    SoField* part = scene->getChild(0)->getField("originAxle");
    ASSERT_NE(part, nullptr);
    SoNode* axle = static_cast<SoSFNode*>(part)->getValue();
    ASSERT_NE(axle, nullptr);
    // Must hold before the static_cast below, which checks nothing itself.
    ASSERT_TRUE(axle->isOfType(Axle::getClassTypeId()));
    EXPECT_NE(static_cast<Axle*>(axle)->origin.getValue(), SbVec3f(5, 5, 0));
    scene->unref();
}

TEST_F(ZembrelAppTest, SeveralFilesMakeOneSceneOfAllTopLevelNodesInOrder)
{
    const std::string a = write("a.iv", "#Inventor V2.1 ascii\nCube {}\nSphere {}\n");
    const std::string b = write("b.iv", "#Inventor V2.1 ascii\nSeparator { Cone {} }\nCube {}\n");
    SoSeparator* scene = nullptr;
    EXPECT_EQ(read({a, b}, scene), "Reading file(s)...\n");
    ASSERT_NE(scene, nullptr);
    // The Cone stays inside its Separator, so the two files give four children, not five, with no
    // extra group around each file.
    const char* expected[] = {"Cube", "Sphere", "Separator", "Cube"};
    ASSERT_EQ(scene->getNumChildren(), 4);
    for (int i = 0; i < 4; i++)
        EXPECT_STREQ(scene->getChild(i)->getTypeId().getName().getString(), expected[i]);
    // The one reference is the one taken by the read helper, so readSceneFiles returned the scene
    // with a count of zero.
    EXPECT_EQ(scene->getRefCount(), 1);   // handed over unreferenced
    scene->unref();
}

TEST_F(ZembrelAppTest, OneFileIsReadWhole)
{
    const std::string a = write("a.iv", "#Inventor V2.1 ascii\nCube {}\nSphere {}\n");
    SoSeparator* scene = nullptr;
    EXPECT_EQ(read({a}, scene), "Reading file(s)...\n");
    ASSERT_NE(scene, nullptr);
    // A read that stopped after the first top-level node would give 1 here.
    ASSERT_EQ(scene->getNumChildren(), 2);
    EXPECT_TRUE(scene->getChild(1)->isOfType(SoSphere::getClassTypeId()));
    EXPECT_EQ(scene->getRefCount(), 1);
    scene->unref();
}

TEST_F(ZembrelAppTest, ABinaryFileWithNoNodesIsAnEmptySceneNotAnError)
{
    // The same header as broken.iv, but with nothing after it. The toolkit gives an empty scene
    // for both, so emptiness alone cannot be the sign of a failed read.
    const std::string empty = write("empty.iv", "#Inventor V2.1 binary\n");
    SoSeparator* scene = nullptr;
    EXPECT_EQ(read({empty}, scene), "Reading file(s)...\n");
    ASSERT_NE(scene, nullptr);
    EXPECT_EQ(scene->getNumChildren(), 0);
    EXPECT_FALSE(ZembrelApp::lastReadUnreadable);
    scene->unref();
}

TEST_F(ZembrelAppTest, FilesReferredToAreFoundBesideTheSceneFile)
{
    // The scene names "part.iv" with no folder; it lies next to the scene,
    // not in the working directory.
    write("dir/sub/part.iv", "#Inventor V2.1 ascii\nCube {}\n");
    write("dir/sub/x.iv", "#Inventor V2.1 ascii\nFile { name \"part.iv\" }\n");
    // Makes the relative name dir/sub/x.iv valid, while part.iv is not in the working directory
    // itself.
    ASSERT_EQ(chdir(dir.c_str()), 0);
    // Covers one file and several. The second round starts with dir/sub still in the search path
    // from the first.
    for (int files = 1; files <= 2; files++) {
        // Parentheses matter here: they ask for that many copies of the name.
        std::vector<std::string> names(files, "dir/sub/x.iv");
        SoSeparator* scene = nullptr;
        EXPECT_EQ(read(names, scene), "Reading file(s)...\n");
        ASSERT_NE(scene, nullptr);
        ASSERT_EQ(scene->getNumChildren(), files);
        SoFile* file = dynamic_cast<SoFile*>(scene->getChild(0));
        ASSERT_NE(file, nullptr);
        // The File node keeps what it loaded as its own child, so one child means that part.iv was
        // found.
        ASSERT_EQ(file->getChildren()->getLength(), 1);
        EXPECT_TRUE((*file->getChildren())[0]->isOfType(SoCube::getClassTypeId()));
        // The folder stays in front after the read, spelt as in the scene's name; TearDown takes
        // it out.
        EXPECT_STREQ(SoInput::getDirectories()[0]->getString(), "dir/sub");
        scene->unref();
    }
}

// --- resource file -------------------------------------------------------

TEST_F(ZembrelAppTest, ResourceFileMissingOrUnreadableIsReportedAndStartUpGoesOn)
{
    // From here no resource file lying in the original working directory can be picked up, and the
    // file written below lands in the current one.
    ASSERT_EQ(chdir(dir.c_str()), 0);
    unsetenv("INVENTORIUM_DATA_DIR");
    const std::string head = "ERROR in readResources \n";
    struct Case {
        const char* content;   // null: no file
        std::string message;
    } cases[] = {
        {nullptr, head + "      Can't read resources since the file linkagesResourceFile.iv was not found\n"},
        {"not an inventor file\n", head + "      Result of reading resources is NULL\n"},
    };
    for (const Case& c : cases) {
        // Clears the file of an earlier case. In the first round there is none, so the result is
        // not looked at.
        std::remove("linkagesResourceFile.iv");
        if (c.content)
            write("linkagesResourceFile.iv", c.content);
        testing::internal::CaptureStderr();
        ZembrelApp::readResources();
        EXPECT_EQ(testing::internal::GetCapturedStderr(), c.message);
    }
}

TEST_F(ZembrelAppTest, ResourceFileIsFoundInTheSearchPathAndKeptAlive)
{
    // Placed in res and not in the working directory, so that it takes the search path to find it.
    write("res/linkagesResourceFile.iv",
          "#Inventor V2.1 ascii\nSeparator { DEF zembrelTestResource Cube { width 7 } }\n");
    ASSERT_EQ(chdir(dir.c_str()), 0);
    SoInput::addDirectoryFirst((dir + "/res").c_str());
    testing::internal::CaptureStderr();
    ZembrelApp::readResources();
    EXPECT_EQ(testing::internal::GetCapturedStderr(), "");
    ASSERT_NE(ZembrelApp::resources, nullptr);
    // Looks the node up by name among the toolkit's living nodes. Width 7 differs from a cube's
    // default of 2, so it proves that the field was read from the file.
    SoCube* cube = dynamic_cast<SoCube*>(SoNode::getByName("zembrelTestResource"));
    ASSERT_NE(cube, nullptr);
    EXPECT_EQ(cube->width.getValue(), 7);
    // No unref here: the reference belongs to ZembrelApp, and the count may be higher than one.
    EXPECT_GE(ZembrelApp::resources->getRefCount(), 1);
}

} // namespace
