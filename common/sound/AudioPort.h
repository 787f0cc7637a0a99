#ifndef INV_AUDIO_PORT_H
#define INV_AUDIO_PORT_H

// A small audio-port layer over ALSA playback, for the sound-effect player.
//
// A configuration says how samples are laid out (width in bytes, channels)
// and how many samples the port may queue; a port is opened by name on the
// output device with such a configuration; writing blocks while the queue
// is full; closing plays what is queued and releases the device.
//
// The device is the ALSA PCM "default", or the one named by the
// environment variable SOUND_DEVICE.  "{port}" in that name is replaced by
// the port's name, so that a test can give each port a file of its own,
// e.g. SOUND_DEVICE='file:FILE=/tmp/out/{port}.raw,FORMAT=raw'.

struct AudioConfig {
    int width = 2;       // bytes per sample: 1, 2 or 4 (24 bits in 4 bytes)
    int channels = 1;    // 1 or 2
    long queueSize = 0;  // samples the port may hold; 0 = the device's choice
    int rate = 0;        // frames per second; 0 = the device's output rate
};

class AudioPort {
  public:
    // Opens a port for writing ("w" is the only mode); NULL if the device
    // cannot give one.  Never prints anything.
    static AudioPort* open(const char* name, const char* mode, const AudioConfig* config);

    // Queues count samples (count / channels frames) from buf, waiting
    // while the queue is full.  Returns 0, or -1 when the device failed.
    int writeSamples(const void* buf, long count);

    // Plays out what is queued, then releases the port.
    void close();

    // The device's output rate: what a port plays at unless its
    // configuration gives a rate of its own.
    static void setOutputRate(int rate);
    static int getOutputRate();

    // Whether the machine has sound hardware: an ALSA card, or a device
    // named through SOUND_DEVICE.
    static bool hardwarePresent();

    // The ALSA device name a port of this name is opened on.
    static const char* deviceFor(const char* portName, char* buffer, int bufferSize);

  private:
    AudioPort() = default;
    ~AudioPort() = default;
    void* pcm = nullptr;
    int channels = 1;
    int frameBytes = 0;
};

#endif
