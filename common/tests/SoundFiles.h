#ifndef INV_SOUND_FILES_H
#define INV_SOUND_FILES_H

// Test support for the sound player: sound files made to order, and an
// output device that writes every port's samples to a file of its own.

#include <gtest/gtest.h>
#include <string>

// Writes an AIFF file of the given shape holding a ramp, so that played
// samples can be traced back to the frames they came from.
void writeSoundFile(const std::string& path, int rate, int channels, int bits, long frames);

// The bytes a port wrote, or "" if it never opened.
std::string readPlayed(const std::string& file);

// Runs each test in a scratch folder with the sound device pointed at
// files there ({port}.raw) and audio declared present.
class SoundTest : public ::testing::Test {
  public:
    std::string played(const char* port) { return readPlayed(dir + "/" + port + ".raw"); }
    bool portOpened(const char* port);
    // Waits until a port's output stops growing at the given size.
    bool waitForPlayed(const char* port, size_t bytes, double seconds = 10);

    // Plays every effect of the program's table from the committed sound
    // files below dataDir, on this thread, and checks that each file
    // reached its port whole and without complaint.
    void expectEveryEffectPlays(const std::string& dataDir);

  protected:
    void SetUp() override;
    void TearDown() override;

    std::string dir;
};

#endif
