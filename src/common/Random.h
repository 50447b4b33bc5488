// The program's one pseudo-random generator, seeded once at start-up with a
// millisecond tick. Everything runs on the user-interface thread.
#pragma once

#include <cstdint>
#include <random>

std::mt19937& ProgramRandom();
void SeedProgramRandom(uint32_t seed);
// A uniformly chosen index in [0, count); 0 when count is below 1.
int RandomIndex(int count);
