// The WAVE header: its byte image, the format fields and the size fields,
// each written into place in the stream.
#include <cstring>
#include <gtest/gtest.h>

#include "encode/WaveFile.h"

namespace {

// The bytes a header writes, kept in memory.
class MemoryStream : public ByteSink {
public:
    // Overwrites bytes in place and grows the buffer only when the write ends past it, filling any
    // gap with zeros. A 4-byte write at 40 into an empty stream gives 44 bytes; the same write
    // into a longer one leaves its size and the data behind it alone.
    void WriteAt(qint64 offset, const void* data, qint64 size) override {
        if (Bytes.size() < offset + size)
            Bytes.resize(offset + size, '\0');
        std::memcpy(Bytes.data() + offset, data, static_cast<size_t>(size));
    }
    // Returns the first of the new zero bytes for the caller to fill: with 44 bytes held,
    // Append(7) points at offset 44. The pointer is good only until the next call that resizes the
    // buffer.
    char* Append(qint64 size) {
        Bytes.resize(Bytes.size() + size, '\0');
        return Bytes.data() + Bytes.size() - size;
    }
    qint64 Size() const { return Bytes.size(); }
    const QByteArray& Data() const { return Bytes; }

private:
    QByteArray Bytes;
};

// Fixes the byte order whatever the host's is: 36 becomes the bytes 24 00 00 00 in hex.
QByteArray Le32(quint32 v) {
    QByteArray b(4, '\0');
    qToLittleEndian(v, b.data());
    return b;
}

QByteArray Le16(quint16 v) {
    QByteArray b(2, '\0');
    qToLittleEndian(v, b.data());
    return b;
}

// Builds the 44-byte image independently of TWaveFile: 12 bytes of RIFF header, 24 of format chunk
// and 8 of data chunk header. The constants 16 and 1 are the size of the format chunk's body and
// the tag for PCM.
QByteArray ExpectedHeader(quint32 riffSize, quint16 channels, quint32 rate, quint32 byteRate,
                          quint16 blockAlign, quint16 bits, quint32 dataSize) {
    return "RIFF" + Le32(riffSize) + "WAVE" + "fmt " + Le32(16) + Le16(1) + Le16(channels) +
           Le32(rate) + Le32(byteRate) + Le16(blockAlign) + Le16(bits) + "data" + Le32(dataSize);
}

TEST(WaveFile, HeaderWrittenBeforeTheFieldsHasTheTagsAndZeroSizes) {
    MemoryStream stream;
    TWaveFile wave(stream);
    EXPECT_EQ(stream.Size(), 0); // construction writes nothing
    wave.WriteHeader();
    // The defaults are stereo, 44100 Hz and 16 bits. The byte rate and block align stay 0 until
    // WriteFormatFields.
    EXPECT_EQ(stream.Data(), ExpectedHeader(0, 2, 44100, 0, 0, 16, 0));
}

// The first three fields are put in the header; the last two are what it must derive from them.
// Stereo at 16 bits gives a block of 2 × 16 / 8 = 4 bytes, and 4 × 44100 bytes a second.
struct FormatCase {
    quint16 channels;
    quint32 rate;
    quint16 bits;
    quint32 byteRate;
    quint16 blockAlign;
};

class WaveFormat : public testing::TestWithParam<FormatCase> {};

TEST_P(WaveFormat, FormatFieldsAreWrittenAtTheirOffsets) {
    const FormatCase c = GetParam();
    MemoryStream stream;
    TWaveFile wave(stream);
    wave.Header.ChannelCount = c.channels;
    wave.Header.SampleRate = c.rate;
    wave.Header.BitsPerSample = c.bits;
    wave.WriteHeader();
    wave.WriteFormatFields();
    EXPECT_EQ(wave.Header.ByteRate, c.byteRate);
    EXPECT_EQ(wave.Header.BlockAlign, c.blockAlign);
    // Comparing the whole image also shows that no field spilled into its neighbour and that the
    // sizes are still 0.
    EXPECT_EQ(stream.Data(),
              ExpectedHeader(0, c.channels, c.rate, c.byteRate, c.blockAlign, c.bits, 0));
}

INSTANTIATE_TEST_SUITE_P(Formats, WaveFormat,
                         testing::Values(FormatCase{2, 44100, 16, 4 * 44100, 4},
                                         FormatCase{1, 11025, 8, 11025, 1},
                                         FormatCase{1, 22050, 16, 2 * 22050, 2}));

TEST(WaveFile, SizeFieldsCountTheDataBehindTheHeaderAndKeepAnOddSizeUnpadded) {
    for (const qint64 dataSize : {qint64{0}, qint64{1000}, qint64{7}}) {
        MemoryStream stream;
        TWaveFile wave(stream);
        wave.Header.ChannelCount = 1;
        wave.Header.BitsPerSample = 8;
        wave.WriteHeader();
        std::fill_n(stream.Append(dataSize), dataSize, 'x');
        wave.WriteFormatFields();
        // Called after the data is in, because it takes the total size. The RIFF size leaves out
        // the first 8 bytes and the data size all 44: with 7 data bytes the total is 51 and the
        // fields are 43 and 7.
        wave.WriteSizeFields(stream.Size());
        SCOPED_TRACE(dataSize);
        EXPECT_EQ(stream.Size(), 44 + dataSize); // nothing appended, no pad byte
        EXPECT_EQ(stream.Data().mid(4, 4), Le32(static_cast<quint32>(36 + dataSize)));
        EXPECT_EQ(stream.Data().mid(40, 4), Le32(static_cast<quint32>(dataSize)));
        EXPECT_EQ(stream.Data().mid(44), QByteArray(dataSize, 'x'));
    }
}

TEST(WaveFile, SizeFieldsReachTheirLargestValuesAtTheDataLimit) {
    MemoryStream stream;
    TWaveFile wave(stream);
    wave.WriteHeader();
    // The RIFF size, 36 more than the data size, reaches the 32-bit limit first and so sets the
    // data limit. The total passed here is 8 more than 0xFFFFFFFF, so it needs a 64-bit parameter.
    wave.WriteSizeFields(44 + TWaveFile::MaxDataSize); // the fields only: no data needed
    EXPECT_EQ(wave.Header.RiffSize, 0xFFFFFFFFu);
    EXPECT_EQ(wave.Header.DataSize, 0xFFFFFFFFu - 36);
    EXPECT_EQ(stream.Data().mid(4, 4), Le32(0xFFFFFFFFu));
    EXPECT_EQ(stream.Data().mid(40, 4), Le32(0xFFFFFFFFu - 36));
}

} // namespace
