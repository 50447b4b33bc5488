// How many frames one render writes and where its fade-out begins, from the
// options and the loaded tune. Products and quotients of decimal values are
// taken in extended precision; "rounded" is to the nearest integer with ties
// to even, "ceiling" the smallest integer not below.
#pragma once

#include <cstdint>

#include "convert/ConversionOptions.h"
#include "convert/LoopSearch.h"
#include "convert/TuneInfo.h"

struct RenderPlan {
    enum class Kind {
        Frames,  // render totalFrames frames
        Empty,   // the length comes to no frames at all (or the format holds none)
        Endless, // the length is not a finite number (a tempo of 0)
    };
    Kind kind = Kind::Empty;
    int64_t totalFrames = 0; // T, fade-out included; 1 .. MaxFrames for Kind::Frames
    bool fadeOut = false;
    // The frame where the fade-out call comes, clamped into 0 .. totalFrames: a
    // fade longer than the plan starts with the first frame, and a fade that
    // would start past the end is never heard.
    int64_t fadeStart = 0;
    int32_t fadeMs = 0;     // the fade-out's length for the library: rounded 1000 x F
    bool truncated = false; // cut to the frames that the format can hold
};

// Bytes per frame of the options' format: channels x (bits div 8).
int64_t BytesPerFrame(const ConversionOptions& options);
// The most frames the output format holds: in WAVE those whose data, and the
// `chunkBytes` of chunks besides it, fit the 32-bit sizes
// (TWaveFile::MaxDataSize bytes); in the other formats FLAC's 36-bit sample
// count (days of audio).
int64_t MaxFrames(const ConversionOptions& options, int64_t chunkBytes = 0);
// The fade-in for the start call: ceiling of (fade-in seconds x 1000), saturated
// to 32 bits.
int32_t FadeInMilliseconds(const ConversionOptions& options);

RenderPlan PlanRender(const ConversionOptions& options, const TuneInfo& tune,
                      int64_t chunkBytes = 0);

// Why a render gets no loop points although they were asked for.
enum class NoLoopReason {
    None,         // it gets them
    Seconds,      // its length is a number of seconds, not measures
    FadeOut,      // a fade-out ends it
    NoRepeat,     // the tune has nothing to repeat (its repeat measure is not before its end)
    Truncated,    // it was cut short of its end measure
    FormatLacks,  // the format cannot say where a loop is (and no intro and loop files are asked)
    NotRepeating, // the library's output does not repeat where the tune says it loops
};
struct LoopPlan {
    NoLoopReason reason = NoLoopReason::None;
    LoopGuess guess; // when reason is None: where to look for the library's loop
};
// Where the loop of a planned render lies by the tune's tempo: from the first
// frame of the repeat measure, one pass to the end measure's end for the
// whole tune and one more for each loop. The library's own frames may stray
// from exact time by a frame a measure (each measure rounded, say), and the
// slack allows that and more; the evidence is half a second.
LoopPlan PlanLoop(const ConversionOptions& options, const TuneInfo& tune, const RenderPlan& plan);
