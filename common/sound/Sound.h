#ifndef INV_SOUND_H
#define INV_SOUND_H

// Sound-effect player.
//
// Each request plays one sound file on an output port of its own, in a
// player thread of its own that is never waited for: the interactive
// program never blocks on sound, and effects overlap.  At most
// maxEffectsPlaying effects play at once; a request beyond them is
// dropped, like one that finds the device busy, so that a burst of
// effects (a game's collisions) cannot pile up threads and ports.
// Without audio hardware, or with audio switched off, requests do
// nothing.
//
// Two programs use the player, each with its own table of effects; the
// program's build chooses one by defining SOUND_LINKAGE_EFFECTS (zembrel,
// which also has file names and a playback speed per request) or
// SOUND_GAME_EFFECTS (rinkduel).

#include <Inventor/SbBasic.h>
#include <audiofile.h>

#if !defined(SOUND_LINKAGE_EFFECTS) && !defined(SOUND_GAME_EFFECTS)
#error "define SOUND_LINKAGE_EFFECTS or SOUND_GAME_EFFECTS"
#endif

struct AudioConfig;
class AudioPort;

// What a player thread needs to play one effect.  Made by the requester
// with new and deleted by the player thread, which owns it once started.
struct SoundData {
    SoundData(int effect, float duration, const char* path);
    ~SoundData();
    SoundData(const SoundData&) = delete;
    SoundData& operator=(const SoundData&) = delete;

    int effect;
    const char* path;       // the file to play; the record's own copy
    AFfilehandle file;      // open sound file, or AF_NULL_FILEHANDLE
    AudioPort* port;        // output port while playing
    AudioConfig* config;    // configuration the port is opened with
    float duration;         // 0: play once; > 0: loop for this many seconds
#ifdef SOUND_LINKAGE_EFFECTS
    float rateFactor;       // playback speed, 1 = as recorded
#endif
    int rate;               // the file's frames per second
    int sampleWidth;        // port sample width code: 1, 2 or 4
    int bytesPerSample;     // equal to sampleWidth
    int channels;           // 1 or 2
    int chunkFrames;        // frames read and written per step
    int chunkSamples;       // chunkFrames * channels
};

class Sound {
  public:
#ifdef SOUND_LINKAGE_EFFECTS
    enum Effect {
        READY_TO_CONNECT,
        CONNECTED,
        READY_TO_DISCONNECT,
        DISCONNECTED,
        BELL,
        NUM_EFFECTS
    };
#else
    enum Effect {
        CHANT,
        GUN_SHOT,
        SHOT_PUCK,
        PUCK_WALL,
        PUCK_PILLAR,
        PUCK_POST,
        AHH,
        CHEER,
        BOO,
        BELL,
        VICTORY,
        LOSER,
        NUM_EFFECTS
    };
#endif

    static int hasAudio;   // set by init() when there is audio hardware
    static int doAudio;    // the user's switch; read at every request
    static const char* names[NUM_EFFECTS];      // port name of each effect
    static const char* fileNames[NUM_EFFECTS];  // default file of each effect

    // Looks for audio hardware.
    static void init();

    // Effects that may play at one time, and those playing now (player
    // threads that have started and not yet ended).
    static const int maxEffectsPlaying = 6;
    static int effectsPlaying();

    static void playOnce(int effect);
    static void playForDuration(int effect, float seconds);
    static void initiate(int effect, float duration);
#ifdef SOUND_LINKAGE_EFFECTS
    static void playOnce(int effect, char* fileName);
    static void playOnce(int effect, char* fileName, float rateFactor);
    static void initiate(int effect, float duration, const char* fileName);
    static void initiate(int effect, float duration, const char* fileName, float rateFactor);
#endif

    // Body of a player thread: plays the record's file, reports problems
    // on standard error, deletes the record.
    static void setUpToPlay(void* data);

    // Steps of a player thread; each returns TRUE (1) on success.
    static int setRate(SoundData* data);
    static int setSampleWordSize(SoundData* data);
    static int play(SoundData* data);
    static int playSamples(SoundData* data);

#ifdef SOUND_LINKAGE_EFFECTS
    // Playback speeds outside this range are brought to its ends; they
    // would only make silence or memory-hungry buffers.
    static constexpr float minRateFactor = 1.0f / 16;
    static constexpr float maxRateFactor = 16;
#endif

  private:
    static void start(SoundData* data);
};

#endif
