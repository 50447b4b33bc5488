// The Ogg Vorbis encoder, checked with the vorbis tools: its files pass
// ogginfo without a warning, decode to exactly the frames written (the last
// granule position trims the final block) and sound like the tone (the
// tags: VorbisCommentsTest).
#include <gtest/gtest.h>

#include "encode/ToneMatch.h"
#include "support/EncodeSupport.h"
#include "support/TempTree.h"
#include "support/WaveReader.h"

namespace {

// Each VorbisCase row is encoded at its own rate, checked by ogginfo, decoded by oggdec and
// compared with the generated tone. The second test makes encoders with settings that must be
// refused, and looks at both the message and the sink, which has to stay empty. Every round trip
// has its own temporary directory, so the fixed file names do not clash.
struct VorbisCase {
    const char* name;
    PcmFormat pcm;
    int64_t frames;
    int64_t chunk;
};

void PrintTo(const VorbisCase& c, std::ostream* os) {
    *os << c.name;
}

class VorbisEncoderRoundTrip : public testing::TestWithParam<VorbisCase> {};

// The last row's length is a whole number of chunks (8,820 = 10 × 882); the others leave a shorter
// rest, as 50,001 = 11 × 4,410 + 1,491.
INSTANTIATE_TEST_SUITE_P(
    Vorbis, VorbisEncoderRoundTrip,
    testing::Values(VorbisCase{"Stereo16At44100", {2, 44100, 16}, 50'001, 4410},
                    VorbisCase{"Mono8At44100", {1, 44100, 8}, 30'000, 4096},
                    VorbisCase{"Mono16At8820", {1, 8820, 16}, 9'999, 1000},
                    VorbisCase{"Stereo8At8820", {2, 8820, 8}, 8'820, 882}),
    ByCaseName());

TEST_P(VorbisEncoderRoundTrip, PassesOgginfoAndDecodesToTheFramesWritten) {
    const VorbisCase& c = GetParam();
    TempTree tree;
    const QString ogg = tree.path("tune.ogg");
    const QString wave = tree.path("tune.wav");
    EncodeSettings settings;
    settings.pcm = c.pcm;
    settings.quality = 4;
    settings.plannedFrames = c.frames;
    EncodeTestFile(OutputFormat::Vorbis, settings, ogg, c.frames, c.chunk);

    const ToolRun info = RunTool("ogginfo", {ogg});
    EXPECT_EQ(info.exitCode, 0) << info.output.toStdString();
    EXPECT_FALSE(info.output.contains("warning", Qt::CaseInsensitive)) << info.output.toStdString();
    EXPECT_TRUE(info.output.contains(QString("Channels: %1\n").arg(c.pcm.channels)))
        << info.output.toStdString();
    EXPECT_TRUE(info.output.contains(QString("Rate: %1\n").arg(c.pcm.sampleRate)))
        << info.output.toStdString();

    const ToolRun decode = RunTool("oggdec", {"-Q", "-o", wave, ogg});
    ASSERT_EQ(decode.exitCode, 0) << decode.output.toStdString();
    QString error;
    const auto decoded = ReadWave(wave, &error);
    ASSERT_TRUE(decoded) << error.toStdString();
    EXPECT_EQ(decoded->channels, c.pcm.channels);
    EXPECT_EQ(decoded->sampleRate, c.pcm.sampleRate);
    // No tolerance here: Vorbis codes at the input's rate, so no resampling can round the length.
    EXPECT_EQ(decoded->frames(), c.frames);
    // ToneSnr reads 16-bit samples. That holds for the 8-bit rows too, since oggdec writes 16 bits
    // unless told otherwise.
    EXPECT_GT(ToneSnr(*decoded, 0, decoded->frames()), 20.0) << "dB";
}

struct RefusedCase {
    int32_t quality;
    int32_t sampleRate;
    const char* reason; // a part of the message
};

TEST(VorbisEncoder, RefusesAQualityOutsideItsRangeAndARateWithoutAMode) {
    TempTree tree;
    // The qualities lie one step outside the Vorbis scale of -1 to 10. The last row has a valid
    // quality, so only its rate can be the cause. Each reason includes the refused value, so an
    // error about something else does not pass.
    for (const RefusedCase& c :
         {RefusedCase{-2, 44100, "quality -2"}, RefusedCase{11, 44100, "quality 11"},
          RefusedCase{4, 400000, "400000 Hz"}}) {
        FileSink sink(tree.path("tune.ogg"));
        EncodeSettings settings;
        settings.pcm = {2, c.sampleRate, 16};
        settings.quality = c.quality;
        try {
            MakeEncoder(OutputFormat::Vorbis, settings, sink, true);
            ADD_FAILURE() << "no error for " << c.reason;
        } catch (const EncodeError& e) {
            EXPECT_TRUE(QString(e.what()).contains(c.reason)) << e.what();
        }
        // A refusal must come before the first header byte reaches the sink.
        EXPECT_EQ(sink.Size(), 0) << c.reason;
    }
}

} // namespace
