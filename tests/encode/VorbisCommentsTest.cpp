// The comments that FLAC, Ogg Vorbis and Opus files carry, as their own tools
// list them: the loop first, then the title (a long Japanese one) and the
// encoder. Some game engines read only the start of the comment packet, so
// the loop must not come after a title that fills it.
#include <QRegularExpression>
#include <gtest/gtest.h>

#include "support/EncodeSupport.h"
#include "support/QtPrinters.h"
#include "support/TempTree.h"

namespace {

TEST(VorbisComments, LoopBeforeTheTitleAndTheEncoderInEveryFormat) {
    const struct {
        OutputFormat format;
        int32_t sampleRate;
        int32_t quality;
        const char* file;
        const char* tool;
        QStringList arguments; // the file follows them
        const char* comment;   // a line of the listing that shows a comment, as group 1
        LoopRegion loop;
        const char* loopStart; // as the file says it, in frames of its decoded rate
        const char* loopLength;
    } cases[] = {
        {OutputFormat::Flac,
         44100,
         8,
         "tune.flac",
         "metaflac",
         {"--list", "--no-utf8-convert", "--block-type=VORBIS_COMMENT"},
         R"(^ +comment\[\d+\]: (.*)$)",
         {1234, 8766},
         "1234",
         "8766"},
        {OutputFormat::Vorbis,
         22050,
         10,
         "tune.ogg",
         "vorbiscomment",
         {"-l", "-R"},
         R"(^(.*)$)",
         {1234, 8766},
         "1234",
         "8766"},
        // In 48000 Hz frames.
        {OutputFormat::Opus,
         44100,
         64,
         "tune.opus",
         "opusinfo",
         {},
         R"(^\t([A-Z]+=.*)$)",
         {11'025, 33'075},
         "12000",
         "36000"},
    };
    // 40 kanji, 120 bytes in UTF-8.
    const QString title = QString::fromUtf8("春夏秋冬花鳥風月").repeated(5);
    for (const auto& c : cases) {
        SCOPED_TRACE(c.file);
        TempTree tree;
        const QString path = tree.path(c.file);
        EncodeSettings settings;
        settings.pcm = {2, c.sampleRate, 16};
        settings.quality = c.quality;
        settings.plannedFrames = c.loop.start + c.loop.length;
        settings.title = title;
        settings.encoder = QString::fromUtf8("ぷちぽろ 1.2.3");
        settings.loop = c.loop;
        ASSERT_EQ(EncodeTestFile(c.format, settings, path, settings.plannedFrames), 0);

        const ToolRun list = RunTool(c.tool, c.arguments + QStringList{path});
        ASSERT_EQ(list.exitCode, 0) << list.output.toStdString();
        QStringList comments;
        auto lines = QRegularExpression(c.comment, QRegularExpression::MultilineOption)
                         .globalMatch(list.output);
        while (lines.hasNext()) {
            const QString comment = lines.next().captured(1);
            if (!comment.isEmpty())
                comments << comment;
        }
        const QStringList expected{QString("LOOPSTART=") + c.loopStart,
                                   QString("LOOPLENGTH=") + c.loopLength, "TITLE=" + title,
                                   QString::fromUtf8("ENCODER=ぷちぽろ 1.2.3")};
        EXPECT_EQ(comments.join('\n'), expected.join('\n')) << list.output.toStdString();
    }
}

} // namespace
