/*
 * Checks the order in which DataFile looks for a file and how it derives the installed folder from
 * the executable's path. The fixture builds a scratch tree with a working and an installed folder,
 * and puts process-wide state back afterwards.
 */
#include "DataFile.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>
#include <string>
#include <sys/stat.h>
#include <unistd.h>

namespace {

class DataFileTest : public ::testing::Test {
  protected:
    void SetUp() override
    {
        char pattern[] = "/tmp/datafile.XXXXXX";
        // mkdtemp() fills in the pattern in place, so root is copied from it only afterwards.
        ASSERT_NE(mkdtemp(pattern), nullptr);
        root = pattern;
        ASSERT_EQ(mkdir((root + "/work").c_str(), 0700), 0);
        ASSERT_EQ(mkdir((root + "/installed").c_str(), 0700), 0);
        ASSERT_EQ(mkdir((root + "/installed/sounds").c_str(), 0700), 0);
        touch(root + "/installed/sounds/bell.aiff");
        touch(root + "/installed/both.iv");
        // Present in both folders, so a lookup shows which one wins.
        touch(root + "/work/both.iv");
        ASSERT_EQ(chdir((root + "/work").c_str()), 0);
        DataFile::setInstalledDir((root + "/installed").c_str());
    }
    void TearDown() override
    {
        // Drops the override, which would otherwise hide the folder that the last test expects to
        // be derived from the executable.
        DataFile::setInstalledDir(nullptr);
        // Leaves the tree before it is deleted, so later tests do not run in a removed directory.
        ASSERT_EQ(chdir("/"), 0);
        std::string cmd = "rm -rf '" + root + "'";
        (void)std::system(cmd.c_str());
    }
    static void touch(const std::string& path) { std::fclose(std::fopen(path.c_str(), "w")); }

    std::string root;
};

TEST_F(DataFileTest, WorkingDirectoryFirstThenInstalledCopy)
{
    EXPECT_EQ(DataFile::find("both.iv"), "both.iv");
    EXPECT_EQ(DataFile::find("sounds/bell.aiff"), root + "/installed/sounds/bell.aiff");
    // Not found anywhere: the name as asked for, for the caller's message.
    EXPECT_EQ(DataFile::find("sounds/none.aiff"), "sounds/none.aiff");
    EXPECT_EQ(DataFile::find("/abs/none.iv"), "/abs/none.iv");
    EXPECT_STREQ(DataFile::findPath("both.iv"), "both.iv");
}

TEST_F(DataFileTest, EnvironmentFolderComesBeforeTheInstalledOne)
{
    ASSERT_EQ(mkdir((root + "/extra").c_str(), 0700), 0);
    ASSERT_EQ(mkdir((root + "/extra/sounds").c_str(), 0700), 0);
    touch(root + "/extra/sounds/bell.aiff");
    setenv("INVENTORIUM_DATA_DIR", (root + "/extra").c_str(), 1);
    EXPECT_EQ(DataFile::find("sounds/bell.aiff"), root + "/extra/sounds/bell.aiff");
    // EXPECT carries on after a mismatch, so the variable is cleared even when the check above
    // fails.
    unsetenv("INVENTORIUM_DATA_DIR");
}

// The installed tree is relocatable: the data folder is found from where
// the executable is, whatever prefix the build was configured with.
TEST(DataFileInstalledDir, LiesBesideTheExecutablesBinFolder)
{
    EXPECT_EQ(DataFile::installedDirFor("/opt/inv/bin/zembrel"),
              "/opt/inv/share/inventorium/zembrel");
    EXPECT_EQ(DataFile::installedDirFor("/home/u/moved/bin/card"),
              "/home/u/moved/share/inventorium/card");
    EXPECT_EQ(DataFile::installedDirFor(""), "");

    char exe[4096];
    // readlink() does not terminate the string, so one byte is kept free for the zero added below.
    ssize_t n = readlink("/proc/self/exe", exe, sizeof(exe) - 1);
    ASSERT_GT(n, 0);
    exe[n] = '\0';
    EXPECT_EQ(std::string(DataFile::installedDir()), DataFile::installedDirFor(exe));
}

} // namespace
