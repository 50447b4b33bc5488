// Turns the PCM frames that the synthesizer library renders into an output
// file of one format, streamed: each chunk is encoded as it comes, so memory
// does not grow with the tune's length. One encoder per file.
#pragma once

#include <QString>
#include <cstdint>
#include <memory>
#include <optional>
#include <stdexcept>

#include "encode/RenderSink.h"

enum class OutputFormat { Wave, Flac, Vorbis, Opus, Mp3 };

// The library's PCM: interleaved frames of 8-bit unsigned or 16-bit signed
// little-endian samples.
struct PcmFormat {
    int32_t channels = 2; // 1 or 2
    int32_t sampleRate = 44100;
    int32_t bitsPerSample = 16; // 8 or 16
};

// A loop in frames of the rendered PCM: it starts at frame `start` and holds
// `length` frames, to the end of the render.
struct LoopRegion {
    int64_t start = 0;
    int64_t length = 0;
    friend bool operator==(const LoopRegion&, const LoopRegion&) = default;
};

struct EncodeSettings {
    PcmFormat pcm;
    // The format's quality: the FLAC compression level 0..8, the Vorbis
    // quality -1..10, the Opus bit rate in kbit/s, the MP3 VBR quality 0..9
    // (0 best). WAVE has none.
    int32_t quality = 0;
    // The frames the render will write; an aborted render writes fewer.
    int64_t plannedFrames = 0;
    QString title;   // the tune's name as the title tag; empty for none
    QString encoder; // the program and its version, for the encoder field
    // A file whose render ends before plannedFrames does not reach the loop's
    // end and holds no loop; a stream keeps what its header already said.
    std::optional<LoopRegion> loop;
    // The loop is known only at the end (EndWithLoop): `loop` only reserves
    // its room, and comments write its numbers as wide as any loop's.
    bool loopAtEnd = false;
    // WAVE only: write the title and encoder (LIST/INFO) even without a loop.
    bool waveTags = false;
};

// The encoder library refused the settings or failed: the message says why.
class EncodeError : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

class AudioEncoder {
public:
    virtual ~AudioEncoder() = default;
    // Encodes `frames` frames of PCM in the settings' format, in order. A
    // failed write shows in the sink (Failed) and makes later writes no-ops.
    virtual void Write(const void* pcm, int64_t frames) = 0;
    // Flushes what the encoder holds and completes the file; called once,
    // after the last Write (also when an abort ended the render early).
    virtual void Finish() = 0;

    // Whether EndWithLoop works: a file, which can go back to its header and
    // say where its loop is after the render.
    virtual bool EndsLate() const { return false; }
    // Before Finish, where EndsLate(): the file ends at the frames written
    // and holds `loop` in place of the settings' loop, or no loop. A loop
    // needs the settings to have held one, which reserved its room, and must
    // lie within the frames written.
    virtual void EndWithLoop(std::optional<LoopRegion> loop);
};

// What EndWithLoop does to the settings `ending` that a file finishes with,
// after `frames` frames: they hold `loop` and plan the frames written. Throws
// EncodeError unless the file is `seekable` and the loop fits.
void EndLate(EncodeSettings& ending, int64_t frames, std::optional<LoopRegion> loop, bool seekable);

// True when the settings hold a loop and the render wrote fewer than the
// planned frames (`frames` in all), as an aborted one does: the file does not
// reach the end of the loop, so it must not say where the loop is.
bool EndsBeforeLoop(const EncodeSettings& settings, int64_t frames);

// The settings a finished file's header holds after `frames` frames: those
// it ends with, less the loop where it ends before the loop does.
EncodeSettings FinishedSettings(EncodeSettings ending, int64_t frames);

// Throws EncodeError unless the settings' quality is in the range of
// `format`; `what` names it in the message, "%1" standing for the value
// ("the Opus bit rate %1 kbit/s").
void RequireQuality(const EncodeSettings& settings, OutputFormat format, const char* what);

// The encoder of `format` writing into `sink` from its current end on. With
// `seekable` false (a stream), every byte goes out in order, never at an
// earlier offset. Throws EncodeError when the encoder library refuses the
// settings.
std::unique_ptr<AudioEncoder> MakeEncoder(OutputFormat format, const EncodeSettings& settings,
                                          RenderSink& sink, bool seekable);
