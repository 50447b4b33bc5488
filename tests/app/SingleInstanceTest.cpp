// One window per user and settings file. The window of these tests runs in
// this process; the other starts are copies of the real program in a folder
// of their own, whose settings file beside them is the one this window uses.
// Every process a test starts is ended by the test, by its own handle.
#include <gtest/gtest.h>

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QLocalSocket>
#include <QProcess>
#include <QTemporaryDir>
#include <QTest>

#include "app/SingleInstance.h"
#include "app/StartUp.h"
#include "support/FakeDialogs.h"
#include "support/QtPrinters.h"
#include "tools/TuneWriter.h"
#include "ui/uMain.h"

namespace {

constexpr int kProcessWaitMs = 30000;

class SingleInstanceTest : public ::testing::Test {
protected:
    void SetUp() override {
        ASSERT_TRUE(Folder.isValid());
        const QDir folder(Folder.path());
        ASSERT_TRUE(folder.mkpath(QStringLiteral("run")));
        ASSERT_TRUE(folder.mkpath(QStringLiteral("program")));
        ASSERT_TRUE(folder.mkpath(QStringLiteral("tunes")));
        QFile::setPermissions(folder.filePath(QStringLiteral("run")),
                              QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
        // The program and its library, copied: the copy's settings file is
        // its own, beside it.
        for (const char* name : {"puchiporo", "pxtone.dll"})
            ASSERT_TRUE(
                QFile::copy(QCoreApplication::applicationDirPath() + u'/' + QLatin1String(name),
                            ProgramFolder() + u'/' + QLatin1String(name)))
                << name;
        Environment.insert(QStringLiteral("XDG_RUNTIME_DIR"),
                           folder.filePath(QStringLiteral("run")));
        Environment.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("offscreen"));
        for (const char* name : {"a.ptcop", "b.pttune"})
            ASSERT_TRUE(TuneWriter().writeTo(Tune(name)));
    }

    QString ProgramFolder() const { return Folder.filePath(QStringLiteral("program")); }
    QString SettingsPath() const { return ProgramFolder() + QStringLiteral("/puchiporo.ini"); }
    QString Tune(const char* name) const {
        return Folder.filePath(QStringLiteral("tunes/") + QLatin1String(name));
    }

    // Starts the copy of the program with `arguments` in the tunes folder.
    void Start(QProcess& process, const QStringList& arguments) {
        process.setProcessEnvironment(Environment);
        process.setWorkingDirectory(Folder.filePath(QStringLiteral("tunes")));
        process.setProcessChannelMode(QProcess::ForwardedErrorChannel);
        process.start(ProgramFolder() + QStringLiteral("/puchiporo"), arguments);
        ASSERT_TRUE(process.waitForStarted());
    }

    // Waits, serving this process's events, until the process has ended;
    // ends it when it does not.
    static bool Ended(QProcess& process) {
        if (QTest::qWaitFor([&] { return process.state() == QProcess::NotRunning; },
                            kProcessWaitMs))
            return true;
        process.kill();
        process.waitForFinished();
        return false;
    }

    // Runs the program's start-up in this process for the copy's settings
    // file, as main() does, and calls `whileShown` while its window is shown.
    void RunWindow(const QStringList& arguments,
                   const std::function<void(TfrmSorvMain&)>& whileShown) {
        SingleInstance instance(SettingsPath(), Environment);
        ASSERT_FALSE(instance.HandOver(arguments, Folder.path()));
        ASSERT_TRUE(instance.IsServing());
        FakeDialogs dialogs;
        dialogs.onModal = [&](QDialog* window) { whileShown(*static_cast<TfrmSorvMain*>(window)); };
        ASSERT_EQ(RunProgram({QCoreApplication::applicationDirPath(), arguments, dialogs,
                              SettingsPath(), QString(),
                              [&](TfrmSorvMain& window) {
                                  instance.Serve([&window](const QStringList& paths) {
                                      window.OpenFromAnotherStart(paths);
                                  });
                              }}),
                  0);
        EXPECT_TRUE(dialogs.messages.empty());
    }

    QTemporaryDir Folder;
    QProcessEnvironment Environment = QProcessEnvironment::systemEnvironment();
};

// The second start names one tune by a path relative to its own folder and
// one that the window lists already, which the list keeps once.
TEST_F(SingleInstanceTest, ASecondStartHandsItsTunesToTheOpenWindowAndEnds) {
    RunWindow({Tune("a.ptcop")}, [&](TfrmSorvMain& window) {
        QProcess second;
        Start(second, {QStringLiteral("b.pttune"), Tune("a.ptcop")});
        ASSERT_TRUE(Ended(second)) << "the second start opened a window of its own";
        EXPECT_EQ(second.exitStatus(), QProcess::NormalExit);
        EXPECT_EQ(second.exitCode(), 0);
        EXPECT_EQ(window.fileList().entries(), (QStringList{Tune("a.ptcop"), Tune("b.pttune")}));
    });
}

TEST_F(SingleInstanceTest, ASocketLeftByAKilledWindowDoesNotBlockAStart) {
    QProcess killed;
    Start(killed, {});
    // Its window is open once its socket answers.
    const QString name = SingleInstance::ServerName(SettingsPath(), Environment);
    ASSERT_TRUE(QTest::qWaitFor(
        [&] {
            QLocalSocket probe;
            probe.connectToServer(name);
            return probe.waitForConnected(100);
        },
        kProcessWaitMs));
    killed.kill();
    ASSERT_TRUE(killed.waitForFinished());
    ASSERT_TRUE(QFile::exists(name)) << "the killed window left no socket behind";

    RunWindow({}, [&](TfrmSorvMain& window) {
        QProcess second;
        Start(second, {Tune("b.pttune")});
        ASSERT_TRUE(Ended(second));
        EXPECT_EQ(second.exitCode(), 0);
        EXPECT_EQ(window.fileList().entries(), QStringList{Tune("b.pttune")});
    });
}

// While a window serves, "/s" and another settings file run windows of their
// own; only another settings file serves starts of its own.
TEST_F(SingleInstanceTest, SlashSAndAnotherSettingsFileRunWindowsOfTheirOwn) {
    SingleInstance open(SettingsPath(), Environment);
    ASSERT_FALSE(open.HandOver({}, Folder.path()));
    ASSERT_TRUE(open.IsServing());
    QStringList received;
    open.Serve([&](const QStringList& paths) { received << paths; });

    const struct {
        const char* what;
        QString settingsPath;
        QStringList arguments;
        bool serving;
    } cases[] = {
        {"/s", SettingsPath(), {Tune("a.ptcop"), QStringLiteral("/s")}, false},
        {"another settings file",
         Folder.filePath(QStringLiteral("other/puchiporo.ini")),
         {Tune("a.ptcop")},
         true},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        SingleInstance start(c.settingsPath, Environment);
        EXPECT_FALSE(start.HandOver(c.arguments, Folder.path()));
        EXPECT_EQ(start.IsServing(), c.serving);
    }
    QCoreApplication::processEvents();
    EXPECT_TRUE(open.IsServing());
    EXPECT_TRUE(received.isEmpty());
}

} // namespace
