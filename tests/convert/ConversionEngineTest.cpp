// The conversion engine against a fake library: the order and arguments of
// the library calls, the chunks and the fade, the wait, the abort, saving
// (never over an existing file, never a half-written one) and the log.
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>
#include <gtest/gtest.h>

#include "QtPrinters.h"

#include "FakeHost.h"
#include "FakeLibrary.h"
#include "FileSizeLimit.h"
#include "WaveReader.h"
#include "convert/ConversionEngine.h"
#include "synth/PxtoneUnit.h"

namespace {

QStringList Repeat(const QString& call, int times) {
    QStringList calls;
    for (int i = 0; i < times; ++i)
        calls << call;
    return calls;
}

// The fake's pattern for `size` bytes from the start of the data.
QByteArray Pattern(qsizetype size) {
    QByteArray bytes(size, '\0');
    for (qsizetype k = 0; k < size; ++k)
        bytes[k] = FakeLibrary::PatternByte(static_cast<uint64_t>(k));
    return bytes;
}

class Engine : public testing::Test {
protected:
    Engine()
        : binding(nullptr, QStringLiteral("/nonexistent/pxtone.dll")),
          engine(binding, host, host, host, host) {
        library.Bind(binding);
        binding.OwnerWindow = reinterpret_cast<void*>(0x1234);
        binding.BufferSeconds = 0.1f;
        binding.ExtraFlag = -1;
    }

    void SetUp() override { ASSERT_TRUE(dir.isValid()); }

    // A source tune file in the test's folder (its bytes do not matter here).
    QString Source(const QString& name) {
        const QString path = dir.path() + u'/' + name;
        QFile file(path);
        EXPECT_TRUE(file.open(QIODevice::WriteOnly));
        return path;
    }
    QString Out(const QString& name) const { return dir.path() + u'/' + name; }

    // The tune the fake library describes: 8 measures of 4 beats at 120 bpm.
    void Describe(int32_t playMeas = 8, float tempo = 120.0f) {
        engine.Tune.BeatCount = 4;
        engine.Tune.Tempo = tempo;
        engine.Tune.PlayMeas = playMeas;
        engine.Tune.RepeatMeas = 0;
    }

    FakeLibrary library;
    TPxtoneInterface binding;
    FakeHost host;
    ConversionEngine engine;
    QTemporaryDir dir;
};

TEST_F(Engine, OneTuneConfiguresTheLibraryRendersAndSavesAWaveFile) {
    Describe();
    const QString source = Source("tune.ptcop");
    engine.Output(ConversionOptions(), nullptr, source, 0, 0);

    EXPECT_EQ(library.calls, QStringList({"SetLoop(-1)", "SetVolume(1)",
                                          "Reset(1234,2,44100,16,0,0,0)", "Tune_Start(0,0,100)"}) +
                                 Repeat("Vomit(44100)", 16) + QStringList{"GetName"});
    EXPECT_EQ(binding.ChannelCount, 2);
    EXPECT_EQ(binding.SampleRate, 44100);
    EXPECT_EQ(binding.BitsPerSample, 16);
    EXPECT_EQ(binding.BufferSeconds, 0.0f);
    EXPECT_EQ(binding.ExtraFlag, 0);
    EXPECT_EQ(binding.ExtraPointer, nullptr);
    EXPECT_EQ(engine.OutputFolder, dir.path() + u'/');

    QString error;
    const auto wave = ReadWave(Out("tune.wav"), &error);
    ASSERT_TRUE(wave) << error.toStdString();
    EXPECT_EQ(wave->channels, 2);
    EXPECT_EQ(wave->sampleRate, 44100);
    EXPECT_EQ(wave->bitsPerSample, 16);
    EXPECT_EQ(wave->frames(), 16 * 44100);
    EXPECT_EQ(wave->data, Pattern(16 * 44100 * 4));
    EXPECT_EQ(QFileInfo(Out("tune.wav")).size(), 44 + 16 * 44100 * 4);
}

TEST_F(Engine, FormatVolumeFadeInAndTuneNameComeFromTheOptions) {
    Describe(1);
    library.name = "Spring";
    ConversionOptions options;
    options.channels = 1;
    options.sampleRate = 11025;
    options.bitsPerSample = 8;
    options.changeVolume = true;
    options.volumePosition = 50;
    options.fadeInSeconds = 1.5L;
    options.naming.useSongName = true;
    engine.Output(options, nullptr, Source("tune.ptcop"), 0, 0);

    EXPECT_EQ(
        library.callsStartingWith({"SetVolume", "Reset", "Tune_Start"}),
        QStringList({"SetVolume(0.5)", "Reset(1234,1,11025,8,0,0,0)", "Tune_Start(0,1500,100)"}));
    const auto wave = ReadWave(Out("Spring.wav"));
    ASSERT_TRUE(wave);
    EXPECT_EQ(wave->channels, 1);
    EXPECT_EQ(wave->sampleRate, 11025);
    EXPECT_EQ(wave->bitsPerSample, 8);
    EXPECT_EQ(wave->frames(), 2 * 11025);

    library.calls.clear();
    options.changeVolume = false; // the position no longer counts
    engine.Output(options, nullptr, Source("tune.ptcop"), 0, 0);
    EXPECT_EQ(library.callsStartingWith({"SetVolume"}), QStringList{"SetVolume(1)"});
    EXPECT_TRUE(QFileInfo(Out("Spring (1).wav")).isFile());
}

TEST_F(Engine, ChunksAreShortenedOnlyAtTheFadeStartAndAtTheEnd) {
    struct Case {
        const char* what;
        int32_t chunk;
        FadeMode fade;
        float fadeSeconds;
        long double laterSeconds;
        QStringList calls;
    };
    const QString full = QStringLiteral("Vomit(22050)");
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
        library.calls.clear();
        library.framesDone = 0;
        ConversionOptions options;
        options.sampleRate = 22050;
        options.lengthMode = LengthMode::Seconds;
        options.seconds = 10.0L;
        options.chunkFrames = c.chunk;
        options.fadeMode = c.fade;
        options.fadeSeconds = c.fadeSeconds;
        options.laterSeconds = c.laterSeconds;
        engine.Output(options, nullptr, Source("tune.ptcop"), 0, 0);
        EXPECT_EQ(library.callsStartingWith({"Vomit", "Fadeout"}), c.calls);
    }
}

TEST_F(Engine, TinyPlanIsRenderedInOneShortChunk) {
    ConversionOptions options;
    options.sampleRate = 8820;
    options.lengthMode = LengthMode::Seconds;
    options.seconds = 0.01L;
    engine.Output(options, nullptr, Source("tune.ptcop"), 0, 0);
    EXPECT_EQ(library.callsStartingWith({"Vomit"}), QStringList{"Vomit(89)"});
    const auto wave = ReadWave(Out("tune.wav"));
    ASSERT_TRUE(wave);
    EXPECT_EQ(wave->frames(), 89);
}

TEST_F(Engine, ProgressGaugesStatusAndLogLines) {
    Describe(1); // 2 seconds: two chunks of 1 second at 8820 Hz
    library.afterVomit = [this](int64_t) { host.now += 617; };
    ConversionOptions options;
    options.sampleRate = 8820;
    options.decimalSeparator = u',';
    QStringList log;
    const QString source = Source("tune.ptcop");
    engine.Output(options, &log, source, 2, 1);

    EXPECT_EQ(host.gauges, (std::vector<std::pair<int, int>>{{50, 50}, {100, 67}}));
    EXPECT_EQ(host.statusTexts,
              QStringList({"tune.ptcopを変換中..", "「tune.wav」に出力しています..", "OK."}));
    EXPECT_EQ(log, QStringList({"「" + source + "」のビルド .. 1,23秒",
                                "「" + Out("tune.wav") + "」に出力しました。"}));
    EXPECT_TRUE(host.messages.isEmpty());
}

TEST_F(Engine, WaitsAfterEachChunkUnlessAborted) {
    Describe(1);
    ConversionOptions options;
    options.sampleRate = 8820;
    options.waitMs = 3;
    engine.Output(options, nullptr, Source("tune.ptcop"), 0, 0);
    EXPECT_EQ(host.sleeps, 2 * 3);

    // An abort during the wait ends it and the render, after that chunk.
    host.sleeps = 0;
    host.onProcessMessages = [this] { host.aborted = host.sleeps == 1; };
    library.calls.clear();
    engine.Output(options, nullptr, Source("tune.ptcop"), 0, 0);
    EXPECT_EQ(host.sleeps, 1);
    EXPECT_EQ(library.callsStartingWith({"Vomit"}), QStringList{"Vomit(8820)"});
}

TEST_F(Engine, AbortedRenderIsSavedWithWhatWasRendered) {
    Describe(); // 16 chunks planned
    library.afterVomit = [this](int64_t frames) { host.aborted = frames == 2 * 8820; };
    ConversionOptions options;
    options.sampleRate = 8820;
    QStringList log;
    engine.Output(options, &log, Source("tune.ptcop"), 0, 0);

    EXPECT_EQ(library.callsStartingWith({"Vomit", "GetName"}),
              QStringList({"Vomit(8820)", "Vomit(8820)", "GetName"}));
    const auto wave = ReadWave(Out("tune.wav"));
    ASSERT_TRUE(wave);
    EXPECT_EQ(wave->frames(), 2 * 8820);
    EXPECT_EQ(wave->data, Pattern(2 * 8820 * 4));
    ASSERT_EQ(log.size(), 2);
    EXPECT_EQ(log[1], "「" + Out("tune.wav") + "」に出力しました。");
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
    QStringList log;
    engine.Output(ConversionOptions(), &log, Source("tune.ptcop"), 0, 0);

    QFile racer(Out("tune.wav"));
    ASSERT_TRUE(racer.open(QIODevice::ReadOnly));
    EXPECT_EQ(racer.readAll(), "racer");
    EXPECT_TRUE(ReadWave(Out("tune (1).wav")));
    EXPECT_EQ(host.statusTexts.mid(1), QStringList({"「tune.wav」に出力しています..",
                                                    "「tune (1).wav」に出力しています..", "OK."}));
    EXPECT_EQ(log.last(), "「" + Out("tune (1).wav") + "」に出力しました。");
}

TEST_F(Engine, FailedSaveIsReportedAndLeavesNoFile) {
    Describe(1);
    const QString plainFile = Source("plain");
    struct Case {
        const char* what;
        QString folder;
        rlim_t sizeLimit;
    };
    const Case cases[] = {
        {"folder that is a file", plainFile, RLIM_INFINITY},
        {"write that fails part-way", dir.path(), 1000},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        host.messages.clear();
        ConversionOptions options;
        options.naming.useOutputFolder = true;
        options.naming.outputFolder = c.folder;
        QStringList log;
        {
            FileSizeLimit limit(c.sizeLimit);
            engine.Output(options, &log, Source("tune.ptcop"), 0, 0);
        }
        const QString target = c.folder + "/tune.wav";
        const QString message = "「" + target + "」に出力できませんでした。";
        EXPECT_EQ(host.messages, QStringList{message});
        ASSERT_EQ(log.size(), 2);
        EXPECT_EQ(log[1], message);
        EXPECT_FALSE(QFileInfo::exists(target));
        EXPECT_NE(host.statusTexts.last(), "OK.");
    }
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
        library.calls.clear();
        Describe(c.playMeas, c.tempo);
        QStringList log;
        const QString source = Source("tune.ptcop");
        engine.Output(ConversionOptions(), &log, source, 0, 0);
        EXPECT_EQ(log, QStringList{"「" + source + "」" + c.line});
        EXPECT_TRUE(library.callsStartingWith({"Vomit", "Fadeout", "GetName"}).isEmpty());
        EXPECT_TRUE(host.messages.isEmpty());
        EXPECT_FALSE(QFileInfo::exists(Out("tune.wav")));
    }
}

class Batch : public Engine {
protected:
    ConversionOptions Options() {
        ++optionReads;
        ConversionOptions options;
        options.channels = 1;
        options.sampleRate = 8820;
        options.bitsPerSample = 8;
        return options;
    }
    std::function<ConversionOptions()> ReadOptions() {
        return [this] { return Options(); };
    }
    QStringList TuneCalls(const QString& path) {
        return QStringList({"Tune_Release", "Tune_Load(" + path + ")", "GetInformation",
                            "GetPlayMeas", "GetRepeatMeas", "SetLoop(-1)", "SetVolume(1)",
                            "Reset(1234,1,8820,8,0,0,0)", "Tune_Start(0,0,100)"});
    }
    int optionReads = 0;
};

TEST_F(Batch, MissingFileIsSkippedWithALogLineBetweenTheOthers) {
    library.playMeas = 1;
    const QString first = Source("first.ptcop");
    const QString missing = Out("missing.ptcop");
    const QString third = Source("third.pttune");
    QStringList log;
    engine.RunBatch({first, missing, third}, ReadOptions(), &log);

    EXPECT_EQ(library.calls, TuneCalls(first) + Repeat("Vomit(8820)", 2) + QStringList{"GetName"} +
                                 TuneCalls(third) + Repeat("Vomit(8820)", 2) +
                                 QStringList{"GetName"});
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

TEST_F(Batch, AbortDuringTheSecondTuneSavesItAndNeverLoadsTheThird) {
    library.playMeas = 1;
    const QString first = Source("first.ptcop");
    const QString second = Source("second.ptcop");
    const QString third = Source("third.ptcop");
    library.afterVomit = [&](int64_t) {
        host.aborted = library.calls.contains("Tune_Load(" + second + ")");
    };
    QStringList log;
    engine.RunBatch({first, second, third}, ReadOptions(), &log);

    EXPECT_FALSE(library.calls.contains("Tune_Load(" + third + ")"));
    EXPECT_EQ(log.size(), 5);
    EXPECT_EQ(log[3], "「" + Out("second.wav") + "」に出力しました。");
    EXPECT_EQ(log.last(), "変換を中止しました。");
    const auto partial = ReadWave(Out("second.wav"));
    ASSERT_TRUE(partial);
    EXPECT_EQ(partial->frames(), 8820);
    EXPECT_FALSE(QFileInfo::exists(Out("third.wav")));
}

} // namespace
