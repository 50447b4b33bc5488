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
QByteArray SamplerChunk(int32_t sampleRate, const LoopRegion& loop) {
    QByteArray body;
    AppendU32(body, 0); // manufacturer
    AppendU32(body, 0); // product
    AppendU32(body, static_cast<quint32>(std::lround(1e9 / sampleRate)));
    AppendU32(body, 60); // MIDI unity note: middle C, played as recorded
    AppendU32(body, 0);  // pitch fraction
    AppendU32(body, 0);  // SMPTE format
    AppendU32(body, 0);  // SMPTE offset
    AppendU32(body, 1);  // loops
    AppendU32(body, 0);  // sampler data
    AppendU32(body, 0);  // cue point id
    AppendU32(body, 0);  // forward
    AppendU32(body, static_cast<quint32>(loop.start));
    AppendU32(body, static_cast<quint32>(loop.start + loop.length - 1));
    AppendU32(body, 0); // fraction
    AppendU32(body, 0); // play count: endless
    return Chunk("smpl", body);
}

// Room that readers skip, in place of a chunk of `size` bytes.
QByteArray JunkChunk(qsizetype size) {
    return Chunk("JUNK", QByteArray(size - 8, '\0'));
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

// The chunks before the data, the sampler chunk first: a loop in the
// settings reserves it (with the loop, or the placeholder that EndWithLoop
// replaces), and the text comes with a loop or when asked for.
QByteArray HeaderChunks(const EncodeSettings& settings) {
    QByteArray chunks;
    if (settings.loop)
        chunks += SamplerChunk(settings.pcm.sampleRate, *settings.loop);
    if (settings.loop || settings.waveTags)
        chunks += InfoChunk(settings);
    return chunks;
}

class WaveEncoder : public AudioEncoder {
public:
    WaveEncoder(const EncodeSettings& settings, RenderSink& sink, bool seekable)
        : header(settings), ending(settings), sink(sink), wave(sink), seekable(seekable),
          bytesPerFrame(settings.pcm.channels * (settings.pcm.bitsPerSample / 8)) {
        wave.Header.ChannelCount = static_cast<quint16>(settings.pcm.channels);
        wave.Header.SampleRate = static_cast<quint32>(settings.pcm.sampleRate);
        wave.Header.BitsPerSample = static_cast<quint16>(settings.pcm.bitsPerSample);
        wave.Chunks = HeaderChunks(settings);
        if (!seekable) {
            // A stream gets the whole header first, sized by the plan.
            wave.FillFormatFields();
            wave.FillSizeFields(wave.HeaderSize() + settings.plannedFrames * bytesPerFrame);
        }
        wave.WriteHeader();
    }

    void Write(const void* pcm, int64_t frames) override {
        sink.Append(pcm, frames * bytesPerFrame);
        framesWritten += frames;
    }

    bool EndsLate() const override { return seekable; }

    void EndWithLoop(std::optional<LoopRegion> loop) override {
        EndLate(ending, framesWritten, loop, seekable);
    }

    void Finish() override {
        if (!seekable)
            return;
        if (header.loop) {
            // Only a file that reaches the loop's end says where it is.
            const std::optional<LoopRegion> loop = FinishedSettings(ending, framesWritten).loop;
            const qsizetype size = SamplerChunk(header.pcm.sampleRate, LoopRegion{}).size();
            wave.Chunks.replace(
                0, size, loop ? SamplerChunk(header.pcm.sampleRate, *loop) : JunkChunk(size));
            wave.WriteChunks();
        }
        wave.WriteFormatFields();
        wave.WriteSizeFields(sink.Size());
    }

private:
    EncodeSettings header; // as the header holds them
    EncodeSettings ending; // as the file ends
    RenderSink& sink;
    TWaveFile wave;
    bool seekable;
    int64_t bytesPerFrame;
    int64_t framesWritten = 0;
};

} // namespace

std::unique_ptr<AudioEncoder> MakeWaveEncoder(const EncodeSettings& settings, RenderSink& sink,
                                              bool seekable) {
    return std::make_unique<WaveEncoder>(settings, sink, seekable);
}

qint64 WaveChunkBytes(const EncodeSettings& settings) {
    return HeaderChunks(settings).size();
}
