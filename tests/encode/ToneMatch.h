// How closely the decode of a lossy file follows the tone of TestPcm: a wrong
// sample conversion, a channel mix-up or a wrong rate shows as noise.
#pragma once

#include <QtEndian>
#include <cmath>

#include "support/EncodeSupport.h"
#include "support/WaveReader.h"

// The ratio in dB of the tone's power to that of the difference between the
// decode (16-bit) and the tone at the decode's rate, over the `frames` frames
// that follow the first `lag` frames of the decode.
inline double ToneSnr(const WaveContents& decoded, int64_t lag, int64_t frames) {
    const QByteArray tone = TestPcm({decoded.channels, decoded.sampleRate, 16}, frames);
    const int64_t samples = frames * decoded.channels;
    const char* out = decoded.data.constData() + lag * decoded.channels * 2;
    double signal = 0;
    double noise = 0;
    for (int64_t i = 0; i < samples; ++i) {
        const double want = qFromLittleEndian<qint16>(tone.constData() + 2 * i);
        const double got = qFromLittleEndian<qint16>(out + 2 * i);
        signal += want * want;
        noise += (got - want) * (got - want);
    }
    return 10 * std::log10(signal / std::max(noise, 1.0));
}
