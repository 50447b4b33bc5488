// The program-wide generator: a seed fixes the sequence; indexes stay in range.
#include <gtest/gtest.h>

#include <set>
#include <vector>

#include "common/Random.h"

namespace {

// Draws lists of indexes from the one generator the program shares, so each test seeds it first
// and its draws depend on every call made since.
std::vector<int> Draw(int count, int times) {
    std::vector<int> drawn;
    for (int i = 0; i < times; ++i)
        drawn.push_back(RandomIndex(count));
    return drawn;
}

TEST(Random, TheSeedFixesTheSequence) {
    SeedProgramRandom(12345);
    const std::vector<int> first = Draw(1000, 50);
    SeedProgramRandom(12345);
    EXPECT_EQ(Draw(1000, 50), first);
    SeedProgramRandom(54321);
    EXPECT_NE(Draw(1000, 50), first);
}

TEST(Random, IndexesCoverTheRangeAndNothingElse) {
    SeedProgramRandom(7);
    const std::vector<int> drawn = Draw(5, 500);
    EXPECT_EQ(std::set<int>(drawn.begin(), drawn.end()), (std::set<int>{0, 1, 2, 3, 4}));
    // A range of one value, none or fewer gives index 0, so the result alone doesn't show that the
    // range was empty.
    for (int count : {1, 0, -3})
        EXPECT_EQ(RandomIndex(count), 0) << count;
}

} // namespace
