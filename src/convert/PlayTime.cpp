#include "convert/PlayTime.h"

float PlayTimeSeconds(int32_t playMeas, int32_t repeatMeas, int32_t loopCount, int32_t beatCount,
                      float tempo) {
    // Extended precision holds every integer of up to 64 bits exactly, and the
    // products of 32-bit factors cannot overflow it.
    const long double play = playMeas;
    const long double measures = play + (play - repeatMeas) * loopCount;
    const long double beats = measures * beatCount * 60;
    return static_cast<float>(beats / static_cast<long double>(tempo));
}
