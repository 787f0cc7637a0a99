/*
 * Plays sound effects, each on a detached thread that owns one SoundData record. A request goes
 * through initiate(), which filters it and resolves the file name, then start(), which claims one
 * of the limited places and launches playerThread(). That thread tries the device, then
 * setUpToPlay() opens the file and runs setRate(), setSampleWordSize() and play() in that order,
 * because play() sizes its port and buffers from what the first two store in the record. Requests
 * are dropped while hasAudio is 0, so init() has to come first.
 */
#include "Sound.h"

#include "AudioPort.h"
#include "DataFile.h"

#include <atomic>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <fcntl.h>
#include <pthread.h>
#include <unistd.h>
#include <vector>

int Sound::hasAudio = 0;
int Sound::doAudio = 1;

#ifdef SOUND_LINKAGE_EFFECTS
// Indexed by Effect, so the order must match the enum, as must that of fileNames.
const char* Sound::names[NUM_EFFECTS] = {
    "readyToConnect", "connected", "readyToDisconnect", "disconnected", "bell",
};
const char* Sound::fileNames[NUM_EFFECTS] = {
    "sounds/click2.aiff", "sounds/click3.aiff", "sounds/click2.aiff",
    "sounds/click3.aiff", "sounds/bell.aiff",
};
#else
const char* Sound::names[NUM_EFFECTS] = {
    "chant", "gunShot", "shotPuck", "puckWall", "puckPillar", "puckPost",
    "ahh", "cheer", "boo", "bell", "victory", "loser",
};
const char* Sound::fileNames[NUM_EFFECTS] = {
    "sounds/chant.aifc", "sounds/gunShot.aiff", "sounds/shotPuck.aifc",
    "sounds/puckWall.aifc", "sounds/puckPillar.aiff", "sounds/puckPost.aifc",
    "sounds/ahh.aifc", "sounds/cheer.aifc", "sounds/boo.aiff",
    "sounds/bell.aiff", "sounds/victory.aiff", "sounds/youLost.aiff",
};
#endif

namespace {
const int acceptedRates[] = {8000, 11025, 16000, 22050, 32000, 44100, 48000};

// Player threads in flight.
std::atomic<int> playing{0};

// The Audio File Library reports through a global handler; the player
// words its own messages.
void quietAudioFile(long, const char*) {}
} // namespace

// The path is duplicated because initiate() passes the buffer of a temporary string, which is gone
// before the player thread reads it.
SoundData::SoundData(int effect, float duration, const char* path)
    : effect(effect), path(strdup(path ? path : "")), file(AF_NULL_FILEHANDLE),
      port(NULL), config(NULL), duration(duration),
#ifdef SOUND_LINKAGE_EFFECTS
      rateFactor(1),
#endif
      rate(0), sampleWidth(0), bytesPerSample(0), channels(0), chunkFrames(0),
      chunkSamples(0)
{
}

SoundData::~SoundData()
{
    // Pairs with strdup(), hence free() and not delete. The file and port are not released here;
    // setUpToPlay() and play() close them first.
    std::free((void*)path);
}

void
Sound::init()
{
    // Each effect plays on a thread of this process, so there are no
    // player processes to reap.
    afSetErrorHandler(quietAudioFile);
    // Only ever raises the flag: a later init() that finds no hardware leaves an earlier 1 in
    // place.
    if (AudioPort::hardwarePresent())
        hasAudio = 1;
}

void
Sound::playOnce(int effect)
{
    initiate(effect, 0);
}

void
Sound::playForDuration(int effect, float seconds)
{
    initiate(effect, seconds);
}

#ifdef SOUND_LINKAGE_EFFECTS

void
Sound::playOnce(int effect, char* fileName)
{
    initiate(effect, 0, fileName);
}

void
Sound::playOnce(int effect, char* fileName, float rateFactor)
{
    initiate(effect, 0, fileName, rateFactor);
}

void
Sound::initiate(int effect, float duration)
{
    // Checked before fileNames is indexed; the four-argument overload checks again for callers who
    // bring their own file.
    if (effect < 0 || effect >= NUM_EFFECTS)
        return;
    initiate(effect, duration, fileNames[effect], 1.0f);
}

void
Sound::initiate(int effect, float duration, const char* fileName)
{
    initiate(effect, duration, fileName, 1.0f);
}

void
Sound::initiate(int effect, float duration, const char* fileName, float rateFactor)
{
    if (!hasAudio || !doAudio)
        return;
    // The effect matters even with a file name given, since play() names the port after it.
    if (effect < 0 || effect >= NUM_EFFECTS || fileName == NULL)
        return;

    SoundData* data = new SoundData(effect, duration, DataFile::find(fileName).c_str());
    // The sign is dropped, so -2 plays forward at double speed. Zero, infinity and NaN become 1,
    // and the rest is clamped: 100 becomes 16 and 0.01 becomes 0.0625.
    float factor = std::fabs(rateFactor);
    if (factor == 0 || !std::isfinite(factor))
        factor = 1;
    data->rateFactor = std::fmin(std::fmax(factor, minRateFactor), maxRateFactor);
    start(data);
}

#else

void
Sound::initiate(int effect, float duration)
{
    if (!hasAudio || !doAudio)
        return;
    if (effect < 0 || effect >= NUM_EFFECTS)
        return;
    start(new SoundData(effect, duration, DataFile::find(fileNames[effect]).c_str()));
}

#endif

namespace {
// Thread entry. Either branch ends with the record deleted, here or at the end of setUpToPlay(),
// so nothing may touch data afterwards.
void* playerThread(void* data)
{
    // Probe the device first: when it is busy or missing, say nothing.
    // The probe runs here, not in the caller, because opening a device can
    // wait (for a reader of a file device, say), and a request must never
    // wait.
    AudioConfig probe;
    AudioPort* port = AudioPort::open("noname", "w", &probe);
    if (port == NULL) {
        delete (SoundData*)data;
    } else {
        // Closed before the real port is opened, as a device that admits one port at a time would
        // refuse the second.
        port->close();
        Sound::setUpToPlay(data);
    }
    // Given back last, so the place stays taken until the port is closed and the record is gone.
    playing--;
    return NULL;
}
} // namespace

int
Sound::effectsPlaying()
{
    return playing;
}

void
Sound::start(SoundData* data)
{
    // Counted before the thread exists, so that a burst of requests from
    // the caller's thread sees each one it started.
    if (playing.fetch_add(1) >= maxEffectsPlaying) {
        playing--;
        delete data;
        return;
    }
    pthread_attr_t attr;
    pthread_attr_init(&attr);
    // Nobody joins the thread, so it must be detached for its resources to be freed when it ends.
    pthread_attr_setdetachstate(&attr, PTHREAD_CREATE_DETACHED);
    pthread_t thread;
    // On failure no thread took over the record, so both the place and the record are given up
    // here.
    if (pthread_create(&thread, &attr, playerThread, data) != 0) {
        playing--;
        std::fprintf(stderr, "Sound::play: can't sproc thread.\n");
        delete data;
    }
    pthread_attr_destroy(&attr);
}

void
Sound::setUpToPlay(void* voidData)
{
    SoundData* data = (SoundData*)voidData;
    int fd = ::open(data->path, O_RDONLY);
    if (fd >= 0) {
        // Identifying the file reads from the descriptor, so it is rewound before the open. An
        // input that cannot seek is left unopened and reported below.
        if (afIdentifyFD(fd) >= 0 && lseek(fd, 0, SEEK_SET) == 0)
            data->file = afOpenFD(fd, "r", AF_NULL_FILESETUP);
        if (data->file == AF_NULL_FILEHANDLE)
            ::close(fd);   // afCloseFile closes it otherwise
    }

    int ok = FALSE;
    if (data->file != AF_NULL_FILEHANDLE) {
        data->channels = afGetChannels(data->file, AF_DEFAULT_TRACK);
        if (data->channels == 1 || data->channels == 2)
            ok = setRate(data) && setSampleWordSize(data) && play(data);
        // Still open only when a step failed before play() closed it; play() clears the handle so
        // that it is not closed twice.
        if (data->file != AF_NULL_FILEHANDLE) {
            afCloseFile(data->file);
            data->file = AF_NULL_FILEHANDLE;
        }
    }
    if (!ok)
        std::fprintf(stderr, "Sound::play: problem with file \"%s\".\n", data->path);
    // Comes after the message, which prints the path the record owns.
    delete data;
}

int
Sound::setRate(SoundData* data)
{
    double fileRate = afGetRate(data->file, AF_DEFAULT_TRACK);
    // The range is tested before the cast because converting an out-of-range double to int is
    // undefined. A rejected rate becomes 0, which is not in acceptedRates; a fraction is cut off,
    // so 22050.7 counts as 22050.
    int rate = std::isfinite(fileRate) && fileRate > 0 && fileRate < 1e9 ? (int)fileRate : 0;
    bool known = false;
    for (int r : acceptedRates)
        known = known || r == rate;
    if (!known) {
        std::fprintf(stderr, "Sound::getRate: unknown frame rate in \"%s\".\n", data->path);
        return FALSE;
    }
    data->rate = rate;
    // Shared by all threads: it affects ports opened without a rate, such as the probe in
    // playerThread(), at whatever rate was set last.
    AudioPort::setOutputRate(rate);
    return TRUE;
}

int
Sound::setSampleWordSize(SoundData* data)
{
    int format = 0, bits = 0;
    afGetSampleFormat(data->file, AF_DEFAULT_TRACK, &format, &bits);
    int width;
    // Rounds up to a width that AudioPort accepts: 12 bits take 2 bytes, 20 bits take 4. Anything
    // above 24 bits is refused.
    if (bits <= 8)
        width = 1;
    else if (bits <= 16)
        width = 2;
    else if (bits <= 24)
        width = 4;
    else {
        std::fprintf(stderr, "Sound::setSampleWordSize: can't play %d-bit samples for \"%s\".\n",
                     bits, data->path);
        return FALSE;
    }
    data->sampleWidth = width;
    data->bytesPerSample = width;

    // Hand the port signed little-endian samples of the file's width;
    // 24-bit samples come in four bytes each.
    static const int virtualBits[] = {0, 8, 16, 0, 24};
    // Indexed by width, giving 8, 16 or 24 bits for 1, 2 or 4; the zeros fill unused places. These
    // must agree with the formats AudioPort picks for the same widths.
    afSetVirtualSampleFormat(data->file, AF_DEFAULT_TRACK, AF_SAMPFMT_TWOSCOMP,
                             virtualBits[width]);
    afSetVirtualByteOrder(data->file, AF_DEFAULT_TRACK, AF_BYTEORDER_LITTLEENDIAN);
    return TRUE;
}

int
Sound::play(SoundData* data)
{
    // About a twentieth of a second: 44100 gives 44115 / 20 = 2205 frames, and 8000 gives 400.
    data->chunkFrames = (data->rate + 15) / 20;
    data->chunkSamples = data->chunkFrames * data->channels;

    AudioConfig config;
    config.width = data->sampleWidth;
    config.channels = data->channels;
    // Two chunks, counted in samples: stereo at 44100 gives 2 * 4410 = 8820, which AudioPort
    // divides back into 4410 frames.
    config.queueSize = 2L * data->chunkSamples;
    // Each port plays at its own file's rate, whatever other effects set.
    config.rate = data->rate;
    // Points at a local, so it is cleared on both ways out of this function.
    data->config = &config;

    data->port = AudioPort::open(names[data->effect], "w", data->config);
    if (data->port == NULL) {
        data->config = NULL;
        return FALSE;
    }
    playSamples(data);
    // The file is finished with before the port closes, which waits until the queued sound has
    // played out.
    afCloseFile(data->file);
    data->file = AF_NULL_FILEHANDLE;
    data->config = NULL;
    data->port->close();
    data->port = NULL;
    return TRUE;
}

int
Sound::playSamples(SoundData* data)
{
    const int bytes = data->bytesPerSample;
    const int channels = data->channels;
    std::vector<char> readBuffer((size_t)bytes * data->chunkSamples);
#ifdef SOUND_LINKAGE_EFFECTS
    const float factor = data->rateFactor;
    // Whole frames are picked, so the channels of a stereo file stay apart.
    const long outFrames = (long)std::floor(data->chunkFrames / factor) + 1;
    // Sized for a full chunk: factor 2 needs 1102 frames and gets 1103, while 1/16 gets 35281. At
    // factor 1 the read buffer is written directly and this stays empty.
    std::vector<char> outBuffer(factor == 1 ? 0 : (size_t)bytes * channels * outFrames);
#endif

    const AFframecount total = afGetFrameCount(data->file, AF_DEFAULT_TRACK);
    // Time played, counted in frames so that long loops do not drift.
    long long framesPlayed = 0;
    double elapsed = 0;
    // Runs at least once, so a duration of 0 gives exactly one pass. A one-second file with
    // duration 2.5 plays twice, then stops halfway through the third pass.
    do {
        // Reading continues from the current position, so each pass must rewind.
        afSeekFrame(data->file, AF_DEFAULT_TRACK, 0);
        AFframecount done = 0;
        bool progressed = false;
        while (done < total) {
            int k = afReadFrames(data->file, AF_DEFAULT_TRACK, readBuffer.data(), data->chunkFrames);
            if (k <= 0)
                break;   // the file holds fewer frames than it says
            progressed = true;
            done += k;
#ifdef SOUND_LINKAGE_EFFECTS
            if (factor == 1) {
                data->port->writeSamples(readBuffer.data(), (long)k * channels);
            } else {
                // Picks the nearest earlier source frame without blending. With k = 2205, factor 2
                // writes 1102 frames taken from 0, 2, 4 and so on; factor 0.5 writes 4410, taken
                // from 0, 0, 1, 1.
                long n = (long)std::floor(k / factor);
                if (n > outFrames)
                    n = outFrames;
                const size_t frameBytes = (size_t)bytes * channels;
                for (long j = 0; j < n; j++) {
                    long from = (long)std::floor(j * factor);
                    // Keeps float rounding from picking a frame past those just read.
                    if (from >= k)
                        from = k - 1;
                    std::memcpy(&outBuffer[j * frameBytes], &readBuffer[from * frameBytes], frameBytes);
                }
                data->port->writeSamples(outBuffer.data(), n * channels);
            }
#else
            data->port->writeSamples(readBuffer.data(), (long)k * channels);
#endif
            framesPlayed += k;
            elapsed = (double)framesPlayed / data->rate;
            // Tested after each chunk, so sound may overrun the duration by up to one chunk.
            if (data->duration > 0 && elapsed >= data->duration)
                break;
        }
        if (!progressed)
            break;   // an empty file would loop for ever
    } while (elapsed < data->duration);
    return TRUE;
}
