// The library's PCM read as signed samples: 8-bit unsigned samples lose their
// offset of 128, 16-bit ones are little-endian.
#pragma once

#include <QtEndian>
#include <cstdint>

// The sample at `index` (counted over all channels) of `pcm`.
inline int32_t SignedSample(const uchar* pcm, int32_t bitsPerSample, int64_t index) {
    if (bitsPerSample == 8)
        return static_cast<int32_t>(pcm[index]) - 128;
    return qFromLittleEndian<qint16>(pcm + 2 * index);
}

// What a signed sample of `bitsPerSample` bits is divided by to fall in
// [-1, 1).
inline float SampleFullScale(int32_t bitsPerSample) {
    return bitsPerSample == 8 ? 128.0f : 32768.0f;
}
