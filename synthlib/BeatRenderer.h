// Renders a loaded tune as an audible beat grid: a short decaying tone on
// every beat, louder and an octave higher on the first beat of a measure, on a
// pitch that climbs a scale from measure to measure so that a loop is heard.
//
// The output is a pure function of the position in the tune, so a loop
// repeats the repeat measure sample for sample, whatever the chunk sizes.
// Measures last a whole number of frames (the exact length rounded).
#pragma once

#include <array>
#include <cstdint>

namespace standin {

struct Tune;

struct OutputFormat {
    int32_t channels = 2; // 1 or 2
    int32_t rate = 44100; // frames per second
    int32_t bits = 16;    // 8 (unsigned) or 16 (signed little-endian)

    static bool valid(int32_t channels, int32_t rate, int32_t bits);
    int32_t frameBytes() const { return channels * bits / 8; }
};

class BeatRenderer {
public:
    // The scale that the measures climb; each measure plays the next step.
    static constexpr int kScaleSteps = 8;

    // Both rewind to the start; a null tune renders silence.
    void setFormat(const OutputFormat& format);
    void setTune(const Tune* tune);
    const OutputFormat& format() const { return format_; }

    // Endless loop: after the play measure, play goes on at the repeat measure.
    void setLoop(bool loop) { loop_ = loop; }
    // Gain; negative or non-finite values are taken as 0.
    void setVolume(float volume);

    // Starts `position` frames into the tune, fading in linearly from silence
    // over fadeInMs (none when 0 or less). Ends any fade-out.
    void start(int64_t position, int32_t fadeInMs);
    // From the current position, fades linearly to silence over fadeMs, then
    // stays silent until the next start.
    void fadeOut(int32_t fadeMs);

    // Writes exactly `frames` frames to `out` in the current format.
    void render(unsigned char* out, int64_t frames);
    // Nothing but silence from here on: no tune, past its end without a loop,
    // or faded out.
    bool finished() const;

private:
    struct Segment {
        int64_t length = 0;     // frames until the next change
        bool tone = false;      // a tone sounds, else a gap
        int64_t toneOffset = 0; // frames into the tone
        int64_t toneFrames = 0; // whole length of the tone
        bool accent = false;
    };

    template <int Channels, int Bits> void renderAs(unsigned char* out, int64_t frames);
    template <int Channels, int Bits>
    unsigned char* writeTone(unsigned char* out, int64_t frames, const Segment& segment);
    unsigned char* writeSilence(unsigned char* out, int64_t frames) const;
    int64_t beatOnset(int64_t beat) const { return beat * measureFrames_ / beats_; }
    Segment segmentHere() const;
    void advance(int64_t frames);
    double gainAt(int64_t offset) const;
    void rebuild();

    OutputFormat format_;
    bool loop_ = false;
    float volume_ = 1.0f;

    // The tune's grid in frames of the current format; no tune when beats_ is 0.
    int32_t beats_ = 0;
    float tempo_ = 0;
    int64_t playMeas_ = 0;
    int64_t repeatMeas_ = 0;
    int64_t measureFrames_ = 1;
    int64_t maxToneFrames_ = 1;
    std::array<uint32_t, kScaleSteps> phaseStep_{}; // per sample, a full turn is 2^32

    // Where play stands.
    int64_t measure_ = 0;
    int64_t offset_ = 0; // frames into the measure
    bool ended_ = false;
    int64_t elapsed_ = 0; // frames since the start
    int64_t fadeInFrames_ = 0;
    int64_t fadeOutFrames_ = -1; // -1: no fade-out under way
    int64_t fadeOutElapsed_ = 0;
};

} // namespace standin
