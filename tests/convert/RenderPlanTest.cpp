// The play-time formula and the render plan: length, fade start, rounding,
// the WAVE size limit and the plans that come to no frames.
#include <cmath>
#include <gtest/gtest.h>
#include <limits>

#include "convert/PlayTime.h"
#include "convert/RenderPlan.h"
#include "encode/WaveFile.h"

namespace {

// The loop stretch runs from the repeat measure to the end, so the time is (play + (play - repeat)
// x loops) x beats x 60 / tempo. With no loops the repeat measure drops out, as in the first and
// last checks.
TEST(PlayTimeSeconds, AddsTheLoopStretchForEachLoop) {
    EXPECT_EQ(PlayTimeSeconds(8, 0, 0, 4, 120.0f), 16.0f);
    EXPECT_EQ(PlayTimeSeconds(8, 0, 1, 4, 120.0f), 32.0f);
    EXPECT_EQ(PlayTimeSeconds(8, 4, 2, 3, 90.0f), 32.0f); // (8 + 4 x 2) x 3 x 60 / 90
    EXPECT_EQ(PlayTimeSeconds(1, 0, 0, 4, 120.0f), 2.0f);
}

// The count of beats of 8 measures of 4 beats at 120 bpm, looped from the
// start, passes the signed 32-bit range at 1118481 loops and the unsigned one
// at 2236962; the time keeps growing with the loop count past both.
TEST(PlayTimeSeconds, LargeLoopCountsGiveTheirWholeLength) {
    // The product that outgrows 32 bits is beats times 60: 1118481 loops make 35791424 beats, and
    // 60 times that is 2147485440, just past 2147483647. The row before it gives 2147483520 and
    // still fits, so the pair brackets the edge.
    const struct {
        int32_t loops;
        // These values are exact in single precision, so EXPECT_EQ can compare them without a
        // tolerance. The last is 2^34 measures of 2 s, which is 2^35.
        float seconds;
    } cases[] = {
        {1, 32.0f},
        {1118480, 17895696.0f},
        {1118481, 17895712.0f},
        {2236962, 35791408.0f},
        {std::numeric_limits<int32_t>::max(), 34359738368.0f},
    };
    for (const auto& c : cases)
        EXPECT_EQ(PlayTimeSeconds(8, 0, c.loops, 4, 120.0f), c.seconds) << c.loops;
}

// A positive length over zero is infinity and 0 / 0 is NaN. Callers must test for both, since NaN
// fails every ordered comparison; PlanRender turns either one into an Endless plan.
TEST(PlayTimeSeconds, TempoZeroGivesNoFiniteTime) {
    EXPECT_TRUE(std::isinf(PlayTimeSeconds(8, 0, 0, 4, 0.0f)));
    EXPECT_TRUE(std::isnan(PlayTimeSeconds(0, 0, 0, 4, 0.0f)));
}

// With the defaults a measure lasts 4 x 60 / 120 = 2 s, or 88200 frames at 44100 Hz. The expected
// frame counts below are built on that.
TuneInfo Tune(int32_t playMeas, int32_t repeatMeas = 0, float tempo = 120.0f) {
    TuneInfo tune;
    tune.BeatCount = 4;
    tune.Tempo = tempo;
    tune.PlayMeas = playMeas;
    tune.RepeatMeas = repeatMeas;
    return tune;
}

// In this mode the tune's own length plays no part in the plan, so the tests that use this helper
// can pass Tune(8) whatever length they ask for.
ConversionOptions Seconds(long double seconds, int32_t rate) {
    ConversionOptions options;
    options.sampleRate = rate;
    options.lengthMode = LengthMode::Seconds;
    options.seconds = seconds;
    return options;
}

TEST(RenderPlan, LengthFollowsTheLengthMode) {
    ConversionOptions options;
    options.loopCount = 1;
    options.lengthMode = LengthMode::WholeTune; // the loop count is ignored
    EXPECT_EQ(PlanRender(options, Tune(8)).totalFrames, 16 * 44100);
    options.lengthMode = LengthMode::LoopTimes;
    // One loop from measure 0 repeats all 8 measures, so 16 s become 32 s.
    EXPECT_EQ(PlanRender(options, Tune(8)).totalFrames, 32 * 44100);
    EXPECT_EQ(PlanRender(Seconds(0.01L, 8820), Tune(8)).totalFrames, 89); // ceiling of 88.2
    // 7.5 x 22050 is a whole number, so the ceiling adds no frame here.
    EXPECT_EQ(PlanRender(Seconds(7.5L, 22050), Tune(8)).totalFrames, 165375);
    EXPECT_FALSE(PlanRender(options, Tune(8)).fadeOut);
}

TEST(RenderPlan, FadeStartsBeforeTheEndOrIsAddedAfterIt) {
    struct Case {
        const char* what;
        FadeMode mode;
        float fadeSeconds;
        long double laterSeconds;
        int64_t fadeStart;
        int64_t totalFrames;
        int32_t fadeMs;
    };
    // The plan is 10 s at 22050 Hz. Before takes the fade out of that length and ignores
    // laterSeconds: 10 - 2 = 8 s. Later waits, then adds the fade: 10 + 1 = 11 s for its start and
    // 13 s in all. A 20 s fade would start at -10 s, so the start is held at 0 while fadeMs keeps
    // its 20000.
    const Case cases[] = {
        {"before", FadeMode::Before, 2.0f, 5.0L, 8 * 22050, 10 * 22050, 2000},
        {"added", FadeMode::Later, 2.0f, 1.0L, 11 * 22050, 13 * 22050, 2000},
        {"added at once", FadeMode::Later, 2.0f, 0.0L, 10 * 22050, 12 * 22050, 2000},
        {"longer than the plan", FadeMode::Before, 20.0f, 0.0L, 0, 10 * 22050, 20000},
    };
    for (const Case& c : cases) {
        ConversionOptions options = Seconds(10.0L, 22050);
        options.fadeMode = c.mode;
        options.fadeSeconds = c.fadeSeconds;
        options.laterSeconds = c.laterSeconds;
        const RenderPlan plan = PlanRender(options, Tune(8));
        SCOPED_TRACE(c.what);
        EXPECT_EQ(plan.kind, RenderPlan::Kind::Frames);
        EXPECT_TRUE(plan.fadeOut);
        EXPECT_EQ(plan.fadeStart, c.fadeStart);
        EXPECT_EQ(plan.totalFrames, c.totalFrames);
        EXPECT_EQ(plan.fadeMs, c.fadeMs);
    }
}

TEST(RenderPlan, RoundsTiesToEven) {
    // 0.5 s at 11025 Hz is 5512.5 frames of fade: 5512, not 5513.
    ConversionOptions options = Seconds(10.0L, 11025);
    options.fadeMode = FadeMode::Before;
    options.fadeSeconds = 0.5f;
    EXPECT_EQ(PlanRender(options, Tune(8)).fadeStart, 110250 - 5512);
    // The added delay rounds the same way: 1.5 frames → 2, 2.5 frames → 2.
    options = Seconds(10.0L, 2);
    // The fade is set to 0 s so that only the delay moves the start. The two delays work as a
    // pair: cutting the fraction off would give 1 for the first, and rounding halves up would give
    // 3 for the second.
    options.fadeMode = FadeMode::Later;
    options.fadeSeconds = 0.0f;
    options.laterSeconds = 0.75L;
    EXPECT_EQ(PlanRender(options, Tune(8)).fadeStart, 20 + 2);
    options.laterSeconds = 1.25L;
    EXPECT_EQ(PlanRender(options, Tune(8)).fadeStart, 20 + 2);
}

TEST(RenderPlan, FadeInIsTheCeilingOfItsMilliseconds) {
    ConversionOptions options;
    // 0.0001 s is 0.1 ms and becomes 1, so a tiny fade does not vanish. A negative time keeps its
    // sign instead of becoming 0, and 1e12 s, far past the 32-bit range, stops at the largest
    // int32_t.
    for (const auto& [seconds, ms] :
         {std::pair{1.5L, 1500}, std::pair{0.0001L, 1}, std::pair{0.0L, 0}, std::pair{-3.0L, -3000},
          std::pair{1e12L, std::numeric_limits<int32_t>::max()}}) {
        options.fadeInSeconds = seconds;
        EXPECT_EQ(FadeInMilliseconds(options), ms) << static_cast<double>(seconds);
    }
}

TEST(RenderPlan, PlansWithoutFramesAreEmptyOrEndless) {
    struct Case {
        const char* what;
        ConversionOptions options;
        TuneInfo tune;
        RenderPlan::Kind kind;
    };
    // With a repeat measure of 5 in a tune of 2 measures, three loops give 2 + (2 - 5) x 3 = -7
    // measures. A negative length counts as Empty, as it does for a negative tempo.
    ConversionOptions loops;
    loops.lengthMode = LengthMode::LoopTimes;
    loops.loopCount = 3;
    ConversionOptions noRate;
    noRate.sampleRate = 0;
    ConversionOptions addedFade;
    addedFade.fadeMode = FadeMode::Later;
    addedFade.fadeSeconds = 2.0f;
    addedFade.laterSeconds = 1.0L;
    const Case cases[] = {
        {"play measure 0", ConversionOptions(), Tune(0), RenderPlan::Kind::Empty},
        {"repeat measure past the end", loops, Tune(2, 5), RenderPlan::Kind::Empty},
        {"no sample rate", noRate, Tune(8), RenderPlan::Kind::Empty},
        {"tempo 0", ConversionOptions(), Tune(8, 0, 0.0f), RenderPlan::Kind::Endless},
        {"tempo 0 and play measure 0", ConversionOptions(), Tune(0, 0, 0.0f),
         RenderPlan::Kind::Endless},
        {"negative tempo", ConversionOptions(), Tune(8, 0, -120.0f), RenderPlan::Kind::Empty},
        {"an added fade after no length still plays", addedFade, Tune(0), RenderPlan::Kind::Frames},
    };
    for (const Case& c : cases)
        EXPECT_EQ(PlanRender(c.options, c.tune).kind, c.kind) << c.what;
    // Whether a plan is empty is decided after the added fade is counted: 0 s of tune, 1 s of
    // delay and 2 s of fade make 3 s.
    EXPECT_EQ(PlanRender(addedFade, Tune(0)).totalFrames, 3 * 44100);
}

TEST(RenderPlan, StopsAtTheLargestWholeNumberOfFramesAWaveFileHolds) {
    struct Case {
        int32_t channels;
        int32_t bits;
        int64_t maxFrames;
    };
    // The limit is in bytes and is rounded down to whole frames. The 8-bit mono row fixes it at
    // 4294967259 bytes; 16-bit mono then gets 2147483629 frames, or 4294967258 bytes, and leaves
    // one byte over.
    for (const Case& c :
         {Case{2, 16, 1073741814}, Case{1, 8, 4294967259}, Case{1, 16, 2147483629}}) {
        ConversionOptions options = Seconds(1e6L, 44100); // far past 4 GB
        options.channels = c.channels;
        options.bitsPerSample = c.bits;
        ASSERT_EQ(MaxFrames(options), c.maxFrames);
        // maxFrames is 64 bits wide, so these products, which lie close to 2^32, do not wrap.
        EXPECT_LE(c.maxFrames * BytesPerFrame(options), TWaveFile::MaxDataSize);
        EXPECT_GT((c.maxFrames + 1) * BytesPerFrame(options), TWaveFile::MaxDataSize);
        const RenderPlan plan = PlanRender(options, Tune(8));
        EXPECT_EQ(plan.kind, RenderPlan::Kind::Frames);
        EXPECT_TRUE(plan.truncated);
        EXPECT_EQ(plan.totalFrames, c.maxFrames);
    }
    // Exactly at the limit nothing is cut; one frame more is. (A rate of 2 Hz
    // makes both lengths exact.)
    EXPECT_FALSE(PlanRender(Seconds(536870907.0L, 2), Tune(8)).truncated);
    // 536870907.5 s at 2 Hz is 1073741815 frames, one more than 16-bit stereo can hold.
    const RenderPlan over = PlanRender(Seconds(536870907.5L, 2), Tune(8));
    EXPECT_TRUE(over.truncated);
    EXPECT_EQ(over.totalFrames, 1073741814);
}

TEST(RenderPlan, LoopCountPastThirtyTwoBitsIsCutAtTheWaveLimit) {
    ConversionOptions options;
    options.lengthMode = LengthMode::LoopTimes;
    const struct {
        int32_t loops;
        int64_t totalFrames;
        bool truncated;
    } cases[] = {{1, 32 * 44100, false}, {2236962, 1073741814, true}};
    for (const auto& c : cases) {
        options.loopCount = c.loops;
        const RenderPlan plan = PlanRender(options, Tune(8));
        EXPECT_EQ(plan.kind, RenderPlan::Kind::Frames) << c.loops;
        EXPECT_EQ(plan.totalFrames, c.totalFrames) << c.loops;
        EXPECT_EQ(plan.truncated, c.truncated) << c.loops;
    }
}

TEST(RenderPlan, FadeThatWouldStartPastTheCutIsClampedToTheEnd) {
    ConversionOptions options = Seconds(1e6L, 44100);
    options.fadeMode = FadeMode::Before;
    options.fadeSeconds = 2.0f;
    // Counted from the uncut length, the fade would start at frame 44099911800, far beyond the
    // 1073741814 that are kept. Held at totalFrames, it leaves no frame of the plan inside the
    // fade.
    const RenderPlan plan = PlanRender(options, Tune(8));
    EXPECT_TRUE(plan.truncated);
    EXPECT_EQ(plan.fadeStart, plan.totalFrames);
}

// Where to look for a render's loop: from the first frame of the repeat
// measure by exact time, one pass to the end for the whole tune and one more
// for each loop, a frame of slack a measure and some more. A render that does
// not end at the end measure, or a tune with nothing to repeat, has none.
TEST(RenderPlan, LoopIsLookedForFromTheRepeatMeasure) {
    ConversionOptions whole;
    ConversionOptions twoLoops;
    twoLoops.lengthMode = LengthMode::LoopTimes;
    twoLoops.loopCount = 2;
    ConversionOptions at48000;
    at48000.sampleRate = 48000;
    ConversionOptions flac;
    flac.format = OutputFormat::Flac;
    ConversionOptions mp3;
    mp3.format = OutputFormat::Mp3;
    // 16 s is exactly the length of the 8-measure tune it is paired with, yet no loop is looked
    // for: the length mode decides, not a length that happens to match.
    ConversionOptions seconds = Seconds(16.0L, 44100);
    ConversionOptions fadeBefore;
    fadeBefore.fadeMode = FadeMode::Before;
    fadeBefore.fadeSeconds = 1.0f;
    ConversionOptions fadeAfter;
    fadeAfter.fadeMode = FadeMode::Later;
    fadeAfter.fadeSeconds = 1.0f;
    ConversionOptions oneLoop;
    oneLoop.lengthMode = LengthMode::LoopTimes;
    oneLoop.loopCount = 1;
    // 3 beats at 150 bpm: 1.2 s a measure, whose single-precision seconds
    // would place the repeat measure a frame late.
    TuneInfo waltz = Tune(8, 2, 150.0f);
    waltz.BeatCount = 3;
    ConversionOptions cut;
    // The loop count has to be this large so that the plan is truncated while the tune itself
    // still has a valid repeat stretch; otherwise another reason would be reported.
    cut.lengthMode = LengthMode::LoopTimes;
    cut.loopCount = 2236962; // past what a WAVE file holds
    struct Case {
        const char* what;
        ConversionOptions options;
        TuneInfo tune;
        // The reason tells whether the rest counts: in rows with a reason other than None the
        // three zeros are only fillers and are not compared.
        NoLoopReason reason;
        int64_t start;
        int64_t period;
        int64_t passes;
    };
    const Case cases[] = {
        {"whole tune", whole, Tune(8, 2), NoLoopReason::None, 2 * 88200, 6 * 88200, 1},
        {"from the first measure", whole, Tune(8), NoLoopReason::None, 0, 8 * 88200, 1},
        {"from the last measure", whole, Tune(8, 7), NoLoopReason::None, 7 * 88200, 88200, 1},
        {"looped twice more", twoLoops, Tune(8, 2), NoLoopReason::None, 2 * 88200, 6 * 88200, 3},
        {"FLAC", flac, Tune(8, 2), NoLoopReason::None, 2 * 88200, 6 * 88200, 1},
        // 4 beats at 130 bpm: 1.846… s a measure, 88615.4 frames.
        {"start rounded", at48000, Tune(3, 1, 130.0f), NoLoopReason::None, 88615, 177231, 1},
        {"start on the measure", oneLoop, waltz, NoLoopReason::None, 105840, 317520, 2},
        {"repeat measure at the end", whole, Tune(8, 8), NoLoopReason::NoRepeat, 0, 0, 0},
        {"repeat measure past the end", whole, Tune(8, 9), NoLoopReason::NoRepeat, 0, 0, 0},
        {"repeat measure before the start", whole, Tune(8, -1), NoLoopReason::NoRepeat, 0, 0, 0},
        {"length in seconds", seconds, Tune(8, 2), NoLoopReason::Seconds, 0, 0, 0},
        {"fade-out before the end", fadeBefore, Tune(8, 2), NoLoopReason::FadeOut, 0, 0, 0},
        {"fade-out after the end", fadeAfter, Tune(8, 2), NoLoopReason::FadeOut, 0, 0, 0},
        {"cut at the WAVE limit", cut, Tune(8, 2), NoLoopReason::Truncated, 0, 0, 0},
        {"MP3", mp3, Tune(8, 2), NoLoopReason::FormatLacks, 0, 0, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        const RenderPlan plan = PlanRender(c.options, c.tune);
        // PlanLoop takes the finished plan, so each row must first give real frames. Even a repeat
        // measure past the end does so here, because the whole-tune length does not use it.
        ASSERT_EQ(plan.kind, RenderPlan::Kind::Frames);
        const LoopPlan loop = PlanLoop(c.options, c.tune, plan);
        EXPECT_EQ(loop.reason, c.reason);
        if (c.reason == NoLoopReason::None) {
            EXPECT_EQ(loop.guess.start, c.start);
            EXPECT_EQ(loop.guess.period, c.period);
            EXPECT_EQ(loop.guess.passes, c.passes);
            // The slack grows with the measures each stretch covers. For Tune(8, 2) it is 16 + 2 =
            // 18 frames around the start and 16 + 6 = 22 around the period.
            EXPECT_EQ(loop.guess.startSlack, 16 + c.tune.RepeatMeas);
            EXPECT_EQ(loop.guess.periodSlack, 16 + c.tune.PlayMeas - c.tune.RepeatMeas);
            // Half a second of frames, so it follows the sample rate: 22050 at 44100 Hz, 24000 at
            // 48000 Hz.
            EXPECT_EQ(loop.guess.evidence, c.options.sampleRate / 2);
            // Start and period are rounded separately while the total is a ceiling, so they may
            // differ by a frame. At 130 bpm, 88615 + 177231 = 265846, but 265846.15 frames are
            // planned as 265847.
            EXPECT_NEAR(loop.guess.start + c.passes * loop.guess.period, plan.totalFrames, 1);
        }
    }
}

} // namespace
