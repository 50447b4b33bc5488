// The comments that FLAC and Ogg Vorbis files carry, as their own tools list
// them: the title (a Japanese one), the encoder and the loop, in that order.
#include <gtest/gtest.h>

#include "support/EncodeSupport.h"
#include "support/TempTree.h"

namespace {

TEST(VorbisComments, TitleEncoderAndLoopInFlacAndOggVorbis) {
    const struct {
        OutputFormat format;
        int32_t sampleRate;
        int32_t quality;
        const char* file;
        const char* tool;
        QStringList arguments; // the file follows them
    } cases[] = {
        {OutputFormat::Flac,
         44100,
         8,
         "tune.flac",
         "metaflac",
         {"--no-utf8-convert", "--export-tags-to=-"}},
        {OutputFormat::Vorbis, 22050, 10, "tune.ogg", "vorbiscomment", {"-l", "-R"}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.file);
        TempTree tree;
        const QString path = tree.path(c.file);
        EncodeSettings settings;
        settings.pcm = {2, c.sampleRate, 16};
        settings.quality = c.quality;
        settings.plannedFrames = 10'000;
        settings.title = QString::fromUtf8("ぷちぽろの歌");
        settings.encoder = "puchiporo 1.2.3";
        settings.loop = LoopRegion{1234, 5678};
        EncodeTestFile(c.format, settings, path, settings.plannedFrames);

        const ToolRun tags = RunTool(c.tool, c.arguments + QStringList{path});
        ASSERT_EQ(tags.exitCode, 0) << tags.output.toStdString();
        EXPECT_EQ(tags.output, QString::fromUtf8("TITLE=ぷちぽろの歌\n"
                                                 "ENCODER=puchiporo 1.2.3\n"
                                                 "LOOPSTART=1234\n"
                                                 "LOOPLENGTH=5678\n"));
    }
}

} // namespace
