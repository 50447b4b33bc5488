// The loop comments of FLAC, Ogg Vorbis and Opus files, checked with each
// format's own tools: a file whose render stops before the planned end (as an
// aborted one does) does not reach the end of its loop, so it loses LOOPSTART
// and LOOPLENGTH and keeps its other comments; it still passes the tools. A
// whole render keeps its loop, and a stream is never written back to. A loop
// that comes at the end (EndWithLoop) is written in place of the room the
// header reserved, or leaves none.
#include <gtest/gtest.h>

#include "support/EncodeSupport.h"
#include "support/TempTree.h"

namespace {

struct ToolCall {
    QString program;
    QStringList arguments; // before the file
};

struct FormatTools {
    const char* name;
    OutputFormat format;
    int32_t quality;
    const char* file;
    ToolCall lister;              // shows the comments, each "NAME=value"
    std::vector<ToolCall> checks; // each exits 0 without a warning
    // How the lister shows the bytes the loop's comments leave (FLAC: as the
    // last block, of padding); null where it does not.
    const char* freedBytes;
    int32_t decodedRate; // that the loop counts in
};

struct Ending {
    const char* name;
    int64_t frames; // of the 44100 planned
    bool stream;
    int titleRepeats; // of the title's text
    // The loop comes at the end: the settings only reserve its room, and
    // EndWithLoop brings the loop, or none.
    bool late = false;
    bool lateLoop = false;
};

void PrintTo(const FormatTools& tools, std::ostream* os) {
    *os << tools.name;
}

void PrintTo(const Ending& ending, std::ostream* os) {
    *os << ending.name;
}

const FormatTools Formats[] = {
    {"Flac",
     OutputFormat::Flac,
     5,
     "tune.flac",
     {"metaflac", {"--list"}},
     {{"flac", {"-t", "-s"}}},
     "type: 1 (PADDING)\n  is last: true\n",
     44100},
    {"Vorbis",
     OutputFormat::Vorbis,
     4,
     "tune.ogg",
     {"vorbiscomment", {"-l"}},
     {{"ogginfo", {}}, {"oggdec", {"-Q", "-o", "/dev/null"}}},
     nullptr,
     44100},
    {"Opus",
     OutputFormat::Opus,
     96,
     "tune.opus",
     {"opusinfo", {}},
     {{"opusinfo", {}}},
     nullptr,
     48000},
};

// A title of 4000 repeats is 72000 bytes: the comment packet spans pages in
// both Ogg formats.
const Ending Endings[] = {
    {"Whole", 44'100, false, 1},
    {"Aborted", 20'000, false, 1},
    {"AbortedStream", 20'000, true, 1},
    {"AbortedWithALongTitle", 20'000, false, 4000},
    {"LoopAtTheEnd", 44'100, false, 1, true, true},
    {"LoopAtTheEndWithALongTitle", 44'100, false, 4000, true, true},
    {"NoLoopAtTheEnd", 44'100, false, 1, true, false},
};

class LoopComments : public testing::TestWithParam<std::tuple<FormatTools, Ending>> {};

INSTANTIATE_TEST_SUITE_P(Encode, LoopComments,
                         testing::Combine(testing::ValuesIn(Formats), testing::ValuesIn(Endings)),
                         [](const testing::TestParamInfo<LoopComments::ParamType>& info) {
                             return std::string(std::get<0>(info.param).name) +
                                    std::get<1>(info.param).name;
                         });

TEST_P(LoopComments, StayOnlyWhereTheFileHoldsTheLoop) {
    const auto& [tools, ending] = GetParam();
    TempTree tree;
    const QString path = tree.path(tools.file);
    EncodeSettings settings;
    settings.pcm = {2, 44100, 16};
    settings.quality = tools.quality;
    settings.plannedFrames = 44'100;
    settings.title = QString::fromUtf8("ぷちぽろの歌").repeated(ending.titleRepeats);
    settings.encoder = "puchiporo 1.2.3";
    const LoopRegion loop{11'025, 33'075};
    settings.loop = loop;
    std::function<void(AudioEncoder&)> late;
    if (ending.late) {
        settings.loop = LoopRegion{1, 1};
        settings.loopAtEnd = true;
        late = [&](AudioEncoder& encoder) {
            encoder.EndWithLoop(ending.lateLoop ? std::optional(loop) : std::nullopt);
        };
    }
    ASSERT_EQ(
        EncodeTestFile(tools.format, settings, path, ending.frames, 4410, ending.stream, late), 0);

    // A FLAC stream cut short states the planned length, which `flac -t`
    // holds against it: the checks are for the files rewritten in place.
    if (!ending.stream) {
        for (const ToolCall& check : tools.checks) {
            const ToolRun run = RunTool(check.program, check.arguments + QStringList{path});
            EXPECT_EQ(run.exitCode, 0)
                << check.program.toStdString() << ": " << run.output.toStdString();
            EXPECT_FALSE(run.output.contains("warning", Qt::CaseInsensitive))
                << check.program.toStdString() << ": " << run.output.toStdString();
        }
    }

    const ToolRun list = RunTool(tools.lister.program, tools.lister.arguments + QStringList{path});
    ASSERT_EQ(list.exitCode, 0) << list.output.toStdString();
    const std::string shown = list.output.toStdString();
    EXPECT_TRUE(list.output.contains("TITLE=" + settings.title + '\n')) << shown;
    EXPECT_TRUE(list.output.contains("ENCODER=puchiporo 1.2.3\n")) << shown;
    // A stream cannot go back to its header: it keeps what the plan said.
    const bool keepsLoop =
        ending.late ? ending.lateLoop : ending.frames == settings.plannedFrames || ending.stream;
    EXPECT_EQ(list.output.contains("LOOPSTART="), keepsLoop) << shown;
    EXPECT_EQ(list.output.contains("LOOPLENGTH="), keepsLoop) << shown;
    if (keepsLoop) {
        const int64_t scale = tools.decodedRate / 100;
        EXPECT_TRUE(
            list.output.contains(QStringLiteral("LOOPSTART=%1\n").arg(loop.start * scale / 441)))
            << shown;
        EXPECT_TRUE(
            list.output.contains(QStringLiteral("LOOPLENGTH=%1\n").arg(loop.length * scale / 441)))
            << shown;
    }
    // Not even as bytes past the comments that readers skip.
    QFile file(path);
    ASSERT_TRUE(file.open(QIODevice::ReadOnly));
    const QByteArray bytes = file.readAll();
    EXPECT_EQ(bytes.contains("LOOPSTART="), keepsLoop);
    EXPECT_EQ(bytes.contains("LOOPLENGTH="), keepsLoop);
    if (tools.freedBytes) {
        // A loop that came at the end is shorter than the room it had.
        EXPECT_EQ(list.output.contains(tools.freedBytes), !keepsLoop || ending.late) << shown;
    }
}

} // namespace
