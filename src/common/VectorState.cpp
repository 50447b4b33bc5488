/*
 * Checks for AVX once and runs vzeroupper only where it exists, since elsewhere the instruction
 * would be illegal.
 */
#include "common/VectorState.h"

#include <immintrin.h>

namespace {

__attribute__((target("avx"))) void ZeroUpper() {
    _mm256_zeroupper();
}

bool HasAvx() {
    static const bool has = [] {
        __builtin_cpu_init();
        return __builtin_cpu_supports("avx") != 0;
    }();
    return has;
}

} // namespace

void ClearUpperVectorState() {
    if (HasAvx())
        ZeroUpper();
}
