// What the library tells about the loaded tune, read right before its render.
#pragma once

#include <cstdint>

struct TuneInfo {
    int32_t BeatCount = 0;  // beats per measure
    float Tempo = 0.0f;     // beats per minute
    int32_t BeatClock = 0;  // clocks per beat; nothing reads it
    int32_t PlayMeas = 0;   // the measure where play ends
    int32_t RepeatMeas = 0; // the measure where a loop resumes
};
