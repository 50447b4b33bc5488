// The library's PCM as the interleaved signed 16-bit samples in host order
// that LAME and libopusenc take.
#pragma once

#include <algorithm>
#include <cstdint>
#include <vector>

#include "encode/AudioEncoder.h"

class Int16Pcm {
public:
    // The most frames handed on at once: the encoder libraries count frames in
    // an int, and the buffer stays small however many frames a Write brings.
    static constexpr int PieceFrames = 16384;

    explicit Int16Pcm(const PcmFormat& pcmFormat) : format(pcmFormat) {}

    // Calls `encode(samples, count)` for the `frames` frames of `pcm`, piece by
    // piece in order (`count` frames at `samples`, valid during the call),
    // for as long as it returns true.
    template <typename Encode> void Pieces(const void* pcm, int64_t frames, Encode encode) {
        const auto* bytes = static_cast<const char*>(pcm);
        const int frameBytes = format.channels * format.bitsPerSample / 8;
        while (frames > 0) {
            const int count = static_cast<int>(std::min<int64_t>(frames, PieceFrames));
            if (!encode(Convert(bytes, count), count))
                return;
            bytes += static_cast<int64_t>(count) * frameBytes;
            frames -= count;
        }
    }

private:
    // `frames` frames as 16-bit samples in the buffer: 8-bit unsigned samples
    // widened ((v - 128) << 8), 16-bit ones in host order.
    int16_t* Convert(const char* pcm, int frames);

    PcmFormat format;
    std::vector<int16_t> samples; // reused from piece to piece
};
