// Start-up end to end: a temporary program folder, a recording library as
// "pxtone.dll", scripted dialogs. What the library saw shows the order of
// readying, batch, modal run and teardown.
#include <gtest/gtest.h>

#include <QApplication>
#include <QFile>
#include <QFileInfo>
#include <QHelpEvent>
#include <QListWidget>
#include <QPushButton>
#include <QStyle>
#include <QTemporaryDir>
#include <QToolTip>
#include <QTreeWidget>

#include "app/StartUp.h"
#include "support/FakeDialogs.h"
#include "support/QtPrinters.h"
#include "support/RecordingLibrary.h"
#include "synth/PxtoneUnit.h"
#include "ui/uMain.h"

namespace {

// The folder request's title is compared whole with this, so the "\r\n" break counts as much as
// the words.
const QString kFolderTitle =
    QStringLiteral("DLLが見つかりませんでした。ピストンコラージュまたはピストンプレイヤーが\r\n"
                   "インストールされているディレクトリを指定してください。");
const QString kNotFoundMessage =
    QStringLiteral("このソフトを使用するには \"pxtone.dll\" が必要です。\r\n"
                   "（ピストンコラージュまたはピストンプレイヤーに入っています）");
const QString kUnsupportedMessage = QStringLiteral("\"pxtone.dll\" は、対応していないDLLです。");

// The order is part of the expectation. These three entries end the log of a normal run and are
// the whole log of a library that was refused before being readied.
const QStringList kTeardown = {QStringLiteral("pxtone_Tune_IsStreaming()"),
                               QStringLiteral("pxtone_Tune_Release()"),
                               QStringLiteral("pxtone_Release()")};

// The handle is part of the expected text, so a match shows that the library was readied with the
// very window that later ran modally. Build it after Run(), which is when Modal.window is known.
QString ReadyCall(const void* window) {
    return QStringLiteral("pxtone_Ready(%1,2,44100,16,0.1,-1,0x0)").arg(RecordedHandle(window));
}

// What the window and the library looked like while the window ran modally.
struct ModalRun {
    // Serves as an identity only: after Run() the tests compare or print the pointer and never
    // call through it.
    QDialog* window = nullptr;
    QString libraryPath;
    QString title;
    bool autoStart = false;
    bool acceptsDrops = false;
    // Stays -1 when the tree has no current node, so an expected 0 cannot come from a missing one.
    int page = -1; // the page of the current navigation node
    bool goEnabled = false;
    QStringList files;
    // A copy of the log taken during the modal run; empty if Run() was given no library.
    QStringList calls;
    bool outputThere = false; // OutputToWatch exists
};

// Each test prepares Program, Dialogs and OutputToWatch first, then calls Run(), then checks Modal
// for the state during the modal run and Dialogs or the library's log for the run as a whole.
class StartUpTest : public ::testing::Test {
protected:
    // A fatal failure here makes GoogleTest skip the test body, so no test runs without its
    // folder.
    void SetUp() override { ASSERT_TRUE(Program.isValid()); }

    // Runs the program; `library` (if any) is the recording library whose
    // calls are captured during the modal run.
    int Run(const QStringList& arguments, const RecordingLibrary* library = nullptr) {
        // Called from inside RunProgram while the window is up. Reading the same things after
        // Run() would be too late, as teardown has been logged by then.
        Dialogs.onModal = [this, library](QDialog* window) {
            auto* main = static_cast<TfrmSorvMain*>(window);
            Modal.window = window;
            Modal.libraryPath = main->Binding()->LibraryPath;
            Modal.title = window->windowTitle();
            Modal.autoStart = main->autoStart();
            Modal.acceptsDrops = main->acceptDrops();
            if (const QTreeWidgetItem* node = main->tvScreen->currentItem())
                Modal.page = node->data(0, TfrmSorvMain::PageIndexRole).toInt();
            Modal.goEnabled = main->btnGo->isEnabled();
            Modal.files = main->fileList().entries();
            if (library)
                Modal.calls = library->log();
            // Looked up here and not after Run(), so that a file written only once the window has
            // run does not count.
            Modal.outputThere = !OutputToWatch.isEmpty() && QFileInfo::exists(OutputToWatch);
        };
        // Settings and log paths lie in this test's own temporary folder, so nothing carries over
        // from one test to the next.
        return RunProgram({Program.path(), arguments, Dialogs,
                           Program.filePath(QStringLiteral("puchiporo.ini")),
                           Program.filePath(QStringLiteral("puchiporo.log"))});
    }

    QTemporaryDir Program;
    FakeDialogs Dialogs;
    ModalRun Modal;
    // Set it before Run(); while it is empty, outputThere stays false.
    QString OutputToWatch;
};

TEST_F(StartUpTest, LibraryBesideTheProgramIsReadiedOnceRunModallyAndTornDown) {
    RecordingLibrary library(CopyTestLibrary(QStringLiteral("recording"), Program.path()));
    ASSERT_TRUE(library.isLoaded());

    EXPECT_EQ(Run({}, &library), 0);

    EXPECT_TRUE(Dialogs.folderRequests.empty());
    EXPECT_TRUE(Dialogs.messages.empty());
    ASSERT_EQ(Dialogs.modalWindows.size(), 1u);
    EXPECT_EQ(Dialogs.modalWindows[0], Modal.window);
    // Found beside the program, the library goes by its bare name; one from a chosen folder has
    // its full path.
    EXPECT_EQ(Modal.libraryPath, QStringLiteral("pxtone.dll"));
    EXPECT_EQ(Modal.title, QStringLiteral("ぷちぽろ"));
    EXPECT_TRUE(Modal.acceptsDrops);
    EXPECT_EQ(Modal.page, 0);
    EXPECT_FALSE(Modal.goEnabled) << "empty list";
    EXPECT_EQ(Modal.calls, QStringList{ReadyCall(Modal.window)});
    // The whole log is compared, four entries in all, so a second readying or any extra call would
    // fail. With the check above, it places teardown after the modal run.
    EXPECT_EQ(library.log(), QStringList{ReadyCall(Modal.window)} + kTeardown);
}

TEST_F(StartUpTest, MissingLibraryIsAskedForAndLoadedByItsFullPath) {
    QTemporaryDir chosen;
    ASSERT_TRUE(chosen.isValid());
    RecordingLibrary library(CopyTestLibrary(QStringLiteral("recording"), chosen.path()));
    ASSERT_TRUE(library.isLoaded());
    // A single answer is enough: the library is in that folder, so a second request would fail the
    // size check below.
    Dialogs.folderAnswers = {chosen.path()};

    EXPECT_EQ(Run({}, &library), 0);

    ASSERT_EQ(Dialogs.folderRequests.size(), 1u);
    EXPECT_EQ(Dialogs.folderRequests[0].title, kFolderTitle);
    EXPECT_EQ(Dialogs.folderRequests[0].startFolder, Program.path());
    EXPECT_EQ(Modal.libraryPath, chosen.path() + QStringLiteral("/pxtone.dll"));
    EXPECT_EQ(Modal.calls, QStringList{ReadyCall(Modal.window)});
}

TEST_F(StartUpTest, CancelAfterAFolderWithoutTheLibraryShowsTheFirstMessageAndNoWindow) {
    QTemporaryDir empty;
    ASSERT_TRUE(empty.isValid());
    // The one answer leads to a folder without the library, so a second request follows, starting
    // from that folder. It finds no answer left and counts as cancelled.
    Dialogs.folderAnswers = {empty.path()}; // then cancelled

    EXPECT_EQ(Run({}), 1);

    ASSERT_EQ(Dialogs.folderRequests.size(), 2u);
    EXPECT_EQ(Dialogs.folderRequests[1].title, kFolderTitle);
    EXPECT_EQ(Dialogs.folderRequests[1].startFolder, empty.path());
    ASSERT_EQ(Dialogs.messages.size(), 1u);
    EXPECT_EQ(Dialogs.messages[0].text, kNotFoundMessage);
    EXPECT_EQ(Dialogs.messages[0].caption, QString());
    EXPECT_EQ(Dialogs.messages[0].icon, MessageIcon::Exclamation);
    EXPECT_EQ(Dialogs.messages[0].owner, nullptr);
    EXPECT_TRUE(Dialogs.modalWindows.empty());
}

TEST_F(StartUpTest, LibraryLackingANameShowsTheSecondMessageAndIsNeverReadied) {
    RecordingLibrary library(
        CopyTestLibrary(QStringLiteral("recording_no_quality"), Program.path()));
    ASSERT_TRUE(library.isLoaded());

    EXPECT_EQ(Run({}), 1);

    ASSERT_EQ(Dialogs.messages.size(), 1u);
    EXPECT_EQ(Dialogs.messages[0].text, kUnsupportedMessage);
    EXPECT_EQ(Dialogs.messages[0].caption, QString());
    EXPECT_EQ(Dialogs.messages[0].icon, MessageIcon::Exclamation);
    EXPECT_EQ(Dialogs.messages[0].owner, nullptr);
    EXPECT_TRUE(Dialogs.modalWindows.empty());
    // Teardown is logged even though no window ran, and no pxtone_Ready entry comes before it.
    EXPECT_EQ(library.log(), kTeardown);
}

TEST_F(StartUpTest, CommandLineFillsTheListInOrderAndOnlyExactSlashSStartsABatch) {
    RecordingLibrary library(CopyTestLibrary(QStringLiteral("recording"), Program.path()));
    QTemporaryDir tunes;
    ASSERT_TRUE(tunes.isValid());
    // "b" is passed before "a", so a list sorted by name would fail the order check.
    const QString first = tunes.filePath(QStringLiteral("b.ptcop"));
    const QString second = tunes.filePath(QStringLiteral("a.pttune"));
    for (const QString& path : {first, second}) {
        QFile file(path);
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    }

    EXPECT_EQ(Run({first, QStringLiteral("/S"), second}, &library), 0);

    EXPECT_FALSE(Modal.autoStart);
    // "/S" neither starts a batch nor ends up in the list as a file.
    EXPECT_EQ(Modal.files, (QStringList{first, second}));
    EXPECT_TRUE(Modal.goEnabled) << "controls enabled for the list the command line made";
    EXPECT_EQ(Modal.calls, QStringList{ReadyCall(Modal.window)});
}

TEST_F(StartUpTest, SlashSConvertsTheListAfterReadyingAndBeforeTheWindowRuns) {
    RecordingLibrary library(CopyTestLibrary(QStringLiteral("recording"), Program.path()));
    library.setTune({4, 120.0f, 480, 1, 1, 0, "tune"});
    QTemporaryDir tunes;
    ASSERT_TRUE(tunes.isValid());
    const QString tune = tunes.filePath(QStringLiteral("t.ptcop"));
    QFile file(tune);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    // Closed by hand because this QFile lives until the test ends and would otherwise hold the
    // tune open during the run.
    file.close();

    OutputToWatch = tunes.filePath(QStringLiteral("t.wav"));
    EXPECT_EQ(Run({QStringLiteral("/s"), tune}, &library), 0);

    // The tune renders in a worker process, with a library of its own.
    EXPECT_TRUE(Modal.autoStart);
    // Later calls are allowed, so only a minimum is asked for; the fatal check also guards the
    // index below.
    ASSERT_GE(Modal.calls.size(), 1);
    EXPECT_EQ(Modal.calls[0], ReadyCall(Modal.window));
    // Counted over the whole run: the batch does not ready this process's library a second time.
    EXPECT_EQ(library.calls(QStringLiteral("pxtone_Ready(")).size(), 1);
    EXPECT_TRUE(Modal.outputThere) << "converted before the modal run";
}

TEST_F(StartUpTest, ApplicationGetsItsTitleAndHintTiming) {
    // With no folder answer scripted, the run ends without a window. What it set on the
    // application outlasts it and can be read below.
    Run({}); // no library: the timing is set up before the library is looked for

    EXPECT_EQ(QApplication::applicationDisplayName(), QStringLiteral("ぷちぽろ"));
    EXPECT_EQ(QApplication::style()->styleHint(QStyle::SH_ToolTip_WakeUpDelay), 200);
    EXPECT_EQ(QApplication::style()->styleHint(QStyle::SH_ToolTip_FallAsleepDelay), 0);

    // A plain widget made after the run starts with Qt's default duration of -1, so the 10000 ms
    // below is set while the tooltip event is being delivered.
    QWidget control;
    control.setToolTip(QStringLiteral("hint"));
    QHelpEvent event(QEvent::ToolTip, QPoint(1, 1), QPoint(1, 1));
    QApplication::sendEvent(&control, &event);
    EXPECT_EQ(control.toolTipDuration(), 10000);
    QToolTip::hideText();
}

// Changes the environment of the whole test process, so the old values are saved first and put
// back at the end.
TEST(DisplayAvailable, NeedsADisplayOrAPlatform) {
    const char* names[] = {"DISPLAY", "WAYLAND_DISPLAY", "QT_QPA_PLATFORM"};
    QByteArray saved[3];
    // qgetenv returns a null array for an unset variable, which the last loop relies on to unset
    // it again.
    for (int i = 0; i < 3; ++i)
        saved[i] = qgetenv(names[i]);
    const struct {
        const char* display;
        const char* wayland;
        const char* platform;
        bool expected;
    } cases[] = {
        {"", "", "", false},
        {":0", "", "", true},
        {"", "wayland-0", "", true},
        {"", "", "offscreen", true},
    };
    for (const auto& c : cases) {
        const char* values[] = {c.display, c.wayland, c.platform};
        // An empty string in a row means "unset". The row with ":0" sets DISPLAY and removes the
        // other two, so nothing is left over from the row before.
        for (int i = 0; i < 3; ++i)
            *values[i] ? qputenv(names[i], values[i]) : qunsetenv(names[i]);
        // A non-fatal check, so a failing row still lets the loop reach the restoring code below.
        EXPECT_EQ(DisplayAvailable(), c.expected)
            << c.display << "|" << c.wayland << "|" << c.platform;
    }
    for (int i = 0; i < 3; ++i)
        saved[i].isNull() ? qunsetenv(names[i]) : qputenv(names[i], saved[i]);
}

} // namespace
