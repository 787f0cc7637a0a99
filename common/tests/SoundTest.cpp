// The sound player as zembrel builds it: file names and playback speed
// per request.

#include "AudioPort.h"
#include "Sound.h"
#include "SoundFiles.h"

#include <fcntl.h>
#include <poll.h>
#include <sys/stat.h>
#include <unistd.h>

#include <chrono>
#include <future>
#include <thread>

namespace {

// Runs a player's steps on this thread, as a player thread would, and
// keeps the record for inspection.
struct Steps {
    explicit Steps(const std::string& path, float factor = 1)
        : data(new SoundData(Sound::BELL, 0, path.c_str()))
    {
        data->rateFactor = factor;
        data->file = afOpenFile(path.c_str(), "r", AF_NULL_FILESETUP);
        data->channels = afGetChannels(data->file, AF_DEFAULT_TRACK);
    }
    ~Steps() { delete data; }
    bool run() { return Sound::setRate(data) && Sound::setSampleWordSize(data) && Sound::play(data); }
    SoundData* data;
};

class LinkageSound : public SoundTest {
  protected:
    void SetUp() override
    {
        SoundTest::SetUp();
        Sound::hasAudio = 1;
        Sound::doAudio = 1;
    }
};

TEST_F(LinkageSound, ChunksAreAboutATwentiethOfASecond)
{
    struct Case { int rate, channels, bits, width, chunkFrames; };
    const Case cases[] = {
        {8000, 1, 8, 1, 400},
        {44100, 2, 16, 2, 2205},
        {22050, 1, 24, 4, 1103},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.rate);
        std::string file = dir + "/tone.aiff";
        writeSoundFile(file, c.rate, c.channels, c.bits, c.rate / 2);
        Steps steps(file);
        ASSERT_TRUE(steps.run());
        EXPECT_EQ(steps.data->rate, c.rate);
        EXPECT_EQ(steps.data->sampleWidth, c.width);
        EXPECT_EQ(steps.data->bytesPerSample, c.width);
        EXPECT_EQ(steps.data->chunkFrames, c.chunkFrames);
        EXPECT_EQ(steps.data->chunkSamples, c.chunkFrames * c.channels);
        // Every frame of the file reaches the port, once.
        EXPECT_EQ(played("bell").size(), (size_t)(c.rate / 2) * c.channels * c.width);
    }
}

TEST_F(LinkageSound, RateFactorPicksEveryNthFrame)
{
    std::string file = dir + "/ramp.aiff";
    writeSoundFile(file, 8000, 1, 8, 8000);
    {
        Steps twice(file, 2);
        ASSERT_TRUE(twice.run());
    }
    std::string fast = played("bell");
    ASSERT_EQ(fast.size(), 4000u);
    // Frame j of the output is frame 2j of the input (the ramp repeats
    // every 100 frames).
    for (size_t j = 0; j < fast.size(); j += 37)
        EXPECT_EQ(fast[j], (char)((2 * j) % 100)) << j;

    Steps half(file, 0.5);
    ASSERT_TRUE(half.run());
    EXPECT_EQ(played("bell").size(), 16000u);
}

TEST_F(LinkageSound, StereoFramesKeepTheirChannelsWhenSpedUp)
{
    std::string file = dir + "/stereo.aiff";
    writeSoundFile(file, 44100, 2, 16, 4410);
    Steps steps(file, 3);
    ASSERT_TRUE(steps.run());
    std::string out = played("bell");
    ASSERT_EQ(out.size(), 4410u / 3 * 4);
    EXPECT_EQ(out[4], (char)3);   // left sample of frame 3
    EXPECT_EQ(out[6], (char)3);   // and its right sample
}

TEST_F(LinkageSound, RequestsPlayInTheBackground)
{
    std::string file = dir + "/one.aiff";
    writeSoundFile(file, 8000, 1, 8, 8000);

    // A factor of 0 means as recorded.
    Sound::playOnce(Sound::BELL, (char*)file.c_str(), 0);
    EXPECT_TRUE(waitForPlayed("bell", 8000));

    // Looped until two and a half seconds of sound have passed.
    Sound::initiate(Sound::CONNECTED, 2.5, file.c_str());
    EXPECT_TRUE(waitForPlayed("connected", 20000));
}

TEST_F(LinkageSound, SwitchedOffOrWithoutHardwareNothingStarts)
{
    std::string file = dir + "/one.aiff";
    writeSoundFile(file, 8000, 1, 8, 800);
    Sound::doAudio = 0;
    Sound::playOnce(Sound::BELL, (char*)file.c_str());
    Sound::doAudio = 1;
    Sound::hasAudio = 0;
    Sound::playForDuration(Sound::CONNECTED, 1);
    std::this_thread::sleep_for(std::chrono::milliseconds(200));
    // Not even the device probe ran.
    EXPECT_FALSE(portOpened("noname"));
    EXPECT_FALSE(portOpened("bell"));
    EXPECT_FALSE(portOpened("connected"));
}

TEST_F(LinkageSound, NamingADeviceDeclaresAudioPresent)
{
    Sound::hasAudio = 0;
    Sound::init();
    EXPECT_EQ(Sound::hasAudio, 1);
}

TEST_F(LinkageSound, BadFilesAreReportedAndSkipped)
{
    writeSoundFile(dir + "/wide.aiff", 8000, 1, 32, 100);
    writeSoundFile(dir + "/odd.aiff", 12000, 1, 16, 100);
    writeSoundFile(dir + "/many.aiff", 8000, 3, 16, 100);
    {
        std::FILE* f = std::fopen((dir + "/text.aiff").c_str(), "w");
        std::fputs("not a sound\n", f);
        std::fclose(f);
    }
    struct Case { const char* file; const char* first; };
    const Case cases[] = {
        {"missing.aiff", ""},
        {"text.aiff", ""},
        {"many.aiff", ""},
        {"wide.aiff", "Sound::setSampleWordSize: can't play 32-bit samples for \"%s\".\n"},
        {"odd.aiff", "Sound::getRate: unknown frame rate in \"%s\".\n"},
    };
    for (const Case& c : cases) {
        std::string path = dir + "/" + c.file;
        char expected[1024];
        int n = std::snprintf(expected, sizeof expected, c.first, path.c_str());
        std::snprintf(expected + n, sizeof expected - n,
                      "Sound::play: problem with file \"%s\".\n", path.c_str());
        testing::internal::CaptureStderr();
        Sound::setUpToPlay(new SoundData(Sound::BELL, 0, path.c_str()));
        EXPECT_EQ(testing::internal::GetCapturedStderr(), expected);
    }
    EXPECT_FALSE(portOpened("bell"));
}

// The player writes into named pipes that this test drains slowly: both
// players must be waiting on their ports at the same time, and the
// requests must have returned while nothing was read.
TEST_F(LinkageSound, EffectsOverlapAndRequestsNeverBlock)
{
    std::string file = dir + "/long.aiff";
    writeSoundFile(file, 44100, 2, 16, 44100);
    const size_t bytes = 44100 * 4;
    const char* ports[] = {"bell", "readyToConnect"};
    for (const char* port : ports)
        ASSERT_EQ(mkfifo((dir + "/" + port + ".raw").c_str(), 0600), 0);

    // Nobody reads the pipes yet, so the first player waits in opening its
    // device; the second request must still return at once.
    Sound::playOnce(Sound::BELL, (char*)file.c_str());
    std::this_thread::sleep_for(std::chrono::milliseconds(200));
    auto second = std::async(std::launch::async, [&] {
        Sound::playOnce(Sound::READY_TO_CONNECT, (char*)file.c_str());
    });
    EXPECT_EQ(second.wait_for(std::chrono::seconds(5)), std::future_status::ready);

    int fds[2];
    for (int i = 0; i < 2; i++) {
        fds[i] = open((dir + "/" + ports[i] + ".raw").c_str(), O_RDONLY | O_NONBLOCK);
        ASSERT_GE(fds[i], 0);
    }
    size_t got[2] = {0, 0};
    bool bothStarted = false;
    auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(20);
    while ((got[0] < bytes || got[1] < bytes) && std::chrono::steady_clock::now() < deadline) {
        for (int i = 0; i < 2; i++) {
            // Hold each player halfway (its pipe fills and it waits) until
            // the other has begun too, however slowly that one starts.
            if (got[i] >= bytes / 2 && got[1 - i] == 0)
                continue;
            char buf[4096];
            ssize_t n = read(fds[i], buf, sizeof buf);
            if (n > 0)
                got[i] += n;
        }
        if (got[0] > 0 && got[1] > 0 && got[0] < bytes && got[1] < bytes)
            bothStarted = true;
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
    close(fds[0]);
    close(fds[1]);
    EXPECT_TRUE(bothStarted);
    EXPECT_EQ(got[0], bytes);
    EXPECT_EQ(got[1], bytes);
}

TEST(AudioPortDevice, PortNamesFillTheDevicePattern)
{
    char buffer[256];
    setenv("SOUND_DEVICE", "file:FILE=/tmp/{port}.raw,FORMAT=raw", 1);
    EXPECT_STREQ(AudioPort::deviceFor("bell", buffer, sizeof buffer),
                 "file:FILE=/tmp/bell.raw,FORMAT=raw");
    unsetenv("SOUND_DEVICE");
    EXPECT_STREQ(AudioPort::deviceFor("bell", buffer, sizeof buffer), "default");
}

} // namespace

namespace {
TEST_F(LinkageSound, EveryEffectFilePlays)
{
    expectEveryEffectPlays(SOURCE_ROOT "/zembrel");
}
} // namespace
