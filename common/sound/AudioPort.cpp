#include "AudioPort.h"

#include <alsa/asoundlib.h>

#include <atomic>
#include <cstdarg>
#include <cstdlib>
#include <cstring>
#include <mutex>

namespace {
std::atomic<int> deviceRate{44100};

// Writes in a row that may fail before a port gives up.
const int maxWriteFailures = 8;

// The player reports its own failures; alsa-lib's complaints would only
// repeat them on standard error.
void quietAlsa(const char*, int, const char*, int, const char*, ...) {}

// Once, before any device is opened: the error handler, and alsa-lib's
// global configuration read in.  Player threads then open and close
// their devices side by side without a lock of ours: alsa-lib keeps its
// configuration under its own lock, and each port is one thread's alone.
// A device whose open waits (a file device nobody reads yet) holds up
// only its own player.
void silenceAlsa()
{
    static std::once_flag once;
    std::call_once(once, [] {
        snd_lib_error_set_handler(quietAlsa);
        snd_config_update();
    });
}

snd_pcm_format_t formatFor(int width)
{
    switch (width) {
    case 1: return SND_PCM_FORMAT_S8;
    case 2: return SND_PCM_FORMAT_S16_LE;
    case 4: return SND_PCM_FORMAT_S24_LE;
    default: return SND_PCM_FORMAT_UNKNOWN;
    }
}
} // namespace

const char*
AudioPort::deviceFor(const char* portName, char* buffer, int bufferSize)
{
    const char* device = std::getenv("SOUND_DEVICE");
    if (device == NULL || *device == '\0')
        device = "default";
    const char* mark = std::strstr(device, "{port}");
    if (mark == NULL)
        std::snprintf(buffer, bufferSize, "%s", device);
    else
        std::snprintf(buffer, bufferSize, "%.*s%s%s", (int)(mark - device), device,
                      portName ? portName : "", mark + 6);
    return buffer;
}

AudioPort*
AudioPort::open(const char* name, const char* mode, const AudioConfig* config)
{
    if (mode == NULL || std::strcmp(mode, "w") != 0)
        return NULL;
    AudioConfig defaults;
    if (config == NULL)
        config = &defaults;
    snd_pcm_format_t format = formatFor(config->width);
    if (format == SND_PCM_FORMAT_UNKNOWN || config->channels < 1 || config->channels > 2)
        return NULL;

    silenceAlsa();
    char device[1024];
    deviceFor(name, device, sizeof device);

    snd_pcm_t* pcm = NULL;
    if (snd_pcm_open(&pcm, device, SND_PCM_STREAM_PLAYBACK, 0) < 0)
        return NULL;

    unsigned int rate = config->rate > 0 ? config->rate : getOutputRate();
    snd_pcm_hw_params_t* hw;
    snd_pcm_hw_params_alloca(&hw);
    bool ok = snd_pcm_hw_params_any(pcm, hw) >= 0
              && snd_pcm_hw_params_set_access(pcm, hw, SND_PCM_ACCESS_RW_INTERLEAVED) >= 0
              && snd_pcm_hw_params_set_format(pcm, hw, format) >= 0
              && snd_pcm_hw_params_set_channels(pcm, hw, config->channels) >= 0
              && snd_pcm_hw_params_set_rate_near(pcm, hw, &rate, NULL) >= 0;
    if (ok && config->queueSize > 0) {
        // The queue holds two writes' worth: one playing, one waiting.
        snd_pcm_uframes_t buffer = config->queueSize / config->channels;
        snd_pcm_uframes_t period = buffer / 2 > 0 ? buffer / 2 : 1;
        snd_pcm_hw_params_set_period_size_near(pcm, hw, &period, NULL);
        snd_pcm_hw_params_set_buffer_size_near(pcm, hw, &buffer);
    }
    if (!ok || snd_pcm_hw_params(pcm, hw) < 0) {
        snd_pcm_close(pcm);
        return NULL;
    }
    AudioPort* port = new AudioPort;
    port->pcm = pcm;
    port->channels = config->channels;
    port->frameBytes = config->width * config->channels;
    return port;
}

int
AudioPort::writeSamples(const void* buf, long count)
{
    snd_pcm_t* device = (snd_pcm_t*)pcm;
    snd_pcm_uframes_t frames = count > 0 ? count / channels : 0;
    const char* data = (const char*)buf;
    int failures = 0;
    while (frames > 0) {
        snd_pcm_sframes_t written = snd_pcm_writei(device, data, frames);
        if (written == -EAGAIN) {
            if (++failures > maxWriteFailures)
                return -1;
            snd_pcm_wait(device, 100);
            continue;
        }
        if (written < 0) {
            // An underrun or a suspend: recover and try again, but give up
            // on a device that keeps failing (a file device whose reader
            // went away reports a broken pipe, which looks like an underrun).
            if (++failures > maxWriteFailures || snd_pcm_recover(device, (int)written, 1) < 0)
                return -1;
            continue;
        }
        failures = 0;
        frames -= written;
        data += written * frameBytes;
    }
    return 0;
}

void
AudioPort::close()
{
    snd_pcm_t* device = (snd_pcm_t*)pcm;
    snd_pcm_drain(device);
    snd_pcm_close(device);
    delete this;
}

void
AudioPort::setOutputRate(int rate)
{
    if (rate > 0)
        deviceRate = rate;
}

int
AudioPort::getOutputRate()
{
    return deviceRate;
}

bool
AudioPort::hardwarePresent()
{
    const char* device = std::getenv("SOUND_DEVICE");
    if (device != NULL && *device != '\0')
        return true;
    silenceAlsa();
    int card = -1;
    return snd_card_next(&card) >= 0 && card >= 0;
}
