// The play time of a tune from its header fields, for the render plan and the
// calculator.
#pragma once

#include <cstdint>

// The play time in seconds of a tune played to its play measure and then
// `loopCount` more times from its repeat measure: the measure count times
// beats per measure times 60, divided by the tempo in beats per minute. The
// count of beats is exact wherever it fits in 64 bits, so a large loop count
// gives a long time rather than a wrapped one. A tempo of 0 gives an infinite
// or a NaN result; the caller decides what that means.
float PlayTimeSeconds(int32_t playMeas, int32_t repeatMeas, int32_t loopCount, int32_t beatCount,
                      float tempo);
