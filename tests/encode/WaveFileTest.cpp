// The WAVE file: the header's byte image with its format and size fields
// written into place; the layouts that the encoder writes (the chunks before
// the data, nothing after it), read back by sndfile-info; a file that ends
// late, cut back and given its loop through the program's own output file;
// and a stream's header, written once, first.
#include <QFileInfo>
#include <QRegularExpression>
#include <cstring>
#include <gtest/gtest.h>

#include "convert/OutputFile.h"
#include "encode/WaveEncoder.h"
#include "encode/WaveFile.h"
#include "support/EncodeSupport.h"
#include "support/QtPrinters.h"
#include "support/TempTree.h"
#include "support/WaveReader.h"

namespace {

// The bytes a header writes, kept in memory.
class MemoryStream : public ByteSink {
public:
    // Works like a write at a position in a file. Bytes inside the present size are overwritten in
    // place, so a header field can be filled in after data was appended behind it. A write that
    // goes past the end first grows the buffer to offset + size, with zeros in any gap.
    void WriteAt(qint64 offset, const void* data, qint64 size) override {
        if (Bytes.size() < offset + size)
            Bytes.resize(offset + size, '\0');
        std::memcpy(Bytes.data() + offset, data, static_cast<size_t>(size));
    }
    // Grows the buffer by `size` zero bytes and returns where they start, for the caller to fill.
    // The pointer holds only until the buffer is next resized, so it must be used before another
    // Append or a WriteAt that grows the buffer. For a size of 0 it points at the end and nothing
    // may be written there.
    char* Append(qint64 size) {
        Bytes.resize(Bytes.size() + size, '\0');
        return Bytes.data() + Bytes.size() - size;
    }
    qint64 Size() const { return Bytes.size(); }
    const QByteArray& Data() const { return Bytes; }

private:
    QByteArray Bytes;
};

// The four bytes of `v`, lowest first whatever the host's byte order, as RIFF stores numbers: 16
// gives 10 00 00 00 in hex.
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

// The header with `chunks` between the format and the data.
QByteArray ExpectedHeader(quint32 riffSize, quint16 channels, quint32 rate, quint32 byteRate,
                          quint16 blockAlign, quint16 bits, quint32 dataSize,
                          const QByteArray& chunks = QByteArray()) {
    // Without chunks this is 44 bytes: the RIFF size is at offset 4, the format fields run from 20
    // to 35, and the data size is at 40. The chunks come in at offset 36, so they move the data
    // size back by their own length.
    return "RIFF" + Le32(riffSize) + "WAVE" + "fmt " + Le32(16) + Le16(1) + Le16(channels) +
           Le32(rate) + Le32(byteRate) + Le16(blockAlign) + Le16(bits) + chunks + "data" +
           Le32(dataSize);
}

TEST(WaveFile, HeaderWrittenBeforeTheFieldsHasTheTagsAndZeroSizes) {
    MemoryStream stream;
    TWaveFile wave(stream);
    EXPECT_EQ(stream.Size(), 0); // construction writes nothing
    wave.WriteHeader();
    // The defaults are stereo, 44100 Hz and 16 bits. The byte rate and block align are still 0
    // here because WriteFormatFields, which derives them, has not run.
    EXPECT_EQ(stream.Data(), ExpectedHeader(0, 2, 44100, 0, 0, 16, 0));
}

// The last two fields are the expected results: blockAlign is channels * bits / 8 and byteRate is
// that times the rate. Two channels of 16 bits give 4 bytes a frame, and 4 * 44100 bytes a second.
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
    // Derives ByteRate and BlockAlign from the three fields set above, stores them in Header and
    // writes them over the zeros already in the stream. The image compared below is still 44
    // bytes, so nothing may be appended.
    wave.WriteFormatFields();
    EXPECT_EQ(wave.Header.ByteRate, c.byteRate);
    EXPECT_EQ(wave.Header.BlockAlign, c.blockAlign);
    EXPECT_EQ(stream.Data(),
              ExpectedHeader(0, c.channels, c.rate, c.byteRate, c.blockAlign, c.bits, 0));
}

INSTANTIATE_TEST_SUITE_P(Formats, WaveFormat,
                         testing::Values(FormatCase{2, 44100, 16, 4 * 44100, 4},
                                         FormatCase{1, 11025, 8, 11025, 1},
                                         FormatCase{1, 22050, 16, 2 * 22050, 2}));

TEST(WaveFile, SizeFieldsCountTheDataBehindTheHeaderAndItsChunksAndKeepAnOddSizeUnpadded) {
    // A chunk of 14 bytes: a 4-byte tag, a 4-byte size and 6 bytes of content.
    const QByteArray junk = "JUNK" + Le32(6) + "abcdef";
    for (const QByteArray& chunks : {QByteArray(), junk}) {
        for (const qint64 dataSize : {qint64{0}, qint64{1000}, qint64{7}}) {
            MemoryStream stream;
            TWaveFile wave(stream);
            wave.Header.ChannelCount = 1;
            wave.Header.BitsPerSample = 8;
            wave.Chunks = chunks;
            wave.WriteHeader();
            // The samples go in behind the header before the fields are written, so a field
            // written at a wrong offset, or appended, would show up in the comparison of the whole
            // image.
            std::fill_n(stream.Append(dataSize), dataSize, 'x');
            wave.WriteFormatFields();
            // Takes the size of the whole stream, header included. With the junk chunk and 7 bytes
            // of data that is 44 + 14 + 7 = 65: the RIFF size leaves out its own 8 bytes and
            // becomes 57, and the data size leaves out the 58 bytes before the samples and becomes
            // 7.
            wave.WriteSizeFields(stream.Size());
            SCOPED_TRACE(testing::Message() << chunks.size() << " bytes of chunks, " << dataSize);
            EXPECT_EQ(wave.HeaderSize(), 44 + chunks.size());
            // nothing appended, no pad byte
            EXPECT_EQ(stream.Data(),
                      ExpectedHeader(static_cast<quint32>(36 + chunks.size() + dataSize), 1, 44100,
                                     44100, 1, 8, static_cast<quint32>(dataSize), chunks) +
                          QByteArray(dataSize, 'x'));
        }
    }
}

TEST(WaveFile, SizeFieldsReachTheirLargestValuesAtTheDataLimit) {
    MemoryStream stream;
    TWaveFile wave(stream);
    wave.WriteHeader();
    wave.WriteSizeFields(44 + TWaveFile::MaxDataSize); // the fields only: no data needed
    // The RIFF size is the data size plus the 36 header bytes that follow the RIFF size field, so
    // it is the one that fills its 32 bits first. That leaves 0xFFFFFFFF - 36 as the most data a
    // plain header can describe.
    EXPECT_EQ(wave.Header.RiffSize, 0xFFFFFFFFu);
    EXPECT_EQ(wave.Header.DataSize, 0xFFFFFFFFu - 36);
    EXPECT_EQ(stream.Data().mid(4, 4), Le32(0xFFFFFFFFu));
    EXPECT_EQ(stream.Data().mid(40, 4), Le32(0xFFFFFFFFu - 36));
}

// What sndfile-info reports of a file: its frames, the one loop of its
// sampler chunk (first and last frame) or none, and its INFO title.
struct SndfileView {
    // Stays -1 when the output has no "Frames" line, so a comparison with a real count fails.
    int64_t frames = -1;
    // The second number is the last frame inside the loop, not the one after it.
    std::optional<std::pair<int64_t, int64_t>> loop;
    QString title;
    QString output;
};

SndfileView ReadWithSndfile(const QString& path) {
    const ToolRun run = RunTool("sndfile-info", {path});
    // An EXPECT rather than an ASSERT, since an ASSERT returns without a value and cannot be used
    // in a function that returns one. After a failure the view keeps its defaults and the caller's
    // own checks go on.
    EXPECT_EQ(run.exitCode, 0) << run.output.toStdString();
    SndfileView view;
    view.output = run.output;
    // MultilineOption lets ^ and $ match at each line of the output instead of only at its two
    // ends.
    const auto capture = [&run](const char* pattern) {
        return QRegularExpression(pattern, QRegularExpression::MultilineOption).match(run.output);
    };
    if (const auto frames = capture("^Frames +: (\\d+)$"); frames.hasMatch())
        view.frames = frames.captured(1).toLongLong();
    if (const auto loop = capture("Type : +0 +Start : +(\\d+) +End : +(\\d+)"); loop.hasMatch())
        view.loop = {loop.captured(1).toLongLong(), loop.captured(2).toLongLong()};
    // A failed match captures an empty string, so a file without INAM reads as one with an empty
    // title.
    view.title = capture("^ +INAM : (.*)$").captured(1);
    return view;
}

// The file's chunks and samples, as any reader takes them: they end the file.
WaveContents ReadWhole(const QString& path) {
    QString error;
    const std::optional<WaveContents> wave = ReadWave(path, &error);
    EXPECT_TRUE(wave) << error.toStdString();
    if (!wave)
        return {};
    // The samples must reach the last byte of the file. This catches a chunk written after the
    // data, and also a pad byte after data of an odd size.
    EXPECT_EQ(wave->dataOffset + wave->data.size(), QFileInfo(path).size())
        << "bytes after the data";
    return *wave;
}

// The settings of a WAVE case. `loop` and `tags` choose the chunks between the format and the
// data: a loop alone brings both "smpl" and "LIST", tags alone only "LIST", and neither leaves the
// plain 44-byte header. The encoder's name is set in every case, so it cannot be what causes a
// "LIST".
EncodeSettings Settings(PcmFormat pcm, int64_t frames, std::optional<LoopRegion> loop,
                        bool tags = false, const char* title = "") {
    EncodeSettings settings;
    settings.pcm = pcm;
    settings.plannedFrames = frames;
    settings.loop = loop;
    settings.waveTags = tags;
    settings.title = QString::fromUtf8(title);
    settings.encoder = QStringLiteral("puchiporo test");
    return settings;
}

const PcmFormat Stereo16{2, 44100, 16};
const PcmFormat Mono8{1, 11025, 8};
const PcmFormat Mono16{1, 22050, 16};

struct LayoutCase {
    const char* name;
    EncodeSettings settings;
    // The expected chunk tags in file order, "fmt " and "data" included.
    QList<QByteArray> chunks;
};

// GoogleTest finds this overload by the argument's type and shows the case's name in its messages
// instead of a dump of the struct's bytes.
void PrintTo(const LayoutCase& c, std::ostream* os) {
    *os << c.name;
}

class WaveLayout : public testing::TestWithParam<LayoutCase> {};

INSTANTIATE_TEST_SUITE_P(
    Encode, WaveLayout,
    testing::Values(LayoutCase{"Plain", Settings(Stereo16, 4410, std::nullopt), {"fmt ", "data"}},
                    LayoutCase{"Loop",
                               Settings(Stereo16, 4410, LoopRegion{1000, 3410}),
                               {"fmt ", "smpl", "LIST", "data"}},
                    LayoutCase{"Tags",
                               Settings(Stereo16, 4410, std::nullopt, true, "春の曲"),
                               {"fmt ", "LIST", "data"}},
                    LayoutCase{"LoopAndTags",
                               Settings(Stereo16, 4410, LoopRegion{1000, 3410}, true, "春の曲"),
                               {"fmt ", "smpl", "LIST", "data"}},
                    // Odd-sized data ends the file without a pad byte.
                    LayoutCase{"OddMono8",
                               Settings(Mono8, 1001, LoopRegion{300, 701}, false, "odd"),
                               {"fmt ", "smpl", "LIST", "data"}}),
    ByCaseName());

TEST_P(WaveLayout, ChunksComeBeforeTheDataAndReadBack) {
    const LayoutCase& c = GetParam();
    const EncodeSettings& settings = c.settings;
    TempTree tree;
    const QString path = tree.path("tune.wav");
    ASSERT_EQ(EncodeTestFile(OutputFormat::Wave, settings, path, settings.plannedFrames, 1000), 0);
    const QByteArray pcm = TestPcm(settings.pcm, settings.plannedFrames);

    const WaveContents wave = ReadWhole(path);
    EXPECT_EQ(wave.chunks, c.chunks);
    EXPECT_EQ(wave.data, pcm);
    EXPECT_EQ(wave.dataOffset, 44 + WaveChunkBytes(settings));
    // The expected header is spelled out for Stereo16, so a further case with only two chunks must
    // use that format too. For 4410 frames the data is 4410 * 4 = 17640 bytes and the RIFF size
    // 17676.
    if (c.chunks.size() == 2) { // exactly the plain header and the samples
        QFile file(path);
        ASSERT_TRUE(file.open(QIODevice::ReadOnly));
        const auto dataSize = static_cast<quint32>(pcm.size());
        EXPECT_EQ(file.readAll(),
                  ExpectedHeader(36 + dataSize, 2, 44100, 4 * 44100, 4, 16, dataSize) + pcm);
    }

    const SndfileView view = ReadWithSndfile(path);
    EXPECT_EQ(view.frames, settings.plannedFrames) << view.output.toStdString();
    // The region is a start and a length, while the sampler chunk names the last frame played.
    // {1000, 3410} therefore reads back as 1000 to 4409, the last of the 4410 frames.
    if (settings.loop)
        EXPECT_EQ(view.loop, std::make_pair(settings.loop->start,
                                            settings.loop->start + settings.loop->length - 1));
    else
        EXPECT_FALSE(view.output.contains("smpl"));
    EXPECT_EQ(view.title, settings.title);
    // The encoder's name is stored in the "LIST" chunk, so it must be reported exactly when that
    // chunk is expected.
    EXPECT_EQ(view.output.contains("ISFT : puchiporo test"), c.chunks.contains("LIST"));
}

// A render whose length or loop is known only once it is over. `settings` holds the plan the
// header is first written from; `written`, `loop` and `chunks` are what the finished file must
// show instead.
struct LateEnd {
    const char* name;
    EncodeSettings settings;
    // The frames really rendered. They may differ from settings.plannedFrames in either direction:
    // 4100 or 1500 against 4000.
    int64_t written;
    bool endsWithLoop; // EndWithLoop comes, with `loop`
    // Empty together with endsWithLoop means that EndWithLoop is called to say there is no loop. A
    // sampler chunk reserved by the settings then turns into "JUNK", which keeps its place because
    // the samples already lie behind it.
    std::optional<LoopRegion> loop;
    QList<QByteArray> chunks;
};

void PrintTo(const LateEnd& c, std::ostream* os) {
    *os << c.name;
}

class WaveLateEnd : public testing::TestWithParam<LateEnd> {};

// A loop in the settings holds the place of the loop found later; the
// render may end past the planned frames, or before them when stopped.
INSTANTIATE_TEST_SUITE_P(
    Encode, WaveLateEnd,
    testing::Values(LateEnd{"WithLoop",
                            Settings(Mono16, 4000, LoopRegion{2000, 1}, false, "late"),
                            4100,
                            true,
                            LoopRegion{1100, 3000},
                            {"fmt ", "smpl", "LIST", "data"}},
                    LateEnd{"WithoutLoop",
                            Settings(Mono16, 4000, LoopRegion{2000, 1}, false, "late"),
                            4100,
                            true,
                            std::nullopt,
                            {"fmt ", "JUNK", "LIST", "data"}},
                    LateEnd{"Stopped",
                            Settings(Mono16, 4000, LoopRegion{2000, 1}, false, "late"),
                            1500,
                            true,
                            std::nullopt,
                            {"fmt ", "JUNK", "LIST", "data"}},
                    // Without EndWithLoop, a render that stopped short of the plan.
                    LateEnd{"StoppedWithoutEndWithLoop",
                            Settings(Mono16, 4000, LoopRegion{1000, 3000}, false, "late"),
                            1500,
                            false,
                            std::nullopt,
                            {"fmt ", "JUNK", "LIST", "data"}},
                    LateEnd{"WithTagsOnly",
                            Settings(Mono16, 4000, std::nullopt, true, "late"),
                            4000,
                            true,
                            std::nullopt,
                            {"fmt ", "LIST", "data"}}),
    ByCaseName());

TEST_P(WaveLateEnd, HoldsTheLoopItEndsWith) {
    const LateEnd& c = GetParam();
    TempTree tree;
    OutputFile file(tree.path() + "/");
    const auto encoder = MakeEncoder(OutputFormat::Wave, c.settings, file, true);
    // Holds for the case with tags only as well: ending late takes a file that can be rewritten,
    // not a loop in the settings.
    ASSERT_TRUE(encoder->EndsLate());
    const QByteArray pcm = TestPcm(c.settings.pcm, c.written);
    const int64_t frameBytes = c.settings.pcm.channels * c.settings.pcm.bitsPerSample / 8;
    // Passes the samples in blocks of 1000 frames, the last one shorter: 4100 frames make four
    // full blocks and one of 100. Write counts frames, so the pointer advances by frames times the
    // bytes of a frame.
    for (int64_t done = 0; done < c.written; done += 1000) {
        const int64_t n = std::min<int64_t>(1000, c.written - done);
        encoder->Write(pcm.constData() + done * frameBytes, n);
    }
    // Comes after the last Write, since the loop is checked against the frames written, and before
    // Finish. When the call is left out, Finish has to drop the planned loop by itself: {1000,
    // 3000} would end at frame 4000 of a render that stopped at 1500.
    if (c.endsWithLoop)
        encoder->EndWithLoop(c.loop);
    encoder->Finish();
    const QString path = tree.path("tune.wav");
    ASSERT_EQ(file.PlaceAs(path), SaveResult::Saved) << file.ErrorNumber();

    const WaveContents wave = ReadWhole(path);
    EXPECT_EQ(wave.chunks, c.chunks);
    EXPECT_EQ(wave.data, pcm);
    const SndfileView view = ReadWithSndfile(path);
    EXPECT_EQ(view.frames, c.written) << view.output.toStdString();
    // Compares with the loop passed at the end, not with the one in the settings, which only
    // reserved the chunk. {1100, 3000} reads back as 1100 to 4099, the last of the 4100 frames
    // written.
    if (c.loop)
        EXPECT_EQ(view.loop, std::make_pair(c.loop->start, c.loop->start + c.loop->length - 1));
    else
        EXPECT_FALSE(view.output.contains("smpl")) << view.output.toStdString();
    EXPECT_EQ(view.title, "late");
}

TEST(WaveEncoder, EndsLateOnlyInAFileAndWithALoopThatFits) {
    TempTree tree;
    const EncodeSettings looped = Settings(Mono16, 100, LoopRegion{10, 1});
    const QByteArray pcm = TestPcm(Mono16, 100);
    {
        FileSink stream(tree.path("stream.wav"), true);
        const auto encoder = MakeEncoder(OutputFormat::Wave, looped, stream, false);
        EXPECT_FALSE(encoder->EndsLate());
        encoder->Write(pcm.constData(), 100);
        // A stream's header has already gone out, so even the news that there is no loop is
        // refused.
        EXPECT_THROW(encoder->EndWithLoop(std::nullopt), EncodeError);
        // The sink records an error for a write that is not at the stream's end, so 0 shows that
        // the refused call did not try to go back to the header.
        EXPECT_EQ(stream.ErrorNumber(), 0);
    }
    FileSink file(tree.path("file.wav"));
    // The loop tried here, {10, 90}, ends at frame 100, just where the written frames end. It
    // would fit, so the settings without a loop are the only cause of the error.
    const auto unlooped =
        MakeEncoder(OutputFormat::Wave, Settings(Mono16, 100, std::nullopt), file, true);
    unlooped->Write(pcm.constData(), 100);
    // No sampler chunk was reserved for a loop.
    EXPECT_THROW(unlooped->EndWithLoop(LoopRegion{10, 90}), EncodeError);

    FileSink other(tree.path("other.wav"));
    const auto encoder = MakeEncoder(OutputFormat::Wave, looped, other, true);
    encoder->Write(pcm.constData(), 100);
    // The loop ends past the frames written, or starts before the first.
    EXPECT_THROW(encoder->EndWithLoop(LoopRegion{10, 91}), EncodeError);
    // This region ends at frame 49, inside the 100 written, so the negative start alone must be
    // enough to refuse it.
    EXPECT_THROW(encoder->EndWithLoop(LoopRegion{-1, 50}), EncodeError);
}

struct StreamCase {
    const char* name;
    EncodeSettings settings;
    // Fewer than settings.plannedFrames stands for a render that was stopped.
    int64_t written; // of the planned frames
};

void PrintTo(const StreamCase& c, std::ostream* os) {
    *os << c.name;
}

class WaveStream : public testing::TestWithParam<StreamCase> {};

INSTANTIATE_TEST_SUITE_P(
    Encode, WaveStream,
    testing::Values(StreamCase{"Plain", Settings(Mono8, 3001, std::nullopt), 3001},
                    StreamCase{"Loop", Settings(Mono8, 3001, LoopRegion{1000, 2001}), 3001},
                    StreamCase{"Tags", Settings(Mono8, 3001, std::nullopt, true, "流れ"), 3001},
                    StreamCase{"LoopAndTags",
                               Settings(Mono8, 3001, LoopRegion{1000, 2001}, true, "流れ"), 3001},
                    // Stopped: the header keeps the planned size and the loop.
                    StreamCase{"Stopped",
                               Settings(Mono8, 3001, LoopRegion{1000, 2001}, true, "流れ"), 1200}),
    ByCaseName());

// A stream is written in order, once: its header says up front what the
// complete file's says at its end, so the stream is the file's first bytes.
TEST_P(WaveStream, HeaderComesFirstAsTheCompleteFileHasIt) {
    const StreamCase& c = GetParam();
    TempTree tree;
    const QString streamed = tree.path("stream.wav");
    const QString complete = tree.path("file.wav");
    ASSERT_EQ(EncodeTestFile(OutputFormat::Wave, c.settings, streamed, c.written, 1000, true), 0);
    // The file gets all the planned frames even where the stream was stopped, because the stream's
    // header was written from the plan and must match that of the complete file.
    ASSERT_EQ(EncodeTestFile(OutputFormat::Wave, c.settings, complete, c.settings.plannedFrames),
              0);
    QFile a(streamed);
    QFile b(complete);
    ASSERT_TRUE(a.open(QIODevice::ReadOnly) && b.open(QIODevice::ReadOnly));
    const QByteArray whole = b.readAll();
    const QByteArray stream = a.readAll();
    // Adds frames to bytes, which works because every case is Mono8 with one byte a frame. A case
    // in another format would need the frames multiplied by its frame size.
    EXPECT_EQ(stream.size(), 44 + WaveChunkBytes(c.settings) + c.written);
    // When the render was complete both have the same size and this compares them whole. In the
    // stopped case it compares the header, the chunks and the first 1200 samples, with sizes in
    // the header that still count all 3001.
    EXPECT_EQ(stream, whole.left(stream.size()));
}

} // namespace
