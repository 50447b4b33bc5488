#include "convert/LoopSearch.h"

#include <algorithm>
#include <cstdlib>
#include <cstring>
#include <limits>

LoopSearch::LoopSearch(const LoopGuess& guess, int32_t frameBytes, unsigned char silence)
    : Guess(guess), FrameBytes(frameBytes), SilentByte(silence) {
    Guess.evidence = std::max<int64_t>(1, Guess.evidence);
    StartLow = std::max<int64_t>(0, Guess.start - Guess.startSlack);
    StartHigh = Guess.start + Guess.startSlack;
    PeriodLow = std::max<int64_t>(1, Guess.period - Guess.periodSlack);
    PeriodHigh = std::max(PeriodLow, Guess.period + Guess.periodSlack);
    // Every start in range and the evidence after it, and the same frames
    // one period on, for every period in range.
    Head.first = StartLow;
    Head.frames = StartHigh + Guess.evidence - StartLow;
    Wrap.first = StartLow + PeriodLow;
    Wrap.frames = StartHigh + Guess.evidence + PeriodHigh - Wrap.first;
    Head.bytes.resize(static_cast<size_t>(Head.frames * FrameBytes));
    Wrap.bytes.resize(static_cast<size_t>(Wrap.frames * FrameBytes));
}

void LoopSearch::Take(const char* pcm, int64_t frames) {
    while (frames > 0 && !Decided()) {
        // The first wrap is judged on exactly the frames it needs, so that
        // the frames after it are still to come or kept.
        const int64_t count =
            Phase == Stage::FirstWrap ? std::min(frames, Wrap.end() - Taken) : frames;
        Keep(Head, pcm, count);
        Keep(Wrap, pcm, count);
        if (Phase == Stage::LastWrap)
            CheckLastWrap(pcm, Taken, count);
        Taken += count;
        pcm += count * FrameBytes;
        frames -= count;
        if (Phase == Stage::FirstWrap && Taken == Wrap.end())
            FindPeriod();
        if (Phase == Stage::LastWrap && Taken >= End + Guess.evidence)
            Phase = Stage::Found;
    }
}

int64_t LoopSearch::FramesNeeded() const {
    switch (Phase) {
    case Stage::FirstWrap:
        return Wrap.end();
    case Stage::LastWrap:
        return End + Guess.evidence;
    case Stage::Found:
    case Stage::NotFound:
        break;
    }
    return Taken;
}

int64_t LoopSearch::EarliestEnd() const {
    switch (Phase) {
    case Stage::FirstWrap:
        return StartLow + Guess.passes * PeriodLow;
    case Stage::LastWrap:
    case Stage::Found:
        return End;
    case Stage::NotFound:
        break;
    }
    return std::numeric_limits<int64_t>::max();
}

std::optional<LoopRegion> LoopSearch::Loop() const {
    if (Phase != Stage::Found)
        return std::nullopt;
    return LoopRegion{Start, End - Start};
}

void LoopSearch::Keep(Kept& kept, const char* pcm, int64_t frames) const {
    const int64_t from = std::max(Taken, kept.first);
    const int64_t to = std::min(Taken + frames, kept.end());
    if (from < to)
        std::memcpy(kept.bytes.data() + (from - kept.first) * FrameBytes,
                    pcm + (from - Taken) * FrameBytes,
                    static_cast<size_t>((to - from) * FrameBytes));
}

const char* LoopSearch::At(const Kept& kept, int64_t frame) const {
    return kept.bytes.data() + (frame - kept.first) * FrameBytes;
}

bool LoopSearch::Same(const char* a, const char* b, int64_t frames) const {
    return std::memcmp(a, b, static_cast<size_t>(frames * FrameBytes)) == 0;
}

bool LoopSearch::Silent(const char* frame) const {
    return std::all_of(frame, frame + FrameBytes, [this](char byte) {
        return static_cast<unsigned char>(byte) == SilentByte;
    });
}

void LoopSearch::FindPeriod() {
    // For each period, the earliest frame from which the output repeats with
    // it; the evidence after the latest start must repeat whole. The period
    // that repeats from furthest back wins, the nearest to the guess among
    // equals (a silent stretch repeats with any period).
    int64_t period = 0;
    int64_t from = 0;
    for (int64_t p = PeriodLow; p <= PeriodHigh; ++p) {
        if (!Same(At(Head, StartHigh), At(Wrap, StartHigh + p), Guess.evidence))
            continue;
        int64_t a = StartHigh;
        while (a > StartLow && Same(At(Head, a - 1), At(Wrap, a - 1 + p), 1))
            --a;
        if (period == 0 || a < from ||
            (a == from && std::llabs(p - Guess.period) < std::llabs(period - Guess.period))) {
            period = p;
            from = a;
        }
    }
    if (period == 0) {
        Phase = Stage::NotFound;
        return;
    }
    // A repeat that reaches back to the range's first frame shows no edge of
    // its own: silence before the repeat measure repeats too. The loop then
    // starts with the repeat's first sound, on its last silent frame.
    Start = from;
    if (from == StartLow) {
        int64_t sound = StartLow;
        while (sound < Head.end() && Silent(At(Head, sound)))
            ++sound;
        Start = std::clamp(sound < Head.end() ? sound - 1 : Guess.start, StartLow, StartHigh);
    }
    End = Start + Guess.passes * period;
    if (Guess.passes == 1) {
        Phase = Stage::Found;
        return;
    }
    // Later passes must wrap the same way: the frames after the last one are
    // checked as they come, those already here from what was kept.
    Phase = Stage::LastWrap;
    const int64_t kept = std::clamp<int64_t>(Taken - End, 0, Guess.evidence);
    if (kept > 0)
        CheckLastWrap(At(Wrap, End), End, kept);
    if (Phase == Stage::LastWrap && Taken >= End + Guess.evidence)
        Phase = Stage::Found;
}

void LoopSearch::CheckLastWrap(const char* pcm, int64_t from, int64_t count) {
    const int64_t first = std::max(from, End);
    const int64_t last = std::min(from + count, End + Guess.evidence);
    if (first < last &&
        !Same(pcm + (first - from) * FrameBytes, At(Head, Start + (first - End)), last - first))
        Phase = Stage::NotFound;
}
