// The 44-byte header of a PCM WAVE file whose sample data follows it directly:
// the header goes in first, then the samples (and any chunks after them),
// then the fields that depend on the format and the total size are written
// into place. A stream, which
// cannot go back, gets the header with every field filled in beforehand.
#pragma once

#include <QtEndian>
#include <cstddef>

#include "encode/RenderSink.h"

// The header's byte image: little-endian fields in file order, no padding.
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
static_assert(offsetof(TWaveHeader, ByteRate) == 28 && offsetof(TWaveHeader, DataSize) == 40);

class TWaveFile {
public:
    // The most data bytes whose RIFF size (data + 36) still fits 32 bits.
    static constexpr qint64 MaxDataSize = 0xFFFFFFFFLL - 36;

    // Fills Header with the tags, PCM stereo 44100 Hz 16-bit and zero sizes.
    // Writes nothing; `stream` must outlive this object.
    explicit TWaveFile(ByteSink& stream);

    // Writes all 44 bytes of Header at the start of the stream.
    void WriteHeader();
    // Byte rate = channels x rate x (bits div 8) and block align = (bits div 8)
    // x channels, into Header.
    void FillFormatFields();
    // RIFF size = total - 8 and data size = total - 44 - trailer, into
    // Header, where the trailer is what follows the data (a pad byte and
    // chunks); `totalSize` is 44 .. 44 + MaxDataSize.
    void FillSizeFields(qint64 totalSize, qint64 trailerSize = 0);
    // Fill those fields and write them at offsets 28 and 32, and 4 and 40, of
    // the stream.
    void WriteFormatFields();
    void WriteSizeFields(qint64 totalSize, qint64 trailerSize = 0);

    TWaveHeader Header;

private:
    template <typename Field> void WriteField(size_t offset, const Field& field) {
        Stream.WriteAt(static_cast<qint64>(offset), &field, sizeof field);
    }

    ByteSink& Stream;
};
