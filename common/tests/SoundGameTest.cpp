// The sound player as rinkduel builds it: each effect with its own file.

#include "Sound.h"
#include "SoundFiles.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <chrono>
#include <thread>
#include <vector>

namespace {

class GameSound : public SoundTest {
  protected:
    void SetUp() override
    {
        SoundTest::SetUp();
        ASSERT_EQ(chdir(dir.c_str()), 0);
        ASSERT_EQ(mkdir("sounds", 0700), 0);
        Sound::hasAudio = 1;
        Sound::doAudio = 1;
    }
    void TearDown() override
    {
        ASSERT_EQ(chdir("/"), 0);
        SoundTest::TearDown();
    }
};

TEST_F(GameSound, EffectsTableNamesPortsAndFiles)
{
    EXPECT_EQ(Sound::NUM_EFFECTS, 12);
    EXPECT_STREQ(Sound::names[Sound::LOSER], "loser");
    EXPECT_STREQ(Sound::fileNames[Sound::LOSER], "sounds/youLost.aiff");
    EXPECT_STREQ(Sound::names[Sound::PUCK_POST], "puckPost");
    EXPECT_STREQ(Sound::fileNames[Sound::PUCK_POST], "sounds/puckPost.aifc");
}

TEST_F(GameSound, PlaysTheEffectsOwnFile)
{
    writeSoundFile("sounds/bell.aiff", 22050, 1, 16, 22050);
    Sound::playOnce(Sound::BELL);
    EXPECT_TRUE(waitForPlayed("bell", 22050 * 2));

    // The victory tune, looped for its time; the last pass stops midway.
    writeSoundFile("sounds/victory.aiff", 8000, 1, 8, 4000);
    Sound::playForDuration(Sound::VICTORY, 1.25);
    EXPECT_TRUE(waitForPlayed("victory", 10000));
}

// Waits until a condition holds, or gives up after the time.
template <class Condition>
bool
eventually(Condition holds, double seconds = 10)
{
    auto end = std::chrono::steady_clock::now() + std::chrono::duration<double>(seconds);
    while (!holds()) {
        if (std::chrono::steady_clock::now() > end)
            return false;
        std::this_thread::sleep_for(std::chrono::milliseconds(5));
    }
    return true;
}

// Reads a named pipe to its end; the byte count.
size_t
drain(const std::string& path)
{
    int fd = open(path.c_str(), O_RDONLY);
    if (fd < 0)
        return 0;
    size_t total = 0;
    char buffer[4096];
    ssize_t n;
    while ((n = read(fd, buffer, sizeof buffer)) > 0)
        total += size_t(n);
    close(fd);
    return total;
}

TEST_F(GameSound, AnEffectWaitingForItsDeviceHoldsUpNoOther)
{
    writeSoundFile("sounds/chant.aifc", 8000, 1, 8, 800);
    writeSoundFile("sounds/bell.aiff", 8000, 1, 8, 800);
    // Nobody reads the chant's device yet: its player waits in opening it.
    std::string pipe = dir + "/chant.raw";
    ASSERT_EQ(mkfifo(pipe.c_str(), 0600), 0);
    Sound::playOnce(Sound::CHANT);
    ASSERT_TRUE(eventually([] { return Sound::effectsPlaying() == 1; }));

    Sound::playOnce(Sound::BELL);
    EXPECT_TRUE(waitForPlayed("bell", 800));
    EXPECT_EQ(Sound::effectsPlaying(), 1);

    EXPECT_EQ(drain(pipe), 800u);
    EXPECT_TRUE(eventually([] { return Sound::effectsPlaying() == 0; }));
}

TEST_F(GameSound, EffectsBeyondTheLimitAreDroppedWhileTheOthersPlay)
{
    // Every effect's device is a pipe nobody reads yet, so each player that
    // starts stays in flight.
    const int requested = Sound::maxEffectsPlaying + 3;
    ASSERT_LE(requested, int(Sound::NUM_EFFECTS));
    for (int e = 0; e < requested; e++) {
        writeSoundFile(Sound::fileNames[e], 8000, 1, 8, 400);
        ASSERT_EQ(mkfifo((dir + "/" + Sound::names[e] + ".raw").c_str(), 0600), 0);
    }
    for (int e = 0; e < requested; e++)
        Sound::playOnce(e);
    ASSERT_TRUE(eventually([] { return Sound::effectsPlaying() == Sound::maxEffectsPlaying; }));

    // The first ones play whole; the rest never started.
    for (int e = 0; e < Sound::maxEffectsPlaying; e++) {
        SCOPED_TRACE(Sound::names[e]);
        EXPECT_EQ(drain(dir + "/" + Sound::names[e] + ".raw"), 400u);
    }
    EXPECT_TRUE(eventually([] { return Sound::effectsPlaying() == 0; }));
    for (int e = Sound::maxEffectsPlaying; e < requested; e++) {
        SCOPED_TRACE(Sound::names[e]);
        int fd = open((dir + "/" + Sound::names[e] + ".raw").c_str(), O_RDONLY | O_NONBLOCK);
        ASSERT_GE(fd, 0);
        char byte;
        // A pipe without a writer reads as its end at once.
        EXPECT_EQ(read(fd, &byte, 1), 0);
        close(fd);
    }

    // With room again, a new request plays.
    ASSERT_EQ(std::remove((dir + "/" + Sound::names[0] + ".raw").c_str()), 0);
    Sound::playOnce(0);
    EXPECT_TRUE(waitForPlayed(Sound::names[0], 400));
}

TEST_F(GameSound, UnknownEffectsAreIgnored)
{
    Sound::playOnce(-1);
    Sound::playOnce(Sound::NUM_EFFECTS);
    EXPECT_FALSE(portOpened("noname"));
}

} // namespace

namespace {
TEST_F(GameSound, EveryEffectFilePlays)
{
    expectEveryEffectPlays(SOURCE_ROOT "/rinkduel");
}
} // namespace
