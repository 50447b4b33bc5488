/*
 * Fills the one buffer that Pieces hands on, so each call overwrites the samples before it.
 */
#include "encode/Int16Pcm.h"

#include "encode/PcmSamples.h"

int16_t* Int16Pcm::Convert(const char* pcm, int frames) {
    const auto* bytes = reinterpret_cast<const uchar*>(pcm);
    const int64_t count = static_cast<int64_t>(frames) * format.channels;
    // For 8 bits the shift is 8: byte 255 becomes 127, then 32512.
    const int32_t shift = 16 - format.bitsPerSample;
    samples.resize(static_cast<size_t>(count));
    for (int64_t i = 0; i < count; ++i)
        samples[static_cast<size_t>(i)] =
            static_cast<int16_t>(SignedSample(bytes, format.bitsPerSample, i) * (1 << shift));
    return samples.data();
}
