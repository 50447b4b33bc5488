// The batch runner's executors side by side, against the stand-in
// synthesizer library: one batch with a missing file, a file the library
// cannot load, a tune whose file cannot be written and an abort after a
// fixed tune gives the same files (names and bytes), log and results in this
// process as in one or two worker processes, and in the window's two driven
// by an event loop. Then what the workers' tunes
// ahead must not change: workers killed while they hold some, the stale files
// of each folder removed once per batch, and skipped tunes.
#include <QCoreApplication>
#include <QCryptographicHash>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QMap>
#include <QRegularExpression>
#include <QTemporaryDir>
#include <cerrno>
#include <csignal>
#include <functional>
#include <gtest/gtest.h>
#include <map>
#include <memory>
#include <string_view>
#include <unistd.h>
#include <utility>

#include "EndedProcess.h"
#include "FakeHost.h"
#include "FileSizeLimit.h"
#include "convert/EventLoopBatch.h"
#include "convert/InProcessExecutor.h"
#include "convert/StaleFiles.h"
#include "convert/WorkerPool.h"
#include "support/ChildProcesses.h"
#include "support/QtPrinters.h"
#include "synth/PxtoneUnit.h"
#include "tools/TuneWriter.h"

namespace {

// Aborts the batch once `tunes` tunes are done: the same point for every
// executor, whatever runs at that moment.
class AbortAfter : public BatchDisplay, public AbortFlag {
public:
    explicit AbortAfter(int tunes) : tunes(tunes) {}
    void TuneProgress(int, int) override {}
    void TuneDone(int, const TuneResult&, const LogLineList&) override { ++done; }
    bool IsAborted() const override { return done >= tunes; }

private:
    int tunes;
    int done = 0;
};

// Runs a function with the index of each tune that is done.
class WhenDone : public BatchDisplay {
public:
    explicit WhenDone(std::function<void(int index)> run) : run(std::move(run)) {}
    void TuneProgress(int, int) override {}
    void TuneDone(int index, const TuneResult&, const LogLineList&) override { run(index); }

private:
    std::function<void(int index)> run;
};

// Every file in `folder`, hidden ones included, with a digest of its bytes.
QMap<QString, QString> Files(const QString& folder) {
    QMap<QString, QString> files;
    for (const QString& name : QDir(folder).entryList(QDir::Files | QDir::Hidden)) {
        QFile file(QDir(folder).filePath(name));
        EXPECT_TRUE(file.open(QIODevice::ReadOnly));
        files[name] = QCryptographicHash::hash(file.readAll(), QCryptographicHash::Sha1).toHex();
    }
    return files;
}

// The log and results with `folder` written as "<dir>" and every render time
// as "#": only those differ from run to run.
QStringList Normalized(const QStringList& lines, const QString& folder) {
    static const QRegularExpression seconds(QStringLiteral("\\d+\\.\\d\\d秒"));
    QStringList normalized;
    for (QString line : lines)
        normalized << line.replace(folder, QStringLiteral("<dir>")).replace(seconds, "#秒");
    return normalized;
}

QStringList Results(const BatchResult& batch, const QString& folder) {
    static const char* const statuses[] = {"Converted", "Missing", "Unloadable",
                                           "NoLength",  "Failed",  "Exists"};
    QStringList results;
    for (const TuneResult& tune : batch.tunes)
        results << QStringLiteral("%1 %2 %3")
                       .arg(statuses[static_cast<int>(tune.status)], tune.sourcePath,
                            tune.outputPath);
    return Normalized(results, folder);
}

// The executors side by side, over the stand-in library beside the tests.
class BatchRunner : public testing::Test {
protected:
    using MakeExecutor = std::function<std::unique_ptr<BatchExecutor>(FakeHost&, AbortAfter&)>;
    struct Executor {
        const char* what;
        MakeExecutor make;
    };

    void SetUp() override {
        ASSERT_EQ(pxtone.GetLoadStatus(), LoadStatus::Ready);
        pxtone.ReadVersion();
        pxtone.Ready();
        options.channels = 1;
        options.sampleRate = 8820;
        options.bitsPerSample = 8;
        options.naming.useSongName = true;
    }

    // Tunes of 2 seconds a measure, 17640 bytes at the options' format.
    static QString Tune(const QTemporaryDir& dir, const QString& name, uint32_t measures,
                        const QByteArray& title) {
        TuneWriter writer;
        writer.last = measures * 4 * 480;
        writer.name = title;
        EXPECT_TRUE(writer.writeTo(dir.filePath(name)));
        return dir.filePath(name);
    }

    TPxtoneInterface pxtone{nullptr, QStringLiteral("pxtone.dll"),
                            QCoreApplication::applicationDirPath()};
    ConversionOptions options;
    const Executor executors[4] = {
        {"in process",
         [&](FakeHost& host, AbortAfter& abort) {
             return std::make_unique<InProcessExecutor>(pxtone, host, host, abort, host);
         }},
        {"one worker",
         [&](FakeHost&, AbortAfter& abort) {
             return std::make_unique<WorkerPool>(pxtone, 1, abort);
         }},
        {"two workers",
         [&](FakeHost&, AbortAfter& abort) {
             return std::make_unique<WorkerPool>(pxtone, 2, abort);
         }},
        {"the window's two workers",
         [&](FakeHost&, AbortAfter& abort) {
             return std::make_unique<EventLoopExecutor>(
                 WorkerSetup{pxtone, 2, WorkerProgramBeside()}, abort);
         }},
    };
};

TEST_F(BatchRunner, BothExecutorsGiveTheSameFilesLogAndResults) {
    QMap<QString, QString> firstFiles;
    for (const auto& c : executors) {
        SCOPED_TRACE(c.what);
        QTemporaryDir dir;
        ASSERT_TRUE(dir.isValid());
        const auto tune = [&](const QString& name, uint32_t measures, const QByteArray& title) {
            return Tune(dir, name, measures, title);
        };
        const QStringList paths = {
            tune("1-a.ptcop", 1, "Song"),
            dir.filePath("2-missing.ptcop"),
            dir.filePath("3-broken.ptcop"),
            tune("4-long.ptcop", 4, "Long"), // past the file size limit below
            tune("5-b.pttune", 1, "Song"),
            tune("6-c.ptcop", 1, "Never"), // after the abort
        };
        ASSERT_TRUE(TuneWriter::writeFile(paths[2], "not a tune"));

        FakeHost host;
        AbortAfter abort(5);
        const std::unique_ptr<BatchExecutor> executor = c.make(host, abort);
        BatchResult batch;
        {
            FileSizeLimit limit(40000);
            batch = RunBatch(
                *executor, paths, [&] { return options; }, &abort);
        }

        EXPECT_TRUE(batch.aborted);
        EXPECT_EQ(Results(batch, dir.path()),
                  QStringList({"Converted <dir>/1-a.ptcop <dir>/Song.wav",
                               "Missing <dir>/2-missing.ptcop ", "Unloadable <dir>/3-broken.ptcop ",
                               "Failed <dir>/4-long.ptcop <dir>/Long.wav",
                               "Converted <dir>/5-b.pttune <dir>/Song (1).wav"}));
        EXPECT_EQ(batch.tunes[3].error, EFBIG);
        EXPECT_EQ(
            Normalized(LogTexts(batch.log), dir.path()),
            QStringList({"「<dir>/1-a.ptcop」のビルド .. #秒", "「<dir>/Song.wav」に出力しました。",
                         "「<dir>/2-missing.ptcop」が見つからなかったため、"
                         "このファイルをスキップしました。",
                         "「<dir>/3-broken.ptcop」を読み込めませんでした。",
                         "「<dir>/4-long.ptcop」のビルド .. #秒",
                         "「<dir>/Long.wav」に出力できませんでした。",
                         "「<dir>/5-b.pttune」のビルド .. #秒",
                         "「<dir>/Song (1).wav」に出力しました。", "変換を中止しました。"}));
        const QMap<QString, QString> files = Files(dir.path());
        EXPECT_EQ(files.keys(),
                  QStringList({"1-a.ptcop", "3-broken.ptcop", "4-long.ptcop", "5-b.pttune",
                               "6-c.ptcop", "Song (1).wav", "Song.wav"}));
        if (firstFiles.isEmpty())
            firstFiles = files;
        EXPECT_EQ(files, firstFiles);
    }
}

// A batch of tunes named alike, with a file of their name there before:
// every executor names, skips and replaces the same files. With existing
// files skipped, the first tune of a name is meant for "name.wav", the next
// for "name (1).wav", as a batch into an empty folder names them: only the
// first of "Song" finds its file there.
TEST_F(BatchRunner, BothExecutorsFollowTheRuleForExistingFilesAlike) {
    const struct {
        ExistingFiles rule;
        QStringList results;
        QStringList files;
        bool replaced;
    } rules[] = {
        {ExistingFiles::Increment,
         {"Converted <dir>/1.ptcop <dir>/Song (1).wav",
          "Converted <dir>/2.ptcop <dir>/Song (2).wav", "Converted <dir>/3.ptcop <dir>/Other.wav",
          "Converted <dir>/4.ptcop <dir>/Other (1).wav"},
         {"Other (1).wav", "Other.wav", "Song (1).wav", "Song (2).wav", "Song.wav"},
         false},
        {ExistingFiles::Skip,
         {"Exists <dir>/1.ptcop", "Converted <dir>/2.ptcop <dir>/Song (1).wav",
          "Converted <dir>/3.ptcop <dir>/Other.wav", "Converted <dir>/4.ptcop <dir>/Other (1).wav"},
         {"Other (1).wav", "Other.wav", "Song (1).wav", "Song.wav"},
         false},
        {ExistingFiles::Overwrite,
         {"Converted <dir>/1.ptcop <dir>/Song.wav", "Converted <dir>/2.ptcop <dir>/Song (1).wav",
          "Converted <dir>/3.ptcop <dir>/Other.wav", "Converted <dir>/4.ptcop <dir>/Other (1).wav"},
         {"Other (1).wav", "Other.wav", "Song (1).wav", "Song.wav"},
         true},
    };
    for (const auto& rule : rules) {
        for (const auto& c : executors) {
            SCOPED_TRACE(QStringLiteral("%1, rule %2")
                             .arg(c.what)
                             .arg(static_cast<int>(rule.rule))
                             .toStdString());
            QTemporaryDir dir;
            ASSERT_TRUE(dir.isValid());
            const QStringList paths = {
                Tune(dir, "1.ptcop", 1, "Song"), Tune(dir, "2.ptcop", 1, "Song"),
                Tune(dir, "3.ptcop", 1, "Other"), Tune(dir, "4.ptcop", 1, "Other")};
            ASSERT_TRUE(TuneWriter::writeFile(dir.filePath("Song.wav"), "old"));
            options.naming.existing = rule.rule;
            FakeHost host;
            AbortAfter never(5);
            const std::unique_ptr<BatchExecutor> executor = c.make(host, never);
            const BatchResult batch = RunBatch(*executor, paths, [&] { return options; });

            EXPECT_TRUE(batch.AllConverted());
            EXPECT_EQ(Results(batch, dir.path()).replaceInStrings(QRegularExpression(" $"), ""),
                      rule.results);
            QStringList files = Files(dir.path()).keys();
            files.removeIf([](const QString& name) { return name.endsWith(".ptcop"); });
            EXPECT_EQ(files, rule.files);
            QFile song(dir.filePath("Song.wav"));
            ASSERT_TRUE(song.open(QIODevice::ReadOnly));
            EXPECT_EQ(song.readAll() != "old", rule.replaced);
        }
    }
}

// Workers killed once the fourth tune is placed, while one renders the long
// fifth (at least 60 ms: a 1 ms wait after each of its one-measure chunks)
// with short tunes behind it in its stream: the tune each was on fails, and
// every other tune is converted once, by a worker started for it, under its
// own name.
TEST_F(BatchRunner, WorkersKilledWithTunesAheadLoseNoneAndConvertNoneTwice) {
    options.waitMs = 1;
    options.chunkFrames = 8820 * 2; // one measure
    for (const int jobs : {1, 2}) {
        SCOPED_TRACE(jobs);
        QTemporaryDir dir;
        ASSERT_TRUE(dir.isValid());
        QStringList paths;
        for (int i = 0; i < 10; ++i)
            paths << Tune(dir, QStringLiteral("%1.ptcop").arg(i), i == 4 ? 60 : 1,
                          QByteArray("T") + QByteArray::number(i));
        bool killed = false;
        WhenDone killer([&](int index) {
            if (index != 3)
                return;
            for (const pid_t worker : ChildrenOf(::getpid()))
                killed = ::kill(worker, SIGKILL) == 0 || killed;
        });
        AbortAfter never(11);
        WorkerPool pool(pxtone, jobs, never);
        const BatchResult batch = RunBatch(
            pool, paths, [&] { return options; }, &killer);

        EXPECT_TRUE(killed);
        ASSERT_EQ(batch.tunes.size(), 10u);
        int failed = 0;
        QStringList expectedFiles;
        for (int i = 0; i < 10; ++i) {
            const TuneResult& tune = batch.tunes[static_cast<size_t>(i)];
            if (tune.status == TuneStatus::Failed) {
                ++failed;
                EXPECT_EQ(batch.tuneLines[static_cast<size_t>(i)].last().text,
                          "「" + paths[i] +
                              "」を変換できませんでした。（変換プロセスが途中で終了しました）");
                continue;
            }
            EXPECT_EQ(tune.status, TuneStatus::Converted) << i;
            EXPECT_EQ(tune.outputPath, dir.filePath(QStringLiteral("T%1.wav").arg(i)));
            expectedFiles << QStringLiteral("T%1.wav").arg(i);
        }
        EXPECT_GE(failed, 1);
        EXPECT_LE(failed, jobs);
        QStringList files = Files(dir.path()).keys();
        files.removeIf([](const QString& name) { return name.endsWith(".ptcop"); });
        expectedFiles.sort();
        EXPECT_EQ(files, expectedFiles);
        EXPECT_EQ(ChildrenOf(::getpid()), std::vector<pid_t>());
    }
}

// A batch reads each output folder for files that killed programs left once,
// before its first file there: those there before the batch go, also in a
// folder that only a later tune writes into, never a live program's; one
// left after the batch has begun writing into the folder waits for the
// next batch.
TEST_F(BatchRunner, EachExecutorRemovesStaleFilesOncePerBatchBeforeItsFirstFileInAFolder) {
    for (const auto& c : executors) {
        SCOPED_TRACE(c.what);
        QTemporaryDir dir;
        ASSERT_TRUE(dir.isValid());
        ASSERT_TRUE(QDir(dir.path()).mkdir("a") && QDir(dir.path()).mkdir("b"));
        const QStringList paths = {Tune(dir, "a/1.ptcop", 1, "One"),
                                   Tune(dir, "a/2.ptcop", 1, "Two"),
                                   Tune(dir, "b/3.ptcop", 1, "Three")};
        const auto touch = [&](const QString& folder, pid_t owner) {
            const QString name = TemporaryFileName(owner, 0x0123456789abcdef);
            EXPECT_TRUE(TuneWriter::writeFile(dir.filePath(folder + u'/' + name), "stale"));
            return name;
        };
        const QString live = touch("a", ::getppid());
        touch("a", EndedProcess());
        touch("b", EndedProcess());
        QString late;
        WhenDone watch([&](int index) {
            if (index == 0)
                late = touch("a", EndedProcess());
        });
        const auto convert = [&](BatchDisplay* display) {
            FakeHost host;
            AbortAfter never(4);
            const std::unique_ptr<BatchExecutor> executor = c.make(host, never);
            return RunBatch(
                       *executor, paths, [&] { return options; }, display)
                .AllConverted();
        };

        ASSERT_TRUE(convert(&watch));
        QStringList kept = {late, live, "1.ptcop", "2.ptcop", "One.wav", "Two.wav"};
        kept.sort();
        EXPECT_EQ(Files(dir.filePath("a")).keys(), kept);
        EXPECT_EQ(Files(dir.filePath("b")).keys(), QStringList({"3.ptcop", "Three.wav"}));
        ASSERT_TRUE(convert(nullptr));
        EXPECT_FALSE(Files(dir.filePath("a")).contains(late));
        EXPECT_TRUE(Files(dir.filePath("a")).contains(live));
    }
}

// With existing files skipped, a re-run after tunes were added converts
// exactly those: "song.ptcop" converted, then "song.pttune" added becomes
// "song (1).wav" and the first is left alone, and a third run converts
// nothing; the same files and log lines from every executor, whatever the
// number of workers, with the names of the source files (decided before a
// load) and with the tunes' own (decided once each is loaded). A tune whose
// name is taken is left alone before its load, so one that the library could
// not load says so only where its name is its own.
TEST_F(BatchRunner, SkippingARerunConvertsOnlyTheTunesAddedWithEveryExecutor) {
    options.naming.existing = ExistingFiles::Skip;
    const auto skipped = [](const QString& tune, const QString& output) {
        return "「<dir>/" + tune + "」は出力先の「<dir>/" + output +
               "」が既にあるため、スキップしました。";
    };
    const struct {
        const char* what;
        bool songName;
        const char* base;   // of the outputs
        QString brokenLine; // of the third run's broken tune, whose "x.wav" is there
    } namings[] = {
        {"named after the files", false, "song", skipped("x.ptcop", "x.wav")},
        {"named after the tunes", true, "Song", "「<dir>/x.ptcop」を読み込めませんでした。"},
    };
    for (const auto& naming : namings) {
        options.naming.useSongName = naming.songName;
        const QString song = QString::fromLatin1(naming.base);
        constexpr int executorCount = 4;
        QStringList logs[executorCount][3]; // of each executor's runs
        for (int e = 0; e < executorCount; ++e) {
            SCOPED_TRACE(
                QStringLiteral("%1, %2").arg(naming.what, executors[e].what).toStdString());
            QTemporaryDir dir;
            ASSERT_TRUE(dir.isValid());
            QStringList paths = {Tune(dir, "song.ptcop", 1, "Song")};
            const auto run = [&] {
                FakeHost host;
                AbortAfter never(5);
                const std::unique_ptr<BatchExecutor> executor = executors[e].make(host, never);
                return Normalized(LogTexts(RunBatch(*executor, paths, [&] { return options; }).log),
                                  dir.path());
            };
            logs[e][0] = run();
            paths << Tune(dir, "song.pttune", 1, "Song");
            logs[e][1] = run();
            EXPECT_EQ(logs[e][1], QStringList({skipped("song.ptcop", song + ".wav"),
                                               "「<dir>/song.pttune」のビルド .. #秒",
                                               "「<dir>/" + song + " (1).wav」に出力しました。"}));
            const QMap<QString, QString> files = Files(dir.path());
            QStringList expected = {song + " (1).wav", song + ".wav", "song.ptcop", "song.pttune"};
            expected.sort();
            EXPECT_EQ(files.keys(), expected);
            paths << dir.filePath("x.ptcop");
            ASSERT_TRUE(TuneWriter::writeFile(paths.last(), "not a tune"));
            ASSERT_TRUE(TuneWriter::writeFile(dir.filePath("x.wav"), "old"));
            logs[e][2] = run();
            EXPECT_EQ(logs[e][2],
                      QStringList({skipped("song.ptcop", song + ".wav"),
                                   skipped("song.pttune", song + " (1).wav"), naming.brokenLine}));
            QMap<QString, QString> now = Files(dir.path());
            now.remove("x.ptcop");
            now.remove("x.wav");
            EXPECT_EQ(now, files);
        }
        for (int e = 1; e < executorCount; ++e)
            for (int i = 0; i < 3; ++i)
                EXPECT_EQ(logs[e][i], logs[0][i]) << naming.what << ", " << executors[e].what;
    }
}

// The options are read for each tune as it starts, in the order of the list:
// a change during the batch (here after the second read) applies to the
// tunes that follow, with every executor, although the workers' tunes travel
// to processes started before the change.
TEST_F(BatchRunner, EachTuneHasTheOptionsReadForIt) {
    for (const auto& c : executors) {
        SCOPED_TRACE(c.what);
        QTemporaryDir dir;
        ASSERT_TRUE(dir.isValid());
        QStringList paths;
        for (int i = 0; i < 4; ++i)
            paths << Tune(dir, QStringLiteral("%1.ptcop").arg(i), 1, "T" + QByteArray::number(i));
        options.naming.useSongName = false;
        int reads = 0;
        const OptionsSource source = [&] {
            ConversionOptions read = options;
            read.channels = reads++ < 2 ? 1 : 2;
            return read;
        };
        FakeHost host;
        AbortAfter never(5);
        const std::unique_ptr<BatchExecutor> executor = c.make(host, never);
        const BatchResult batch = RunBatch(*executor, paths, source);
        ASSERT_TRUE(batch.AllConverted()) << LogTexts(batch.log).join("\n").toStdString();
        for (int i = 0; i < 4; ++i)
            EXPECT_EQ(QFileInfo(dir.filePath(QStringLiteral("%1.wav").arg(i))).size(),
                      44 + 17640 * (i < 2 ? 1 : 2))
                << i;
    }
}

// Long names, the tunes' own (ASCII, Japanese) and a source file's,
// converted three times into one folder: every run finds a free name, the
// base name shortened between two characters where " (n)" would pass the
// longest file name (255 bytes).
TEST_F(BatchRunner, LongNamesConvertIntoOneFolderRunAfterRun) {
    const QString ascii(251, u'a');
    const QString japanese = QString(83, u'曲') + "ab"; // 251 bytes
    const QString fileBase(249, u'f');                  // 255 bytes with ".ptcop"
    QStringList expected;
    for (const QString& shortened : {ascii.left(247), japanese.left(82), fileBase.left(247)})
        expected << shortened + " (1).wav" << shortened + " (2).wav";
    expected << ascii + ".wav" << japanese + ".wav" << fileBase + ".wav";
    expected.sort();
    for (const auto& c : {executors[0], executors[2]}) {
        SCOPED_TRACE(c.what);
        QTemporaryDir dir;
        ASSERT_TRUE(dir.isValid());
        const QStringList paths = {Tune(dir, "1.ptcop", 1, ascii.toUtf8()),
                                   Tune(dir, "2.ptcop", 1, japanese.toUtf8()),
                                   Tune(dir, fileBase + ".ptcop", 1, "no/name")};
        for (int run = 0; run < 3; ++run) {
            FakeHost host;
            AbortAfter never(4);
            const std::unique_ptr<BatchExecutor> executor = c.make(host, never);
            const BatchResult batch = RunBatch(*executor, paths, [&] { return options; });
            EXPECT_TRUE(batch.AllConverted()) << LogTexts(batch.log).join("\n").toStdString();
        }
        QStringList files = Files(dir.path()).keys();
        files.removeIf([](const QString& name) { return name.endsWith(".ptcop"); });
        EXPECT_EQ(files, expected);
    }
}

// The summary names each tune that was not converted by the line that says
// how it ended, wherever the tune's notes and render time stand around it.
TEST(BatchSummary, NamesEachTuneNotConvertedByItsOutcomeLine) {
    BatchResult batch;
    const auto add = [&batch](TuneStatus status, const LogLineList& lines) {
        batch.tunes.push_back({"t.ptcop", status, {}, 0});
        batch.tuneLines.push_back(lines);
    };
    add(TuneStatus::Converted, {{LogKind::RenderTime, "time"}, {LogKind::Converted, "written"}});
    add(TuneStatus::Failed, {{LogKind::OutputFailed, "not written"},
                             {LogKind::RenderTime, "time"},
                             {LogKind::NoLoop, "no loop"}});
    add(TuneStatus::NoLength,
        {{LogKind::StreamNotSplit, "not split"}, {LogKind::NoLength, "nothing to play"}});
    add(TuneStatus::Missing, {{LogKind::Missing, "missing"}});
    EXPECT_EQ(BatchSummary(batch, 2), "変換 1 曲、スキップ 2 曲、失敗 1 曲\r\n\r\n"
                                      "not written\r\nnothing to play\r\nほか 1 曲");
}

} // namespace

// A worker sends its progress now and then across its tunes: what a tune
// held back at its end is dropped, never shown as the next tune's, so each
// tune's gauge only rises, and it moves before the tune is done.
TEST_F(BatchRunner, AWorkersTuneGaugeRisesAndNeverShowsTheTuneBefore) {
    class Gauges : public BatchDisplay {
    public:
        void TuneProgress(int index, int percent) override {
            EXPECT_GE(index, done) << "progress of a tune that is done";
            EXPECT_GE(percent, std::exchange(shown[index], percent)) << "tune " << index;
        }
        void TuneDone(int index, const TuneResult&, const LogLineList&) override {
            done = index + 1;
        }

    private:
        int done = 0;
        std::map<int, int> shown;
    };
    for (const auto& c : executors) {
        if (std::string_view(c.what) == "in process")
            continue;
        SCOPED_TRACE(c.what);
        QTemporaryDir dir;
        ASSERT_TRUE(dir.isValid());
        // Short tunes that end with values held back, each before a long one.
        QStringList paths;
        for (int i = 0; i < 3; ++i) {
            paths << Tune(dir, QStringLiteral("short%1.ptcop").arg(i), 1, "S");
            paths << Tune(dir, QStringLiteral("long%1.ptcop").arg(i), 200, "L");
        }
        options.naming.useSongName = false;
        FakeHost host;
        AbortAfter never(7);
        Gauges gauges;
        const std::unique_ptr<BatchExecutor> executor = c.make(host, never);
        const BatchResult batch = RunBatch(
            *executor, paths, [&] { return options; }, &gauges);
        EXPECT_TRUE(batch.AllConverted()) << LogTexts(batch.log).join("\n").toStdString();
    }
}
