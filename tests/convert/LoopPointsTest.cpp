// Loop points found in the library's own output. For tempos and beats where
// exact time and the library's frames disagree, a WAVE or FLAC file played
// with its loop repeated is, sample for sample, what the library renders for
// a longer length, and its loop starts at the library's repeat frame: with
// the stand-in, which rounds each measure to whole frames, and with a library
// that places its measures by a clock in single precision, through the same
// program. A library whose output never repeats gets no loop.
#include <QFileInfo>
#include <QRegularExpression>
#include <QTemporaryDir>
#include <cmath>
#include <gtest/gtest.h>
#include <optional>

#include "FakeHost.h"
#include "convert/ConversionEngine.h"
#include "support/EncodeSupport.h"
#include "support/QtPrinters.h"
#include "support/RecordingLibrary.h"
#include "support/WaveReader.h"
#include "synth/PxtoneUnit.h"
#include "tools/TuneWriter.h"

namespace {

struct TuneCase {
    const char* what;
    float tempo;
    int beats;
    int measures;
    int repeat;
};

// Each makes exact time and at least one of the libraries disagree by a frame
// or more somewhere.
const TuneCase Tunes[] = {
    {"7/8 at 97.3, from measure 5 of 8", 97.3f, 7, 8, 5},
    {"4/4 at 128.3, from measure 1 of 4", 128.3f, 4, 4, 1},
    {"3/4 at 150, from measure 2 of 8", 150.0f, 3, 8, 2},
    {"5/4 at 61.7, from the start of 3", 61.7f, 5, 3, 0},
    {"1/4 at 199.9, from measure 7 of 9", 199.9f, 1, 9, 7},
};
const int32_t Rates[] = {44100, 48000, 22050, 8820};
constexpr int32_t Clocks = 480; // per beat

// How a library counts the frames of a tune: the first frame of a measure.
using MeasureStart = int64_t (*)(const TuneCase&, int32_t rate, int measure);

// The stand-in: every measure lasts its exact length rounded to a frame.
int64_t RoundedMeasures(const TuneCase& tune, int32_t rate, int measure) {
    return measure * std::llround(tune.beats * 60.0 * rate / tune.tempo);
}

// The clocked test library: floor(clock x frames per clock) in single precision.
int64_t ClockedMeasures(const TuneCase& tune, int32_t rate, int measure) {
    const float framesPerClock = static_cast<float>(rate) * 60.0f / (tune.tempo * Clocks);
    return static_cast<int64_t>(std::floor(
        static_cast<float>(measure) * static_cast<float>(tune.beats * Clocks) * framesPerClock));
}

struct LibraryCase {
    const char* what;
    QString path;
    MeasureStart measureStart;
    bool recording; // the tune is told to it, not read from the file
};

void PrintTo(const LibraryCase& library, std::ostream* out) {
    *out << library.what;
}

std::optional<LoopRegion> ParsedLoop(const QString& text, const QString& startPattern,
                                     const QString& endPattern, bool inclusiveEnd) {
    const auto start =
        QRegularExpression(startPattern, QRegularExpression::MultilineOption).match(text);
    const auto end =
        QRegularExpression(endPattern, QRegularExpression::MultilineOption).match(text);
    if (!start.hasMatch() || !end.hasMatch())
        return std::nullopt;
    const qint64 first = start.captured(1).toLongLong();
    const qint64 last = end.captured(1).toLongLong();
    return LoopRegion{first, inclusiveEnd ? last - first + 1 : last};
}

// A file's samples and the loop it says it has, read by the format's tools.
struct Decoded {
    std::optional<WaveContents> wave;
    std::optional<LoopRegion> loop;
};

Decoded Decode(const QString& path, const QString& folder) {
    Decoded decoded;
    if (path.endsWith(".wav")) {
        decoded.wave = ReadWave(path);
        const ToolRun info = RunTool("sndfile-info", {path});
        decoded.loop = ParsedLoop(info.output, " Start : +(\\d+)", " End : +(\\d+)", true);
        return decoded;
    }
    const QString wave = folder + "/decoded.wav";
    const ToolRun flac = RunTool("flac", {"-d", "-s", "-f", "-o", wave, path});
    EXPECT_EQ(flac.exitCode, 0) << flac.output.toStdString();
    decoded.wave = ReadWave(wave);
    const ToolRun tags = RunTool("metaflac", {"--export-tags-to=-", path});
    decoded.loop = ParsedLoop(tags.output, "^LOOPSTART=(\\d+)$", "^LOOPLENGTH=(\\d+)$", false);
    return decoded;
}

class LoopPoints : public testing::TestWithParam<LibraryCase> {
protected:
    LoopPoints()
        : binding(reinterpret_cast<void*>(0x1234), GetParam().path), library(GetParam().path),
          engine(binding, host, host, host, host) {}

    void SetUp() override {
        ASSERT_EQ(binding.GetLoadStatus(), LoadStatus::Ready);
        ASSERT_TRUE(dir.isValid());
    }

    // Loads the tune into the library.
    void Load(const TuneCase& tune) {
        TuneWriter writer;
        writer.tempo = tune.tempo;
        writer.beats = static_cast<uint8_t>(tune.beats);
        writer.resolution = Clocks;
        writer.last = static_cast<uint32_t>(tune.measures * tune.beats * Clocks);
        writer.repeat = static_cast<uint32_t>(tune.repeat * tune.beats * Clocks);
        const QString path = dir.filePath("tune.ptcop");
        ASSERT_TRUE(writer.writeTo(path));
        if (GetParam().recording) {
            ASSERT_TRUE(library.isLoaded());
            RecordedTune recorded;
            recorded.beats = tune.beats;
            recorded.tempo = tune.tempo;
            recorded.beatClock = Clocks;
            recorded.measures = tune.measures;
            recorded.playMeas = tune.measures;
            recorded.repeatMeas = tune.repeat;
            library.setTune(recorded);
        }
        ASSERT_EQ(engine.Load(path, nullptr), TuneStatus::Converted);
    }

    // Converts the loaded tune and returns the file's path.
    QString Convert(OutputFormat format, int32_t rate, int32_t loops, bool loopPoints,
                    LogLineList* log = nullptr, bool split = false) {
        ConversionOptions options;
        options.sampleRate = rate;
        options.format = format;
        options.naming.extension = format == OutputFormat::Wave ? ".wav" : ".flac";
        options.naming.existing = ExistingFiles::Overwrite;
        options.lengthMode = loops > 0 ? LengthMode::LoopTimes : LengthMode::WholeTune;
        options.loopCount = loops;
        options.loopPoints = loopPoints;
        options.splitLoop = split;
        const TuneResult result =
            engine.Output(options, log, dir.filePath("tune.ptcop"), 0, 0, nullptr);
        EXPECT_EQ(result.status, TuneStatus::Converted);
        return result.outputPath;
    }

    TPxtoneInterface binding;
    RecordingLibrary library;
    FakeHost host;
    ConversionEngine engine;
    QTemporaryDir dir;
};

TEST_P(LoopPoints, LoopedFileEqualsTheLongerRenderFromTheLibrarysRepeatFrame) {
    for (const TuneCase& tune : Tunes) {
        for (const int32_t rate : Rates) {
            SCOPED_TRACE(testing::Message() << tune.what << ", " << rate << " Hz");
            Load(tune);
            const auto longer = ReadWave(Convert(OutputFormat::Wave, rate, 3, false));
            ASSERT_TRUE(longer);
            const int64_t start = GetParam().measureStart(tune, rate, tune.repeat);
            const int64_t period = GetParam().measureStart(tune, rate, tune.measures) - start;
            for (const OutputFormat format : {OutputFormat::Wave, OutputFormat::Flac}) {
                for (const int32_t loops : {0, 1}) {
                    SCOPED_TRACE(testing::Message()
                                 << (format == OutputFormat::Wave ? "WAVE" : "FLAC") << ", "
                                 << loops << " loops");
                    const Decoded file = Decode(Convert(format, rate, loops, true), dir.path());
                    ASSERT_TRUE(file.wave);
                    ASSERT_TRUE(file.loop);
                    EXPECT_EQ(file.loop->start, start);
                    EXPECT_EQ(file.loop->length, (loops + 1) * period);
                    const QByteArray& data = file.wave->data;
                    const qsizetype frameBytes = 4;
                    ASSERT_EQ(data.size(), (file.loop->start + file.loop->length) * frameBytes);
                    // The file, then its loop over and over, as far as the
                    // longer render goes.
                    QByteArray played = data;
                    const QByteArray loop = data.mid(file.loop->start * frameBytes);
                    while (played.size() < longer->data.size())
                        played += loop;
                    played.truncate(longer->data.size());
                    EXPECT_TRUE(played == longer->data);
                }
            }
        }
    }
}

// Intro and loop as two files: joined, they are the file with loop points,
// sample for sample; a loop that starts the tune leaves no intro, and the
// loop's file loops whole.
TEST_P(LoopPoints, IntroAndLoopJoinedAreTheLoopedFile) {
    const TuneCase tunes[] = {Tunes[0], Tunes[3]};
    for (const TuneCase& tune : tunes) {
        for (const OutputFormat format : {OutputFormat::Wave, OutputFormat::Flac}) {
            SCOPED_TRACE(testing::Message()
                         << tune.what << ", " << (format == OutputFormat::Wave ? "WAVE" : "FLAC"));
            Load(tune);
            const Decoded whole = Decode(Convert(format, 22050, 1, true), dir.path());
            ASSERT_TRUE(whole.wave);
            ASSERT_TRUE(whole.loop);
            LogLineList log;
            const QString loopPath = Convert(format, 22050, 1, true, &log, true);
            const QString extension = QFileInfo(loopPath).suffix();
            EXPECT_EQ(loopPath, dir.filePath("tune (loop)." + extension));
            const QString introPath = dir.filePath("tune (intro)." + extension);
            EXPECT_EQ(QFileInfo::exists(introPath), whole.loop->start > 0);
            QByteArray joined;
            if (whole.loop->start > 0) {
                const Decoded intro = Decode(introPath, dir.path());
                ASSERT_TRUE(intro.wave);
                EXPECT_EQ(intro.loop, std::nullopt);
                joined = intro.wave->data;
                EXPECT_EQ(log.last().text, "「" + introPath + "」と「" + loopPath +
                                               "」に出力しました。" +
                                               (format == OutputFormat::Wave ? "" : "（FLAC）"));
            }
            const Decoded loop = Decode(loopPath, dir.path());
            ASSERT_TRUE(loop.wave);
            joined += loop.wave->data;
            EXPECT_TRUE(joined == whole.wave->data);
            ASSERT_TRUE(loop.loop);
            EXPECT_EQ(loop.loop->start, 0);
            EXPECT_EQ(loop.loop->length, whole.loop->length);
            QFile::remove(introPath);
        }
    }
}

INSTANTIATE_TEST_SUITE_P(
    Libraries, LoopPoints,
    testing::Values(LibraryCase{"StandIn", QCoreApplication::applicationDirPath() + "/pxtone.dll",
                                &RoundedMeasures, false},
                    LibraryCase{"Clocked", TestLibraryPath("recording_clocked_loop"),
                                &ClockedMeasures, true}),
    [](const testing::TestParamInfo<LibraryCase>& info) { return info.param.what; });

// The recording library counts frames on and never goes back: no loop, the
// log says why, and the file has the planned length, loops and all.
TEST(LoopPointsOfALibraryThatNeverRepeats, GetNoLoopAndALogLine) {
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    TPxtoneInterface binding(reinterpret_cast<void*>(0x1234), TestLibraryPath("recording"));
    FakeHost host;
    ConversionEngine engine(binding, host, host, host, host);
    const QString source = dir.filePath("tune.ptcop");
    ASSERT_TRUE(TuneWriter().writeTo(source));
    for (const OutputFormat format : {OutputFormat::Wave, OutputFormat::Flac}) {
        for (const int32_t loops : {0, 2}) {
            SCOPED_TRACE(testing::Message() << (format == OutputFormat::Wave ? "WAVE" : "FLAC")
                                            << ", " << loops << " loops");
            ASSERT_EQ(engine.Load(source, nullptr), TuneStatus::Converted);
            ConversionOptions options;
            options.sampleRate = 8820;
            options.format = format;
            options.naming.extension = format == OutputFormat::Wave ? ".wav" : ".flac";
            options.lengthMode = loops > 0 ? LengthMode::LoopTimes : LengthMode::WholeTune;
            options.loopCount = loops;
            options.loopPoints = true;
            LogLineList log;
            const TuneResult result = engine.Output(options, &log, source, 0, 0);
            ASSERT_EQ(result.status, TuneStatus::Converted);
            EXPECT_EQ(log.first().text,
                      "「" + source +
                          "」はライブラリの出力がループ開始小節から繰り返さないため、"
                          "ループ位置を書き込みませんでした。");
            const Decoded file = Decode(result.outputPath, dir.path());
            ASSERT_TRUE(file.wave);
            EXPECT_EQ(file.loop, std::nullopt);
            EXPECT_EQ(file.wave->frames(), (loops + 1) * 8 * 8820); // 4 measures of 2 seconds
            QFile::remove(result.outputPath);
        }
    }
}

} // namespace
