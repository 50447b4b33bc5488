// Finds the loop of a render in the library's own output: the frame where it
// starts to repeat and the length of one repetition. The tune's tempo only
// says where to look; how the library counts its frames (each measure
// rounded, or measures placed by a clock of its own) is read off the samples,
// so that a player looping the file hears what the library would play on.
#pragma once

#include <cstdint>
#include <optional>
#include <vector>

#include "encode/AudioEncoder.h"

// Where the loop lies by the tune's tempo, and how far the library's own
// frames may stray from that.
struct LoopGuess {
    int64_t start = 0;  // the repeat measure's first frame
    int64_t period = 1; // one pass, from the repeat measure to the end measure's end
    int64_t passes = 1; // the passes that the render plays: 1 + its loops
    int64_t startSlack = 0;
    int64_t periodSlack = 0;
    // Frames from the start on that must repeat before a period counts.
    int64_t evidence = 1;
};

class LoopSearch {
public:
    // `silence` is the byte of a silent sample (128 for 8 bits, else 0).
    LoopSearch(const LoopGuess& guess, int32_t frameBytes, unsigned char silence);

    // The render's next `frames` frames, in order from its first frame on.
    void Take(const char* pcm, int64_t frames);
    // How many frames the render must reach for a verdict.
    int64_t FramesNeeded() const;
    int64_t FramesTaken() const { return Taken; }
    // No frame before it can be past the end of the last pass: the earliest
    // end that the start and period still in range allow, then the end
    // found. The largest value once the output showed that it does not
    // repeat.
    int64_t EarliestEnd() const;
    bool Decided() const { return Phase == Stage::Found || Phase == Stage::NotFound; }
    // Once decided: from the first frame of the library's repeat to the end of
    // its last pass, where it wraps; none when its output does not repeat
    // near the guess.
    std::optional<LoopRegion> Loop() const;

private:
    enum class Stage { FirstWrap, LastWrap, Found, NotFound };

    // A stretch of the render, kept as it passes.
    struct Kept {
        int64_t first = 0;
        int64_t frames = 0;
        std::vector<char> bytes;
        int64_t end() const { return first + frames; }
    };

    void Keep(Kept& kept, const char* pcm, int64_t frames) const;
    const char* At(const Kept& kept, int64_t frame) const;
    bool Same(const char* a, const char* b, int64_t frames) const;
    bool Silent(const char* frame) const;
    // At the first wrap: the period and the start that the samples show.
    void FindPeriod();
    // Compares frames [from, from + count) of the render, at `pcm`, with the
    // frames one loop earlier, from the start on.
    void CheckLastWrap(const char* pcm, int64_t from, int64_t count);

    LoopGuess Guess;
    int32_t FrameBytes;
    unsigned char SilentByte;
    int64_t StartLow, StartHigh;   // where the start may lie
    int64_t PeriodLow, PeriodHigh; // and the period
    Kept Head;                     // around the guessed start
    Kept Wrap;                     // around the first wrap
    int64_t Taken = 0;
    Stage Phase = Stage::FirstWrap;
    int64_t Start = 0;
    int64_t End = 0; // of the last pass
};
