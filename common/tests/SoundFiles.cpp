/*
 * Makes sound files with known contents and sends the player's output to raw files, so that tests
 * can compare the bytes played with the bytes put in. SetUp must run first: it creates the folder
 * and sets the device pattern in the environment, from which each port gets its own file. The
 * waiting and checking methods then look at those files by port name, and TearDown removes them.
 */
#include "SoundFiles.h"

#include "Sound.h"

#include <audiofile.h>

#include <chrono>
#include <cstdlib>
#include <fstream>
#include <sstream>
#include <sys/stat.h>
#include <thread>
#include <vector>

void
writeSoundFile(const std::string& path, int rate, int channels, int bits, long frames)
{
    AFfilesetup setup = afNewFileSetup();
    afInitFileFormat(setup, AF_FILE_AIFF);
    afInitChannels(setup, AF_DEFAULT_TRACK, channels);
    afInitRate(setup, AF_DEFAULT_TRACK, rate);
    afInitSampleFormat(setup, AF_DEFAULT_TRACK, AF_SAMPFMT_TWOSCOMP, bits);
    AFfilehandle file = afOpenFile(path.c_str(), "w", setup);
    // Freed before the check, so that a failed open does not leak it.
    afFreeFileSetup(setup);
    ASSERT_NE(file, AF_NULL_FILEHANDLE) << path;
    // Samples of 17 bits and more take four bytes in memory, so 24-bit sound is laid out in 4-byte
    // steps.
    int bytes = bits <= 8 ? 1 : bits <= 16 ? 2 : 4;
    std::vector<char> data((size_t)frames * channels * bytes);
    for (long i = 0; i < frames * channels; i++) {
        // Dividing by the channel count gives the frame number, so all channels of a frame hold
        // the same value: frame 103 holds 3. Values stay below 100 and fit a signed byte.
        long v = (i / channels) % 100;
        for (int b = 0; b < bytes; b++)
            data[i * bytes + b] = b == 0 ? (char)v : 0;   // native little-endian
    }
    // AIFF stores big-endian samples; this tells the library that the data passed in is
    // little-endian, so it converts them.
    if (bits > 8)
        afSetVirtualByteOrder(file, AF_DEFAULT_TRACK, AF_BYTEORDER_LITTLEENDIAN);
    ASSERT_EQ(afWriteFrames(file, AF_DEFAULT_TRACK, data.data(), frames), frames);
    afCloseFile(file);
}

std::string
readPlayed(const std::string& file)
{
    std::ifstream in(file, std::ios::binary);
    std::ostringstream all;
    all << in.rdbuf();
    return all.str();
}

void
SoundTest::SetUp()
{
    char pattern[] = "/tmp/soundtest.XXXXXX";
    ASSERT_NE(mkdtemp(pattern), nullptr);
    dir = pattern;
    std::string device = "file:FILE=" + dir + "/{port}.raw,FORMAT=raw";
    setenv("SOUND_DEVICE", device.c_str(), 1);
}

void
SoundTest::TearDown()
{
    unsetenv("SOUND_DEVICE");
    std::string cmd = "rm -rf '" + dir + "'";
    (void)std::system(cmd.c_str());
}

bool
SoundTest::portOpened(const char* port)
{
    struct stat st;
    // An empty file counts as opened too, since only its existence is asked for.
    return stat((dir + "/" + port + ".raw").c_str(), &st) == 0;
}

bool
SoundTest::waitForPlayed(const char* port, size_t bytes, double seconds)
{
    auto end = std::chrono::steady_clock::now() + std::chrono::duration<double>(seconds);
    while (std::chrono::steady_clock::now() < end) {
        // Only the exact size counts: output that overshoots keeps the loop going until the time
        // is up and gives false.
        if (played(port).size() == bytes) {
            // Still that size a moment later: the player is done.
            std::this_thread::sleep_for(std::chrono::milliseconds(50));
            return played(port).size() == bytes;
        }
        std::this_thread::sleep_for(std::chrono::milliseconds(10));
    }
    return false;
}

void
SoundTest::expectEveryEffectPlays(const std::string& dataDir)
{
    for (int effect = 0; effect < Sound::NUM_EFFECTS; effect++) {
        std::string path = dataDir + "/" + Sound::fileNames[effect];
        SCOPED_TRACE(path);
        AFfilehandle file = afOpenFile(path.c_str(), "r", AF_NULL_FILESETUP);
        ASSERT_NE(file, AF_NULL_FILEHANDLE);
        int format, bits;
        afGetSampleFormat(file, AF_DEFAULT_TRACK, &format, &bits);
        // The size expected at the port uses the same sample widths as writeSoundFile, so 24-bit
        // sound counts four bytes a sample.
        size_t bytes = (size_t)afGetFrameCount(file, AF_DEFAULT_TRACK)
                       * afGetChannels(file, AF_DEFAULT_TRACK) * (bits <= 8 ? 1 : bits <= 16 ? 2 : 4);
        afCloseFile(file);

        testing::internal::CaptureStderr();
        Sound::setUpToPlay(new SoundData(effect, 0, path.c_str()));
        EXPECT_EQ(testing::internal::GetCapturedStderr(), "");
        EXPECT_EQ(played(Sound::names[effect]).size(), bytes);
        // Clears the output so that a later effect on the same port is not measured by leftover
        // bytes.
        std::remove((dir + "/" + Sound::names[effect] + ".raw").c_str());
    }
}
