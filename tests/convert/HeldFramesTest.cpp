// Frames held back until they surely belong to the file: each frame passes on
// once, in order, as soon as the bound has passed it, and the end passes what
// is held before it and drops the rest.
#include <gtest/gtest.h>
#include <vector>

#include "convert/HeldFrames.h"

namespace {

TEST(HeldFrames, PassEachFrameOnceTheBoundOrTheEndHasPassedIt) {
    constexpr int32_t chunk = 100;
    const struct {
        const char* what;
        std::vector<int64_t> bounds; // one a chunk of the render
        int64_t end;
    } cases[] = {
        {"a bound past the render: nothing waits", {1000, 1000, 1000}, 300},
        {"a bound that rises inside chunks and between them", {50, 120, 120, 450, 450}, 470},
        {"a bound that rises past what is held", {0, 0, 0, 290}, 290},
        {"an end before the frames held", {0, 0, 0}, 130},
        {"an end past the render, as when it stopped", {150, 150}, 1'000'000},
        {"an end at the first frame", {0, 0}, 0},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        std::vector<char> rendered;
        for (size_t i = 0; i < c.bounds.size() * chunk * 2; ++i)
            rendered.push_back(static_cast<char>(i * 7 % 251));
        std::vector<char> passed;
        HeldFrames held(2, [&passed](const char* pcm, int32_t frames) {
            EXPECT_GT(frames, 0);
            passed.insert(passed.end(), pcm, pcm + frames * 2);
        });
        int64_t taken = 0;
        for (const int64_t bound : c.bounds) {
            held.Take(rendered.data() + taken * 2, chunk, bound);
            taken += chunk;
            EXPECT_EQ(static_cast<int64_t>(passed.size()) / 2, std::min(bound, taken));
        }
        held.End(c.end);
        const auto kept = static_cast<size_t>(std::min(c.end, taken) * 2);
        EXPECT_EQ(passed, std::vector<char>(rendered.begin(), rendered.begin() + kept));
    }
}

} // namespace
