/*
 * Renders a metronome-like pattern for a tune: a short decaying sine at the start of each beat,
 * silence for the rest, with the pitch climbing a scale from measure to measure. render() picks
 * the template for the sample format, and renderAs() then repeats three steps: segmentHere() finds
 * the run of tone or silence at the current position, a writer emits it, advance() moves on.
 * Position and fades are counted in frames, so a change of format or tune recomputes the lengths
 * and rewinds. A chunk may end anywhere, as the next call resumes from the stored position.
 */
#include "BeatRenderer.h"

#include "TuneFile.h"

#include <algorithm>
#include <cmath>
#include <cstring>
#include <numbers>

namespace standin {

namespace {

// One sine turn; the top bits of a 32-bit phase index it.
constexpr int kSineBits = 10;
constexpr int kSineSize = 1 << kSineBits;
constexpr float kAccentLevel = 0.8f;
constexpr float kBeatLevel = 0.5f;
constexpr float kMaxVolume = 1000.0f;
// Long enough for any tune (about 290 days at 44100 Hz), short enough that
// every product of frames and beats stays far inside 64 bits.
constexpr double kMaxMeasureFrames = double(int64_t{1} << 40);
// C major from C5; the accent sounds an octave above.
constexpr std::array<double, BeatRenderer::kScaleSteps> kScaleHz = {
    523.25, 587.33, 659.26, 698.46, 783.99, 880.00, 987.77, 1046.50};

const std::array<float, kSineSize>& sineTable() {
    static const std::array<float, kSineSize> table = [] {
        std::array<float, kSineSize> t{};
        for (int i = 0; i < kSineSize; ++i) {
            t[i] = static_cast<float>(std::sin(2 * std::numbers::pi * i / kSineSize));
        }
        return t;
    }();
    return table;
}

// Samples are rounded to nearest, halves away from zero, by adding or subtracting 0.5 before the
// truncating cast. Bytes go out low first, whatever the machine's own order.
template <int Channels, int Bits> unsigned char* putFrame(unsigned char* out, float value) {
    const float v = std::clamp(value, -1.0f, 1.0f);
    if constexpr (Bits == 16) {
        const float x = v * 32767.0f;
        const int s = static_cast<int>(x < 0 ? x - 0.5f : x + 0.5f);
        const auto lo = static_cast<unsigned char>(s & 0xff);
        const auto hi = static_cast<unsigned char>((s >> 8) & 0xff);
        for (int c = 0; c < Channels; ++c) {
            *out++ = lo;
            *out++ = hi;
        }
    } else {
        // 8-bit samples are unsigned around 128, so the range -1 to 1 maps to 1 to 255.
        const float x = v * 127.0f;
        const auto s =
            static_cast<unsigned char>(128 + static_cast<int>(x < 0 ? x - 0.5f : x + 0.5f));
        for (int c = 0; c < Channels; ++c) {
            *out++ = s;
        }
    }
    return out;
}

} // namespace

bool OutputFormat::valid(int32_t channels, int32_t rate, int32_t bits) {
    return (channels == 1 || channels == 2) && (bits == 8 || bits == 16) && rate >= 1000 &&
           rate <= 768000;
}

void BeatRenderer::setFormat(const OutputFormat& format) {
    format_ = format;
    rebuild();
}

// Copies the four numbers and keeps no pointer, so the tune may go away afterwards. Null leaves
// beats_ at 0, which finished() reports as done and render() turns into silence.
void BeatRenderer::setTune(const Tune* tune) {
    beats_ = tune != nullptr ? tune->beats : 0;
    tempo_ = tune != nullptr ? tune->tempo : 0;
    playMeas_ = tune != nullptr ? tune->playMeas : 0;
    repeatMeas_ = tune != nullptr ? tune->repeatMeas : 0;
    rebuild();
}

// Takes effect from the next rendered segment without rewinding. A value that is not finite mutes.
void BeatRenderer::setVolume(float volume) {
    volume_ = std::isfinite(volume) ? std::clamp(volume, 0.0f, kMaxVolume) : 0.0f;
}

void BeatRenderer::rebuild() {
    maxToneFrames_ = std::max(1, format_.rate / 10);
    for (int i = 0; i < kScaleSteps; ++i) {
        // The step is the fraction of a turn per frame, scaled to 32 bits. Whole turns are dropped
        // because they do not alter the sine and would overflow the cast: 1046.50 Hz at a rate of
        // 1000 gives 1.0465, kept as 0.0465.
        const double turns = std::fmod(kScaleHz[i] / format_.rate, 1.0);
        phaseStep_[i] = static_cast<uint32_t>(turns * 4294967296.0);
    }
    if (beats_ > 0) {
        // Four beats at tempo 120 and 44100 Hz make 4 * 60 * 44100 / 120 = 88200 frames. The
        // minimum of 1 keeps the divisions by measureFrames_ valid.
        const double frames = beats_ * 60.0 * format_.rate / tempo_;
        measureFrames_ = std::max<int64_t>(1, std::llround(std::min(frames, kMaxMeasureFrames)));
    }
    // The old position was counted in the old measure length, so playback restarts; this also
    // cancels any fade.
    start(0, 0);
}

// position is in frames from the start of the tune; zero or less means the start. Both fades are
// reset, with -1 standing for no fade-out.
void BeatRenderer::start(int64_t position, int32_t fadeInMs) {
    measure_ = 0;
    offset_ = 0;
    ended_ = false;
    elapsed_ = 0;
    fadeInFrames_ = fadeInMs > 0 ? int64_t{fadeInMs} * format_.rate / 1000 : 0;
    fadeOutFrames_ = -1;
    fadeOutElapsed_ = 0;
    if (beats_ == 0 || position <= 0) {
        return;
    }
    int64_t measure = position / measureFrames_;
    offset_ = position % measureFrames_;
    if (measure >= playMeas_) {
        if (loop_) {
            // Folds a position past the end into the repeated part. With playMeas_ 8 and
            // repeatMeas_ 2, measure 9 becomes 2 + 7 % 6 = 3, the measure that playing through
            // would reach.
            measure = repeatMeas_ + (measure - repeatMeas_) % (playMeas_ - repeatMeas_);
        } else {
            ended_ = true;
        }
    }
    measure_ = measure;
}

void BeatRenderer::fadeOut(int32_t fadeMs) {
    // A duration of zero or less gives a length of 0, which finished() takes as already complete,
    // so the sound stops at once.
    fadeOutFrames_ = fadeMs > 0 ? int64_t{fadeMs} * format_.rate / 1000 : 0;
    fadeOutElapsed_ = 0;
}

bool BeatRenderer::finished() const {
    return beats_ == 0 || ended_ || (fadeOutFrames_ >= 0 && fadeOutElapsed_ >= fadeOutFrames_);
}

// Describes the stretch from offset_ to the next change between tone and silence; its length is
// what remains of it, not its full size.
BeatRenderer::Segment BeatRenderer::segmentHere() const {
    // The division only estimates the beat. Rounding can put it next to the right one, so the two
    // loops move it until its onset is at or before offset_ and the next onset is after it.
    int64_t beat = offset_ * beats_ / measureFrames_;
    while (beatOnset(beat + 1) <= offset_) {
        ++beat;
    }
    while (beatOnset(beat) > offset_) {
        --beat;
    }
    const int64_t onset = beatOnset(beat);
    const int64_t next = beatOnset(beat + 1);
    // A tone lasts half its beat, capped at a tenth of a second. A beat of 22050 frames at 44100
    // Hz gives min(4410, 11025) = 4410 frames of tone, then 17640 of silence.
    const int64_t toneFrames = std::min(maxToneFrames_, std::max<int64_t>(1, (next - onset) / 2));
    const int64_t intoBeat = offset_ - onset;
    if (intoBeat < toneFrames) {
        return {toneFrames - intoBeat, true, intoBeat, toneFrames, beat == 0};
    }
    return {next - offset_, false, 0, 0, false};
}

// frames must not reach beyond the current measure, since offset_ restarts at 0 without carrying a
// remainder. renderAs() keeps to this by advancing at most one segment at a time.
void BeatRenderer::advance(int64_t frames) {
    elapsed_ += frames;
    if (fadeOutFrames_ >= 0) {
        fadeOutElapsed_ = std::min(fadeOutFrames_, fadeOutElapsed_ + frames);
    }
    offset_ += frames;
    if (offset_ < measureFrames_) {
        return;
    }
    offset_ = 0;
    if (++measure_ >= playMeas_) {
        if (loop_) {
            measure_ = repeatMeas_;
        } else {
            ended_ = true;
        }
    }
}

// offset counts frames ahead of elapsed_, which stands still while a segment is written.
// Overlapping fades multiply.
double BeatRenderer::gainAt(int64_t offset) const {
    double gain = volume_;
    const int64_t sinceStart = elapsed_ + offset;
    if (sinceStart < fadeInFrames_) {
        gain *= double(sinceStart) / double(fadeInFrames_);
    }
    if (fadeOutFrames_ >= 0) {
        const int64_t sinceFade = fadeOutElapsed_ + offset;
        gain = sinceFade >= fadeOutFrames_
                   ? 0.0
                   : gain * double(fadeOutFrames_ - sinceFade) / double(fadeOutFrames_);
    }
    return gain;
}

template <int Channels, int Bits>
unsigned char* BeatRenderer::writeTone(unsigned char* out, int64_t frames, const Segment& segment) {
    const auto& sine = sineTable();
    const uint32_t step = phaseStep_[measure_ % kScaleSteps] * (segment.accent ? 2u : 1u);
    // The phase is a function of the frame within the tone alone, so a tone
    // sounds the same wherever a chunk starts.
    uint32_t phase = static_cast<uint32_t>(static_cast<uint64_t>(segment.toneOffset) * step);
    // The envelope falls in a straight line from the full level to one step above zero on the
    // tone's last frame. Counting from toneOffset lets it continue across chunks.
    const float envelopeStep =
        (segment.accent ? kAccentLevel : kBeatLevel) / static_cast<float>(segment.toneFrames);
    const int64_t left = segment.toneFrames - segment.toneOffset;
    // Without a fade the gain is constant, which saves a gainAt() call per frame. A fade-in that
    // ends inside the segment is still right, as gainAt() tests each frame.
    const bool fading = elapsed_ < fadeInFrames_ || fadeOutFrames_ >= 0;
    const float steadyGain = volume_;
    for (int64_t i = 0; i < frames; ++i) {
        const float gain = fading ? static_cast<float>(gainAt(i)) : steadyGain;
        const float envelope = static_cast<float>(left - i) * envelopeStep;
        out = putFrame<Channels, Bits>(out, sine[phase >> (32 - kSineBits)] * envelope * gain);
        phase += step;
    }
    return out;
}

unsigned char* BeatRenderer::writeSilence(unsigned char* out, int64_t frames) const {
    const size_t bytes = static_cast<size_t>(frames) * format_.frameBytes();
    // Silence is the midpoint of the format: 128 for unsigned 8-bit samples, 0 for signed 16-bit
    // ones.
    std::memset(out, format_.bits == 8 ? 128 : 0, bytes);
    return out + bytes;
}

template <int Channels, int Bits> void BeatRenderer::renderAs(unsigned char* out, int64_t frames) {
    while (frames > 0) {
        // Tested before each segment, so the buffer is filled to its end even when the tune stops
        // midway.
        if (finished()) {
            writeSilence(out, frames);
            return;
        }
        const Segment segment = segmentHere();
        const int64_t n = std::min(frames, segment.length);
        out = segment.tone ? writeTone<Channels, Bits>(out, n, segment) : writeSilence(out, n);
        advance(n);
        frames -= n;
    }
}

void BeatRenderer::render(unsigned char* out, int64_t frames) {
    if (out == nullptr || frames <= 0) {
        return;
    }
    const bool stereo = format_.channels == 2;
    if (format_.bits == 16) {
        stereo ? renderAs<2, 16>(out, frames) : renderAs<1, 16>(out, frames);
    } else {
        stereo ? renderAs<2, 8>(out, frames) : renderAs<1, 8>(out, frames);
    }
}

} // namespace standin
