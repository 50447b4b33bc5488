/*
 * Turns the options and a tune's header into frame counts: how long to render, where the fade-out
 * starts and where to look for a loop. PlanRender computes in long double and converts to integers
 * only after ruling out endless, empty and oversized lengths. PlanLoop takes the plan that
 * PlanRender made for the same options and tune, since it relies on its truncation flag and total.
 */
#include "convert/RenderPlan.h"

#include <algorithm>
#include <cmath>
#include <limits>

#include "convert/PlayTime.h"
#include "encode/WaveFile.h"

namespace {

// A value the library takes as a 32-bit integer; past the range it saturates,
// and NaN gives 0.
int32_t SaturateToInt32(long double value) {
    // NaN has to go first: clamp would pass it through, and converting it to an integer is
    // undefined.
    if (std::isnan(value))
        return 0;
    const long double low = std::numeric_limits<int32_t>::min();
    const long double high = std::numeric_limits<int32_t>::max();
    return static_cast<int32_t>(std::clamp(value, low, high));
}

// The most frames either way that the library's loop may lie from where the
// tempo puts it.
constexpr int64_t MaxLoopSlack = 1 << 14;

} // namespace

int64_t BytesPerFrame(const ConversionOptions& options) {
    return int64_t{options.channels} * (options.bitsPerSample / 8);
}

int64_t MaxFrames(const ConversionOptions& options, int64_t chunkBytes) {
    if (options.format != OutputFormat::Wave)
        return (int64_t{1} << 36) - 1;
    // The division rounds down, so a partial frame is never counted. BytesPerFrame must not be 0
    // here; PlanRender checks that before it calls.
    return (TWaveFile::MaxDataSize - chunkBytes) / BytesPerFrame(options);
}

int32_t FadeInMilliseconds(const ConversionOptions& options) {
    return SaturateToInt32(std::ceil(options.fadeInSeconds * 1000.0L));
}

RenderPlan PlanRender(const ConversionOptions& options, const TuneInfo& tune, int64_t chunkBytes) {
    RenderPlan plan;
    const long double rate = options.sampleRate;
    // The plan returned here is still Kind::Empty, its default.
    if (rate <= 0 || BytesPerFrame(options) <= 0)
        return plan;

    plan.fadeOut = options.fadeMode != FadeMode::None;
    const float fadeSeconds = plan.fadeOut ? options.fadeSeconds : 0.0f;
    // Stays 0 in the other modes, so adding it to the fade's start below changes nothing for them.
    const long double later =
        options.fadeMode == FadeMode::Later ? std::nearbyint(options.laterSeconds * rate) : 0.0L;

    long double total;
    if (options.lengthMode == LengthMode::Seconds) {
        total = std::ceil(options.seconds * rate);
    } else {
        // A stale loop count is ignored unless the length mode asks for loops; the tune then plays
        // through once.
        const int32_t loops = options.lengthMode == LengthMode::LoopTimes ? options.loopCount : 0;
        const float seconds =
            PlayTimeSeconds(tune.PlayMeas, tune.RepeatMeas, loops, tune.BeatCount, tune.Tempo);
        total = std::ceil(static_cast<long double>(seconds) * rate);
    }

    long double fadeStart = total;
    if (plan.fadeOut) {
        const long double fadeFrames = std::nearbyint(rate * fadeSeconds);
        // Before fades inside the length, the other modes add to it. With 441000 frames and a fade
        // of 132300, Before starts at 308700 and keeps the total; a fade after the end starts at
        // 441000 and makes the total 573300.
        if (options.fadeMode == FadeMode::Before) {
            fadeStart = total - fadeFrames;
        } else {
            fadeStart = total + later;
            total = fadeStart + fadeFrames;
        }
        plan.fadeMs = SaturateToInt32(std::nearbyint(1000.0L * fadeSeconds));
    }

    // Must precede the integer conversions below, which are undefined for infinity and NaN. A
    // tempo of 0 ends up here through PlayTimeSeconds.
    if (!std::isfinite(total)) {
        plan.kind = RenderPlan::Kind::Endless;
        return plan;
    }
    if (total < 1)
        return plan;
    const int64_t maxFrames = MaxFrames(options, chunkBytes);
    // Compared in long double, so a length beyond 64 bits is cut to the maximum without ever being
    // converted.
    plan.truncated = total > maxFrames;
    plan.kind = RenderPlan::Kind::Frames;
    plan.totalFrames = plan.truncated ? maxFrames : static_cast<int64_t>(total);
    if (plan.fadeOut) {
        // A fade length that is not a number gives no start frame: fade at once.
        const long double start = std::isnan(fadeStart) ? 0.0L : fadeStart;
        // Clamped against the total after any cut, so a fade that lay beyond the cut starts at
        // totalFrames. A negative start, from a Before fade longer than the render, becomes 0.
        plan.fadeStart = static_cast<int64_t>(
            std::clamp(start, 0.0L, static_cast<long double>(plan.totalFrames)));
    }
    return plan;
}

LoopPlan PlanLoop(const ConversionOptions& options, const TuneInfo& tune, const RenderPlan& plan) {
    // The first reason that applies is the one reported: a length in seconds with a fade-out gives
    // Seconds.
    LoopPlan loop;
    // Intro and loop files need no format that holds a loop.
    if (!FormatInfo(options.format).holdsLoop && !options.splitLoop)
        loop.reason = NoLoopReason::FormatLacks;
    else if (options.lengthMode == LengthMode::Seconds)
        loop.reason = NoLoopReason::Seconds;
    else if (options.fadeMode != FadeMode::None)
        loop.reason = NoLoopReason::FadeOut;
    else if (plan.truncated)
        loop.reason = NoLoopReason::Truncated;
    if (loop.reason != NoLoopReason::None)
        return loop;
    // Frames per measure, left unrounded so that the error does not grow with the measure number:
    // 4 beats at tempo 120 and 44100 Hz give 88200.
    const long double measure = tune.BeatCount * 60.0L / tune.Tempo * options.sampleRate;
    const long double start = std::nearbyint(tune.RepeatMeas * measure);
    const long double period =
        std::nearbyint((static_cast<long double>(tune.PlayMeas) - tune.RepeatMeas) * measure);
    // The negated comparisons also reject NaN. With a tempo of 0 the start is NaN or infinite, so
    // one of these tests stops it before the conversions below.
    if (tune.RepeatMeas < 0 || tune.RepeatMeas >= tune.PlayMeas || !(period >= 1) ||
        !(start >= 0) || start >= plan.totalFrames) {
        loop.reason = NoLoopReason::NoRepeat;
        return loop;
    }
    const int32_t loops = options.lengthMode == LengthMode::LoopTimes ? options.loopCount : 0;
    loop.guess.start = static_cast<int64_t>(start);
    loop.guess.period = static_cast<int64_t>(period);
    // The first play counts as a pass, so 3 loops make 4; widening first keeps the largest loop
    // count from overflowing.
    loop.guess.passes = int64_t{loops} + 1;
    // One frame per measure plus 16, up to the cap: repeating from measure 2 with the end at 10
    // gives 18 for the start and 24 for the period.
    loop.guess.startSlack = std::min<int64_t>(MaxLoopSlack, 16 + int64_t{tune.RepeatMeas});
    loop.guess.periodSlack =
        std::min<int64_t>(MaxLoopSlack, 16 + int64_t{tune.PlayMeas} - tune.RepeatMeas);
    // At least one frame, since half of a sample rate of 1 would come to 0.
    loop.guess.evidence = std::max(1, options.sampleRate / 2);
    return loop;
}
