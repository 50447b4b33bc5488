// The window stopped by a signal in the middle of the batch that "/s" started:
// the tune under way is saved as an abort saves it and the program ends with
// status 1, leaving no temporary file; a library call that never returns ends
// within the grace time.
#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QProcess>
#include <QTemporaryDir>
#include <QThread>
#include <csignal>
#include <gtest/gtest.h>

#include "app/StartUp.h"
#include "support/ChildProcesses.h"
#include "support/FakeDialogs.h"
#include "support/WaveReader.h"
#include "tools/TuneWriter.h"

namespace {

// The program's temporary files in `folder`.
QStringList TemporaryFiles(const QString& folder) {
    return QDir(folder).entryList({".puchiporo-*"}, QDir::Files | QDir::Hidden | QDir::System);
}

// A copy of the program beside `library`, in a folder of its own, so that it
// keeps its own settings and is a program of its own.
class ProgramCopy {
public:
    explicit ProgramCopy(const QString& library) {
        EXPECT_TRUE(QFile::copy(QCoreApplication::applicationDirPath() + "/puchiporo", Path()));
        EXPECT_TRUE(QFile::copy(QCoreApplication::applicationDirPath() + "/puchiporo-worker",
                                Folder.filePath("puchiporo-worker")));
        EXPECT_TRUE(QFile::copy(library, Folder.filePath("pxtone.dll")));
    }
    QString Path() const { return Folder.filePath("puchiporo"); }

private:
    QTemporaryDir Folder;
};

// A tune of `measures` measures of 4 beats at 120 bpm.
QString Tune(const QTemporaryDir& dir, const QString& name, uint32_t measures) {
    TuneWriter tune;
    tune.last = measures * 4 * 480;
    EXPECT_TRUE(tune.writeTo(dir.filePath(name)));
    return dir.filePath(name);
}

TEST(WindowStop, EveryStopLeavesNoTemporaryFile) {
    const struct {
        const char* name;
        int signal;
    } cases[] = {
        {"SIGTERM, as at a logout", SIGTERM},
        {"SIGHUP", SIGHUP},
        {"SIGINT", SIGINT},
        {"SIGKILL", SIGKILL},
    };
    const ProgramCopy program(QCoreApplication::applicationDirPath() + "/pxtone.dll");
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        QTemporaryDir tunes;
        const QString tune = Tune(tunes, "long.ptcop", 2000);
        QProcess window;
        window.start(program.Path(), {tune, "/s"});
        ASSERT_TRUE(window.waitForStarted());
        // The render runs in a worker process of the window's.
        const pid_t worker = RenderingProcess(tunes.path());
        char state = 0;
        pid_t parent = 0;
        ASSERT_TRUE(ProcessState(worker, state, parent));
        ASSERT_EQ(parent, static_cast<pid_t>(window.processId()));
        ::kill(static_cast<pid_t>(window.processId()), c.signal);
        ASSERT_TRUE(window.waitForFinished(60000));

        if (c.signal == SIGKILL) {
            EXPECT_EQ(window.exitStatus(), QProcess::CrashExit);
            // The worker ends with the window, removing its file.
            for (int i = 0; i < 2000 && ProcessState(worker, state, parent); ++i)
                QThread::msleep(5);
            EXPECT_FALSE(ProcessState(worker, state, parent));
            EXPECT_EQ(TemporaryFiles(tunes.path()), QStringList());
            // The next conversion into the folder works as ever.
            FakeDialogs dialogs;
            EXPECT_EQ(RunProgram({QCoreApplication::applicationDirPath(),
                                  {Tune(tunes, "short.ptcop", 1), "/s"},
                                  dialogs,
                                  tunes.filePath("puchiporo.ini"),
                                  tunes.filePath("puchiporo.log")}),
                      0);
            EXPECT_TRUE(ReadWave(tunes.filePath("short.wav")).has_value());
        } else {
            EXPECT_EQ(window.exitStatus(), QProcess::NormalExit);
            EXPECT_EQ(window.exitCode(), 1);
            EXPECT_TRUE(ReadWave(tunes.filePath("long.wav")).has_value());
        }
        EXPECT_EQ(TemporaryFiles(tunes.path()), QStringList());
    }
}

// The library's load never returns, stop signals or not: the window cannot
// abort the call, and the program ends after its grace time.
TEST(WindowStop, InterruptEndsABatchStuckInTheLibrary) {
    const ProgramCopy program(QCoreApplication::applicationDirPath() +
                              "/testlibs/recording_hanging_load.dll");
    QTemporaryDir tunes;
    const QString tune = Tune(tunes, "a.ptcop", 1);
    QProcess window;
    window.start(program.Path(), {tune, "/s"});
    ASSERT_TRUE(window.waitForStarted());
    for (int i = 0; i < 6000 && !QFile::exists(tune + ".hanging"); ++i)
        QThread::msleep(10);
    ASSERT_TRUE(QFile::exists(tune + ".hanging"));
    ::kill(static_cast<pid_t>(window.processId()), SIGINT);

    ASSERT_TRUE(window.waitForFinished(60000));
    EXPECT_EQ(window.exitStatus(), QProcess::NormalExit);
    EXPECT_EQ(window.exitCode(), 1);
    EXPECT_EQ(QDir(tunes.path()).entryList(QDir::Files | QDir::Hidden),
              QStringList({"a.ptcop", "a.ptcop.hanging"}));
}

} // namespace
