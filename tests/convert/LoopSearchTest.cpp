// The loop search on made-up output: a time line that goes back to its repeat
// frame after every pass, fed in chunks of any size. It finds the start and
// the period the output shows, not the guess; it refuses a loop whose later
// passes wrap elsewhere or that lies outside its slack; a repeat that begins
// in silence starts on the last silent frame before its sound.
#include <algorithm>
#include <gtest/gtest.h>
#include <optional>
#include <utility>
#include <vector>

#include "convert/LoopSearch.h"

namespace {

// 16-bit mono frames of an endless play: places 0 .. end-1 of a tune, then
// back to `repeat` after each pass, whose lengths `passes` gives in turn (the
// last one for every pass after). Each place sounds a hash of itself, or
// silence within one of the `silent` ranges of places.
struct Output {
    int64_t repeat;
    std::vector<int64_t> passes;
    std::vector<std::pair<int64_t, int64_t>> silent = {};

    std::vector<char> Frames(int64_t count) const {
        std::vector<char> bytes;
        int64_t place = 0;
        size_t pass = 0;
        int64_t end = repeat + passes[0];
        for (int64_t i = 0; i < count; ++i) {
            const bool quiet = std::any_of(silent.begin(), silent.end(), [place](auto range) {
                return place >= range.first && place < range.second;
            });
            const auto value =
                quiet ? uint16_t{0} : static_cast<uint16_t>((place * 2654435761u) >> 16 | 1);
            bytes.push_back(static_cast<char>(value & 0xFF));
            bytes.push_back(static_cast<char>(value >> 8));
            if (++place == end) {
                place = repeat;
                pass = std::min(pass + 1, passes.size() - 1);
                end = repeat + passes[pass];
            }
        }
        return bytes;
    }
};

// Feeds the output to the search in chunks of `chunk` frames until it decides.
// What it says of the earliest end must hold: no end it names on the way lies
// past the end found.
std::optional<LoopRegion> Search(const Output& output, const LoopGuess& guess, int64_t chunk) {
    LoopSearch search(guess, 2, 0x00);
    const std::vector<char> frames =
        output.Frames(guess.start + (guess.passes + 2) * guess.period + guess.evidence + 64 * 1024);
    int64_t done = 0;
    int64_t earliestEnd = search.EarliestEnd();
    while (!search.Decided()) {
        const int64_t count = std::min(chunk, search.FramesNeeded() - done);
        EXPECT_GT(count, 0);
        if (count <= 0 || (done + count) * 2 > static_cast<int64_t>(frames.size()))
            return std::nullopt;
        search.Take(frames.data() + done * 2, count);
        done += count;
        if (!search.Decided() || search.Loop())
            earliestEnd = std::max(earliestEnd, search.EarliestEnd());
    }
    EXPECT_EQ(search.FramesTaken(), done);
    if (const std::optional<LoopRegion> loop = search.Loop()) {
        EXPECT_LE(earliestEnd, loop->start + loop->length);
    }
    return search.Loop();
}

LoopGuess Guess(int64_t start, int64_t period, int64_t passes) {
    LoopGuess guess;
    guess.start = start;
    guess.period = period;
    guess.passes = passes;
    guess.startSlack = 20;
    guess.periodSlack = 20;
    guess.evidence = 300;
    return guess;
}

TEST(LoopSearch, FindsWhatTheOutputShows) {
    const struct {
        const char* what;
        Output output;
        LoopGuess guess;
        std::optional<LoopRegion> loop;
    } cases[] = {
        {"start and period off the guess",
         {5003, {9998}},
         Guess(5000, 10000, 1),
         LoopRegion{5003, 9998}},
        {"three passes", {5003, {9998}}, Guess(5000, 10000, 3), LoopRegion{5003, 3 * 9998}},
        {"from the first frame", {0, {10007}}, Guess(4, 10000, 2), LoopRegion{0, 2 * 10007}},
        {"a period shorter than the evidence",
         {1000, {101}},
         Guess(1000, 100, 3),
         LoopRegion{1000, 3 * 101}},
        // Silent before the repeat and before the end: the loop starts with
        // the sound, on its last silent frame.
        {"silence around the wrap",
         {5003, {9998}, {{4000, 5010}, {14001, 15001}}},
         Guess(5000, 10000, 1),
         LoopRegion{5009, 9998}},
        // Silent before the repeat only: the end's sound shows the edge.
        {"silence before the repeat",
         {5003, {9998}, {{4000, 5010}}},
         Guess(5000, 10000, 1),
         LoopRegion{5003, 9998}},
        {"a later pass a frame longer", {5003, {9998, 9999}}, Guess(5000, 10000, 2), std::nullopt},
        {"a start beyond the slack", {5030, {9998}}, Guess(5000, 10000, 1), std::nullopt},
        {"a period beyond the slack", {5003, {9970}}, Guess(5000, 10000, 1), std::nullopt},
    };
    for (const auto& c : cases) {
        for (const int64_t chunk : {int64_t{1}, int64_t{777}, int64_t{44100}}) {
            SCOPED_TRACE(testing::Message() << c.what << ", chunks of " << chunk);
            const std::optional<LoopRegion> loop = Search(c.output, c.guess, chunk);
            ASSERT_EQ(loop.has_value(), c.loop.has_value());
            if (loop) {
                EXPECT_EQ(loop->start, c.loop->start);
                EXPECT_EQ(loop->length, c.loop->length);
            }
        }
    }
}

} // namespace
