// The conversion engine against the recording library: the order and
// arguments of the library calls, the chunks and the fade, the wait, the
// abort, saving (never over an existing file, never a half-written one) and
// the log.
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QRegularExpression>
#include <QTemporaryDir>
#include <cerrno>
#include <cstdint>
#include <gtest/gtest.h>
#include <new>
#include <optional>

#include "FakeHost.h"
#include "FileSizeLimit.h"
#include "common/ResString.h"
#include "common/Translation.h"
#include "convert/ConversionEngine.h"
#include "convert/InProcessExecutor.h"
#include "support/EncodeSupport.h"
#include "support/QtPrinters.h"
#include "support/RecordingLibrary.h"
#include "support/SmallFileSystem.h"
#include "support/WaveReader.h"
#include "synth/PxtoneUnit.h"
#include "tools/TuneWriter.h"

namespace {

// Drives the conversion engine, and in the later tests a whole batch, against a library that
// records its calls and returns frame indexes as samples. A test sets the tune and the options,
// converts, then compares the recorded calls, the saved file, the log and what the fake host was
// shown. The fake host is also the lever: its message hook runs in the middle of a conversion,
// where tests move the clock, abort, take a file name or throw. The recorded calls pile up until
// cleared, so tests that convert repeatedly clear them before counting chunks again.
const QString Owner = QStringLiteral("0x1234");

QStringList Repeat(const QString& call, int times) {
    QStringList calls;
    for (int i = 0; i < times; ++i)
        calls << call;
    return calls;
}

// The render's calls in short: "Vomit(22050)", and "Fadeout(2000)@176400"
// with the frames rendered before the fade-out call.
QStringList RenderCalls(const QStringList& log) {
    static const QRegularExpression vomit(QStringLiteral("^pxtone_Tune_Vomit\\(ptr,(\\d+)\\)$"));
    static const QRegularExpression fadeout(QStringLiteral("^pxtone_Tune_Fadeout\\((-?\\d+)\\)$"));
    QStringList calls;
    // The count starts at the first line of the log, so the log must hold a single render for the
    // fade-out position to be right.
    qint64 frames = 0;
    for (const QString& line : log) {
        // Lines that are neither a render nor a fade-out call are dropped, so a test of the chunks
        // doesn't depend on the set-up calls around them.
        if (const auto m = vomit.match(line); m.hasMatch()) {
            calls << QStringLiteral("Vomit(%1)").arg(m.captured(1));
            frames += m.captured(1).toLongLong();
        } else if (const auto f = fadeout.match(line); f.hasMatch()) {
            calls << QStringLiteral("Fadeout(%1)@%2").arg(f.captured(1)).arg(frames);
        }
    }
    return calls;
}

// The recording library's samples for `frames` frames after a start: each
// sample of a frame holds the frame's index.
QByteArray Samples(qint64 frames, int channels, int bits) {
    QByteArray bytes;
    bytes.reserve(frames * channels * (bits / 8));
    for (qint64 frame = 0; frame < frames; ++frame)
        for (int channel = 0; channel < channels; ++channel) {
            // The low byte comes first, as in a WAVE file. Frame 300 (0x012C) gives 2C 01 at 16
            // bits and 2C alone at 8 bits, so the values start over after 65536 or 256 frames.
            bytes += static_cast<char>(frame & 0xFF);
            if (bits == 16)
                bytes += static_cast<char>((frame >> 8) & 0xFF);
        }
    return bytes;
}

class Engine : public testing::Test {
protected:
    // The window handle 0x1234 is what Owner spells in the expected pxtone_Reset lines. The log is
    // cleared after the version is read, so that the tests see only the calls of their own
    // conversions.
    Engine()
        : binding(reinterpret_cast<void*>(0x1234), TestLibraryPath("recording")),
          library(TestLibraryPath("recording")), engine(binding, host, host, host, host) {
        binding.ReadVersion();
        library.clear();
    }

    void SetUp() override {
        ASSERT_EQ(binding.GetLoadStatus(), LoadStatus::Ready);
        ASSERT_TRUE(library.isLoaded());
        ASSERT_TRUE(dir.isValid());
    }

    // A source tune file in the test's folder (its bytes do not matter here).
    QString Source(const QString& name) {
        // Opening for writing creates an empty file and empties one already there, so a loop may
        // ask for the same source in each of its passes.
        const QString path = dir.path() + u'/' + name;
        QFile file(path);
        EXPECT_TRUE(file.open(QIODevice::WriteOnly));
        return path;
    }
    QString Out(const QString& name) const { return dir.path() + u'/' + name; }
    // The number of chunks rendered so far.
    int Chunks() const { return static_cast<int>(library.calls("pxtone_Tune_Vomit(").size()); }

    // The loaded tune as the batch would describe it: 4 beats at 120 bpm.
    void Describe(int32_t playMeas = 8, float tempo = 120.0f) {
        // Fills in the tune directly, without a load and its library calls. The default comes to 8
        // measures * 4 beats * 0.5 seconds = 16 seconds, and one measure to 2 seconds.
        engine.Tune.BeatCount = 4;
        engine.Tune.Tempo = tempo;
        engine.Tune.PlayMeas = playMeas;
        engine.Tune.RepeatMeas = 0;
    }

    // Members are built in the order they are declared: the engine's constructor is given the
    // binding and the host, so both must stay above it.
    TPxtoneInterface binding;
    RecordingLibrary library;
    FakeHost host;
    ConversionEngine engine;
    QTemporaryDir dir;
};

TEST_F(Engine, OneTuneConfiguresTheLibraryRendersAndSavesAWaveFile) {
    Describe();
    const TuneResult result =
        engine.Output(ConversionOptions(), nullptr, Source("tune.ptcop"), 0, 0);

    EXPECT_EQ(library.log(), QStringList({"pxtone_Tune_SetLoop(-1)", "pxtone_Tune_SetVolume(1.0)",
                                          "pxtone_Reset(" + Owner + ",2,44100,16,0.0,0,0x0)",
                                          "pxtone_Tune_Start(0,0,100.0)"}) +
                                 Repeat("pxtone_Tune_Vomit(ptr,44100)", 16) +
                                 QStringList{"pxtone_Tune_GetName()"});
    EXPECT_EQ(binding.GetOutput().ChannelCount, 2);
    EXPECT_EQ(binding.GetOutput().SampleRate, 44100);
    EXPECT_EQ(binding.GetOutput().BitsPerSample, 16);
    EXPECT_EQ(binding.GetOutput().BufferSeconds, 0.0f);
    EXPECT_EQ(binding.GetOutput().ExtraFlag, 0);
    EXPECT_EQ(binding.GetOutput().ExtraPointer, nullptr);
    EXPECT_EQ(result.outputPath, dir.path() + QStringLiteral("/tune.wav"));

    QString error;
    const auto wave = ReadWave(Out("tune.wav"), &error);
    ASSERT_TRUE(wave) << error.toStdString();
    EXPECT_EQ(wave->channels, 2);
    EXPECT_EQ(wave->sampleRate, 44100);
    EXPECT_EQ(wave->bitsPerSample, 16);
    EXPECT_EQ(wave->frames(), 16 * 44100);
    EXPECT_EQ(wave->data, Samples(16 * 44100, 2, 16));
    EXPECT_EQ(QFileInfo(Out("tune.wav")).size(), 44 + 16 * 44100 * 4);
}

TEST_F(Engine, FormatVolumeFadeInAndTuneNameComeFromTheOptions) {
    Describe(1);
    RecordedTune tune;
    tune.name = "Spring";
    library.setTune(tune);
    ConversionOptions options;
    options.channels = 1;
    options.sampleRate = 11025;
    options.bitsPerSample = 8;
    options.changeVolume = true;
    // Position 50 becomes the factor 0.5, and the fade-in of 1.5 seconds below becomes 1500
    // milliseconds in the start call.
    options.volumePosition = 50;
    options.fadeInSeconds = 1.5L;
    options.naming.useSongName = true;
    engine.Output(options, nullptr, Source("tune.ptcop"), 0, 0);

    EXPECT_EQ(library.calls("pxtone_Tune_SetVolume(") + library.calls("pxtone_Reset(") +
                  library.calls("pxtone_Tune_Start("),
              QStringList({"pxtone_Tune_SetVolume(0.5)",
                           "pxtone_Reset(" + Owner + ",1,11025,8,0.0,0,0x0)",
                           "pxtone_Tune_Start(0,1500,100.0)"}));
    const auto wave = ReadWave(Out("Spring.wav"));
    ASSERT_TRUE(wave);
    EXPECT_EQ(wave->channels, 1);
    EXPECT_EQ(wave->sampleRate, 11025);
    EXPECT_EQ(wave->bitsPerSample, 8);
    // One measure is 2 seconds, so 22050 frames of one byte each, holding the low byte of the
    // frame's index.
    EXPECT_EQ(wave->data, Samples(2 * 11025, 1, 8));

    // Without this the volume call of the first conversion would still be in the log when the
    // second one's is compared.
    library.clear();
    options.changeVolume = false; // the position no longer counts
    engine.Output(options, nullptr, Source("tune.ptcop"), 0, 0);
    EXPECT_EQ(library.calls("pxtone_Tune_SetVolume("), QStringList{"pxtone_Tune_SetVolume(1.0)"});
    // The first conversion left Spring.wav behind and the default rule keeps it, so the second
    // takes the next number.
    EXPECT_TRUE(QFileInfo(Out("Spring (1).wav")).isFile());
}

TEST_F(Engine, ChunksAreShortenedOnlyAtTheFadeStartAndAtTheEnd) {
    struct Case {
        const char* what;
        // Frames a chunk; 0 leaves the size to the engine, which takes one second, here 22050
        // frames.
        int32_t chunk;
        FadeMode fade;
        float fadeSeconds;
        // Seconds played on past the planned length before a fade of the Later mode begins.
        long double laterSeconds;
        QStringList calls;
    };
    const QString full = QStringLiteral("Vomit(22050)");
    // The plan is 220500 frames. A 2-second fade before the end starts at 8 * 22050 = 176400; one
    // added after the end starts at 11 * 22050 = 242550 and makes the render 13 seconds long. With
    // chunks of 50000, three reach 150000, the next is cut to 26400 to stop at the fade's start,
    // and the last is the remaining 44100.
    const Case cases[] = {
        {"fade before the end", 0, FadeMode::Before, 2.0f, 0.0L,
         Repeat(full, 8) + QStringList{"Fadeout(2000)@176400"} + Repeat(full, 2)},
        {"fade added after the end", 0, FadeMode::Later, 2.0f, 1.0L,
         Repeat(full, 11) + QStringList{"Fadeout(2000)@242550"} + Repeat(full, 2)},
        {"fade longer than the plan", 0, FadeMode::Before, 20.0f, 0.0L,
         QStringList{"Fadeout(20000)@0"} + Repeat(full, 10)},
        {"no fade, a chunk that divides the plan", 0, FadeMode::None, 2.0f, 0.0L, Repeat(full, 10)},
        {"a chunk that divides neither", 50000, FadeMode::Before, 2.0f, 0.0L,
         Repeat("Vomit(50000)", 3) +
             QStringList{"Vomit(26400)", "Fadeout(2000)@176400", "Vomit(44100)"}},
        {"a chunk longer than the plan", 1000000, FadeMode::None, 2.0f, 0.0L,
         QStringList{"Vomit(220500)"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        library.clear();
        ConversionOptions options;
        options.sampleRate = 22050;
        // A length given in seconds doesn't come from the tune's measures, so the tune is left
        // undescribed here.
        options.lengthMode = LengthMode::Seconds;
        options.seconds = 10.0L;
        options.chunkFrames = c.chunk;
        options.fadeMode = c.fade;
        options.fadeSeconds = c.fadeSeconds;
        options.laterSeconds = c.laterSeconds;
        engine.Output(options, nullptr, Source("tune.ptcop"), 0, 0);
        EXPECT_EQ(RenderCalls(library.log()), c.calls);
    }
}

TEST_F(Engine, TinyPlanIsRenderedInOneShortChunk) {
    ConversionOptions options;
    options.sampleRate = 8820;
    options.lengthMode = LengthMode::Seconds;
    options.seconds = 0.01L;
    engine.Output(options, nullptr, Source("tune.ptcop"), 0, 0);
    // 0.01 seconds at 8820 Hz is 88.2 frames, rounded up to 89 so that the file is not shorter
    // than asked.
    EXPECT_EQ(RenderCalls(library.log()), QStringList{"Vomit(89)"});
    const auto wave = ReadWave(Out("tune.wav"));
    ASSERT_TRUE(wave);
    EXPECT_EQ(wave->frames(), 89);
}

// However large a chunk is asked for (a settings file may hold any number),
// the library is asked for at most MaxChunkFrames at once: the buffer stays
// small, and the file is the same.
TEST_F(Engine, ChunkIsBoundedWhateverIsAsked) {
    ConversionOptions options;
    options.lengthMode = LengthMode::Seconds;
    options.seconds = 25.0L;
    options.chunkFrames = INT32_MAX;
    engine.Output(options, nullptr, Source("tune.ptcop"), 0, 0);
    // 25 seconds are 1102500 frames: two chunks at the bound of 441000 and the 220500 that remain.
    EXPECT_EQ(RenderCalls(library.log()),
              QStringList({"Vomit(441000)", "Vomit(441000)", "Vomit(220500)"}));
    const auto wave = ReadWave(Out("tune.wav"));
    ASSERT_TRUE(wave);
    EXPECT_EQ(wave->frames(), 25 * 44100);
}

// A tune name that cannot be a file name, or would make a hidden one, names
// nothing: the file is named after its source.
TEST_F(Engine, TuneNameThatCannotBeAFileNameFallsBackToTheSourceName) {
    Describe(1);
    // The first is longer than the 255 bytes common file systems allow for a name; the next two
    // mean the folder itself and its parent; the last would be hidden by its leading dot.
    const QByteArray names[] = {QByteArray(300, 'a'), ".", "..", ".hidden"};
    for (const QByteArray& name : names) {
        SCOPED_TRACE(name.left(20).toStdString());
        RecordedTune tune;
        tune.name = name;
        library.setTune(tune);
        ConversionOptions options;
        options.naming.useSongName = true;
        // The four names differ in length (300, 1, 2 and 7), so every case gets its own source and
        // output, and no file of an earlier case pushes it on to a numbered name.
        const QString source = Source(QStringLiteral("s%1.ptcop").arg(name.size()));
        const TuneResult result = engine.Output(options, nullptr, source, 0, 0);
        EXPECT_EQ(result.status, TuneStatus::Converted);
        EXPECT_EQ(result.outputPath, Out(QStringLiteral("s%1.wav").arg(name.size())));
    }
}

// Control characters in a path are written as escapes, so that each log line
// and message stays one line.
TEST_F(Engine, ControlCharactersInAPathShowAsEscapes) {
    Describe(1);
    ConversionOptions options;
    options.sampleRate = 8820;
    LogLineList log;
    engine.Output(options, &log, Source("tab\tand\x1b.ptcop"), 0, 0);
    EXPECT_EQ(engine.Load(Out("line\nbreak.ptcop"), &log), TuneStatus::Missing);
    const QString escaped = dir.path() + QStringLiteral("/tab\\tand\\x1B");
    EXPECT_EQ(LogTexts(log), QStringList({"「" + escaped + ".ptcop」のビルド .. 0.00秒",
                                          "「" + escaped + ".wav」に出力しました。",
                                          "「" + dir.path() +
                                              "/line\\nbreak.ptcop」が見つからなかったため、"
                                              "このファイルをスキップしました。"}));
    EXPECT_TRUE(QFileInfo(Out("tab\tand\x1b.wav")).isFile());
}

TEST_F(Engine, ProgressGaugesStatusAndLogLines) {
    Describe(1); // 2 seconds: two chunks of 1 second at 8820 Hz
    int chunksTimed = 0;
    host.onProcessMessages = [&] {
        // The render takes 617 ms a chunk.
        for (; chunksTimed < Chunks(); ++chunksTimed)
            host.now += 617;
    };
    ConversionOptions options;
    options.sampleRate = 8820;
    options.decimalSeparator = u',';
    LogLineList log;
    const QString source = Source("tune.ptcop");
    engine.Output(options, &log, source, 2, 1);

    EXPECT_EQ(host.gauges, (std::vector<std::pair<int, int>>{{50, 50}, {100, 67}}));
    EXPECT_EQ(host.statusTexts,
              QStringList({"tune.ptcopを変換中..", "「tune.wav」に出力しています..", "OK."}));
    EXPECT_EQ(LogTexts(log), QStringList({"「" + source + "」のビルド .. 1,23秒",
                                          "「" + Out("tune.wav") + "」に出力しました。"}));
    EXPECT_TRUE(host.messages.isEmpty());
}

TEST_F(Engine, WaitsAfterEachChunkUnlessAborted) {
    Describe(1);
    ConversionOptions options;
    options.sampleRate = 8820;
    options.waitMs = 3;
    engine.Output(options, nullptr, Source("tune.ptcop"), 0, 0);
    // Two chunks with a wait of 3 each; the wait follows the last chunk too.
    EXPECT_EQ(host.sleeps, 2 * 3);

    // An abort during the wait ends it and the render, after that chunk.
    host.sleeps = 0;
    // The condition turns true in the middle of the first wait and stays true, since no further
    // sleep moves the count. The wait therefore has to handle messages between its sleeps, or the
    // abort would be noticed only at its end.
    host.onProcessMessages = [this] { host.aborted = host.sleeps == 1; };
    library.clear();
    engine.Output(options, nullptr, Source("tune.ptcop"), 0, 0);
    EXPECT_EQ(host.sleeps, 1);
    EXPECT_EQ(RenderCalls(library.log()), QStringList{"Vomit(8820)"});
}

TEST_F(Engine, AbortedRenderIsSavedWithWhatWasRendered) {
    Describe(); // 16 chunks planned
    host.onProcessMessages = [this] { host.aborted = Chunks() == 2; };
    ConversionOptions options;
    options.sampleRate = 8820;
    LogLineList log;
    engine.Output(options, &log, Source("tune.ptcop"), 0, 0);

    EXPECT_EQ(RenderCalls(library.log()), Repeat("Vomit(8820)", 2));
    EXPECT_EQ(library.log().last(), "pxtone_Tune_GetName()");
    const auto wave = ReadWave(Out("tune.wav"));
    ASSERT_TRUE(wave);
    EXPECT_EQ(wave->data, Samples(2 * 8820, 2, 16));
    ASSERT_EQ(log.size(), 2);
    EXPECT_EQ(log[1].text, "「" + Out("tune.wav") + "」に出力しました。");
}

// An aborted render is saved shorter than planned, so it does not end where
// its loop would: no format says it has one. A file looks for its loop as it
// is written.
TEST_F(Engine, AbortedRenderHoldsNoLoop) {
    const struct {
        OutputFormat format;
        const char* file;
        QString tool;
        QStringList arguments; // before the file
    } cases[] = {
        {OutputFormat::Wave, "tune.wav", "sndfile-info", {}},
        {OutputFormat::Flac, "tune.flac", "metaflac", {"--export-tags-to=-"}},
        {OutputFormat::Vorbis, "tune.ogg", "vorbiscomment", {"-l"}},
        {OutputFormat::Opus, "tune.opus", "opusinfo", {}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.file);
        Describe(); // 16 chunks planned, repeated from the start
        library.clear();
        host.aborted = false;
        host.onProcessMessages = [this] { host.aborted = host.aborted || Chunks() == 2; };
        ConversionOptions options;
        options.sampleRate = 8820;
        options.format = c.format;
        options.naming.extension = '.' + QFileInfo(c.file).suffix();
        options.loopPoints = true;
        engine.Output(options, nullptr, Source("tune.ptcop"), 0, 0);
        ASSERT_EQ(Chunks(), 2);

        const ToolRun info = RunTool(c.tool, c.arguments + QStringList{Out(c.file)});
        EXPECT_EQ(info.exitCode, 0) << info.output.toStdString();
        EXPECT_FALSE(info.output.contains("LOOP")) << info.output.toStdString();
        EXPECT_FALSE(info.output.contains("smpl")) << info.output.toStdString();
    }
}

// 2236962 loops of 8 measures come to 35791408 seconds, past what a WAVE file
// holds: the plan is cut there and the log says so before the render lines.
// The render is stopped after its first chunk.
TEST_F(Engine, OverlongLoopCountIsCutAtTheWaveLimitWithALogLine) {
    Describe();
    host.onProcessMessages = [this] { host.aborted = Chunks() == 1; };
    ConversionOptions options;
    options.channels = 1;
    options.sampleRate = 8820;
    options.bitsPerSample = 8;
    options.lengthMode = LengthMode::LoopTimes;
    options.loopCount = 2236962;
    LogLineList log;
    const QString source = Source("tune.ptcop");
    engine.Output(options, &log, source, 0, 0);

    ASSERT_EQ(log.size(), 3);
    EXPECT_EQ(log[0].text,
              "「" + source + "」はWAVEファイルの上限を超えるため、486957.74秒で打ち切りました。");
    EXPECT_EQ(log[2].text, "「" + Out("tune.wav") + "」に出力しました。");
    EXPECT_EQ(host.gauges.front().first, 0); // 8820 of 4294967259 frames
}

TEST_F(Engine, FileAppearingAfterTheNameWasChosenIsNeverOverwritten) {
    Describe(1);
    // Another program takes the name while the status shows it.
    host.onProcessMessages = [this] {
        if (host.statusTexts.last() == "「tune.wav」に出力しています.." &&
            !QFileInfo::exists(Out("tune.wav"))) {
            QFile racer(Out("tune.wav"));
            ASSERT_TRUE(racer.open(QIODevice::NewOnly));
            racer.write("racer");
        }
    };
    LogLineList log;
    engine.Output(ConversionOptions(), &log, Source("tune.ptcop"), 0, 0);

    QFile racer(Out("tune.wav"));
    ASSERT_TRUE(racer.open(QIODevice::ReadOnly));
    EXPECT_EQ(racer.readAll(), "racer");
    EXPECT_TRUE(ReadWave(Out("tune (1).wav")));
    EXPECT_EQ(host.statusTexts.mid(1), QStringList({"「tune.wav」に出力しています..",
                                                    "「tune (1).wav」に出力しています..", "OK."}));
    EXPECT_EQ(log.last().text, "「" + Out("tune (1).wav") + "」に出力しました。");
}

TEST_F(Engine, FolderOrDanglingLinkAtTheNameSendsTheFileToTheNextName) {
    Describe(1);
    const QString source = Source("tune.ptcop");
    const struct {
        const char* what;
        std::function<bool()> make;
    } cases[] = {
        {"folder", [this] { return QDir().mkdir(Out("tune.wav")); }},
        {"dangling link", [this] { return QFile::link(Out("nowhere"), Out("tune.wav")); }},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        QDir().rmdir(Out("tune.wav"));
        QFile::remove(Out("tune.wav"));
        QFile::remove(Out("tune (1).wav"));
        ASSERT_TRUE(c.make());
        LogLineList log;
        engine.Output(ConversionOptions(), &log, source, 0, 0);
        EXPECT_EQ(log.last().text, "「" + Out("tune (1).wav") + "」に出力しました。");
        EXPECT_TRUE(ReadWave(Out("tune (1).wav")));
        EXPECT_TRUE(host.messages.isEmpty());
    }
}

TEST_F(Engine, FailedSaveIsReportedAndLeavesNoFile) {
    Describe(1);
    const QString plainFile = Source("plain");
    struct Case {
        const char* what;
        QString folder;
        rlim_t sizeLimit;
        int error; // the system's, kept for the message of a front end
    };
    const Case cases[] = {
        {"folder that is a file", plainFile, RLIM_INFINITY, ENOTDIR},
        {"write that fails part-way", dir.path(), 1000, EFBIG},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        host.messages.clear();
        ConversionOptions options;
        options.naming.useOutputFolder = true;
        options.naming.outputFolder = c.folder;
        LogLineList log;
        TuneResult result;
        {
            FileSizeLimit limit(c.sizeLimit);
            result = engine.Output(options, &log, Source("tune.ptcop"), 0, 0);
        }
        const QString target = c.folder + "/tune.wav";
        const QString message = "「" + target + "」に出力できませんでした。";
        EXPECT_EQ(result.error, c.error);
        EXPECT_EQ(host.messages, QStringList{message});
        ASSERT_EQ(log.size(), 2);
        EXPECT_EQ(log[1].text, message);
        EXPECT_FALSE(QFileInfo::exists(target));
        EXPECT_NE(host.statusTexts.last(), "OK.");
    }
}

// A file at the output's name stays and the output takes the next name, or
// the tune is left alone before its render, or the complete output replaces
// the file in one rename: a reader of the old file still reads it whole, and
// a render that fails leaves it as it was.
TEST_F(Engine, FileAtTheOutputsNameFollowsTheRuleForExistingFiles) {
    Describe(1);
    const QString source = Source("tune.ptcop");
    const struct {
        const char* what;
        ExistingFiles rule;
        rlim_t sizeLimit;
        TuneStatus status;
        QString output; // empty: none
        bool rendered;
        bool replaced;
        QStringList files;
    } cases[] = {
        {"increment",
         ExistingFiles::Increment,
         RLIM_INFINITY,
         TuneStatus::Converted,
         "tune (1).wav",
         true,
         false,
         {"tune (1).wav", "tune.ptcop", "tune.wav"}},
        {"skip",
         ExistingFiles::Skip,
         RLIM_INFINITY,
         TuneStatus::Exists,
         {},
         false,
         false,
         {"tune.ptcop", "tune.wav"}},
        {"overwrite",
         ExistingFiles::Overwrite,
         RLIM_INFINITY,
         TuneStatus::Converted,
         "tune.wav",
         true,
         true,
         {"tune.ptcop", "tune.wav"}},
        {"overwrite, the write failing part-way",
         ExistingFiles::Overwrite,
         1000,
         TuneStatus::Failed,
         "tune.wav",
         true,
         false,
         {"tune.ptcop", "tune.wav"}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        QFile::remove(Out("tune (1).wav"));
        QFile::remove(Out("tune.wav"));
        ASSERT_TRUE(TuneWriter::writeFile(Out("tune.wav"), "old"));
        QFile reader(Out("tune.wav"));
        ASSERT_TRUE(reader.open(QIODevice::ReadOnly));
        library.clear();
        ConversionOptions options;
        options.naming.existing = c.rule;
        LogLineList log;
        TuneResult result;
        {
            FileSizeLimit limit(c.sizeLimit);
            result = engine.Output(options, &log, source, 0, 0);
        }
        EXPECT_EQ(result.status, c.status);
        EXPECT_EQ(result.outputPath, c.output.isEmpty() ? QString() : Out(c.output));
        EXPECT_EQ(RenderCalls(library.log()).isEmpty(), !c.rendered);
        if (c.rule == ExistingFiles::Skip) {
            EXPECT_EQ(LogTexts(log),
                      QStringList{"「" + source + "」は出力先の「" + Out("tune.wav") +
                                  "」が既にあるため、スキップしました。"});
        }
        if (c.status == TuneStatus::Converted) {
            EXPECT_TRUE(ReadWave(result.outputPath));
        }
        EXPECT_EQ(reader.readAll(), "old");
        QFile now(Out("tune.wav"));
        ASSERT_TRUE(now.open(QIODevice::ReadOnly));
        EXPECT_EQ(now.readAll() != "old", c.replaced);
        EXPECT_EQ(QDir(dir.path()).entryList(QDir::Files | QDir::Hidden), c.files);
    }
}

// A format list left with no entry (a section with an index outside it,
// loaded during a batch) fails the tune in the words of the batch's refusal.
TEST_F(Engine, UnchosenFormatFailsTheTuneWithTheRefusalsWords) {
    ConversionOptions options;
    options.sampleRate = 0;
    Describe(8, 120.0f);
    LogLineList log;
    const QString source = Source("tune.ptcop");
    const TuneResult result = engine.Output(options, &log, source, 0, 0);
    const QString line =
        "「" + source +
        "」を変換できませんでした。（出力形式が選ばれていません。続行できません。）";
    EXPECT_EQ(result.status, TuneStatus::Failed);
    EXPECT_EQ(LogTexts(log), QStringList{line});
    EXPECT_EQ(host.messages, QStringList{line});
    EXPECT_TRUE(RenderCalls(library.log()).isEmpty());
    EXPECT_FALSE(QFileInfo::exists(Out("tune.wav")));
}

TEST_F(Engine, PlanWithoutFramesRendersNothingAndSaysWhy) {
    struct Case {
        int32_t playMeas;
        float tempo;
        QString line;
    };
    const Case cases[] = {
        {0, 120.0f, "は演奏する長さがないため、出力しませんでした。"},
        {8, 0.0f, "は演奏時間を計算できないため、出力しませんでした。"},
    };
    for (const Case& c : cases) {
        library.clear();
        Describe(c.playMeas, c.tempo);
        LogLineList log;
        const QString source = Source("tune.ptcop");
        engine.Output(ConversionOptions(), &log, source, 0, 0);
        EXPECT_EQ(LogTexts(log), QStringList{"「" + source + "」" + c.line});
        EXPECT_TRUE(RenderCalls(library.log()).isEmpty());
        EXPECT_TRUE(library.calls("pxtone_Tune_GetName(").isEmpty());
        EXPECT_TRUE(host.messages.isEmpty());
        EXPECT_FALSE(QFileInfo::exists(Out("tune.wav")));
    }
}

// The fixture for whole batches: tunes are loaded through the library here, so their length comes
// from the recorded tune and not from Describe.
class Batch : public Engine {
protected:
    void SetUp() override {
        Engine::SetUp();
        RecordedTune tune;
        tune.playMeas = 1; // 2 seconds: two chunks at 8820 Hz
        library.setTune(tune);
    }
    // The batch as the window runs it.
    BatchResult Run(const QStringList& paths, const OptionsSource& options) {
        // Each run gets its own executor over the shared binding and host, so the calls and gauges
        // of the batch land where the tests look.
        InProcessExecutor executor(binding, host, host, host, host);
        return RunBatch(executor, paths, options);
    }
    // Gives the batch a function to call, not fixed options, so a test can tell how often and when
    // they are read.
    std::function<ConversionOptions()> ReadOptions() {
        return [this] {
            ++optionReads;
            ConversionOptions options;
            options.channels = 1;
            options.sampleRate = 8820;
            options.bitsPerSample = 8;
            return options;
        };
    }
    // The calls one tune makes in a batch, in order: the tune before is released, the file loaded
    // and its length read, and only then do the engine's own calls follow.
    static QStringList TuneCalls(const QString& path) {
        return QStringList({"pxtone_Tune_Release()", "pxtone_Tune_Load(0x0,null,\"" + path + "\")",
                            "pxtone_Tune_GetInformation(ptr,ptr,ptr,ptr)",
                            "pxtone_Tune_GetPlayMeas()", "pxtone_Tune_GetRepeatMeas()",
                            "pxtone_Tune_SetLoop(-1)", "pxtone_Tune_SetVolume(1.0)",
                            "pxtone_Reset(" + Owner + ",1,8820,8,0.0,0,0x0)",
                            "pxtone_Tune_Start(0,0,100.0)"}) +
               Repeat("pxtone_Tune_Vomit(ptr,8820)", 2) + QStringList{"pxtone_Tune_GetName()"};
    }
    int optionReads = 0;
};

TEST_F(Batch, MissingFileIsSkippedWithALogLineBetweenTheOthers) {
    const QString first = Source("first.ptcop");
    const QString missing = Out("missing.ptcop");
    const QString third = Source("third.pttune");
    const QStringList log = LogTexts(Run({first, missing, third}, ReadOptions()).log);

    EXPECT_EQ(library.log(), TuneCalls(first) + TuneCalls(third));
    EXPECT_EQ(optionReads, 2);
    ASSERT_EQ(log.size(), 5);
    EXPECT_TRUE(log[0].startsWith("「" + first + "」のビルド .. "));
    EXPECT_EQ(log[1], "「" + Out("first.wav") + "」に出力しました。");
    EXPECT_EQ(log[2],
              "「" + missing + "」が見つからなかったため、このファイルをスキップしました。");
    EXPECT_TRUE(log[3].startsWith("「" + third + "」のビルド .. "));
    EXPECT_EQ(log[4], "「" + Out("third.wav") + "」に出力しました。");
    // The batch gauge counts the places in the list, the missing one included.
    EXPECT_EQ(host.gauges,
              (std::vector<std::pair<int, int>>{{50, 17}, {100, 33}, {50, 83}, {100, 100}}));
    EXPECT_TRUE(ReadWave(Out("first.wav")));
    EXPECT_TRUE(ReadWave(Out("third.wav")));
}

// The log lines, the summary and the library's load message in the language
// of the process: English under an English translation, today's Japanese
// under C, where the log file of a Japanese run stays as it always was.
TEST_F(Batch, LogLinesSummaryAndLibraryMessageSpeakTheProcesssLanguage) {
    struct Case {
        const char* locale;
        const char* rendered;  // %1 the tune
        const char* converted; // %1 the file, %2 the tune (the Japanese names the file alone)
        const char* missing;   // %1 the missing tune
        const char* summary;   // the summary's head
        const char* noLibrary; // %1 the library's file name
    };
    const Case cases[] = {
        {"en_US", "Rendered \"%1\" .. 0.00 seconds", "Converted \"%2\" into \"%1\".",
         "Skipped \"%1\", as it was not found.", "Tunes converted: 1, skipped: 1, failed: 0",
         "This program needs \"%1\".\r\n(It comes with pxtone Collage and pxtone Player.)"},
        {"C", "「%1」のビルド .. 0.00秒", "「%1」に出力しました。",
         "「%1」が見つからなかったため、このファイルをスキップしました。",
         "変換 1 曲、スキップ 1 曲、失敗 0 曲",
         "このソフトを使用するには \"%1\" が必要です。\r\n"
         "（ピストンコラージュまたはピストンプレイヤーに入っています）"},
    };
    const QString tune = Source("tune.ptcop");
    const QString missing = Out("missing.ptcop");
    for (const Case& c : cases) {
        SCOPED_TRACE(c.locale);
        InstallProgramTranslation(QLocale(QLatin1String(c.locale)));
        const BatchResult batch = Run({tune, missing}, ReadOptions());
        const QString missingLine = QString::fromUtf8(c.missing).arg(missing);
        EXPECT_EQ(
            LogTexts(batch.log),
            QStringList(
                {QString::fromUtf8(c.rendered).arg(tune),
                 QString::fromUtf8(c.converted).replace("%1", Out("tune.wav")).replace("%2", tune),
                 missingLine}));
        EXPECT_EQ(BatchSummary(batch, 10), QString::fromUtf8(c.summary) + "\r\n\r\n" + missingLine);
        EXPECT_EQ(ResString::DllNotFoundMessage(),
                  QString::fromUtf8(c.noLibrary).arg(QLatin1String(ResString::DllFileName)));
        InstallProgramTranslation(QLocale::c());
        QFile::remove(Out("tune.wav"));
    }
}

TEST_F(Batch, AbortDuringTheSecondTuneSavesItAndNeverLoadsTheThird) {
    const QString first = Source("first.ptcop");
    const QString second = Source("second.ptcop");
    const QString third = Source("third.ptcop");
    host.onProcessMessages = [this] { host.aborted = Chunks() == 3; };
    const QStringList log = LogTexts(Run({first, second, third}, ReadOptions()).log);

    EXPECT_TRUE(library.calls("pxtone_Tune_Load(0x0,null,\"" + third).isEmpty());
    EXPECT_EQ(log.size(), 5);
    EXPECT_EQ(log[3], "「" + Out("second.wav") + "」に出力しました。");
    EXPECT_EQ(log.last(), "変換を中止しました。");
    const auto partial = ReadWave(Out("second.wav"));
    ASSERT_TRUE(partial);
    EXPECT_EQ(partial->frames(), 8820);
    EXPECT_FALSE(QFileInfo::exists(Out("third.wav")));
}

// The hidden temporary files a render leaves in `folder`.
QStringList TemporaryFiles(const QString& folder) {
    // The names begin with a dot, and without the Hidden filter the list would be empty even when
    // files are there.
    return QDir(folder).entryList({".puchiporo-*"}, QDir::Files | QDir::Hidden);
}

// A tune whose render cannot be completed fails alone: a write that fails
// part-way (a full disk, a file size limit) or anything thrown (an allocation
// that fails) gives a message and a log line, leaves neither a file under the
// final name nor a temporary file, and the next tune is converted.
TEST_F(Batch, FailedTuneLeavesNoFileAndTheNextIsConverted) {
    SmallFileSystem small(64);
    struct Case {
        const char* what;
        bool onSmallFileSystem;
        rlim_t sizeLimit;
        bool throws;
        QString line; // the failed tune's last log line, after its folder
    };
    std::vector<Case> cases{
        {"file size limit", false, 10000, false, "first.wav」に出力できませんでした。"},
        {"allocation failure", false, RLIM_INFINITY, true,
         "first.ptcop」を変換できませんでした。（std::bad_alloc）"},
    };
    if (small.mounted())
        cases.push_back(
            {"full disk", true, RLIM_INFINITY, false, "first.wav」に出力できませんでした。"});
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        library.clear();
        host.messages.clear();
        const QString folder = c.onSmallFileSystem ? small.path("x").chopped(1) : Out("");
        const QString first = Source("first.ptcop");
        const QString second = Source("second.ptcop");
        QFile::remove(Out("first.wav"));
        QFile::remove(Out("second.wav"));
        host.onProcessMessages = [&] {
            if (Chunks() != 1 || !host.statusTexts.last().startsWith("first"))
                return;
            if (c.onSmallFileSystem)
                small.fill();
            if (c.throws)
                throw std::bad_alloc();
        };
        int tunes = 0;
        std::optional<FileSizeLimit> limit;
        const BatchResult batch = Run({first, second}, [&] {
            ConversionOptions options = ReadOptions()();
            // The failing tune goes to its folder, the next one beside its source.
            options.naming.useOutputFolder = tunes == 0;
            options.naming.outputFolder = folder;
            if (tunes++ == 0)
                limit.emplace(c.sizeLimit);
            else
                limit.reset();
            return options;
        });
        host.onProcessMessages = nullptr;
        ASSERT_EQ(batch.tunes.size(), 2u);
        EXPECT_EQ(batch.tunes[0].status, TuneStatus::Failed);
        EXPECT_EQ(batch.tunes[1].status, TuneStatus::Converted);
        EXPECT_FALSE(batch.AllConverted());
        const QString failedLine = "「" + (c.throws ? Out("") : folder) + c.line;
        EXPECT_EQ(host.messages, QStringList{failedLine});
        EXPECT_TRUE(LogTexts(batch.log).contains(failedLine))
            << LogTexts(batch.log).join("\n").toStdString();
        EXPECT_EQ(batch.log.last().text, "「" + Out("second.wav") + "」に出力しました。");
        EXPECT_FALSE(QFileInfo::exists(folder + "first.wav"));
        EXPECT_TRUE(TemporaryFiles(folder).isEmpty());
        EXPECT_TRUE(TemporaryFiles(Out("")).isEmpty());
        EXPECT_TRUE(ReadWave(Out("second.wav")));
        if (c.onSmallFileSystem)
            QFile::remove(small.path(".filler"));
    }
}

// The render streams into a hidden file beside its final name, which an
// abort turns into the partial file: nothing else is left.
TEST_F(Batch, RenderStreamsIntoAHiddenFileThatAnAbortStillNames) {
    const QString first = Source("first.ptcop");
    QStringList seen;
    host.onProcessMessages = [&] {
        // Looks while the render is under way, after one chunk of two, then aborts. The check of
        // the flag keeps a later call from replacing the list once the file has its final name.
        if (Chunks() == 1 && !host.aborted) {
            seen = TemporaryFiles(Out(""));
            host.aborted = true;
        }
    };
    const BatchResult batch = Run({first}, ReadOptions());
    EXPECT_EQ(seen.size(), 1);
    EXPECT_TRUE(batch.aborted);
    EXPECT_TRUE(TemporaryFiles(Out("")).isEmpty());
    const auto partial = ReadWave(Out("first.wav"));
    ASSERT_TRUE(partial);
    // One chunk of the two planned: what had been streamed before the abort, and no more.
    EXPECT_EQ(partial->frames(), 8820);
}

} // namespace
