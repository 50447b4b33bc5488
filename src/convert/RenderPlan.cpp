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
    if (std::isnan(value))
        return 0;
    const long double low = std::numeric_limits<int32_t>::min();
    const long double high = std::numeric_limits<int32_t>::max();
    return static_cast<int32_t>(std::clamp(value, low, high));
}

} // namespace

int64_t BytesPerFrame(const ConversionOptions& options) {
    return int64_t{options.channels} * (options.bitsPerSample / 8);
}

int64_t MaxFrames(const ConversionOptions& options, int64_t trailerBytes) {
    if (options.format != OutputFormat::Wave)
        return (int64_t{1} << 36) - 1;
    return (TWaveFile::MaxDataSize - trailerBytes) / BytesPerFrame(options);
}

int32_t FadeInMilliseconds(const ConversionOptions& options) {
    return SaturateToInt32(std::ceil(options.fadeInSeconds * 1000.0L));
}

RenderPlan PlanRender(const ConversionOptions& options, const TuneInfo& tune,
                      int64_t trailerBytes) {
    RenderPlan plan;
    const long double rate = options.sampleRate;
    if (rate <= 0 || BytesPerFrame(options) <= 0)
        return plan;

    plan.fadeOut = options.fadeMode != FadeMode::None;
    const float fadeSeconds = plan.fadeOut ? options.fadeSeconds : 0.0f;
    const long double later =
        options.fadeMode == FadeMode::Later ? std::nearbyint(options.laterSeconds * rate) : 0.0L;

    long double total;
    if (options.lengthMode == LengthMode::Seconds) {
        total = std::ceil(options.seconds * rate);
    } else {
        const int32_t loops = options.lengthMode == LengthMode::LoopTimes ? options.loopCount : 0;
        const float seconds =
            PlayTimeSeconds(tune.PlayMeas, tune.RepeatMeas, loops, tune.BeatCount, tune.Tempo);
        total = std::ceil(static_cast<long double>(seconds) * rate);
    }

    long double fadeStart = total;
    if (plan.fadeOut) {
        const long double fadeFrames = std::nearbyint(rate * fadeSeconds);
        if (options.fadeMode == FadeMode::Before) {
            fadeStart = total - fadeFrames;
        } else {
            fadeStart = total + later;
            total = fadeStart + fadeFrames;
        }
        plan.fadeMs = SaturateToInt32(std::nearbyint(1000.0L * fadeSeconds));
    }

    if (!std::isfinite(total)) {
        plan.kind = RenderPlan::Kind::Endless;
        return plan;
    }
    if (total < 1)
        return plan;
    const int64_t maxFrames = MaxFrames(options, trailerBytes);
    plan.truncated = total > maxFrames;
    plan.kind = RenderPlan::Kind::Frames;
    plan.totalFrames = plan.truncated ? maxFrames : static_cast<int64_t>(total);
    if (plan.fadeOut) {
        // A fade length that is not a number gives no start frame: fade at once.
        const long double start = std::isnan(fadeStart) ? 0.0L : fadeStart;
        plan.fadeStart = static_cast<int64_t>(
            std::clamp(start, 0.0L, static_cast<long double>(plan.totalFrames)));
    }
    return plan;
}

LoopPlan PlanLoop(const ConversionOptions& options, const TuneInfo& tune, const RenderPlan& plan) {
    LoopPlan loop;
    if (!FormatInfo(options.format).holdsLoop)
        loop.reason = NoLoopReason::FormatLacks;
    else if (options.lengthMode == LengthMode::Seconds)
        loop.reason = NoLoopReason::Seconds;
    else if (options.fadeMode != FadeMode::None)
        loop.reason = NoLoopReason::FadeOut;
    else if (plan.truncated)
        loop.reason = NoLoopReason::Truncated;
    if (loop.reason != NoLoopReason::None)
        return loop;
    // The stretch that repeats, in frames, exactly: the render holds it once
    // and once more for each loop, and ends where the endless play would go
    // on at the repeat measure. Counting back from the end keeps the loop a
    // whole number of stretches, so looping it is seamless even where the
    // length's single-precision seconds round the end up by a frame.
    const long double period = (static_cast<long double>(tune.PlayMeas) - tune.RepeatMeas) *
                               tune.BeatCount * 60.0L / tune.Tempo * options.sampleRate;
    const int32_t loops = options.lengthMode == LengthMode::LoopTimes ? options.loopCount : 0;
    const long double start =
        plan.totalFrames - std::nearbyint(period) * (static_cast<long double>(loops) + 1);
    if (tune.RepeatMeas < 0 || tune.RepeatMeas >= tune.PlayMeas || !(period >= 1) ||
        !(start >= 0) || start >= plan.totalFrames) {
        loop.reason = NoLoopReason::NoRepeat;
        return loop;
    }
    loop.region.start = static_cast<int64_t>(start);
    loop.region.length = plan.totalFrames - loop.region.start;
    return loop;
}
