// The header of a PCM WAVE file whose samples end it: RIFF, WAVE, a 16-byte
// `fmt ` chunk, any chunks that go before the samples, and the `data` chunk's
// tag and size, the samples following directly. Without chunks it is the
// plain 44-byte header. Nothing follows the samples: some game readers stop
// at the data chunk's end or at a pad byte after it. The header goes in
// first, then the samples, then the fields that depend on the format and the
// total size are written into place. A stream, which cannot go back, gets the
// header with every field filled in beforehand.
#pragma once

#include <QByteArray>
#include <QtEndian>
#include <cstddef>

#include "encode/RenderSink.h"

// The plain header's byte image: little-endian fields in file order, no
// padding. Chunks before the data go between BitsPerSample and DataTag.
struct TWaveHeader {
    char RiffTag[4];
    quint32_le RiffSize;
    char WaveTag[4];
    char FmtTag[4];
    quint32_le FmtSize;
    quint16_le FormatCode;
    quint16_le ChannelCount;
    quint32_le SampleRate;
    quint32_le ByteRate;
    quint16_le BlockAlign;
    quint16_le BitsPerSample;
    char DataTag[4];
    quint32_le DataSize;
};
static_assert(sizeof(TWaveHeader) == 44);
static_assert(offsetof(TWaveHeader, ByteRate) == 28 && offsetof(TWaveHeader, DataTag) == 36);

class TWaveFile {
public:
    // The most bytes of data and of chunks before it whose RIFF size (their
    // sum + 36) still fits 32 bits.
    static constexpr qint64 MaxDataSize = 0xFFFFFFFFLL - 36;

    // Fills Header with the tags, PCM stereo 44100 Hz 16-bit and zero sizes.
    // Writes nothing; `stream` must outlive this object.
    explicit TWaveFile(ByteSink& stream);

    // Writes the header at the start of the stream: Header with Chunks
    // before its data tag.
    void WriteHeader();
    // Writes Chunks again in place, changed but of the same size.
    void WriteChunks();
    // The bytes before the samples: 44 and the chunks.
    qint64 HeaderSize() const { return qint64{sizeof(TWaveHeader)} + Chunks.size(); }
    // Byte rate = channels x rate x (bits div 8) and block align = (bits div 8)
    // x channels, into Header.
    void FillFormatFields();
    // RIFF size = total - 8 and data size = total - HeaderSize(), into
    // Header; `totalSize` is HeaderSize() .. 44 + MaxDataSize.
    void FillSizeFields(qint64 totalSize);
    // Fill those fields and write them in place: at offsets 28 and 32, and at
    // 4 and HeaderSize() - 4.
    void WriteFormatFields();
    void WriteSizeFields(qint64 totalSize);

    TWaveHeader Header;
    // Whole chunks between `fmt ` and `data`, each of an even size so that
    // the next starts at an even offset; empty for the plain header. Set
    // before WriteHeader.
    QByteArray Chunks;

private:
    template <typename Field> void WriteField(qint64 offset, const Field& field) {
        Stream.WriteAt(offset, &field, sizeof field);
    }

    ByteSink& Stream;
};
