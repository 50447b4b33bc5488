/*
 * Pushes frames from a source callback to a sound device on a worker thread. start() ends any
 * earlier stream, loads the library on first use, opens the device and launches run(), which
 * alternates between filling one buffer and writing it out. The two atomic flags are the link
 * between the threads: stopRequested_ asks run() to leave, playing_ tells that it has not
 * finished. The device handle outlives the thread and is closed only by stop(), after the join.
 */
#include "AlsaStream.h"

#include <alsa/asoundlib.h>
#include <dlfcn.h>

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <vector>

namespace standin {

namespace {

// The few ALSA calls the stream makes, resolved from libasound.so.2. There is
// one stream in the library, so one table.
struct AlsaApi {
    decltype(&::snd_pcm_open) open = nullptr;
    decltype(&::snd_pcm_set_params) setParams = nullptr;
    decltype(&::snd_pcm_writei) writei = nullptr;
    decltype(&::snd_pcm_recover) recover = nullptr;
    decltype(&::snd_pcm_drain) drain = nullptr;
    decltype(&::snd_pcm_drop) drop = nullptr;
    decltype(&::snd_pcm_close) close = nullptr;
    decltype(&::snd_lib_error_set_handler) setErrorHandler = nullptr;
    decltype(&::snd_config_update_free_global) freeConfig = nullptr;
};
// Filled only when every symbol was found and emptied by unload(), so calls through it are valid
// only while library_ is set.
AlsaApi alsa;

template <typename F> bool resolve(void* library, const char* name, F& function) {
    function = reinterpret_cast<F>(dlsym(library, name));
    return function != nullptr;
}

void quiet(const char*, int, const char*, int, const char*, ...) {}

snd_pcm_t* pcmOf(void* pcm) {
    return static_cast<snd_pcm_t*>(pcm);
}

} // namespace

// A std::thread destroyed while joinable terminates the process, so the stop inside unload() is
// required here.
AlsaStream::~AlsaStream() {
    unload();
}

bool AlsaStream::loadLibrary() {
    if (library_ != nullptr) {
        return true;
    }
    void* library = dlopen("libasound.so.2", RTLD_NOW | RTLD_LOCAL);
    if (library == nullptr) {
        return false;
    }
    // Resolved into a local table first, so that a missing symbol leaves the shared one untouched.
    AlsaApi api;
    if (!resolve(library, "snd_pcm_open", api.open) ||
        !resolve(library, "snd_pcm_set_params", api.setParams) ||
        !resolve(library, "snd_pcm_writei", api.writei) ||
        !resolve(library, "snd_pcm_recover", api.recover) ||
        !resolve(library, "snd_pcm_drain", api.drain) ||
        !resolve(library, "snd_pcm_drop", api.drop) ||
        !resolve(library, "snd_pcm_close", api.close) ||
        !resolve(library, "snd_lib_error_set_handler", api.setErrorHandler) ||
        !resolve(library, "snd_config_update_free_global", api.freeConfig)) {
        dlclose(library);
        return false;
    }
    alsa = api;
    library_ = library;
    return true;
}

bool AlsaStream::start(const OutputFormat& format, float bufferSeconds, Source source) {
    // Assigning to thread_ while it is joinable would terminate the process, so the old stream is
    // joined first.
    stop();
    if (!loadLibrary()) {
        return false;
    }
    const char* device = std::getenv("PUCHIPORO_PCM_DEVICE");
    // clamp() would let a NaN through, hence the finite test before it.
    const double seconds =
        std::isfinite(bufferSeconds) ? std::clamp(bufferSeconds, 0.01f, 2.0f) : 0.1;
    snd_pcm_t* pcm = nullptr;
    alsa.setErrorHandler(quiet);
    int error = alsa.open(&pcm, device != nullptr ? device : "default", SND_PCM_STREAM_PLAYBACK, 0);
    if (error >= 0) {
        // The 1 permits ALSA to resample, and the last argument is the latency in microseconds:
        // 0.1 s gives 100000.
        error = alsa.setParams(pcm, format.bits == 8 ? SND_PCM_FORMAT_U8 : SND_PCM_FORMAT_S16_LE,
                               SND_PCM_ACCESS_RW_INTERLEAVED, format.channels, format.rate, 1,
                               static_cast<unsigned>(seconds * 1e6));
        if (error < 0) {
            alsa.close(pcm);
        }
    }
    alsa.setErrorHandler(nullptr);
    if (error < 0) {
        // Opening reads ALSA's configuration into a global cache; drop it, as
        // nothing else in the process uses it.
        alsa.freeConfig();
        return false;
    }
    pcm_ = pcm;
    // A quarter of the buffer per write keeps the device fed without long waits.
    const auto periodFrames = static_cast<int32_t>(std::max(64.0, seconds * format.rate / 4));
    // Both flags are set before the thread exists; set later, they could overwrite the false that
    // a short run() leaves in playing_.
    stopRequested_ = false;
    playing_ = true;
    thread_ =
        std::thread(&AlsaStream::run, this, format.frameBytes(), periodFrames, std::move(source));
    return true;
}

void AlsaStream::run(int32_t frameBytes, int32_t periodFrames, Source source) {
    snd_pcm_t* pcm = pcmOf(pcm_);
    // One buffer serves every call of the source. At 44100 Hz and 0.1 s it holds 1102 frames.
    std::vector<unsigned char> buffer(static_cast<size_t>(periodFrames) * frameBytes);
    bool more = true;
    bool failed = false;
    while (more && !failed && !stopRequested_) {
        more = source(buffer.data(), periodFrames);
        const unsigned char* data = buffer.data();
        snd_pcm_uframes_t left = static_cast<snd_pcm_uframes_t>(periodFrames);
        // A write may accept fewer frames than offered, so the rest is offered again. The buffer
        // for which the source returned false is still written.
        while (left > 0 && !stopRequested_) {
            const snd_pcm_sframes_t written = alsa.writei(pcm, data, left);
            if (written < 0) {
                // After a recovered error, such as an underrun, the same frames are retried.
                if (alsa.recover(pcm, static_cast<int>(written), 1) < 0) {
                    failed = true;
                    break;
                }
                continue;
            }
            data += written * frameBytes;
            left -= static_cast<snd_pcm_uframes_t>(written);
        }
    }
    // Draining blocks until the queued frames have sounded, so it is left out when a stop was
    // requested.
    if (!more && !failed && !stopRequested_) {
        alsa.drain(pcm);
    }
    playing_ = false;
}

void AlsaStream::stop() {
    // The order matters: run() uses the device until it returns, so the handle is closed only
    // after the join. The source must not call this, as a thread cannot join itself.
    stopRequested_ = true;
    if (thread_.joinable()) {
        thread_.join();
    }
    if (pcm_ != nullptr) {
        alsa.drop(pcmOf(pcm_));
        alsa.close(pcmOf(pcm_));
        alsa.freeConfig();
        pcm_ = nullptr;
    }
    playing_ = false;
    stopRequested_ = false;
}

void AlsaStream::unload() {
    stop();
    if (library_ != nullptr) {
        dlclose(library_);
        library_ = nullptr;
        alsa = {};
    }
}

} // namespace standin
