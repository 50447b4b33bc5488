// The MP3 encoder, checked with tools built on other MP3 decoders: soxi and
// sox (libmad) read the stream frame by frame, sndfile-info (libmpg123) reads
// the ID3v2 frames and, from the LAME tag, the exact length.
#include <QRegularExpression>
#include <cerrno>
#include <gtest/gtest.h>

#include "ToneMatch.h"
#include "support/EncodeSupport.h"
#include "support/TempTree.h"
#include "support/WaveReader.h"

namespace {

// LAME's delay from the input to the decoded output: its encoder delay (576)
// and the decoder's (529).
constexpr int64_t CodecDelay = 576 + 529;
// The samples of an MP3 frame at `rate`: MPEG-1 frames (32 kHz and up) hold
// 1152, MPEG-2 and 2.5 frames half as many.
int64_t FrameSamples(int32_t rate) {
    return rate >= 32000 ? 1152 : 576;
}

// Encodes `frames` frames of TestPcm into `path` in one Write; returns the
// sink's error number, which a stream sets (ESPIPE) on a write that is not at
// its end.
int EncodeMp3(const EncodeSettings& settings, const QString& path, int64_t frames, bool stream) {
    FileSink sink(path, stream);
    const auto encoder = MakeEncoder(OutputFormat::Mp3, settings, sink, !stream);
    const QByteArray pcm = TestPcm(settings.pcm, frames);
    encoder->Write(pcm.constData(), frames);
    encoder->Finish();
    return sink.ErrorNumber();
}

// The number after "name :" in a tool's output, or -1.
int64_t ToolNumber(const QString& output, const QString& name) {
    const QRegularExpression pattern("^" + name + R"(\s*:\s*(\d+)$)",
                                     QRegularExpression::MultilineOption);
    const QRegularExpressionMatch match = pattern.match(output);
    return match.hasMatch() ? match.captured(1).toLongLong() : -1;
}

struct Mp3Case {
    const char* name;
    PcmFormat pcm;
    int64_t frames;
    int32_t quality;
    bool stream;
    int32_t outputRate; // LAME's choice
};

void PrintTo(const Mp3Case& c, std::ostream* out) {
    *out << c.name;
}

class Mp3EncoderRoundTrip : public testing::TestWithParam<Mp3Case> {};

// LAME keeps the rates that MP3 has, but lowers them for the lowest quality;
// 8820 Hz, which MP3 lacks, becomes 11025 Hz.
INSTANTIATE_TEST_SUITE_P(
    Mp3, Mp3EncoderRoundTrip,
    testing::Values(Mp3Case{"Stereo16At44100", {2, 44100, 16}, 44'100, 2, false, 44100},
                    Mp3Case{"Stereo16At44100Stream", {2, 44100, 16}, 44'100, 2, true, 44100},
                    Mp3Case{"Stereo16At48000Best", {2, 48000, 16}, 30'000, 0, false, 48000},
                    Mp3Case{"Stereo8At44100Smallest", {2, 44100, 8}, 30'000, 9, false, 22050},
                    Mp3Case{"Mono8At8820", {1, 8820, 8}, 30'000, 5, false, 11025},
                    Mp3Case{"Mono16At8820Stream", {1, 8820, 16}, 30'000, 5, true, 11025}),
    ByCaseName());

TEST_P(Mp3EncoderRoundTrip, DecodesToTheToneAtTheRateLameChose) {
    const Mp3Case& c = GetParam();
    TempTree tree;
    const QString mp3 = tree.path("tune.mp3");
    const QString wave = tree.path("tune.wav");
    EncodeSettings settings;
    settings.pcm = c.pcm;
    settings.quality = c.quality;
    settings.plannedFrames = c.frames;
    ASSERT_EQ(EncodeMp3(settings, mp3, c.frames, c.stream), 0);
    const int64_t outputFrames = c.frames * c.outputRate / c.pcm.sampleRate;

    const ToolRun info = RunTool("soxi", {mp3});
    ASSERT_EQ(info.exitCode, 0) << info.output.toStdString();
    EXPECT_EQ(ToolNumber(info.output, "Channels"), c.pcm.channels) << info.output.toStdString();
    EXPECT_EQ(ToolNumber(info.output, "Sample Rate"), c.outputRate) << info.output.toStdString();
    const ToolRun samples = RunTool("soxi", {"-s", mp3});
    EXPECT_NEAR(samples.output.toLongLong(), outputFrames, 1152 + CodecDelay)
        << samples.output.toStdString();
    if (!c.stream) {
        // The LAME tag gives the delay and the padding to trim.
        const ToolRun sndfile = RunTool("sndfile-info", {mp3});
        EXPECT_EQ(ToolNumber(sndfile.output, "Frames"), outputFrames)
            << sndfile.output.toStdString();
    }

    // sox keeps the codec's delay, and decodes a file's LAME tag frame as
    // silence: the tone starts that much later.
    const ToolRun decode = RunTool("sox", {mp3, "-b", "16", wave});
    ASSERT_EQ(decode.exitCode, 0) << decode.output.toStdString();
    QString error;
    const auto decoded = ReadWave(wave, &error);
    ASSERT_TRUE(decoded) << error.toStdString();
    const int64_t lag = CodecDelay + (c.stream ? 0 : FrameSamples(c.outputRate));
    const int64_t compared = std::min<int64_t>(outputFrames, decoded->frames() - lag);
    EXPECT_GT(ToneSnr(*decoded, lag, compared), 20);
}

TEST(Mp3Encoder, WritesTheTitleAndEncoderAsUtf16Id3v2Frames) {
    TempTree tree;
    const QString mp3 = tree.path("tune.mp3");
    EncodeSettings settings;
    settings.pcm = {2, 44100, 16};
    settings.quality = 4;
    settings.plannedFrames = 44'100;
    settings.title = QString::fromUtf8("ぷちぽろの歌");
    settings.encoder = "puchiporo 1.2.3";
    settings.loop = LoopRegion{11'025, 33'075};
    ASSERT_EQ(EncodeMp3(settings, mp3, settings.plannedFrames, false), 0);

    const ToolRun info = RunTool("sndfile-info", {mp3});
    ASSERT_EQ(info.exitCode, 0) << info.output.toStdString();
    EXPECT_TRUE(info.output.contains(QString::fromUtf8("TIT2        : ぷちぽろの歌\n")))
        << info.output.toStdString();
    EXPECT_TRUE(info.output.contains("TSSE        : puchiporo 1.2.3\n"))
        << info.output.toStdString();
    QFile file(mp3);
    ASSERT_TRUE(file.open(QIODevice::ReadOnly));
    const QByteArray bytes = file.readAll();
    EXPECT_TRUE(bytes.startsWith("ID3"));
    EXPECT_FALSE(bytes.right(128).startsWith("TAG")) << "an ID3v1 tag";
    // UTF-16 with a byte order mark (encoding 1) carries any script.
    const qsizetype title = bytes.indexOf("TIT2");
    ASSERT_GE(title, 0);
    EXPECT_EQ(bytes.at(title + 10), '\1');
}

TEST(Mp3Encoder, RefusesAQualityOutside0To9) {
    TempTree tree;
    for (const int32_t quality : {-1, 10}) {
        FileSink sink(tree.path("refused.mp3"));
        EncodeSettings settings;
        settings.quality = quality;
        try {
            MakeEncoder(OutputFormat::Mp3, settings, sink, true);
            ADD_FAILURE() << "no error for " << quality;
        } catch (const EncodeError& e) {
            EXPECT_TRUE(QString(e.what()).contains(QString("quality %1 is not").arg(quality)))
                << e.what();
        }
        EXPECT_EQ(sink.Size(), 0) << quality;
    }
}

} // namespace
