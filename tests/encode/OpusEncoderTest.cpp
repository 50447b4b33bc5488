// The Ogg Opus encoder, checked with opus-tools: opusinfo validates the stream
// and prints its header and comments, opusdec decodes it at 48 kHz with the
// pre-skip and the end trimmed as the stream says.
#include <QRegularExpression>
#include <cerrno>
#include <gtest/gtest.h>

#include "ToneMatch.h"
#include "support/EncodeSupport.h"
#include "support/TempTree.h"
#include "support/WaveReader.h"

namespace {

// Each OpusCase row is encoded from generated PCM into a temporary file, which then goes through
// two independent readers: opusinfo for the stream's structure and header, opusdec for the sound.
// The decoded WAVE is read back and measured against the same tone generated at 48 kHz, so the
// input rate drops out of the comparison. The two plain tests cover what the round trip leaves
// open: the tags, and the bit rates at and just past both ends of the range. In all of them
// settings.quality is a bit rate in kbit/s.
struct OpusCase {
    const char* name;
    PcmFormat pcm;
    int64_t frames;
    bool stream;
};

// GoogleTest finds this overload by argument-dependent lookup, so it has to stay in the namespace
// of OpusCase; without it a failure would dump the raw bytes of the struct.
void PrintTo(const OpusCase& c, std::ostream* out) {
    *out << c.name;
}

class OpusEncoderRoundTrip : public testing::TestWithParam<OpusCase> {};

// Only the first row is at 48 kHz already; the others have to be resampled. Their lengths give a
// fractional count at 48 kHz, as 9,999 frames at 8820 Hz make about 54,416.3.
INSTANTIATE_TEST_SUITE_P(
    Opus, OpusEncoderRoundTrip,
    testing::Values(OpusCase{"Stereo16At48000", {2, 48000, 16}, 96'000, false},
                    OpusCase{"Stereo16At44100Stream", {2, 44100, 16}, 30'000, true},
                    OpusCase{"Mono8At22050", {1, 22050, 8}, 30'000, false},
                    OpusCase{"Stereo8At8820Stream", {2, 8820, 8}, 9'999, true}),
    ByCaseName());

TEST_P(OpusEncoderRoundTrip, PassesOpusinfoAndDecodesToTheToneAt48000) {
    const OpusCase& c = GetParam();
    TempTree tree;
    const QString opus = tree.path("tune.opus");
    const QString wave = tree.path("tune.wav");
    EncodeSettings settings;
    settings.pcm = c.pcm;
    settings.quality = 96;
    settings.plannedFrames = c.frames;
    EncodeTestFile(OutputFormat::Opus, settings, opus, c.frames, 4410, c.stream);

    const ToolRun info = RunTool("opusinfo", {opus});
    EXPECT_EQ(info.exitCode, 0) << info.output.toStdString();
    // Searched for separately, so that a warning fails the test whatever the exit code is.
    EXPECT_FALSE(info.output.contains("warning", Qt::CaseInsensitive)) << info.output.toStdString();
    EXPECT_TRUE(info.output.contains(QString("Channels: %1\n").arg(c.pcm.channels)))
        << info.output.toStdString();
    // The header keeps the rate of the input for information only: the row at 8820 Hz must show
    // 8820 here, yet decodes at 48000 below.
    EXPECT_TRUE(
        info.output.contains(QString("Original sample rate: %1 Hz\n").arg(c.pcm.sampleRate)))
        << info.output.toStdString();

    const ToolRun decode = RunTool("opusdec", {"--quiet", "--rate", "48000", opus, wave});
    ASSERT_EQ(decode.exitCode, 0) << decode.output.toStdString();
    QString error;
    const auto decoded = ReadWave(wave, &error);
    ASSERT_TRUE(decoded) << error.toStdString();
    EXPECT_EQ(decoded->channels, c.pcm.channels);
    EXPECT_EQ(decoded->sampleRate, 48000);
    // Resampled to 48 kHz, the end falls between two frames.
    const double frames48k = static_cast<double>(c.frames) * 48000 / c.pcm.sampleRate;
    // 30,000 frames at 44100 Hz make 32,653.06, so 32,653 and 32,654 both pass. Input at 48 kHz
    // has nothing to round and must match exactly.
    EXPECT_NEAR(static_cast<double>(decoded->frames()), frames48k,
                c.pcm.sampleRate == 48000 ? 0 : 1);
    // The lag is 0 because opusdec has already dropped the pre-skip. Above 20 dB the error has
    // less than a hundredth of the tone's power.
    EXPECT_GT(ToneSnr(*decoded, 0, decoded->frames()), 20);
}

// The frames that opusdec decodes `opus` to at 48000 Hz (through `wave`).
int64_t DecodedFrames(const QString& opus, const QString& wave) {
    const ToolRun decode = RunTool("opusdec", {"--quiet", "--rate", "48000", opus, wave});
    EXPECT_EQ(decode.exitCode, 0) << decode.output.toStdString();
    QString error;
    const auto decoded = ReadWave(wave, &error);
    EXPECT_TRUE(decoded) << error.toStdString();
    return decoded ? decoded->frames() : -1;
}

// The PCM's rate, the frames of the render and the loop's first frame.
using LoopCase = std::tuple<int32_t, int64_t, int64_t>;

class OpusLoopPoints : public testing::TestWithParam<LoopCase> {};

// In 48000 Hz frames, the frame counts and loop starts end part of the way
// into a frame: less than half of it at some rates, more at others.
INSTANTIATE_TEST_SUITE_P(Opus, OpusLoopPoints,
                         testing::Combine(testing::Values(8820, 11025, 22050, 44100, 48000),
                                          testing::Values(9999, 30001),
                                          testing::Values(1084, 4321)),
                         [](const testing::TestParamInfo<LoopCase>& info) {
                             return "At" + std::to_string(std::get<0>(info.param)) + "Frames" +
                                    std::to_string(std::get<1>(info.param)) + "From" +
                                    std::to_string(std::get<2>(info.param));
                         });

// A player wraps at LOOPSTART + LOOPLENGTH: that must be the decoded end,
// where libopusenc's rounding of the length puts it, or the loop skips the
// last frames. LOOPSTART is where that rounding puts the end of a file of
// the frames before the loop.
TEST_P(OpusLoopPoints, EndWhereTheFileDecodesToAndStartWhereItsFramesWould) {
    const auto& [rate, frames, start] = GetParam();
    TempTree tree;
    const QString wave = tree.path("tune.wav");
    EncodeSettings settings;
    settings.pcm = {1, rate, 16};
    settings.quality = 48;
    settings.plannedFrames = frames;
    settings.loop = LoopRegion{start, frames - start};
    const QString opus = tree.path("tune.opus");
    ASSERT_EQ(EncodeTestFile(OutputFormat::Opus, settings, opus, frames), 0);

    const ToolRun info = RunTool("opusinfo", {opus});
    ASSERT_EQ(info.exitCode, 0) << info.output.toStdString();
    const auto loop =
        QRegularExpression(R"(\tLOOPSTART=(\d+)\n\tLOOPLENGTH=(\d+)\n)").match(info.output);
    ASSERT_TRUE(loop.hasMatch()) << info.output.toStdString();
    const int64_t loopStart = loop.captured(1).toLongLong();
    const int64_t loopLength = loop.captured(2).toLongLong();
    EXPECT_EQ(loopStart + loopLength, DecodedFrames(opus, wave));

    EncodeSettings head = settings;
    head.plannedFrames = start;
    head.loop.reset();
    const QString headOpus = tree.path("head.opus");
    ASSERT_EQ(EncodeTestFile(OutputFormat::Opus, head, headOpus, start), 0);
    EXPECT_EQ(loopStart, DecodedFrames(headOpus, wave));
}

TEST(OpusEncoder, CodesAtTheBitRateFrom6To512Kbits) {
    TempTree tree;
    for (const int32_t kbits : {6, 512}) {
        const QString opus = tree.path(QString("tune%1.opus").arg(kbits));
        EncodeSettings settings;
        settings.quality = kbits;
        settings.plannedFrames = 44'100;
        EncodeTestFile(OutputFormat::Opus, settings, opus, settings.plannedFrames);
        const ToolRun info = RunTool("opusinfo", {opus});
        EXPECT_EQ(info.exitCode, 0) << kbits << ": " << info.output.toStdString();
        // At the lowest rates Opus spends a few kbit/s more than asked.
        const QRegularExpressionMatch rate =
            QRegularExpression(R"(w/o overhead: ([\d.]+) kbit/s)").match(info.output);
        ASSERT_TRUE(rate.hasMatch()) << info.output.toStdString();
        // The tolerance is a quarter of the rate plus 8: 9.5 kbit/s around 6, and 136 around 512.
        EXPECT_NEAR(rate.captured(1).toDouble(), kbits, kbits / 4.0 + 8) << kbits;
    }
    for (const int32_t kbits : {5, 513}) {
        FileSink sink(tree.path("refused.opus"));
        EncodeSettings settings;
        settings.quality = kbits;
        try {
            // The encoder has to refuse while it is being made, before any PCM is written. The
            // failure on the next line is not fatal, so the size check and the other rate still
            // run.
            MakeEncoder(OutputFormat::Opus, settings, sink, true);
            ADD_FAILURE() << "no error for " << kbits << " kbit/s";
        } catch (const EncodeError& e) {
            EXPECT_TRUE(QString(e.what()).contains(QString("bit rate %1 kbit/s").arg(kbits)))
                << e.what();
        }
        EXPECT_EQ(sink.Size(), 0) << kbits;
    }
}

} // namespace
