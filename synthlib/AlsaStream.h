// Plays rendered frames through an ALSA device on a thread of its own.
//
// libasound.so.2 is loaded at run time, so the library also works where it is
// missing; without it, or without a device, start() fails quietly (ALSA's own
// error printing is silenced meanwhile). The device is "default", or the
// name in the environment variable PUCHIPORO_PCM_DEVICE (tests use "null").
#pragma once

#include "BeatRenderer.h"

#include <atomic>
#include <cstdint>
#include <functional>
#include <thread>

namespace standin {

class AlsaStream {
public:
    // Fills `frames` frames of the started format; false when only silence
    // follows, which ends the stream once the device has played it out.
    // Called on the stream's thread.
    using Source = std::function<bool(unsigned char* buffer, int32_t frames)>;

    AlsaStream() = default;
    AlsaStream(const AlsaStream&) = delete;
    AlsaStream& operator=(const AlsaStream&) = delete;
    ~AlsaStream();

    // Opens the device with a buffer of about bufferSeconds and starts the
    // thread; false (and nothing running) when that is not possible.
    bool start(const OutputFormat& format, float bufferSeconds, Source source);
    // Stops and joins the thread and closes the device. The caller must not
    // hold anything that the source waits for.
    void stop();
    // Stops, then unloads libasound.
    void unload();
    bool playing() const { return playing_; }

private:
    bool loadLibrary();
    void run(int32_t frameBytes, int32_t periodFrames, Source source);

    void* library_ = nullptr;
    void* pcm_ = nullptr; // snd_pcm_t while a stream is open
    std::thread thread_;
    std::atomic<bool> stopRequested_{false};
    std::atomic<bool> playing_{false};
};

} // namespace standin
