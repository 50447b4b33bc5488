// puchiporo-cli stopped mid-tune, every way a process is stopped: a signal to
// it or to all its processes, a reader that goes away, the kill that nothing
// can answer, closed standard streams and a library call that never returns,
// for files and for a tune streamed into standard output. No process and no
// temporary file may be left behind.
#include <QCoreApplication>
#include <QCryptographicHash>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QMap>
#include <QProcess>
#include <QTemporaryDir>
#include <csignal>
#include <cstring>
#include <fcntl.h>
#include <gtest/gtest.h>
#include <unistd.h>

#include "support/ChildProcesses.h"
#include "support/QtPrinters.h"
#include "support/RecordingLibrary.h"
#include "tools/TuneWriter.h"

namespace {

QString CliPath() {
    return QCoreApplication::applicationDirPath() + QStringLiteral("/puchiporo-cli");
}

// The program's temporary files in `folder`.
QStringList TemporaryFiles(const QString& folder) {
    return QDir(folder).entryList({".puchiporo-*"}, QDir::Files | QDir::Hidden | QDir::System);
}

// The WAVE files in `folder`, each with a digest of its bytes.
QMap<QString, QByteArray> Waves(const QString& folder) {
    QMap<QString, QByteArray> waves;
    for (const QString& name : QDir(folder).entryList({"*.wav"}, QDir::Files)) {
        QFile file(QDir(folder).filePath(name));
        EXPECT_TRUE(file.open(QIODevice::ReadOnly));
        waves[name] = QCryptographicHash::hash(file.readAll(), QCryptographicHash::Sha1).toHex();
    }
    return waves;
}

class CliStop : public testing::Test {
protected:
    void SetUp() override { ASSERT_TRUE(dir.isValid()); }

    // A tune of `measures` measures of 4 beats at 120 bpm (2 seconds each) in
    // the folder `folder`.
    QString Tune(const QString& folder, const QString& name, uint32_t measures) {
        TuneWriter tune;
        tune.last = measures * 4 * 480;
        const QString path = dir.filePath(folder + u'/' + name);
        QDir().mkpath(dir.filePath(folder));
        EXPECT_TRUE(tune.writeTo(path));
        return path;
    }

    QTemporaryDir dir;
    Orphans orphans;
};

// One short tune and two long ones in two jobs, stopped once a render is
// under way. A stop signal ends the batch with the status a shell gives a
// process that the signal ended (128 + its number), a reader that goes away
// with 1; the kill leaves its last files for the next conversion into the
// folder to remove.
TEST_F(CliStop, EveryStopLeavesNoProcessAndNoTemporaryFile) {
    enum class Stop { Parent, EveryProcess, ReaderGone };
    const struct {
        const char* name;
        QString folder;
        Stop how;
        int signal;
        int exitCode;
    } cases[] = {
        {"SIGTERM, as at a logout", "term", Stop::Parent, SIGTERM, 143},
        {"SIGHUP to every process, as when its terminal closes", "hup", Stop::EveryProcess, SIGHUP,
         129},
        {"SIGINT to every process, as Ctrl+C sends it", "int", Stop::EveryProcess, SIGINT, 130},
        {"a reader of standard output that goes away", "pipe", Stop::ReaderGone, 0, 1},
        {"SIGKILL", "kill", Stop::Parent, SIGKILL, -1},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const QString& folder = c.folder;
        const QStringList tunes = {Tune(folder, "a.ptcop", 1), Tune(folder, "b.ptcop", 2000),
                                   Tune(folder, "c.ptcop", 2000)};
        int output[2];
        ASSERT_EQ(::pipe2(output, O_CLOEXEC), 0);
        QProcess cli;
        if (c.how == Stop::ReaderGone)
            cli.setChildProcessModifier([&output] { ::dup2(output[1], STDOUT_FILENO); });
        cli.start(CliPath(), QStringList{"--rate", "8820", "--chunk", "100", "-j", "2"} + tunes);
        ASSERT_TRUE(cli.waitForStarted());
        ::close(output[1]);
        const auto parent = static_cast<pid_t>(cli.processId());
        EXPECT_NE(RenderingProcess(dir.filePath(folder)), 0);
        const std::vector<pid_t> workers = ChildrenOf(parent);
        orphans.Track(workers);
        EXPECT_FALSE(workers.empty());
        ::close(output[0]);
        if (c.signal != 0)
            ::kill(parent, c.signal);
        if (c.how == Stop::EveryProcess)
            for (const pid_t worker : workers)
                ::kill(worker, c.signal);

        ASSERT_TRUE(cli.waitForFinished(60000));
        if (c.signal == SIGKILL) {
            EXPECT_EQ(cli.exitStatus(), QProcess::CrashExit);
        } else {
            EXPECT_EQ(cli.exitStatus(), QProcess::NormalExit);
            EXPECT_EQ(cli.exitCode(), c.exitCode);
        }
        EXPECT_TRUE(WaitEnded(workers));
        if (c.signal == SIGKILL) {
            QProcess next;
            next.start(CliPath(), {"--rate", "8820", tunes[0]});
            EXPECT_TRUE(next.waitForFinished(60000));
            EXPECT_EQ(next.exitCode(), 0);
        }
        EXPECT_EQ(TemporaryFiles(dir.filePath(folder)), QStringList());
        EXPECT_FALSE(Waves(dir.filePath(folder)).contains("b.wav"));
        EXPECT_FALSE(Waves(dir.filePath(folder)).contains("c.wav"));
    }
}

// With standard output or standard error closed, the files that the jobs open
// never take their numbers: every tune is converted, and no text goes into a
// WAVE file.
TEST_F(CliStop, ClosedStandardStreamsChangeNoFile) {
    const auto convert = [&](const QString& folder, int closed) {
        QStringList tunes;
        for (const char* name : {"a.ptcop", "b.ptcop", "c.ptcop", "d.ptcop"})
            tunes << Tune(folder, name, 2);
        QProcess cli;
        if (closed >= 0)
            cli.setChildProcessModifier([closed] { ::close(closed); });
        cli.start(CliPath(), QStringList{"--rate", "8820", "-j", "2"} + tunes);
        EXPECT_TRUE(cli.waitForFinished(60000));
        EXPECT_EQ(cli.exitStatus(), QProcess::NormalExit);
        EXPECT_EQ(cli.exitCode(), 0);
        return Waves(dir.filePath(folder));
    };
    const QMap<QString, QByteArray> open = convert("open", -1);
    EXPECT_EQ(open.keys(), QStringList({"a.wav", "b.wav", "c.wav", "d.wav"}));
    EXPECT_EQ(convert("stdout", STDOUT_FILENO), open) << ">&-";
    EXPECT_EQ(convert("stderr", STDERR_FILENO), open) << "2>&-";
}

// A library whose load never returns, even on a stop signal: Ctrl+C still
// ends the batch, its jobs killed after their grace time.
TEST_F(CliStop, InterruptEndsABatchStuckInTheLibrary) {
    QTemporaryDir program;
    ASSERT_TRUE(QFile::copy(CliPath(), program.filePath("puchiporo-cli")));
    ASSERT_TRUE(
        QFile::copy(CliPath().replace("-cli", "-worker"), program.filePath("puchiporo-worker")));
    ASSERT_TRUE(
        QFile::copy(QCoreApplication::applicationDirPath() + "/testlibs/recording_hanging_load.dll",
                    program.filePath("pxtone.dll")));
    const QStringList tunes = {Tune("list", "a.ptcop", 1), Tune("list", "b.ptcop", 1)};
    QProcess cli;
    cli.start(program.filePath("puchiporo-cli"), QStringList{"-j", "2"} + tunes);
    ASSERT_TRUE(cli.waitForStarted());
    const auto hanging = [&] {
        return QFile::exists(tunes[0] + ".hanging") && QFile::exists(tunes[1] + ".hanging");
    };
    for (int i = 0; i < 6000 && !hanging(); ++i)
        QThread::msleep(10);
    ASSERT_TRUE(hanging());
    const auto parent = static_cast<pid_t>(cli.processId());
    const std::vector<pid_t> workers = ChildrenOf(parent);
    orphans.Track(workers);
    EXPECT_EQ(workers.size(), 2u);
    ::kill(parent, SIGINT);
    for (const pid_t worker : workers)
        ::kill(worker, SIGINT);

    ASSERT_TRUE(cli.waitForFinished(60000));
    EXPECT_EQ(cli.exitStatus(), QProcess::NormalExit);
    EXPECT_EQ(cli.exitCode(), 130);
    EXPECT_TRUE(WaitEnded(workers));
    EXPECT_EQ(QDir(dir.filePath("list")).entryList(QDir::Files | QDir::Hidden),
              QStringList({"a.ptcop", "a.ptcop.hanging", "b.ptcop", "b.ptcop.hanging"}));
}

// A library that blocks every signal in its render and never returns from
// it: a stop signal still ends a tune streamed into standard output within 3
// seconds, its job killed after its grace time, with the status of the
// signal; what was streamed is the start of the stream that the library's
// whole render gives. Both stops run at once.
TEST_F(CliStop, StopSignalEndsAStreamStuckInTheLibrary) {
    QTemporaryDir program;
    ASSERT_TRUE(QFile::copy(CliPath(), program.filePath("puchiporo-cli")));
    ASSERT_TRUE(
        QFile::copy(CliPath().replace("-cli", "-worker"), program.filePath("puchiporo-worker")));
    const QStringList options{"--rate", "8820", "-o", "-"};
    ASSERT_FALSE(CopyTestLibrary("recording", program.path()).isEmpty());
    QProcess whole;
    whole.start(program.filePath("puchiporo-cli"),
                options + QStringList{Tune("list", "w.ptcop", 1)});
    ASSERT_TRUE(whole.waitForFinished(60000));
    ASSERT_EQ(whole.exitCode(), 0);
    const QByteArray wave = whole.readAllStandardOutput();
    ASSERT_TRUE(QFile::remove(program.filePath("pxtone.dll")));
    ASSERT_FALSE(CopyTestLibrary("recording_hanging_render", program.path()).isEmpty());

    const struct {
        const char* name;
        int signal;
        bool everyProcess;
        int exitCode;
    } cases[] = {
        {"SIGINT to every process, as Ctrl+C sends it", SIGINT, true, 130},
        {"SIGTERM, as at a logout", SIGTERM, false, 143},
    };
    constexpr size_t count = std::size(cases);
    QProcess cli[count];
    QString hanging[count];
    for (size_t i = 0; i < count; ++i) {
        const QString tune = Tune("list", QStringLiteral("%1.ptcop").arg(i), 1);
        hanging[i] = tune + ".hanging";
        cli[i].start(program.filePath("puchiporo-cli"), options + QStringList{tune});
        ASSERT_TRUE(cli[i].waitForStarted());
    }
    std::vector<pid_t> workers[count];
    for (size_t i = 0; i < count; ++i) {
        for (int tries = 0; tries < 6000 && !QFile::exists(hanging[i]); ++tries)
            QThread::msleep(10);
        ASSERT_TRUE(QFile::exists(hanging[i])) << cases[i].name;
        workers[i] = ChildrenOf(static_cast<pid_t>(cli[i].processId()));
        orphans.Track(workers[i]);
    }
    QElapsedTimer stopping;
    stopping.start();
    for (size_t i = 0; i < count; ++i) {
        ::kill(static_cast<pid_t>(cli[i].processId()), cases[i].signal);
        if (cases[i].everyProcess)
            for (const pid_t worker : workers[i])
                ::kill(worker, cases[i].signal);
    }

    for (size_t i = 0; i < count; ++i) {
        SCOPED_TRACE(cases[i].name);
        ASSERT_TRUE(cli[i].waitForFinished(60000));
        EXPECT_LT(stopping.elapsed(), 3000);
        EXPECT_EQ(cli[i].exitStatus(), QProcess::NormalExit);
        EXPECT_EQ(cli[i].exitCode(), cases[i].exitCode);
        EXPECT_TRUE(WaitEnded(workers[i]));
        // The header and the first chunk, written before the render hung.
        const QByteArray streamed = cli[i].readAllStandardOutput();
        EXPECT_GT(streamed.size(), 44);
        EXPECT_TRUE(wave.startsWith(streamed)) << streamed.size() << " bytes";
    }
}

// A reader of a stream that goes away mid-tune fails the stream's next
// write: the program ends with 1 and the system's reason, without rendering
// the rest of the tune.
TEST_F(CliStop, AStreamWhoseReaderGoesAwayFails) {
    const QString tune = Tune("pipe", "long.ptcop", 2000);
    int output[2];
    ASSERT_EQ(::pipe2(output, O_CLOEXEC), 0);
    QProcess cli;
    cli.setChildProcessModifier([&output] { ::dup2(output[1], STDOUT_FILENO); });
    cli.start(CliPath(), {"--rate", "8820", "--chunk", "100", "-o", "-", tune});
    ASSERT_TRUE(cli.waitForStarted());
    ::close(output[1]);
    char header[44];
    EXPECT_EQ(::read(output[0], header, sizeof header), ssize_t(sizeof header));
    ::close(output[0]);

    ASSERT_TRUE(cli.waitForFinished(60000));
    EXPECT_EQ(cli.exitStatus(), QProcess::NormalExit);
    EXPECT_EQ(cli.exitCode(), 1);
    const QString err = QString::fromUtf8(cli.readAllStandardError());
    EXPECT_TRUE(err.contains("「-」に出力できませんでした。（" +
                             QString::fromLocal8Bit(std::strerror(EPIPE)) + "）\n"))
        << err.toStdString();
}

} // namespace
