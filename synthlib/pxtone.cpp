// The entry points of the stand-in synthesizer library "pxtone.dll".
//
// One tune at a time, rendered as a beat grid (BeatRenderer) either into the
// caller's buffers (pxtone_Tune_Vomit) or, after a Reset with a buffer length
// above 0, through the sound device (AlsaStream). The program calls from one
// thread; a lock keeps the device thread and the entry points apart.
#include "AlsaStream.h"
#include "BeatRenderer.h"
#include "TuneFile.h"

#include "synth/PxtoneApi.h"
#include "synth/VersionNote.h"

#include <cmath>
#include <mutex>
#include <optional>
#include <type_traits>

PXTONE_DEFINE_VERSION_NOTE(0, 9, 1, 8);

namespace {

// Longer buffers are cut to this length, not rejected.
constexpr float kMaxBufferSeconds = 10.0f;
constexpr const char* kUnreadable = "the tune could not be read";

// The state behind all entry points. The mutex guards the tune, the renderer, the buffer length
// and the last error; calls on the stream itself are made without it, because the stream's
// callback takes the same mutex.
struct Library {
    std::mutex mutex;
    std::optional<standin::Tune> tune;
    standin::BeatRenderer renderer;
    float bufferSeconds = 0; // above 0: Tune_Start plays through the device
    // Points only at string literals, so the pointer can be handed to the caller and outlive the
    // lock.
    const char* lastError = "";
    // Declared last, so that its thread stops before the rest goes away.
    standin::AlsaStream stream;
};

Library& library() {
    // Built on the first call, which the language makes thread-safe, and kept until the process
    // exits.
    static Library instance;
    return instance;
}

using Lock = std::lock_guard<std::mutex>;

int32_t configure(int32_t channels, int32_t rate, int32_t bits, float bufferSeconds) {
    Library& lib = library();
    // Stopped before the lock is taken: the stream's callback locks the same mutex, so waiting for
    // it with the lock held would deadlock.
    lib.stream.stop();
    const Lock lock(lib.mutex);
    // A rejected format leaves the former format and buffer length in force, though the stream is
    // already stopped.
    if (!standin::OutputFormat::valid(channels, rate, bits)) {
        lib.lastError = "unsupported output format";
        return 0;
    }
    lib.renderer.setFormat({channels, rate, bits});
    // NaN, infinity, zero and negative lengths all become 0, which turns device playback off; 30
    // seconds becomes 10.
    lib.bufferSeconds = std::isfinite(bufferSeconds) && bufferSeconds > 0
                            ? std::fmin(bufferSeconds, kMaxBufferSeconds)
                            : 0.0f;
    return 1;
}

// Replaces the loaded tune; with none, `failure` becomes the last error.
int32_t setTune(std::optional<standin::Tune> tune, const char* failure) {
    Library& lib = library();
    lib.stream.stop();
    const Lock lock(lib.mutex);
    // A failed load arrives here as an empty optional, so it also drops the tune loaded before.
    // The renderer is given the new tune under the same lock, so no render falls between the two
    // steps.
    lib.tune = std::move(tune);
    lib.renderer.setTune(lib.tune ? &*lib.tune : nullptr);
    lib.lastError = lib.tune ? "" : failure;
    return lib.tune ? 1 : 0;
}

} // namespace

// C linkage keeps the plain names for lookup by symbol, and default visibility exports them even
// from a build that hides symbols.
#define PXTONE_EXPORT extern "C" __attribute__((visibility("default")))

PXTONE_EXPORT int32_t pxtone_Ready(void*, int32_t channels, int32_t rate, int32_t bits,
                                   float bufferSeconds, int32_t, void*) {
    return configure(channels, rate, bits, bufferSeconds);
}

// Does the same as pxtone_Ready, so either may set or change the format, and both rewind the tune.
PXTONE_EXPORT int32_t pxtone_Reset(void*, int32_t channels, int32_t rate, int32_t bits,
                                   float bufferSeconds, int32_t, void*) {
    return configure(channels, rate, bits, bufferSeconds);
}

PXTONE_EXPORT int32_t pxtone_Release(void) {
    // Besides dropping the tune, this unloads the stream. The output format and buffer length stay
    // as they were.
    library().stream.unload();
    setTune(std::nullopt, "");
    return 1;
}

PXTONE_EXPORT int32_t pxtone_Tune_Release(void) {
    setTune(std::nullopt, "");
    return 1;
}

PXTONE_EXPORT int32_t pxtone_Tune_Load(void* module, const char* type, const char* name) {
    // Without a module, the name is a file path and the type is not used. The tune is read before
    // setTune runs, so the old one is neither stopped nor locked out during a slow read.
    return setTune(module != nullptr ? standin::readTuneResource(module, type, name)
                                     : standin::readTuneFile(name),
                   kUnreadable);
}

PXTONE_EXPORT int32_t pxtone_Tune_Read(const void* data, int32_t size) {
    // The sign is tested before the cast, which would turn a negative size into a huge one. A null
    // pointer is left for parseTune to refuse.
    return setTune(size > 0 ? standin::parseTune(static_cast<const unsigned char*>(data),
                                                 static_cast<size_t>(size))
                            : std::nullopt,
                   kUnreadable);
}

// The third argument is not read: older callers pass only two.
PXTONE_EXPORT int32_t pxtone_Tune_Start(int32_t position, int32_t fadeInMs, float) {
    Library& lib = library();
    // The old stream must end first, or it would go on drawing frames from the renderer while the
    // position is moved.
    lib.stream.stop();
    standin::OutputFormat format;
    float bufferSeconds = 0;
    {
        const Lock lock(lib.mutex);
        if (!lib.tune) {
            return 0;
        }
        // The renderer is positioned even when no device is used; later pxtone_Tune_Vomit calls go
        // on from here.
        lib.renderer.start(position, fadeInMs);
        // Copied out, since the stream is started after the lock is released.
        format = lib.renderer.format();
        bufferSeconds = lib.bufferSeconds;
    }
    if (bufferSeconds > 0) {
        // The callback may run on the device thread, so it takes the lock for each buffer. It can
        // hold the library by reference because that object is static. Its result turns false once
        // only silence remains.
        lib.stream.start(format, bufferSeconds, [&lib](unsigned char* buffer, int32_t frames) {
            const Lock lock(lib.mutex);
            lib.renderer.render(buffer, frames);
            return !lib.renderer.finished();
        });
    }
    return 1;
}

PXTONE_EXPORT int32_t pxtone_Tune_Stop(void) {
    // The renderer keeps its position, as only the stream is stopped.
    library().stream.stop();
    return 1;
}

PXTONE_EXPORT int32_t pxtone_Tune_Vomit(void* buffer, int32_t frames) {
    Library& lib = library();
    const Lock lock(lib.mutex);
    if (buffer == nullptr || frames <= 0) {
        return 0;
    }
    // Continues where the last render ended and moves the position that the device callback
    // shares. The buffer must hold frames times the frame size: 1000 frames of 16-bit stereo take
    // 4000 bytes. With no tune it is filled with silence, and the result is still 1.
    lib.renderer.render(static_cast<unsigned char*>(buffer), frames);
    return 1;
}

PXTONE_EXPORT int32_t pxtone_Tune_Fadeout(int32_t fadeMs) {
    Library& lib = library();
    const Lock lock(lib.mutex);
    // Only sets the fade up; the renders that follow carry it out, and the next start ends it.
    lib.renderer.fadeOut(fadeMs);
    return 1;
}

PXTONE_EXPORT int32_t pxtone_Tune_SetVolume(float volume) {
    Library& lib = library();
    const Lock lock(lib.mutex);
    lib.renderer.setVolume(volume);
    return 1;
}

// Any nonzero value loops endlessly; 0 plays once.
PXTONE_EXPORT int32_t pxtone_Tune_SetLoop(int32_t loop) {
    Library& lib = library();
    const Lock lock(lib.mutex);
    lib.renderer.setLoop(loop != 0);
    return 1;
}

PXTONE_EXPORT const char* pxtone_GetLastError(void) {
    Library& lib = library();
    const Lock lock(lib.mutex);
    return lib.lastError;
}

// With no tune, every value is 0 and the result is 0. Null pointers are skipped.
PXTONE_EXPORT int32_t pxtone_Tune_GetInformation(int32_t* beats, float* tempo, int32_t* beatClock,
                                                 int32_t* measures) {
    Library& lib = library();
    const Lock lock(lib.mutex);
    const standin::Tune none;
    // Both choices are lvalues, so the reference binds without copying the tune. It must not be
    // used after the lock is released.
    const standin::Tune& tune = lib.tune ? *lib.tune : none;
    if (beats != nullptr) {
        *beats = tune.beats;
    }
    if (tempo != nullptr) {
        *tempo = tune.tempo;
    }
    if (beatClock != nullptr) {
        *beatClock = tune.resolution;
    }
    if (measures != nullptr) {
        *measures = tune.playMeas;
    }
    return lib.tune ? 1 : 0;
}

PXTONE_EXPORT int32_t pxtone_GetQuality(int32_t* channels, int32_t* rate, int32_t* bits,
                                        int32_t* framesPerBuffer) {
    Library& lib = library();
    const Lock lock(lib.mutex);
    // Before the first successful pxtone_Ready or pxtone_Reset, these are the defaults of
    // OutputFormat.
    const standin::OutputFormat& format = lib.renderer.format();
    if (channels != nullptr) {
        *channels = format.channels;
    }
    if (rate != nullptr) {
        *rate = format.rate;
    }
    if (bits != nullptr) {
        *bits = format.bits;
    }
    // The buffer length in frames: 0.5 seconds at 44100 gives 22050, and 0 means that no device is
    // used.
    if (framesPerBuffer != nullptr) {
        *framesPerBuffer = static_cast<int32_t>(std::lround(lib.bufferSeconds * format.rate));
    }
    return 1;
}

PXTONE_EXPORT const char* pxtone_Tune_GetName(void) {
    Library& lib = library();
    const Lock lock(lib.mutex);
    // The pointer leads into the loaded tune, so it is good only until a load, read or release
    // replaces that tune.
    return lib.tune ? lib.tune->name.c_str() : "";
}

// Tunes of this library carry no comment.
PXTONE_EXPORT const char* pxtone_Tune_GetComment(void) {
    return "";
}

PXTONE_EXPORT int32_t pxtone_Tune_GetRepeatMeas(void) {
    Library& lib = library();
    const Lock lock(lib.mutex);
    // 0 can mean no tune or a loop from the start; pxtone_Tune_GetPlayMeas tells them apart, being
    // at least 1 for a loaded tune.
    return lib.tune ? lib.tune->repeatMeas : 0;
}

PXTONE_EXPORT int32_t pxtone_Tune_GetPlayMeas(void) {
    Library& lib = library();
    const Lock lock(lib.mutex);
    return lib.tune ? lib.tune->playMeas : 0;
}

PXTONE_EXPORT int32_t pxtone_Tune_IsStreaming(void) {
    // Asks the stream alone, so rendering through pxtone_Tune_Vomit does not count as streaming.
    return library().stream.playing() ? 1 : 0;
}

// The exports have exactly the types that the program calls them through.
static_assert(std::is_same_v<decltype(&pxtone_Ready), pxtone_Ready_t>);
static_assert(std::is_same_v<decltype(&pxtone_Reset), pxtone_Reset_t>);
static_assert(std::is_same_v<decltype(&pxtone_Release), pxtone_Release_t>);
static_assert(std::is_same_v<decltype(&pxtone_Tune_Release), pxtone_Tune_Release_t>);
static_assert(std::is_same_v<decltype(&pxtone_Tune_Load), pxtone_Tune_Load_t>);
static_assert(std::is_same_v<decltype(&pxtone_Tune_Read), pxtone_Tune_Read_t>);
// Checked against the type with three parameters, so the unread float has to stay in the
// signature.
static_assert(std::is_same_v<decltype(&pxtone_Tune_Start), pxtone_Tune_Start3_t>);
static_assert(std::is_same_v<decltype(&pxtone_Tune_Stop), pxtone_Tune_Stop_t>);
static_assert(std::is_same_v<decltype(&pxtone_Tune_Vomit), pxtone_Tune_Vomit_t>);
static_assert(std::is_same_v<decltype(&pxtone_Tune_Fadeout), pxtone_Tune_Fadeout_t>);
static_assert(std::is_same_v<decltype(&pxtone_Tune_SetVolume), pxtone_Tune_SetVolume_t>);
static_assert(std::is_same_v<decltype(&pxtone_Tune_SetLoop), pxtone_Tune_SetLoop_t>);
static_assert(std::is_same_v<decltype(&pxtone_GetLastError), pxtone_GetLastError_t>);
static_assert(std::is_same_v<decltype(&pxtone_Tune_GetInformation), pxtone_Tune_GetInformation_t>);
static_assert(std::is_same_v<decltype(&pxtone_GetQuality), pxtone_GetQuality_t>);
static_assert(std::is_same_v<decltype(&pxtone_Tune_GetName), pxtone_Tune_GetName_t>);
static_assert(std::is_same_v<decltype(&pxtone_Tune_GetComment), pxtone_Tune_GetComment_t>);
static_assert(std::is_same_v<decltype(&pxtone_Tune_GetRepeatMeas), pxtone_Tune_GetRepeatMeas_t>);
static_assert(std::is_same_v<decltype(&pxtone_Tune_GetPlayMeas), pxtone_Tune_GetPlayMeas_t>);
static_assert(std::is_same_v<decltype(&pxtone_Tune_IsStreaming), pxtone_Tune_IsStreaming_t>);
