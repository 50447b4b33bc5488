// One window per user and settings file. The window of these tests runs in
// this process; the other starts are copies of the real program in a folder
// of their own, whose settings file beside them is the one this window uses,
// or the hand-over code driven here. A window that a test stops is a
// stand-in process (window/HandOverWindow.cpp), and other users' files are
// made by a child that takes on another user's id (root only).
// Every process a test starts is ended by the test, by its own handle.
#include <gtest/gtest.h>

#include <QCoreApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QListView>
#include <QProcess>
#include <QPushButton>
#include <QTemporaryDir>
#include <QTest>
#include <QtEndian>
#include <cerrno>
#include <csignal>
#include <functional>
#include <latch>
#include <poll.h>
#include <sys/file.h>
#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/un.h>
#include <sys/wait.h>
#include <thread>
#include <unistd.h>

#include "app/HandOverMessage.h"
#include "app/SingleInstance.h"
#include "app/StartUp.h"
#include "support/ChildProcesses.h"
#include "support/FakeDialogs.h"
#include "support/FileDrops.h"
#include "support/QtPrinters.h"
#include "support/RecordingLibrary.h"
#include "tools/TuneWriter.h"
#include "ui/uMain.h"

namespace {

constexpr int kProcessWaitMs = 30000;

// The user that the tests of other users' files take on: unused on Debian.
constexpr uid_t kOtherUser = 65534;

// A connection to the socket at `path`, made here without the program's
// code; -1 when none.
int ConnectTo(const QString& path) {
    const QByteArray bytes = QFile::encodeName(path);
    sockaddr_un address{};
    address.sun_family = AF_UNIX;
    if (bytes.size() >= qsizetype(sizeof address.sun_path))
        return -1;
    std::memcpy(address.sun_path, bytes.constData(), size_t(bytes.size()));
    const int fd = ::socket(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0);
    if (fd >= 0 && ::connect(fd, reinterpret_cast<const sockaddr*>(&address), sizeof address) == 0)
        return fd;
    if (fd >= 0)
        ::close(fd);
    return -1;
}

// The next byte from `fd` within a few seconds: -1 when the other end closed
// the connection, -2 when nothing came.
int NextByte(int fd) {
    pollfd entry{fd, POLLIN, 0};
    char byte = 0;
    if (::poll(&entry, 1, 5000) != 1)
        return -2;
    return ::recv(fd, &byte, 1, 0) == 1 ? byte : -1;
}

// A child process that runs as another user: `prepare` runs at once, and
// `finish`, whose number Finish() returns, when the test says so. Made by
// fork() and ended by its number.
class OtherUserProcess {
public:
    OtherUserProcess(const std::function<bool()>& prepare, const std::function<long()>& finish) {
        if (::pipe(ToChild) != 0 || ::pipe(FromChild) != 0)
            return;
        Pid = ::fork();
        if (Pid == 0) {
            char go = 0;
            const bool ready = ::setgid(kOtherUser) == 0 && ::setuid(kOtherUser) == 0 && prepare();
            const char word = ready ? 'y' : 'n';
            if (::write(FromChild[1], &word, 1) != 1 || !ready || ::read(ToChild[0], &go, 1) != 1)
                ::_exit(1);
            const long result = finish();
            ::_exit(::write(FromChild[1], &result, sizeof result) == sizeof result ? 0 : 1);
        }
        char word = 0;
        Ready = Pid > 0 && ::read(FromChild[0], &word, 1) == 1 && word == 'y';
    }
    ~OtherUserProcess() {
        if (Pid > 0) {
            ::kill(Pid, SIGKILL);
            ::waitpid(Pid, nullptr, 0);
        }
        for (int fd : {ToChild[0], ToChild[1], FromChild[0], FromChild[1]})
            if (fd >= 0)
                ::close(fd);
    }
    OtherUserProcess(const OtherUserProcess&) = delete;
    OtherUserProcess& operator=(const OtherUserProcess&) = delete;

    // Whether it runs as the other user and `prepare` succeeded.
    bool ready() const { return Ready; }

    long Finish() {
        long result = -1;
        const char go = 'g';
        if (::write(ToChild[1], &go, 1) != 1 ||
            ::read(FromChild[0], &result, sizeof result) != sizeof result)
            return -1;
        return result;
    }

private:
    pid_t Pid = -1;
    bool Ready = false;
    int ToChild[2] = {-1, -1};
    int FromChild[2] = {-1, -1};
};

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
        Start(process, arguments, Environment);
    }
    void Start(QProcess& process, const QStringList& arguments,
               const QProcessEnvironment& environment) {
        process.setProcessEnvironment(environment);
        process.setWorkingDirectory(Folder.filePath(QStringLiteral("tunes")));
        process.setProcessChannelMode(QProcess::ForwardedErrorChannel);
        process.start(ProgramFolder() + QStringLiteral("/puchiporo"), arguments);
        ASSERT_TRUE(process.waitForStarted());
    }

    // Starts the stand-in window for the copy's settings file, and waits
    // until it serves.
    void StartWindow(QProcess& window) {
        window.setProcessEnvironment(Environment);
        window.setProcessChannelMode(QProcess::ForwardedErrorChannel);
        window.start(QCoreApplication::applicationDirPath() + QStringLiteral("/handover_window"),
                     {SettingsPath()});
        ASSERT_TRUE(window.waitForStarted());
        ASSERT_TRUE(window.waitForReadyRead(kProcessWaitMs));
        ASSERT_EQ(window.readLine(), "serving\n");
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
    // The library is the one in `programFolder`.
    void RunWindow(const QStringList& arguments,
                   const std::function<void(TfrmSorvMain&)>& whileShown,
                   const QString& programFolder = QCoreApplication::applicationDirPath()) {
        SingleInstance instance(SettingsPath(), Environment);
        ASSERT_FALSE(instance.HandOver(arguments, Folder.path()));
        ASSERT_TRUE(instance.IsServing());
        FakeDialogs dialogs;
        dialogs.onModal = [&](QDialog* window) { whileShown(*static_cast<TfrmSorvMain*>(window)); };
        ASSERT_EQ(RunProgram({programFolder, arguments, dialogs, SettingsPath(), QString(),
                              [&](TfrmSorvMain& window) {
                                  instance.Serve([&window](const QStringList& paths) {
                                      window.OpenFromAnotherStart(paths);
                                  });
                              }}),
                  0);
        EXPECT_TRUE(dialogs.messages.empty());
    }

    // A folder of its own for the temporary folder of the starts, as /tmp is
    // (anyone may write there, and remove only their own), and the
    // environment of a start that has only it: no $XDG_RUNTIME_DIR.
    QProcessEnvironment WithTemporaryFolder(const QString& name) {
        const QString folder = Folder.filePath(name);
        EXPECT_TRUE(QDir().mkpath(folder));
        EXPECT_EQ(::chmod(QFile::encodeName(folder).constData(), 01777), 0);
        QProcessEnvironment environment = Environment;
        environment.remove(QStringLiteral("XDG_RUNTIME_DIR"));
        environment.insert(QStringLiteral("TMPDIR"), folder);
        return environment;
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

// While a worker of the window hangs in a library call, the window answers
// real events: a drop is refused, a second start is answered and its tune
// listed once the batch is over, and a key on 中止 or the close box stops
// the batch, killing the worker: the tune before it is saved, the hanging
// one is not, and no process or temporary file is left.
TEST_F(SingleInstanceTest, TheWindowAnswersWhileItsWorkerHangs) {
    QTemporaryDir library;
    ASSERT_TRUE(library.isValid());
    ASSERT_FALSE(CopyTestLibrary("recording_troubled_render", library.path()).isEmpty());
    const QString done = Tune("1-ok.ptcop");
    const QString hang = Tune("2-hang.ptcop");
    const QString late = Tune("late.ptcop");
    for (const QString& tune : {done, hang, late})
        ASSERT_TRUE(TuneWriter().writeTo(tune));
    const QDir tunes(Folder.filePath(QStringLiteral("tunes")));
    for (const bool closeBox : {false, true}) {
        SCOPED_TRACE(closeBox ? "the close box" : "Space on 中止");
        for (const QString& name : tunes.entryList({"*.wav", "*.hanging"}, QDir::Files))
            ASSERT_TRUE(QFile::remove(tunes.filePath(name)));
        RunWindow(
            {done, hang},
            [&](TfrmSorvMain& window) {
                window.show(); // the dialogs' seam shows nothing itself
                QTest::mouseClick(window.btnGo, Qt::LeftButton);
                ASSERT_TRUE(QTest::qWaitFor([&] { return QFile::exists(hang + ".hanging"); },
                                            kProcessWaitMs));
                EXPECT_FALSE(DropFiles(window.lbFiles->viewport(), {late}).dropped);
                QProcess second;
                Start(second, {late});
                ASSERT_TRUE(Ended(second)) << "the second start opened a window of its own";
                EXPECT_EQ(second.exitCode(), 0);
                if (closeBox) {
                    window.close();
                } else {
                    window.btnAbort->setFocus();
                    QTest::keyClick(window.btnAbort, Qt::Key_Space);
                }
                ASSERT_TRUE(
                    QTest::qWaitFor([&] { return !window.BatchUnderWay(); }, kProcessWaitMs));
                EXPECT_EQ(window.isVisible(), !closeBox);
                if (!closeBox) {
                    EXPECT_EQ(window.fileList().entries(), (QStringList{done, hang, late}));
                }
                window.close();
            },
            library.path());
        EXPECT_TRUE(QFile::exists(tunes.filePath("1-ok.wav")));
        EXPECT_FALSE(QFile::exists(tunes.filePath("2-hang.wav")));
        EXPECT_EQ(tunes.entryList({".puchiporo-*"}, QDir::Files | QDir::Hidden), QStringList());
        EXPECT_EQ(ChildrenOf(::getpid()), std::vector<pid_t>());
    }
}

TEST_F(SingleInstanceTest, ASocketLeftByAKilledWindowDoesNotBlockAStart) {
    QProcess killed;
    Start(killed, {});
    // Its window is open once its socket answers.
    const QString name = SingleInstance::ServerName(SettingsPath(), Environment);
    ASSERT_TRUE(QTest::qWaitFor(
        [&] {
            const int probe = ConnectTo(name);
            return probe >= 0 && ::close(probe) == 0;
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

// A start that hands over needs nothing else, no display either (many starts
// at once could exhaust its connections): it hands its tune to the open
// window all the same.
TEST_F(SingleInstanceTest, AStartWithoutADisplayHandsOver) {
    QProcessEnvironment noDisplay = Environment;
    for (const char* name : {"DISPLAY", "WAYLAND_DISPLAY", "QT_QPA_PLATFORM"})
        noDisplay.remove(QLatin1String(name));
    RunWindow({}, [&](TfrmSorvMain& window) {
        QProcess second;
        Start(second, {QStringLiteral("b.pttune")}, noDisplay);
        ASSERT_TRUE(Ended(second));
        EXPECT_EQ(second.exitCode(), 0);
        EXPECT_EQ(window.fileList().entries(), QStringList{Tune("b.pttune")});
    });
}

// Many starts at once (a folder's tunes opened together) while no window is
// open: one of them takes the socket, and the tune of every other one
// reaches it, once.
TEST_F(SingleInstanceTest, StartsAtOnceHandEveryTuneToOneWindowOnce) {
    constexpr int kStarts = 250;
    std::vector<std::unique_ptr<SingleInstance>> starts;
    QStringList tunes;
    for (int i = 0; i < kStarts; ++i) {
        // Time enough for a machine under load: what counts here is where the
        // tunes go.
        starts.push_back(std::make_unique<SingleInstance>(SettingsPath(), Environment,
                                                          std::chrono::seconds(20)));
        tunes << Folder.filePath(QStringLiteral("tunes/%1.ptcop").arg(i));
    }
    std::vector<char> handed(kStarts);
    std::latch together(kStarts);
    std::vector<std::thread> threads;
    for (int i = 0; i < kStarts; ++i)
        threads.emplace_back([&, i] {
            together.arrive_and_wait();
            handed[size_t(i)] = starts[size_t(i)]->HandOver({tunes[i]}, Folder.path());
        });
    for (std::thread& thread : threads)
        thread.join();

    const auto serving = std::find_if(starts.begin(), starts.end(),
                                      [](const auto& start) { return start->IsServing(); });
    ASSERT_NE(serving, starts.end());
    const qsizetype window = serving - starts.begin();
    QStringList expected;
    for (int i = 0; i < kStarts; ++i) {
        EXPECT_EQ(bool(handed[size_t(i)]), i != window) << i;
        EXPECT_EQ(starts[size_t(i)]->IsServing(), i == window) << i;
        if (i != window)
            expected << tunes[i];
    }
    QStringList received;
    (*serving)->Serve([&](const QStringList& paths) { received << paths; });
    EXPECT_TRUE(
        QTest::qWaitFor([&] { return received.size() >= expected.size(); }, kProcessWaitMs));
    received.sort();
    expected.sort();
    EXPECT_EQ(received, expected);
}

// A window that does not answer (it is stopped) is left alone: a start runs
// its own window after the short wait, the stopped one keeps its socket, and
// the files that the start gave up handing over never reach it when it goes
// on.
TEST_F(SingleInstanceTest, AStoppedWindowKeepsItsSocketAndNeverGetsTheFilesOfAStartThatGaveUp) {
    QProcess window;
    StartWindow(window);
    const QString name = SingleInstance::ServerName(SettingsPath(), Environment);
    struct stat before {};
    ASSERT_EQ(::lstat(QFile::encodeName(name).constData(), &before), 0);

    ASSERT_EQ(::kill(pid_t(window.processId()), SIGSTOP), 0);
    for (int i = 0; i < 3; ++i) {
        SingleInstance start(SettingsPath(), Environment, std::chrono::milliseconds(300));
        EXPECT_FALSE(start.HandOver({Tune("a.ptcop")}, Folder.path()));
        EXPECT_FALSE(start.IsServing());
    }
    struct stat after {};
    EXPECT_EQ(::lstat(QFile::encodeName(name).constData(), &after), 0);
    EXPECT_EQ(after.st_ino, before.st_ino) << "the stopped window's socket was replaced";
    ASSERT_EQ(::kill(pid_t(window.processId()), SIGCONT), 0);

    SingleInstance later(SettingsPath(), Environment);
    EXPECT_TRUE(later.HandOver({Tune("b.pttune")}, Folder.path()));
    QStringList received;
    while (!received.contains(Tune("b.pttune")) && window.waitForReadyRead(kProcessWaitMs))
        while (window.canReadLine())
            received << QString::fromLocal8Bit(window.readLine()).chopped(1);
    EXPECT_EQ(received, QStringList{Tune("b.pttune")});
    window.kill();
    window.waitForFinished();
}

// What the window's end does with what arrives: a message longer than any
// command line is refused at its length, and the connection dropped; a
// message in pieces is answered once it is whole, and its files taken only on
// the start's word.
TEST_F(SingleInstanceTest, TheWindowDropsAnOversizedMessageAndReadsOneInPieces) {
    SingleInstance open(SettingsPath(), Environment);
    ASSERT_FALSE(open.HandOver({}, Folder.path()));
    QStringList received;
    open.Serve([&](const QStringList& paths) { received << paths; });
    const QString name = SingleInstance::ServerName(SettingsPath(), Environment);

    const int oversized = ConnectTo(name);
    ASSERT_GE(oversized, 0);
    char length[4];
    qToBigEndian(quint32(HandOverTextLimit) + 1, length);
    ASSERT_EQ(::send(oversized, length, sizeof length, MSG_NOSIGNAL), 4);
    EXPECT_EQ(NextByte(oversized), -1);
    ::close(oversized);

    const int pieces = ConnectTo(name);
    ASSERT_GE(pieces, 0);
    const QByteArray message = *HandOverMessage({Tune("a.ptcop")});
    for (const QByteArray& piece : {message.first(3), message.sliced(3, 5), message.sliced(8)}) {
        pollfd entry{pieces, POLLIN, 0};
        EXPECT_EQ(::poll(&entry, 1, 50), 0) << "answered before the message was whole";
        ASSERT_EQ(::send(pieces, piece.constData(), size_t(piece.size()), MSG_NOSIGNAL),
                  piece.size());
    }
    EXPECT_EQ(NextByte(pieces), '+');
    QCoreApplication::processEvents();
    EXPECT_TRUE(received.isEmpty()) << "taken before the start's word";
    ASSERT_EQ(::send(pieces, "!", 1, MSG_NOSIGNAL), 1);
    ::close(pieces);
    EXPECT_TRUE(QTest::qWaitFor([&] { return !received.isEmpty(); }, kProcessWaitMs));
    EXPECT_EQ(received, QStringList{Tune("a.ptcop")});

    SingleInstance start(SettingsPath(), Environment);
    EXPECT_TRUE(start.HandOver({Tune("b.pttune")}, Folder.path()));
    EXPECT_TRUE(QTest::qWaitFor([&] { return received.size() == 2; }, kProcessWaitMs));
    EXPECT_EQ(received, (QStringList{Tune("a.ptcop"), Tune("b.pttune")}));
}

// Without $XDG_RUNTIME_DIR the socket is in a folder of the temporary folder
// that the start makes, for the user alone. One that is a link, is open to
// others or is another user's is not used: the start runs its own window
// without serving and puts nothing there; a $XDG_RUNTIME_DIR open to others
// gives way to the temporary folder's.
TEST_F(SingleInstanceTest, OnlyAFolderForTheUserAloneHoldsTheSocket) {
    const QString own = QStringLiteral("puchiporo-%1").arg(::geteuid());
    const struct {
        const char* what;
        std::function<void(const QString& temporary, QProcessEnvironment&)> plant;
        bool serving;
    } cases[] = {
        {"made here", [](const QString&, QProcessEnvironment&) {}, true},
        {"a link to a folder of the user's",
         [&](const QString& temporary, QProcessEnvironment&) {
             QDir(temporary).mkdir(QStringLiteral("elsewhere"),
                                   QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
             QFile::link(QStringLiteral("elsewhere"), QDir(temporary).filePath(own));
         },
         false},
        {"open to its group",
         [&](const QString& temporary, QProcessEnvironment&) {
             QDir(temporary).mkdir(own);
             ::chmod(QFile::encodeName(QDir(temporary).filePath(own)).constData(), 0770);
         },
         false},
        {"open to others",
         [&](const QString& temporary, QProcessEnvironment&) {
             QDir(temporary).mkdir(own);
             ::chmod(QFile::encodeName(QDir(temporary).filePath(own)).constData(), 0707);
         },
         false},
        {"another user's",
         [&](const QString& temporary, QProcessEnvironment&) {
             QDir(temporary).mkdir(own);
             ::chmod(QFile::encodeName(QDir(temporary).filePath(own)).constData(), 0700);
             if (::chown(QFile::encodeName(QDir(temporary).filePath(own)).constData(), kOtherUser,
                         kOtherUser) != 0)
                 QDir(temporary).rmdir(own); // not root: nothing to plant
         },
         false},
        {"$XDG_RUNTIME_DIR open to others",
         [&](const QString& temporary, QProcessEnvironment& environment) {
             QDir(temporary).mkdir(QStringLiteral("runtime"));
             ::chmod(
                 QFile::encodeName(QDir(temporary).filePath(QStringLiteral("runtime"))).constData(),
                 0777);
             environment.insert(QStringLiteral("XDG_RUNTIME_DIR"),
                                QDir(temporary).filePath(QStringLiteral("runtime")));
         },
         true},
    };
    int number = 0;
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        const QString temporary = Folder.filePath(QStringLiteral("temporary%1").arg(++number));
        QProcessEnvironment environment = WithTemporaryFolder(QFileInfo(temporary).fileName());
        c.plant(temporary, environment);
        if (!QFileInfo::exists(QDir(temporary).filePath(own)) && !c.serving) {
            std::cout << "[  SKIPPED ] " << c.what << ": needs root\n";
            continue;
        }
        SingleInstance start(SettingsPath(), environment);
        EXPECT_FALSE(start.HandOver({Tune("a.ptcop")}, Folder.path()));
        EXPECT_EQ(start.IsServing(), c.serving);
        const QString socket = SingleInstance::ServerName(SettingsPath(), environment);
        EXPECT_EQ(QFileInfo(socket).path(), QDir(temporary).filePath(own));
        EXPECT_EQ(QFileInfo::exists(socket), c.serving);
        for (const char* planted : {"elsewhere", "runtime"})
            EXPECT_TRUE(QDir(QDir(temporary).filePath(QLatin1String(planted))).isEmpty());
        if (!c.serving) {
            EXPECT_TRUE(QDir(QDir(temporary).filePath(own)).isEmpty());
        }
    }
}

// A server that listens and a lock that is held, both another user's: left
// in the temporary folder under the name that the socket once had there, as
// anyone could, or as the user's own folder or in it, as root could. A start
// waits for neither, sends them nothing and leaves them where they are; it
// serves from its own folder where it can.
TEST_F(SingleInstanceTest, ASocketAndALockOfAnotherUserAreNeverUsed) {
    // The other user must reach its folders below this one.
    ASSERT_EQ(::chmod(QFile::encodeName(Folder.path()).constData(), 0711), 0);
    const struct {
        const char* what;
        // Where the planted folder, socket and lock go in the temporary
        // folder: %1 is the socket's name, %2 the start's own folder.
        const char* folderTo;
        const char* socketTo;
        const char* lockTo;
        bool serving;
    } cases[] = {
        {"the name it once had in the temporary folder", nullptr, "%1", "%1.lock", true},
        {"another user's folder", "%2", nullptr, nullptr, false},
        {"a socket in the user's folder", nullptr, "%2/%1", nullptr, false},
        {"a lock in the user's folder", nullptr, nullptr, "%2/%1.lock", false},
    };
    int number = 0;
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        const QString temporary = QStringLiteral("planted%1").arg(++number);
        const QProcessEnvironment environment = WithTemporaryFolder(temporary);
        const QString socket = SingleInstance::ServerName(SettingsPath(), environment);
        const QDir folder(Folder.filePath(temporary));
        const auto at = [&](const char* where) {
            return folder.filePath(
                QString::fromLatin1(where)
                    .replace(QLatin1String("%1"), QFileInfo(socket).fileName())
                    .replace(QLatin1String("%2"), QFileInfo(socket).dir().dirName()));
        };
        // The other user makes both in a folder of its own.
        const QByteArray planted = QFile::encodeName(folder.filePath(QStringLiteral("planted")));
        const QByteArray socketPath =
            planted + '/' + QFile::encodeName(QFileInfo(socket).fileName());
        const QByteArray lockPath = socketPath + ".lock";
        int server = -1;
        OtherUserProcess other(
            [&] {
                sockaddr_un address{};
                address.sun_family = AF_UNIX;
                std::memcpy(address.sun_path, socketPath.constData(), size_t(socketPath.size()));
                server = ::socket(AF_UNIX, SOCK_STREAM | SOCK_NONBLOCK, 0);
                if (::mkdir(planted.constData(), 0700) != 0 ||
                    ::bind(server, reinterpret_cast<const sockaddr*>(&address), sizeof address) !=
                        0 ||
                    ::listen(server, 16) != 0)
                    return false;
                const int lock = ::open(lockPath.constData(), O_RDWR | O_CREAT, 0600);
                return lock >= 0 && ::flock(lock, LOCK_EX) == 0;
            },
            [&] {
                // The bytes that reached the planted server.
                long received = 0;
                char buffer[4096];
                for (int client; (client = ::accept(server, nullptr, nullptr)) >= 0;
                     ::close(client))
                    for (ssize_t size;
                         (size = ::recv(client, buffer, sizeof buffer, MSG_DONTWAIT)) > 0;)
                        received += size;
                return received;
            });
        if (!other.ready())
            GTEST_SKIP() << "no process of another user can be made here";
        QStringList left; // what the other user left, where
        if (c.socketTo || c.lockTo)
            folder.mkdir(QFileInfo(socket).dir().dirName(),
                         QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
        for (const auto& [from, to] : {std::pair{QFile::decodeName(planted), c.folderTo},
                                       std::pair{QFile::decodeName(socketPath), c.socketTo},
                                       std::pair{QFile::decodeName(lockPath), c.lockTo}})
            if (to) {
                ASSERT_TRUE(QFile::rename(from, at(to))) << to;
                left << at(to);
            }

        QElapsedTimer timer;
        timer.start();
        {
            SingleInstance start(SettingsPath(), environment, std::chrono::seconds(20));
            EXPECT_FALSE(start.HandOver({Tune("a.ptcop")}, Folder.path()));
            EXPECT_EQ(start.IsServing(), c.serving);
        }
        EXPECT_LT(timer.elapsed(), 10000) << "the start waited for the other user";
        for (const QString& path : left) {
            struct stat info {};
            EXPECT_EQ(::lstat(QFile::encodeName(path).constData(), &info), 0) << path.toStdString();
            EXPECT_EQ(info.st_uid, kOtherUser) << path.toStdString();
        }
        EXPECT_EQ(other.Finish(), 0) << "the start sent the other user's server something";
    }
}

// The window's end makes sure of each start as the start does of the window:
// a process of another user that reaches its socket (here the folders are
// opened for it) is dropped before it is answered.
TEST_F(SingleInstanceTest, TheWindowAnswersNoOtherUser) {
    SingleInstance open(SettingsPath(), Environment);
    ASSERT_FALSE(open.HandOver({}, Folder.path()));
    QStringList received;
    open.Serve([&](const QStringList& paths) { received << paths; });
    const QByteArray socket =
        QFile::encodeName(SingleInstance::ServerName(SettingsPath(), Environment));
    for (const QString& folder : {Folder.path(), Folder.filePath(QStringLiteral("run"))})
        ASSERT_EQ(::chmod(QFile::encodeName(folder).constData(), 0711), 0);
    ASSERT_EQ(::chmod(socket.constData(), 0777), 0);

    const QByteArray message = *HandOverMessage({Tune("a.ptcop")});
    OtherUserProcess other([] { return true; },
                           [&] {
                               const int fd = ConnectTo(QFile::decodeName(socket));
                               if (fd < 0)
                                   return -3L;
                               // Dropped before the message went out: the
                               // send finds the connection closed.
                               if (::send(fd, message.constData(), size_t(message.size()),
                                          MSG_NOSIGNAL) != message.size())
                                   return errno == EPIPE || errno == ECONNRESET ? -1L : -3L;
                               return long(NextByte(fd));
                           });
    if (!other.ready())
        GTEST_SKIP() << "no process of another user can be made here";
    EXPECT_EQ(other.Finish(), -1) << "not dropped at once";
    QCoreApplication::processEvents();
    EXPECT_TRUE(received.isEmpty());
}

} // namespace
