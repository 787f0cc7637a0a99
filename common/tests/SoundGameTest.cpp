// The sound player as rinkduel builds it: each effect with its own file.

#include "Sound.h"
#include "SoundFiles.h"

#include <sys/stat.h>
#include <unistd.h>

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
