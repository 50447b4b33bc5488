#include "encode/WaveEncoder.h"

#include <QByteArray>
#include <cmath>

#include "encode/ByteOrder.h"
#include "encode/WaveFile.h"

namespace {

// A chunk: its tag, size and body, padded to an even length.
QByteArray Chunk(const char* tag, const QByteArray& body) {
    QByteArray chunk(tag, 4);
    AppendU32(chunk, static_cast<quint32>(body.size()));
    chunk += body;
    if (body.size() % 2)
        chunk += '\0';
    return chunk;
}

// The sampler chunk with one forward loop that plays on endlessly.
QByteArray SamplerChunk(const EncodeSettings& settings) {
    QByteArray body;
    AppendU32(body, 0); // manufacturer
    AppendU32(body, 0); // product
    AppendU32(body, static_cast<quint32>(std::lround(1e9 / settings.pcm.sampleRate)));
    AppendU32(body, 60); // MIDI unity note: middle C, played as recorded
    AppendU32(body, 0);  // pitch fraction
    AppendU32(body, 0);  // SMPTE format
    AppendU32(body, 0);  // SMPTE offset
    AppendU32(body, 1);  // loops
    AppendU32(body, 0);  // sampler data
    AppendU32(body, 0);  // cue point id
    AppendU32(body, 0);  // forward
    AppendU32(body, static_cast<quint32>(settings.loop->start));
    AppendU32(body, static_cast<quint32>(settings.loop->start + settings.loop->length - 1));
    AppendU32(body, 0); // fraction
    AppendU32(body, 0); // play count: endless
    return Chunk("smpl", body);
}

// The text fields, zero-terminated UTF-8.
QByteArray InfoChunk(const EncodeSettings& settings) {
    QByteArray body("INFO");
    if (!settings.title.isEmpty())
        body += Chunk("INAM", settings.title.toUtf8() + '\0');
    if (!settings.encoder.isEmpty())
        body += Chunk("ISFT", settings.encoder.toUtf8() + '\0');
    return Chunk("LIST", body);
}

// What follows `dataBytes` bytes of samples: a pad byte to keep the chunks
// at even offsets, then the chunks asked for.
QByteArray Trailer(const EncodeSettings& settings, qint64 dataBytes, bool withLoop) {
    QByteArray trailer;
    if (withLoop)
        trailer += SamplerChunk(settings);
    if (withLoop || settings.waveTags)
        trailer += InfoChunk(settings);
    if (!trailer.isEmpty() && dataBytes % 2)
        trailer.prepend('\0');
    return trailer;
}

class WaveEncoder : public AudioEncoder {
public:
    WaveEncoder(const EncodeSettings& settings, RenderSink& sink, bool seekable)
        : Settings(settings), Sink(sink), Wave(sink), Seekable(seekable),
          BytesPerFrame(settings.pcm.channels * (settings.pcm.bitsPerSample / 8)) {
        Wave.Header.ChannelCount = static_cast<quint16>(settings.pcm.channels);
        Wave.Header.SampleRate = static_cast<quint32>(settings.pcm.sampleRate);
        Wave.Header.BitsPerSample = static_cast<quint16>(settings.pcm.bitsPerSample);
        if (!seekable) {
            // A stream gets the whole header first, sized by the plan.
            const qint64 dataBytes = settings.plannedFrames * BytesPerFrame;
            StreamTrailer = Trailer(settings, dataBytes, settings.loop.has_value());
            Wave.FillFormatFields();
            Wave.FillSizeFields(qint64{sizeof(TWaveHeader)} + dataBytes + StreamTrailer.size(),
                                StreamTrailer.size());
        }
        Wave.WriteHeader();
    }

    void Write(const void* pcm, int64_t frames) override {
        Sink.Append(pcm, frames * BytesPerFrame);
        Frames += frames;
    }

    void Finish() override {
        if (!Seekable) {
            Sink.Append(StreamTrailer.constData(), StreamTrailer.size());
            return;
        }
        const QByteArray trailer =
            Trailer(Settings, Frames * BytesPerFrame,
                    Settings.loop.has_value() && !EndsBeforeLoop(Settings, Frames));
        Sink.Append(trailer.constData(), trailer.size());
        Wave.WriteFormatFields();
        Wave.WriteSizeFields(Sink.Size(), trailer.size());
    }

private:
    EncodeSettings Settings;
    RenderSink& Sink;
    TWaveFile Wave;
    bool Seekable;
    int64_t BytesPerFrame;
    int64_t Frames = 0;
    QByteArray StreamTrailer;
};

} // namespace

std::unique_ptr<AudioEncoder> MakeWaveEncoder(const EncodeSettings& settings, RenderSink& sink,
                                              bool seekable) {
    return std::make_unique<WaveEncoder>(settings, sink, seekable);
}

qint64 WaveTrailerBytes(const EncodeSettings& settings) {
    return Trailer(settings, 1, settings.loop.has_value()).size();
}
