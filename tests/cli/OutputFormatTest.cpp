// puchiporo-cli's output formats end to end: the format and quality options,
// the names and log lines of every format, standard output, loop points,
// title tags and settings sections, each file checked with its format's own
// tools (sndfile-info, flac, metaflac, vorbiscomment, ogginfo, opusinfo,
// soxi).
#include <QFile>
#include <QRegularExpression>
#include <gtest/gtest.h>
#include <optional>
#include <utility>

#include "CliRun.h"
#include "support/EncodeSupport.h"
#include "support/QtPrinters.h"
#include "support/WaveReader.h"

namespace {

// "テスト曲" in CP932, as tune files usually hold a Japanese name.
const QByteArray JapaneseName = QByteArray::fromHex("8365835883678bc8");

QByteArray ReadAll(const QString& path) {
    QFile file(path);
    EXPECT_TRUE(file.open(QIODevice::ReadOnly)) << path.toStdString();
    return file.readAll();
}

void WriteAll(const QString& path, const QByteArray& bytes) {
    QFile file(path);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly)) << path.toStdString();
    file.write(bytes);
}

// The tool's output, failed when the tool does not end with status 0.
QString ToolOutput(const QString& program, const QStringList& arguments) {
    const ToolRun run = RunTool(program, arguments);
    EXPECT_EQ(run.exitCode, 0) << program.toStdString() << ": " << run.output.toStdString();
    return run.output;
}

// What a quiet run that streams its file writes to standard output; it
// succeeds and prints nothing else.
QByteArray Streamed(const QStringList& arguments) {
    QProcess process;
    process.start(CliPath(), arguments + QStringList{"-q", "-o", "-"});
    EXPECT_TRUE(process.waitForFinished(60000));
    EXPECT_EQ(process.exitCode(), 0);
    EXPECT_EQ(process.readAllStandardError(), "");
    return process.readAllStandardOutput();
}

// What a file says about itself besides its samples, as its format's tool
// reads it. Loops are their first and last frame (inclusive).
struct FileTags {
    QString title;
    QString encoder;
    std::optional<std::pair<qint64, qint64>> loop;
    QString output; // the tool's, for the messages
};

QString Captured(const QString& text, const QString& pattern) {
    const auto match = QRegularExpression(pattern, QRegularExpression::MultilineOption).match(text);
    return match.hasMatch() ? match.captured(1) : QString();
}

FileTags ReadTags(const QString& path) {
    FileTags tags;
    if (path.endsWith(".wav") || path.endsWith(".mp3")) {
        // The RIFF INFO fields, or the ID3v2 frames of an MP3.
        tags.output = ToolOutput("sndfile-info", {path});
        const bool wave = path.endsWith(".wav");
        tags.title = Captured(tags.output, wave ? "^ +INAM : (.*)$" : "^ +TIT2 +: (.*)$");
        tags.encoder = Captured(tags.output, wave ? "^ +ISFT : (.*)$" : "^ +TSSE +: (.*)$");
        const auto loop = QRegularExpression(" Start : +(\\d+) +End : +(\\d+) ").match(tags.output);
        if (loop.hasMatch())
            tags.loop = {loop.captured(1).toLongLong(), loop.captured(2).toLongLong()};
        return tags;
    }
    if (path.endsWith(".flac"))
        tags.output = ToolOutput("metaflac", {"--no-utf8-convert", "--export-tags-to=-", path});
    else if (path.endsWith(".ogg"))
        tags.output = ToolOutput("vorbiscomment", {"-l", "-R", path});
    else
        tags.output = ToolOutput("opusinfo", {path});
    tags.title = Captured(tags.output, "^\\t?TITLE=(.*)$");
    tags.encoder = Captured(tags.output, "^\\t?ENCODER=(.*)$");
    const QString start = Captured(tags.output, "^\\t?LOOPSTART=(.*)$");
    const QString length = Captured(tags.output, "^\\t?LOOPLENGTH=(.*)$");
    if (!start.isEmpty() || !length.isEmpty())
        tags.loop = {start.toLongLong(), start.toLongLong() + length.toLongLong() - 1};
    return tags;
}

// The frames of a file as sndfile-info reads its header (for FLAC and Ogg
// Vorbis the length they state).
qint64 Frames(const QString& path) {
    return Captured(ToolOutput("sndfile-info", {path}), "^Frames +: (\\d+)$").toLongLong();
}

class OutputFormatCli : public CliFixture {
protected:
    // `measures` measures of 4 beats at 120 bpm (2 seconds each), repeated
    // from measure `repeat` on.
    QString LoopTune(const QString& name, uint32_t measures, uint32_t repeat,
                     const QByteArray& tuneName = JapaneseName) {
        TuneWriter tune;
        tune.last = measures * 4 * 480;
        tune.repeat = repeat * 4 * 480;
        tune.name = tuneName;
        return Write(name, tune);
    }
};

TEST_F(OutputFormatCli, BadFormatOrQualityIsAUsageError) {
    const QString tune = Tune("a.ptcop", 1);
    const struct {
        QStringList arguments;
        QString message;
    } cases[] = {
        {{"--format", "aiff"},
         "--format の値「aiff」は使えません（wav, flac, ogg, opus, mp3 のどれか）。"},
        {{"--quality", "5"}, "--quality: この出力形式には品質の設定がありません。"},
        {{"--format", "wav", "--quality", "0"},
         "--quality: この出力形式には品質の設定がありません。"},
        {{"--format", "flac", "--quality", "9"}, "--quality の値「9」は使えません（0 から 8）。"},
        {{"--format", "ogg", "--quality=-2"}, "--quality の値「-2」は使えません（-1 から 10）。"},
        {{"--format", "opus", "--quality", "5"}, "--quality の値「5」は使えません（6 から 512）。"},
        {{"--format", "opus", "--quality", "513"},
         "--quality の値「513」は使えません（6 から 512）。"},
        {{"-o", Path("a.mp3"), "--quality", "10"},
         "--quality の値「10」は使えません（0 から 9）。"},
        {{"--format", "flac", "--quality", "best"},
         "--quality の値「best」は使えません（0 から 8）。"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.arguments.join(' ').toStdString());
        const CliRun run = RunCli(c.arguments + QStringList{tune});
        EXPECT_EQ(run.exitCode, 2);
        EXPECT_TRUE(run.err.startsWith("puchiporo-cli: " + c.message + "\n"))
            << run.err.toStdString();
        EXPECT_EQ(Files(dir.path()).keys(), QStringList{"a.ptcop"});
    }
}

// --format decides; without it the extension of -o does, in any letter case.
TEST_F(OutputFormatCli, FormatComesFromTheOptionOrTheOutputFilesExtension) {
    const QString tune = Tune("a.ptcop", 1);
    const struct {
        QStringList arguments;
        const char* file;
        QByteArray magic; // the format's first bytes
    } cases[] = {
        {{"-o", Path("x.flac")}, "x.flac", "fLaC"},
        {{"-o", Path("x.OGG")}, "x.OGG", "OggS"},
        {{"-o", Path("x.opus"), "--quality", "64"}, "x.opus", "OggS"},
        {{"-o", Path("x.mp3")}, "x.mp3", "ID3"},
        {{"-o", Path("w.flac"), "--format", "wav"}, "w.flac", "RIFF"},
        {{"-o", Path("y.wav"), "--format", "flac", "--quality", "0"}, "y.wav", "fLaC"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.file);
        const CliRun run = RunCli(QStringList{"--rate", "8820", "--channels", "1"} + c.arguments +
                                  QStringList{tune});
        EXPECT_EQ(run.exitCode, 0) << run.err.toStdString();
        EXPECT_TRUE(ReadAll(Path(c.file)).startsWith(c.magic));
    }
    EXPECT_TRUE(ToolOutput("opusinfo", {Path("x.opus")}).contains("Opus stream 1:"));
}

// Every format takes its extension, numbers a taken name, skips or replaces
// it as asked, and ends its log line with its name (WAVE as it always did).
TEST_F(OutputFormatCli, NamingAndTheLogLineHoldForEveryFormat) {
    const struct {
        const char* format;
        const char* extension;
        const char* suffix; // after the output line
    } cases[] = {
        {"wav", ".wav", ""},
        {"flac", ".flac", "（FLAC）"},
        {"ogg", ".ogg", "（Ogg Vorbis）"},
        {"opus", ".opus", "（Opus）"},
        {"mp3", ".mp3", "（MP3）"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.format);
        const QString folder = Path(c.format);
        const QString tune = Tune(QString(c.format) + "/a.ptcop", 1);
        const QString first = QStringLiteral("a") + c.extension;
        const QString second = QStringLiteral("a (1)") + c.extension;
        QStringList names{first, second, "a.ptcop"};
        names.sort();
        const QStringList options = {"--rate",   "8820",   "--channels", "1",
                                     "--format", c.format, "-v"};

        const CliRun run = RunCli(options + QStringList{tune});
        EXPECT_EQ(run.exitCode, 0) << run.err.toStdString();
        EXPECT_TRUE(WithoutProgress(run.err).contains(
            "「" + folder + '/' + first + "」に出力しました。" + QString::fromUtf8(c.suffix)))
            << run.err.toStdString();
        ASSERT_EQ(RunCli(options + QStringList{tune}).exitCode, 0);
        const QMap<QString, QByteArray> both = Files(folder);
        EXPECT_EQ(both.keys(), names);

        const CliRun skipped = RunCli(options + QStringList{"--existing", "skip", tune});
        EXPECT_EQ(skipped.exitCode, 0) << skipped.err.toStdString();
        EXPECT_TRUE(skipped.err.contains("「" + tune + "」は出力先の「" + folder + '/' + first +
                                         "」が既にあるため、スキップしました。"))
            << skipped.err.toStdString();
        EXPECT_EQ(Files(folder), both);

        const CliRun replaced =
            RunCli(options + QStringList{"--rate", "11025", "--existing", "overwrite", tune});
        EXPECT_EQ(replaced.exitCode, 0) << replaced.err.toStdString();
        const QMap<QString, QByteArray> now = Files(folder);
        EXPECT_EQ(now.keys(), both.keys());
        EXPECT_NE(now[first], both[first]);
        EXPECT_EQ(now[second], both[second]);
    }
}

// -o - writes the whole file of any format to standard output, which its
// tool reads to the tune's end: 3 measures, 6 seconds. A WAVE with its loop
// and tags is the file that -o FILE writes.
TEST_F(OutputFormatCli, StandardOutputCarriesEveryFormat) {
    const QString tune = LoopTune("a.ptcop", 3, 1);
    const QStringList options = {"--rate",        "8820",   "--channels", "1",
                                 "--loop-points", "--tags", tune};
    const struct {
        const char* format;
        QString tool;
        QStringList arguments; // before the file
        QString expected;      // a pattern of the tool's output
    } cases[] = {
        {"wav", "sndfile-info", {}, " Start : +17640 +End : +52919 [\\s\\S]*^Frames +: 52920$"},
        {"flac", "flac", {"-t"}, "ok *$"},
        {"ogg", "ogginfo", {}, "Playback length: 0m:06\\.000s"},
        {"opus", "opusinfo", {}, "Playback length: 0m:06\\.000s"},
        {"mp3", "soxi", {}, "Duration +: 00:00:06\\.0\\d"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.format);
        const QString path = Path(QStringLiteral("streamed.") + c.format);
        WriteAll(path, Streamed(options + QStringList{"--format", c.format}));
        const QString output = ToolOutput(c.tool, c.arguments + QStringList{path});
        EXPECT_TRUE(
            output.contains(QRegularExpression(c.expected, QRegularExpression::MultilineOption)))
            << output.toStdString();
        EXPECT_EQ(ReadTags(path).title, "テスト曲");
    }
    ASSERT_EQ(RunCli(options + QStringList{"-o", Path("file.wav")}).exitCode, 0);
    EXPECT_EQ(ReadAll(Path("file.wav")), ReadAll(Path("streamed.wav")));
}

// With --loop-points, a tune played to its end measure (once or with more
// loops) and without a fade-out holds its loop, in a file and in a stream:
// from the first frame of the repeat measure to the last frame of the file.
// Otherwise the log says why it has none. Measures of 2 seconds at 8820 Hz
// are 17640 frames; Opus counts in frames at 48000 Hz.
TEST_F(OutputFormatCli, LoopPointsOrTheReasonThereAreNone) {
    using Loop = std::pair<qint64, qint64>;
    const struct {
        const char* what;
        const char* format;
        uint32_t repeat; // of a tune of 3 measures
        QStringList arguments;
        std::optional<Loop> loop;
        const char* reason; // when there is none
    } cases[] = {
        {"WAVE", "wav", 1, {}, Loop{17640, 52919}, nullptr},
        {"WAVE looped once more", "wav", 1, {"--length", "loops:1"}, Loop{17640, 88199}, nullptr},
        {"WAVE repeated from the start", "wav", 0, {}, Loop{0, 52919}, nullptr},
        {"FLAC", "flac", 1, {}, Loop{17640, 52919}, nullptr},
        {"Ogg Vorbis looped twice more",
         "ogg",
         2,
         {"--length", "loops:2"},
         Loop{35280, 88199},
         nullptr},
        {"Opus", "opus", 1, {}, Loop{96000, 287999}, nullptr},
        {"length in seconds",
         "wav",
         1,
         {"--length", "seconds:6"},
         {},
         "長さを秒数で指定しているため"},
        {"fade-out before the end",
         "flac",
         1,
         {"--fade-out", "before:1"},
         {},
         "フェードアウトがあるため"},
        {"fade-out after the end",
         "opus",
         1,
         {"--fade-out", "after:0:1"},
         {},
         "フェードアウトがあるため"},
        {"MP3", "mp3", 1, {}, {}, "MP3がループ位置を持てないため"},
    };
    int n = 0;
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        const QString name = QString::number(n++);
        const QString tune = LoopTune(name + ".ptcop", 3, c.repeat);
        const QString file = Path(name + '.' + c.format);
        const CliRun run = RunCli(QStringList{"--rate", "8820", "--channels", "1", "--format",
                                              c.format, "--loop-points", "-v"} +
                                  c.arguments + QStringList{tune});
        EXPECT_EQ(run.exitCode, 0) << run.err.toStdString();
        if (c.reason) {
            EXPECT_TRUE(WithoutProgress(run.err).contains("「" + tune + "」は" +
                                                          QString::fromUtf8(c.reason) +
                                                          "、ループ位置を書き込みませんでした。"))
                << run.err.toStdString();
        } else {
            EXPECT_FALSE(run.err.contains("ループ位置を書き込みませんでした"))
                << run.err.toStdString();
        }
        const FileTags tags = ReadTags(file);
        EXPECT_EQ(tags.loop, c.loop) << tags.output.toStdString();
        if (c.loop && c.format != QLatin1String("opus")) {
            EXPECT_EQ(Frames(file), c.loop->second + 1);
        }
        // A stream says the same before its samples.
        if (c.loop) {
            const QString streamed = Path(name + "-streamed." + c.format);
            WriteAll(streamed, Streamed(QStringList{"--rate", "8820", "--channels", "1", "--format",
                                                    c.format, "--loop-points"} +
                                        c.arguments + QStringList{tune}));
            EXPECT_EQ(ReadTags(streamed).loop, c.loop);
        }
    }
}

// 8-bit mono data of an odd length, with the loop and the tags before it, in
// a file and in a stream alike: 3 measures of 4 beats at 125.1 bpm are 16921
// frames each at 8820 Hz as the library rounds them (16920.86 exactly).
TEST_F(OutputFormatCli, OddLengthWaveDataKeepsItsLoopAndTitle) {
    TuneWriter writer;
    writer.tempo = 125.1f;
    writer.last = 3 * 4 * 480;
    writer.repeat = 4 * 480;
    const QString tune = Write("a.ptcop", writer);
    const QStringList options = {"--rate", "8820", "--channels",    "1",
                                 "--bits", "8",    "--loop-points", tune};
    ASSERT_EQ(RunCli(options + QStringList{"-o", Path("a.wav")}).exitCode, 0);
    EXPECT_EQ(Streamed(options), ReadAll(Path("a.wav")));
    QString error;
    const auto wave = ReadWave(Path("a.wav"), &error);
    ASSERT_TRUE(wave) << error.toStdString();
    EXPECT_EQ(wave->frames(), 3 * 16921);
    const FileTags tags = ReadTags(Path("a.wav"));
    EXPECT_EQ(tags.loop, (std::pair<qint64, qint64>{16921, 3 * 16921 - 1}))
        << tags.output.toStdString();
    EXPECT_EQ(tags.title, "Fixture");
}

// --split-loop writes a tune's intro and its loop as two files that a
// gapless player joins without a gap, as each format's decoder reads them:
// 3 measures of 2 seconds repeated from the second are 44100 frames of intro
// and 88200 of loop at 22050 Hz (Opus decodes at 48000 Hz).
TEST_F(OutputFormatCli, SplitLoopWritesIntroAndLoopThatJoinWithoutAGap) {
    const QString tune = LoopTune("s.ptcop", 3, 1);
    const struct {
        const char* format;
        QString decoder;
        QStringList arguments; // before the input and the decoded file
        qint64 intro;
        qint64 loop;
    } cases[] = {
        {"wav", "sox", {}, 44100, 88200},
        {"flac", "flac", {"-d", "-s", "-f"}, 44100, 88200},
        {"ogg", "oggdec", {"-Q"}, 44100, 88200},
        {"opus", "opusdec", {"--quiet", "--rate", "48000", "--force-wav"}, 96000, 192000},
        {"mp3", "lame", {"--quiet", "--decode"}, 44100, 88200},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.format);
        const CliRun run = RunCli({"--rate", "22050", "--format", c.format, "--split-loop", tune});
        ASSERT_EQ(run.exitCode, 0) << run.err.toStdString();
        EXPECT_FALSE(QFileInfo::exists(Path(QStringLiteral("s.") + c.format)));
        for (const auto& [part, frames] : {std::pair{"intro", c.intro}, {"loop", c.loop}}) {
            SCOPED_TRACE(part);
            const QString file = Path(QStringLiteral("s (%1).%2").arg(part, c.format));
            const QString decoded = Path("decoded.wav");
            QStringList arguments = c.arguments;
            if (c.decoder == QLatin1String("oggdec") || c.decoder == QLatin1String("flac"))
                arguments << "-o" << decoded << file;
            else
                arguments << file << decoded;
            ToolOutput(c.decoder, arguments);
            EXPECT_EQ(Frames(decoded), frames);
            QFile::remove(decoded);
        }
    }
}

// A split into a stream cannot be: the tune is streamed whole and the log
// says so. With --existing skip, a tune one of whose parts is there already
// is skipped.
TEST_F(OutputFormatCli, SplitLoopIntoAStreamOrOverAnExistingPart) {
    const QString tune = LoopTune("s.ptcop", 3, 1);
    const QStringList options = {"--rate", "8820", "--channels", "1", "--loop-points"};
    ASSERT_EQ(RunCli(options + QStringList{"-o", Path("whole.wav"), tune}).exitCode, 0);
    QProcess process;
    process.start(CliPath(), options + QStringList{"--split-loop", "-v", "-o", "-", tune});
    ASSERT_TRUE(process.waitForFinished(60000));
    EXPECT_EQ(process.exitCode(), 0);
    EXPECT_TRUE(process.readAllStandardOutput() == ReadAll(Path("whole.wav")));
    EXPECT_TRUE(WithoutProgress(QString::fromUtf8(process.readAllStandardError()))
                    .contains("「" + tune +
                              "」は標準出力に書き出すため、イントロとループを分けませんでした。"));

    WriteAll(Path("s (loop).wav"), "kept");
    const CliRun skipped =
        RunCli(options + QStringList{"--split-loop", "--existing", "skip", "-v", tune});
    EXPECT_EQ(skipped.exitCode, 0) << skipped.err.toStdString();
    EXPECT_TRUE(WithoutProgress(skipped.err)
                    .contains("「" + tune + "」は出力先の「" + Path("s (loop).wav") +
                              "」が既にあるため、スキップしました。"))
        << skipped.err.toStdString();
    EXPECT_FALSE(QFileInfo::exists(Path("s (intro).wav")));
    EXPECT_EQ(ReadAll(Path("s (loop).wav")), "kept");
}

// The tune's name is the title of every format's file (and of a WAVE's when
// it holds a loop or --tags asks), the program the encoder; a name equal to
// the no-name text is none.
TEST_F(OutputFormatCli, TitleIsTheTunesName) {
    const struct {
        const char* what;
        QStringList arguments;
        const char* extension;
        QByteArray tuneName;
        const char* title;
    } cases[] = {
        {"FLAC", {"--format", "flac"}, ".flac", JapaneseName, "テスト曲"},
        {"Ogg Vorbis", {"--format", "ogg"}, ".ogg", JapaneseName, "テスト曲"},
        {"Opus", {"--format", "opus"}, ".opus", JapaneseName, "テスト曲"},
        {"MP3", {"--format", "mp3"}, ".mp3", JapaneseName, "テスト曲"},
        {"WAVE with --tags", {"--tags"}, ".wav", JapaneseName, "テスト曲"},
        {"WAVE with a loop", {"--loop-points"}, ".wav", "Song", "Song"},
        {"FLAC, the no-name text",
         {"--format", "flac", "--no-name-text", "no name"},
         ".flac",
         "no name",
         ""},
        {"WAVE with --tags, the no-name text",
         {"--tags", "--no-name-text", "no name"},
         ".wav",
         "no name",
         ""},
    };
    int n = 0;
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        const QString name = QString::number(n++);
        const QString tune = LoopTune(name + ".ptcop", 1, 0, c.tuneName);
        const CliRun run = RunCli(QStringList{"--rate", "8820", "--channels", "1"} + c.arguments +
                                  QStringList{tune});
        EXPECT_EQ(run.exitCode, 0) << run.err.toStdString();
        const FileTags tags = ReadTags(Path(name + c.extension));
        EXPECT_EQ(tags.title, QString::fromUtf8(c.title)) << tags.output.toStdString();
        EXPECT_TRUE(tags.encoder.startsWith("ぷちぽろ ")) << tags.output.toStdString();
    }
}

// Without --loop-points and --tags a WAVE is header and data alone, whatever
// the tune's name and repeat: the file of --format wav, and the samples of one
// with the tags.
TEST_F(OutputFormatCli, PlainWaveIsHeaderAndDataAlone) {
    const QString tune = LoopTune("a.ptcop", 2, 1);
    const QStringList options = {"--rate", "8820", "--channels", "1", tune};
    ASSERT_EQ(RunCli(QStringList{"-o", Path("plain.wav")} + options).exitCode, 0);
    ASSERT_EQ(RunCli(QStringList{"-o", Path("wav.wav"), "--format", "wav"} + options).exitCode, 0);
    ASSERT_EQ(RunCli(QStringList{"-o", Path("tags.wav"), "--tags"} + options).exitCode, 0);

    const QByteArray plain = ReadAll(Path("plain.wav"));
    EXPECT_EQ(plain.size(), 44 + 35280 * 2);
    EXPECT_EQ(ReadAll(Path("wav.wav")), plain);
    const FileTags tags = ReadTags(Path("plain.wav"));
    EXPECT_EQ(tags.title, "");
    EXPECT_EQ(tags.loop, std::nullopt);
    EXPECT_FALSE(tags.output.contains("LIST")) << tags.output.toStdString();
    const auto tagged = ReadWave(Path("tags.wav"));
    ASSERT_TRUE(tagged);
    EXPECT_EQ(tagged->data, plain.mid(44));
}

// A FLAC file, and a FLAC stream, decode to the very samples of the WAVE of
// the same options, whose length is the plan's: 1 measure of 4 beats at 130
// bpm is 1.846… seconds, 88615.4 frames at 48000 Hz and 16283.1 at 8820 Hz,
// both rounded up.
TEST_F(OutputFormatCli, FlacDecodesToTheSamplesOfTheWave) {
    TuneWriter writer;
    writer.tempo = 130.0f;
    writer.last = 4 * 480;
    const QString tune = Write("a.ptcop", writer);
    const struct {
        QStringList options;
        qint64 frames;
    } cases[] = {
        {{"--rate", "48000"}, 88616},
        {{"--rate", "8820", "--channels", "1", "--bits", "8"}, 16284},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.options.join(' ').toStdString());
        ASSERT_EQ(RunCli(c.options + QStringList{"-o", Path("a.wav"), tune}).exitCode, 0);
        ASSERT_EQ(RunCli(c.options + QStringList{"-o", Path("a.flac"), tune}).exitCode, 0);
        WriteAll(Path("streamed.flac"),
                 Streamed(c.options + QStringList{"--format", "flac", tune}));

        EXPECT_EQ(Frames(Path("a.wav")), c.frames);
        const auto wave = ReadWave(Path("a.wav"));
        ASSERT_TRUE(wave);
        for (const QString flac : {"a.flac", "streamed.flac"}) {
            SCOPED_TRACE(flac.toStdString());
            ToolOutput("flac", {"-d", "-f", "-s", "-o", Path("decoded.wav"), Path(flac)});
            QString error;
            const auto decoded = ReadWave(Path("decoded.wav"), &error);
            ASSERT_TRUE(decoded) << error.toStdString();
            EXPECT_EQ(decoded->sampleRate, wave->sampleRate);
            EXPECT_EQ(decoded->channels, wave->channels);
            EXPECT_EQ(decoded->bitsPerSample, wave->bitsPerSample);
            EXPECT_TRUE(decoded->data == wave->data);
        }
        for (const QString file : {"a.wav", "a.flac", "streamed.flac", "decoded.wav"})
            QFile::remove(Path(file));
    }
}

// A section saved before the output formats existed converts to the WAVE of
// its options given one by one; a section with FLAC to a FLAC file; a stored
// format outside the list refuses the run.
TEST_F(OutputFormatCli, SettingsSectionsChooseTheFormat) {
    const QString settings = Path("puchiporo.ini");
    WriteAll(settings, "[Build1]\r\nChannels=0\r\nHz=0\r\nBps=0\r\nBuild=2\r\nSpecifySecond=1.5\r\n"
                       "Fadeout=1\r\nFadeoutTime=0.5\r\n"
                       "[Build2]\r\nChannels=0\r\nHz=0\r\nOutputFormat=1\r\nFlacLevel=8\r\n"
                       "[Build3]\r\nHz=0\r\nOutputFormat=5\r\n"
                       "[Build4]\r\nHz=0\r\nOutputFormat=-1\r\n");
    const QString tune = LoopTune("a.ptcop", 1, 0);
    const QStringList section = {"--settings", settings, "--section"};

    const CliRun old = RunCli(section + QStringList{"1", "-o", Path("old.wav"), tune});
    EXPECT_EQ(old.exitCode, 0) << old.err.toStdString();
    const CliRun given =
        RunCli({"--channels", "1", "--rate", "8820", "--bits", "8", "--length", "seconds:1.5",
                "--fade-out", "before:0.5", "-o", Path("given.wav"), tune});
    EXPECT_EQ(given.exitCode, 0) << given.err.toStdString();
    const QByteArray wave = ReadAll(Path("old.wav"));
    EXPECT_EQ(wave.size(), 44 + 13230);
    EXPECT_EQ(wave, ReadAll(Path("given.wav")));

    const CliRun flac = RunCli(section + QStringList{"2", "-v", tune});
    EXPECT_EQ(flac.exitCode, 0) << flac.err.toStdString();
    EXPECT_TRUE(flac.err.contains("「" + Path("a.flac") + "」に出力しました。（FLAC）"))
        << flac.err.toStdString();
    EXPECT_TRUE(ReadAll(Path("a.flac")).startsWith("fLaC"));

    for (const QString number : {"3", "4"}) {
        SCOPED_TRACE(number.toStdString());
        const CliRun refused = RunCli(section + QStringList{number, tune});
        EXPECT_EQ(refused.exitCode, 2);
        EXPECT_TRUE(
            refused.err.startsWith("puchiporo-cli: 出力形式が選ばれていません。続行できません。\n"))
            << refused.err.toStdString();
    }
    EXPECT_EQ(Files(dir.path()).keys(),
              QStringList({"a.flac", "a.ptcop", "given.wav", "old.wav", "puchiporo.ini"}));
}

} // namespace
