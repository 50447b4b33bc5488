/*
 * Holds a WAVE header as a byte image and writes it, whole or field by field, at computed offsets
 * of a sink. For a file, WriteHeader comes before the samples, and WriteFormatFields and
 * WriteSizeFields after them; for a stream the Fill functions run before WriteHeader. The data
 * tag's place depends on the length of Chunks, which must not change once the header is written.
 */
#include "encode/WaveFile.h"

#include <cstring>

TWaveFile::TWaveFile(ByteSink& stream) : Stream(stream) {
    std::memcpy(Header.RiffTag, "RIFF", 4);
    Header.RiffSize = 0;
    std::memcpy(Header.WaveTag, "WAVE", 4);
    std::memcpy(Header.FmtTag, "fmt ", 4);
    Header.FmtSize = 16;
    Header.FormatCode = 1;
    Header.ChannelCount = 2;
    Header.SampleRate = 44100;
    Header.ByteRate = 0;
    Header.BlockAlign = 0;
    Header.BitsPerSample = 16;
    std::memcpy(Header.DataTag, "data", 4);
    Header.DataSize = 0;
}

void TWaveFile::WriteHeader() {
    constexpr qint64 chunksAt = offsetof(TWaveHeader, DataTag);
    const auto* image = reinterpret_cast<const char*>(&Header);
    if (Chunks.isEmpty()) {
        Stream.WriteAt(0, image, sizeof Header);
        return;
    }
    // One write of the whole header, as a stream takes it in order.
    QByteArray bytes(image, chunksAt);
    bytes += Chunks;
    bytes.append(image + chunksAt, qsizetype{sizeof Header} - chunksAt);
    Stream.WriteAt(0, bytes.constData(), bytes.size());
}

void TWaveFile::WriteChunks() {
    // Longer chunks would run over the data tag and the samples behind it.
    Stream.WriteAt(offsetof(TWaveHeader, DataTag), Chunks.constData(), Chunks.size());
}

void TWaveFile::FillFormatFields() {
    // 16-bit stereo at 44100 Hz gives 2 bytes a sample, 176400 a second and 4 a frame.
    const quint32 bytesPerSample = Header.BitsPerSample / 8u;
    Header.ByteRate = Header.ChannelCount * Header.SampleRate * bytesPerSample;
    Header.BlockAlign = static_cast<quint16>(bytesPerSample * Header.ChannelCount);
}

void TWaveFile::FillSizeFields(qint64 totalSize) {
    // With 68 bytes of chunks and 1000 of samples, the total is 1112, the RIFF size 1104 and the
    // data size 1000.
    Header.RiffSize = static_cast<quint32>(totalSize - 8);
    Header.DataSize = static_cast<quint32>(totalSize - HeaderSize());
}

void TWaveFile::WriteFormatFields() {
    FillFormatFields();
    WriteField(offsetof(TWaveHeader, ByteRate), Header.ByteRate);
    WriteField(offsetof(TWaveHeader, BlockAlign), Header.BlockAlign);
}

void TWaveFile::WriteSizeFields(qint64 totalSize) {
    FillSizeFields(totalSize);
    WriteField(offsetof(TWaveHeader, RiffSize), Header.RiffSize);
    // The data size is the last field before the samples: offset 40 without chunks, 108 with 68
    // bytes of them.
    WriteField(HeaderSize() - 4, Header.DataSize);
}
