// The bell rings through the sound-effect player: its sound file on the
// "bell" port, slower for a longer second arrow; a file that cannot be
// played is the player's to report, and the bell goes on.

#include "Arrow.h"
#include "Axle.h"
#include "Bell.h"
#include "LinkTestSupport.h"
#include "sound/Sound.h"

#include <audiofile.h>
#include <gtest/gtest.h>

#include <chrono>
#include <cstdio>
#include <fcntl.h>
#include <functional>
#include <unistd.h>
#include <cstdlib>
#include <fstream>
#include <sstream>
#include <string>
#include <sys/stat.h>
#include <thread>

namespace {

class BellSoundTest : public ::testing::Test {
  protected:
    void SetUp() override
    {
        linktest::initWithResources();
        char pattern[] = "/tmp/bellsound.XXXXXX";
        ASSERT_NE(mkdtemp(pattern), nullptr);
        dir = pattern;
        // Every port writes its samples, unpaced, into a file of its own.
        const std::string device = "file:FILE=" + dir + "/{port}.raw,FORMAT=raw";
        setenv("SOUND_DEVICE", device.c_str(), 1);
        Sound::init();
        ASSERT_EQ(1, Sound::hasAudio);
        Sound::doAudio = 1;
        Bell::ringFunction = Bell::playRing;

        bell = new Bell;
        bell->ref();
        bell->getArrow2()->getOriginAxle()->origin = SbVec3f(4, 1, 0);
        bell->getArrow1()->getOriginAxle()->origin = SbVec3f(0, 1, 0);
        bell->getArrow1()->length = 1.5f;
    }
    void TearDown() override
    {
        bell->unref();
        unsetenv("SOUND_DEVICE");
        Sound::hasAudio = 0;
        const std::string cmd = "rm -rf '" + dir + "'";
        (void)std::system(cmd.c_str());
    }

    // What goes to standard error while act() runs and until the player
    // thread it starts has said `expected` (or ten seconds have passed):
    // the player speaks from its own thread, in its own time.
    std::string stderrUntil(const char* expected, const std::function<void()>& act)
    {
        const std::string path = dir + "/stderr.txt";
        std::fflush(stderr);
        const int saved = dup(2);
        const int fd = open(path.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0600);
        dup2(fd, 2);
        close(fd);
        act();
        std::string text;
        const auto end = std::chrono::steady_clock::now() + std::chrono::seconds(10);
        do {
            std::this_thread::sleep_for(std::chrono::milliseconds(20));
            std::ifstream in(path);
            std::ostringstream all;
            all << in.rdbuf();
            text = all.str();
        } while (text.find(expected) == std::string::npos && std::chrono::steady_clock::now() < end);
        std::fflush(stderr);
        dup2(saved, 2);
        close(saved);
        return text;
    }

    std::string played()
    {
        std::ifstream in(dir + "/bell.raw", std::ios::binary);
        std::ostringstream all;
        all << in.rdbuf();
        return all.str();
    }
    // The size of the bell port's output once it has stopped growing.
    size_t playedWhenDone(double seconds = 10)
    {
        const auto end = std::chrono::steady_clock::now() + std::chrono::duration<double>(seconds);
        size_t last = (size_t)-1;
        while (std::chrono::steady_clock::now() < end) {
            std::this_thread::sleep_for(std::chrono::milliseconds(100));
            const size_t now = played().size();
            if (now == last && now > 0)
                return now;
            last = now;
        }
        return played().size();
    }
    bool portOpened()
    {
        struct stat st;
        return stat((dir + "/bell.raw").c_str(), &st) == 0;
    }
    void ring()
    {
        bell->getArrow2()->getOriginAxle()->origin = SbVec3f(1, 1, 0);
    }

    std::string dir;
    Bell* bell = nullptr;
};

// Bytes of sound in a file as recorded.
size_t
recordedBytes(const char* path)
{
    AFfilehandle f = afOpenFile(path, "r", AF_NULL_FILESETUP);
    if (f == AF_NULL_FILEHANDLE)
        return 0;
    const long frames = (long)afGetFrameCount(f, AF_DEFAULT_TRACK);
    const int channels = afGetChannels(f, AF_DEFAULT_TRACK);
    int format, width;
    afGetSampleFormat(f, AF_DEFAULT_TRACK, &format, &width);
    afCloseFile(f);
    return (size_t)frames * channels * ((width + 7) / 8);
}

TEST_F(BellSoundTest, RingPlaysTheBellFileAtTheSecondArrowsSpeed)
{
    const size_t recorded = recordedBytes("sounds/bell.aiff");
    ASSERT_GT(recorded, 0u);

    // Twice as long an arrow rings at half the speed: twice the samples.
    bell->getArrow2()->length = 2.0f;
    ring();
    const size_t slow = playedWhenDone();
    EXPECT_NEAR(2.0 * recorded, (double)slow, 0.01 * recorded);
}

TEST_F(BellSoundTest, ZeroLengthSecondArrowRingsAsRecorded)
{
    const size_t recorded = recordedBytes("sounds/bell.aiff");
    bell->getArrow2()->length = 0.0f;
    bell->getArrow2()->getOriginAxle()->origin = SbVec3f(1.4f, 1, 0);
    EXPECT_EQ(recorded, playedWhenDone());
}

TEST_F(BellSoundTest, UnplayableFileIsThePlayersToReportAndTheBellGoesOn)
{
    bell->soundFileName = (dir + "/missing.aiff").c_str();
    bell->getArrow2()->length = 1.0f;
    const std::string said = stderrUntil("missing.aiff", [this] { ring(); });
    EXPECT_NE(std::string::npos, said.find("missing.aiff")) << said;
    EXPECT_FALSE(portOpened());

    // Apart and together again, with a good file: it rings.
    bell->soundFileName = "sounds/bell.aiff";
    bell->getArrow2()->getOriginAxle()->origin = SbVec3f(4, 1, 0);
    ring();
    EXPECT_EQ(recordedBytes("sounds/bell.aiff"), playedWhenDone());
}

}  // namespace
