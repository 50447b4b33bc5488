/*
 * Draws random indices from one generator, which repeats its default sequence until
 * SeedProgramRandom is called.
 */
#include "common/Random.h"

std::mt19937& ProgramRandom() {
    static std::mt19937 generator;
    return generator;
}

void SeedProgramRandom(uint32_t seed) {
    ProgramRandom().seed(seed);
}

int RandomIndex(int count) {
    if (count < 1)
        return 0;
    return std::uniform_int_distribution<int>(0, count - 1)(ProgramRandom());
}
