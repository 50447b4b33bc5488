// The FLAC encoder, checked with the flac tools: its files pass `flac -t`,
// decode to the PCM sample for sample and state their length (the tags:
// VorbisCommentsTest).
#include <gtest/gtest.h>

#include "support/EncodeSupport.h"
#include "support/TempTree.h"
#include "support/WaveReader.h"

namespace {

struct FlacCase {
    const char* name;
    PcmFormat pcm;
    int64_t frames;
    int64_t plannedFrames;
    int64_t chunk;
    bool stream;
};

void PrintTo(const FlacCase& c, std::ostream* os) {
    *os << c.name;
}

class FlacEncoderRoundTrip : public testing::TestWithParam<FlacCase> {};

// Files plan more frames than they get, as an aborted render does: their
// STREAMINFO is rewritten at the finish with what was written (and the MD5).
// A stream cannot go back, so it states the planned frames.
INSTANTIATE_TEST_SUITE_P(
    Flac, FlacEncoderRoundTrip,
    testing::Values(FlacCase{"Stereo16", {2, 44100, 16}, 50'000, 60'000, 4410, false},
                    FlacCase{"Mono8", {1, 22050, 8}, 30'001, 40'000, 4096, false},
                    FlacCase{"Stereo8At8820", {2, 8820, 8}, 9'001, 10'000, 1000, false},
                    FlacCase{"StreamStereo16", {2, 48000, 16}, 50'000, 50'000, 3000, true},
                    FlacCase{"StreamMono8", {1, 11025, 8}, 20'000, 20'000, 4410, true}),
    ByCaseName());

TEST_P(FlacEncoderRoundTrip, DecodesToThePcmAndStatesItsLength) {
    const FlacCase& c = GetParam();
    TempTree tree;
    const QString flac = tree.path("tune.flac");
    const QString wave = tree.path("tune.wav");
    EncodeSettings settings;
    settings.pcm = c.pcm;
    settings.quality = 5;
    settings.plannedFrames = c.plannedFrames;
    EncodeTestFile(OutputFormat::Flac, settings, flac, c.frames, c.chunk, c.stream);

    const ToolRun test = RunTool("flac", {"-t", "-s", flac});
    EXPECT_EQ(test.exitCode, 0) << test.output.toStdString();
    const ToolRun decode = RunTool("flac", {"-d", "-s", "-f", "-o", wave, flac});
    ASSERT_EQ(decode.exitCode, 0) << decode.output.toStdString();
    QString error;
    const auto decoded = ReadWave(wave, &error);
    ASSERT_TRUE(decoded) << error.toStdString();
    EXPECT_EQ(decoded->channels, c.pcm.channels);
    EXPECT_EQ(decoded->sampleRate, c.pcm.sampleRate);
    EXPECT_EQ(decoded->bitsPerSample, c.pcm.bitsPerSample);
    EXPECT_TRUE(decoded->data == TestPcm(c.pcm, c.frames)) << "the samples differ";

    const ToolRun info = RunTool("metaflac", {"--show-total-samples", "--show-md5sum", flac});
    ASSERT_EQ(info.exitCode, 0) << info.output.toStdString();
    const QStringList lines = info.output.split('\n', Qt::SkipEmptyParts);
    ASSERT_EQ(lines.size(), 2) << info.output.toStdString();
    EXPECT_EQ(lines[0].toLongLong(), c.stream ? c.plannedFrames : c.frames);
    if (!c.stream) {
        EXPECT_NE(lines[1], QString(32, '0')) << "the MD5 was not written in";
    }
}

TEST(FlacEncoder, RefusesACompressionLevelOutside0To8) {
    TempTree tree;
    for (const int32_t level : {-1, 9}) {
        FileSink sink(tree.path("tune.flac"));
        EncodeSettings settings;
        settings.quality = level;
        EXPECT_THROW(MakeEncoder(OutputFormat::Flac, settings, sink, true), EncodeError) << level;
        EXPECT_EQ(sink.Size(), 0) << level;
    }
}

} // namespace
