// The batch in the main window, end to end: the stand-in synthesizer library
// beside the test program (or the recording library where the calls matter),
// real tune and WAVE files in a temporary folder, the dialogs faked.
#include <QAction>
#include <QCheckBox>
#include <QComboBox>
#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QFrame>
#include <QLabel>
#include <QLineEdit>
#include <QListView>
#include <QPlainTextEdit>
#include <QProgressBar>
#include <QPushButton>
#include <QRadioButton>
#include <QScrollBar>
#include <QStackedWidget>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>
#include <gtest/gtest.h>
#include <memory>
#include <optional>
#include <utility>

#include "MainWindowFixture.h"
#include "common/Common.h"
#include "convert/ConversionOptions.h"
#include "settings/Settings.h"
#include "support/ChildProcesses.h"
#include "support/FakeDialogs.h"
#include "support/FileDrops.h"
#include "support/QtPrinters.h"
#include "support/RecordingLibrary.h"
#include "support/WaveReader.h"
#include "synth/PxtoneUnit.h"
#include "tools/TuneWriter.h"
#include "ui/InputColors.h"
#include "ui/uMain.h"

namespace {

// A file that cannot be opened reads as empty, so a comparison with expected bytes fails instead
// of crashing. An empty log and an absent one look the same here; tests that care ask QFileInfo.
QByteArray ReadAll(const QString& path) {
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

class ConvertWindow : public testing::Test {
protected:
    void SetUp() override { ASSERT_TRUE(dir.isValid()); }
    // Members are destroyed in reverse order, which would remove both temporary folders before the
    // window. Resetting it here lets the window go while its files still have a place.
    void TearDown() override { window.reset(); }

    // The log file the window is given: its own for each test.
    QString LogPath() const { return logDir.filePath(QStringLiteral("puchiporo.log")); }
    // Either kind of leftover may sit at the log path: a file from a batch, or the folder that
    // LogGoesWhereTheOptionsSay puts there to block it. QFile::remove does not take away a folder,
    // so both calls are made and their results ignored.
    void RemoveLog() const {
        QFile::remove(LogPath());
        QDir(LogPath()).removeRecursively();
    }

    // Opens the window on the library in `programFolder`, set to 8-bit mono
    // at 8820 Hz so that the files stay small.
    void Open(const QString& programFolder = QCoreApplication::applicationDirPath()) {
        window = std::make_unique<TfrmSorvMain>(dialogs);
        window->Initialize(programFolder, {});
        window->UseLogFile(LogPath());
        ASSERT_EQ(window->Binding()->GetLoadStatus(), LoadStatus::Ready);
        window->comboChannels->setCurrentIndex(0);
        window->comboHz->setCurrentIndex(0);
        window->comboBps->setCurrentIndex(0);
    }

    // A tune of `measures` measures of 4 beats at 120 bpm: 2 seconds each.
    QString Tune(const QString& name, uint32_t measures) {
        // The length is given in clocks, 480 to a beat: 1 measure gives 1920 and 2 measures give
        // 3840. The frame counts in the tests rest on this, so 1 measure is 2 * 8820 = 17640
        // frames.
        TuneWriter tune;
        tune.last = measures * 4 * 480;
        const QString path = dir.filePath(name);
        // ASSERT cannot be used in a function that returns a value, so a failed write is recorded
        // and the path is returned all the same.
        EXPECT_TRUE(tune.writeTo(path));
        return path;
    }

    // Lists the files (which must exist to be listed), as adding them does.
    void List(const QStringList& paths) {
        for (const QString& path : paths)
            window->AddFileToList(path);
        // QPushButton::click() does nothing on a disabled button, so the buttons have to match the
        // new list before a test clicks one.
        window->EnableControls();
        // Compares with the whole list, so the list must be empty on entry. A test that lists
        // files again calls btnClearClick first.
        ASSERT_EQ(window->fileList().count(), paths.size());
    }

    QString Out(const QString& name) const { return dir.filePath(name); }

    // Runs `action` whenever the tune gauge moves while `tuneFile` renders.
    void DuringRenderOf(const QString& tuneFile, std::function<void()> action) {
        // The signal arrives in the middle of the batch, on the same call stack as the click on
        // btnGo. The action can run several times for one tune, so it must stand repetition or
        // guard itself. With the window as context, the connection lasts through later batches and
        // ends with the window.
        QObject::connect(window->gaugeFile, &QProgressBar::valueChanged, window.get(),
                         [this, tuneFile, action] {
                             // The tune is recognised by the exact caption, which holds the bare
                             // file name. Passing a full path would never match and the action
                             // would silently not run.
                             if (window->txtPfn->text() == tuneFile + "を変換中..")
                                 action();
                         });
    }

    // Whether the window shows its batch state (the opposite of its idle state).
    void ExpectBatchState(bool batch) {
        // isHidden() tells whether the widget itself was hidden. isVisible() would be false for
        // all of these as long as the window is not shown, and most tests never show it.
        EXPECT_EQ(window->pnlMenu->isHidden(), batch);
        EXPECT_EQ(window->pnlProgress->isHidden(), !batch);
        EXPECT_EQ(window->btnGo->isHidden(), batch);
        EXPECT_EQ(window->btnOnlySelected->isHidden(), batch);
        EXPECT_EQ(window->btnAbort->isEnabled(), batch);
        EXPECT_EQ(window->lbFiles->isEnabled(), !batch);
        for (int i = 0; i < window->pcTabs->count(); ++i) {
            if (window->pcTabs->widget(i) != window->tabMain) {
                EXPECT_EQ(window->pcTabs->widget(i)->isEnabled(), !batch) << i;
            }
        }
    }

    // Declared before the window, which is built on it, so that it also outlives the window.
    FakeDialogs dialogs;
    std::unique_ptr<TfrmSorvMain> window;
    QTemporaryDir dir;
    QTemporaryDir logDir;
};

TEST_F(ConvertWindow, MissingSecondOfThreeGivesTwoWaveFilesAndASkipLineBetween) {
    Open();
    const QString first = Tune("first.ptcop", 1);
    const QString second = Tune("second.ptcop", 1);
    const QString third = Tune("third.pttune", 2);
    List({first, second, third});
    ASSERT_TRUE(QFile::remove(second));
    window->chkLog->setChecked(true);
    window->chkShowLog->setChecked(true);
    // The user's input colours and font, which the log window takes on.
    QPalette colours = window->tfOutdir->palette();
    colours.setColor(QPalette::Base, QColor(0x10, 0x20, 0x30));
    colours.setColor(QPalette::Text, QColor(0xf0, 0xe0, 0xd0));
    window->tfOutdir->setPalette(colours);
    window->tfOutdir->setFont(QFont(QStringLiteral("Noto Sans CJK JP"), 15));
    QStringList shown;
    dialogs.onModal = [&](QDialog* log) {
        ExpectBatchState(true);
        EXPECT_EQ(log->windowTitle(), "ログ");
        const auto* taLog = log->findChild<QPlainTextEdit*>("taLog");
        ASSERT_NE(taLog, nullptr);
        EXPECT_TRUE(taLog->isReadOnly());
        EXPECT_EQ(taLog->font(), window->tfOutdir->font());
        EXPECT_EQ(taLog->palette().color(QPalette::Base), QColor(0x10, 0x20, 0x30));
        EXPECT_EQ(taLog->palette().color(QPalette::Text), QColor(0xf0, 0xe0, 0xd0));
        shown = taLog->toPlainText().split(u'\n');
    };
    window->btnGo->click();
    window->FinishBatch();

    for (const auto& [file, seconds] : {std::pair{"first.wav", 2}, std::pair{"third.wav", 4}}) {
        QString error;
        const auto wave = ReadWave(Out(file), &error);
        ASSERT_TRUE(wave) << file << ": " << error.toStdString();
        EXPECT_EQ(wave->channels, 1);
        EXPECT_EQ(wave->sampleRate, 8820);
        EXPECT_EQ(wave->bitsPerSample, 8);
        EXPECT_EQ(wave->frames(), seconds * 8820) << file;
    }
    EXPECT_FALSE(QFileInfo::exists(Out("second.wav")));

    ASSERT_EQ(dialogs.modalWindows.size(), 1u);
    ASSERT_EQ(shown.size(), 5);
    EXPECT_TRUE(shown[0].startsWith("「" + first + "」のビルド .. ")) << shown[0].toStdString();
    EXPECT_TRUE(shown[0].endsWith("秒"));
    EXPECT_EQ(shown[1], "「" + Out("first.wav") + "」に出力しました。");
    EXPECT_EQ(shown[2],
              "「" + second + "」が見つからなかったため、このファイルをスキップしました。");
    EXPECT_TRUE(shown[3].startsWith("「" + third + "」のビルド .. ")) << shown[3].toStdString();
    EXPECT_EQ(shown[4], "「" + Out("third.wav") + "」に出力しました。");
    const QByteArray logBytes = (shown.join("\r\n") + "\r\n").toUtf8();
    EXPECT_EQ(ReadAll(LogPath()), logBytes);

    auto* taLog = dialogs.modalWindows[0]->findChild<QPlainTextEdit*>("taLog");
    EXPECT_TRUE(taLog->toPlainText().isEmpty());
    ExpectBatchState(false);
    EXPECT_EQ(window->gaugeProgress->value(), 100);
    EXPECT_EQ(window->txtPfn->text(), "変換しなかった曲があります。");
    EXPECT_EQ(window->fileList().count(), 3); // chkClearDone is off
    // The tune that was not there is not passed over in silence.
    EXPECT_EQ(dialogs.messageTexts(),
              QStringList{"変換 2 曲、スキップ 1 曲、失敗 0 曲\r\n\r\n" + shown[2]});
}

// Names that differ only in letter case are two files here: both are listed
// and both converted, each to its own WAVE file.
TEST_F(ConvertWindow, NamesDifferingInLetterCaseAreBothConverted) {
    Open();
    const QString upper = Tune("Song.ptcop", 1);
    const QString lower = Tune("song.ptcop", 2);
    List({upper, lower});
    window->AddFileToList(dir.filePath("sub/../Song.ptcop"));
    EXPECT_EQ(window->fileList().entries(), QStringList({upper, lower}));
    window->btnGo->click();
    window->FinishBatch();
    const auto first = ReadWave(Out("Song.wav"));
    const auto second = ReadWave(Out("song.wav"));
    ASSERT_TRUE(first);
    ASSERT_TRUE(second);
    EXPECT_EQ(first->frames(), 2 * 8820);
    EXPECT_EQ(second->frames(), 4 * 8820);
}

// A file the library cannot load is skipped with a line of its own, whatever
// the length mode; the batch goes on with the next file.
TEST_F(ConvertWindow, UnloadableFileBetweenTwoTunesIsSkippedWithALogLine) {
    Open();
    const QString first = Tune("first.ptcop", 1);
    const QString junk = dir.filePath("junk.ptcop");
    ASSERT_TRUE(TuneWriter::writeFile(junk, "this is a text file\r\n"));
    const QString third = Tune("third.pttune", 1);
    List({first, junk, third});
    window->chkLog->setChecked(true);
    for (QRadioButton* mode : {window->radioLenNoLoop, window->radioLenSecond}) {
        SCOPED_TRACE(mode->objectName().toStdString());
        for (const QString name : {"first.wav", "third.wav"})
            QFile::remove(Out(name));
        mode->setChecked(true);
        window->tfSecond->setText("1.00");
        window->btnGo->click();
        window->FinishBatch();

        EXPECT_TRUE(ReadWave(Out("first.wav")));
        EXPECT_TRUE(ReadWave(Out("third.wav")));
        EXPECT_FALSE(QFileInfo::exists(Out("junk.wav")));
        const QStringList logged = QString::fromUtf8(ReadAll(LogPath())).split("\r\n");
        ASSERT_EQ(logged.size(), 6);
        EXPECT_EQ(logged[2], "「" + junk + "」を読み込めませんでした。");
        EXPECT_EQ(logged[4], "「" + Out("third.wav") + "」に出力しました。");
        EXPECT_EQ(dialogs.messageTexts(),
                  QStringList{"変換 2 曲、スキップ 0 曲、失敗 1 曲\r\n\r\n" + logged[2]});
        dialogs.messages.clear();
    }
}

// Without a log, the end of a batch still says which tunes were not
// converted and why; a batch that converted everything says nothing.
TEST_F(ConvertWindow, OutcomeOfABatchIsShownWithoutALog) {
    Open();
    const QString good = Tune("good.ptcop", 1);
    const QString junk = dir.filePath("junk.ptcop");
    ASSERT_TRUE(TuneWriter::writeFile(junk, "this is a text file\r\n"));
    const QString gone = Tune("gone.ptcop", 1);
    List({good, junk, gone});
    ASSERT_TRUE(QFile::remove(gone));
    window->btnGo->click();
    window->FinishBatch();
    EXPECT_EQ(dialogs.messageTexts(),
              QStringList{"変換 1 曲、スキップ 1 曲、失敗 1 曲\r\n\r\n"
                          "「" +
                          junk +
                          "」を読み込めませんでした。\r\n"
                          "「" +
                          gone + "」が見つからなかったため、このファイルをスキップしました。"});
    EXPECT_TRUE(dialogs.modalWindows.empty());

    dialogs.messages.clear();
    window->btnClearClick();
    List({good});
    window->btnGo->click();
    window->FinishBatch();
    EXPECT_TRUE(dialogs.messages.empty());
    EXPECT_TRUE(QFileInfo::exists(Out("good (1).wav")));
}

// The summary of a batch that left many tunes alone names the first ten, each
// line short enough for the box to stay within the screen, and counts the
// rest; the log has them all.
TEST_F(ConvertWindow, SummaryNamesTenTunesAndCountsTheRest) {
    Open();
    QStringList gone;
    for (int i = 0; i < 12; ++i)
        gone << dir.filePath(QStringLiteral("gone%1.ptcop").arg(i));
    gone[0] = dir.filePath(QString(200, u'x') + QStringLiteral(".ptcop"));
    window->fileList().assign(gone);
    window->EnableControls();
    window->chkLog->setChecked(true);
    window->btnGo->click();
    window->FinishBatch();

    ASSERT_EQ(dialogs.messages.size(), 1u);
    const QStringList lines = dialogs.messages[0].text.split("\r\n");
    ASSERT_EQ(lines.size(), 13); // the counts, a blank line, ten tunes, the rest
    EXPECT_EQ(lines[0], "変換 0 曲、スキップ 12 曲、失敗 0 曲");
    EXPECT_EQ(lines[12], "ほか 2 曲");
    for (const QString& line : lines)
        EXPECT_LE(line.size(), 120) << line.toStdString();
    EXPECT_TRUE(lines[2].startsWith("「" + dir.path())) << lines[2].toStdString();
    EXPECT_TRUE(lines[2].endsWith("このファイルをスキップしました。"));
    EXPECT_TRUE(lines[2].contains(u'…'));
    EXPECT_EQ(lines[11],
              "「" + gone[9] + "」が見つからなかったため、このファイルをスキップしました。");
    const QString log = QString::fromUtf8(ReadAll(LogPath()));
    for (const QString& path : gone)
        EXPECT_TRUE(log.contains("「" + path + "」")) << path.toStdString();
}

// Entries whose files are gone render nothing, so the batch itself lets the
// window hear a click of 中止 among them: the batch stops long before their
// end, its log closed by the abort line.
TEST_F(ConvertWindow, AbortIsHeardInALongRunOfMissingEntries) {
    Open();
    QStringList gone;
    for (int i = 0; i < 30000; ++i)
        gone << dir.filePath(QStringLiteral("gone/%1.ptcop").arg(i));
    window->fileList().assign(gone);
    window->EnableControls();
    window->chkLog->setChecked(true);
    window->show();
    QTimer::singleShot(0, window.get(),
                       [this] { QTest::mouseClick(window->btnAbort, Qt::LeftButton); });
    window->btnGo->click();
    window->FinishBatch();

    const QStringList logged = QString::fromUtf8(ReadAll(LogPath())).split("\r\n");
    ASSERT_GE(logged.size(), 2);
    EXPECT_EQ(logged[logged.size() - 2], "変換を中止しました。");
    EXPECT_LT(logged.size(), gone.size() / 2);
    EXPECT_EQ(window->txtPfn->text(), "変換を中止しました。");
}

// While a batch runs the list is closed, and so are drops, on any control: a
// tune dropped then would be neither converted nor kept.
TEST_F(ConvertWindow, DropDuringABatchIsRefused) {
    Open();
    const QString tune = Tune("a.ptcop", 1);
    const QString late = Tune("late.ptcop", 1);
    List({tune});
    QWidget* const targets[] = {window->lbFiles->viewport(), window->tfFadeInTime, window.get()};
    std::vector<FileDropResult> results;
    DuringRenderOf("a.ptcop", [&] {
        if (results.empty())
            for (QWidget* target : targets)
                results.push_back(DropFiles(target, {late}));
    });
    window->btnGo->click();
    window->FinishBatch();
    ASSERT_EQ(results.size(), std::size(targets));
    for (const FileDropResult& result : results) {
        EXPECT_FALSE(result.entered);
        EXPECT_FALSE(result.dropped);
    }
    EXPECT_EQ(window->fileList().entries(), QStringList{tune});
    EXPECT_TRUE(DropFiles(window.get(), {late}).dropped) << "open again after the batch";
}

// During the batch the page of tfOutdir is disabled and the field shows its
// greyed colours; the log window takes the active ones, which the user chose,
// as they were set (SetInputColors) or left as the system gives them.
TEST_F(ConvertWindow, LogWindowTakesTheActiveInputColours) {
    Open();
    window->chkShowLog->setChecked(true);
    const struct {
        const char* what;
        std::optional<std::pair<QColor, QColor>> input; // text on background
    } cases[] = {
        {"system colours", std::nullopt},
        {"colours set", std::pair{QColor(0x10, 0x20, 0x30), QColor(0xf0, 0xe0, 0xd0)}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        if (c.input)
            SetInputColors(window.get(), c.input->first, c.input->second);
        const QPalette input = window->tfOutdir->palette();
        ASSERT_NE(input.color(QPalette::Active, QPalette::Text),
                  input.color(QPalette::Disabled, QPalette::Text));
        QColor text;
        QColor base;
        dialogs.onModal = [&](QDialog* log) {
            const auto* taLog = log->findChild<QPlainTextEdit*>("taLog");
            text = taLog->palette().color(QPalette::Text);
            base = taLog->palette().color(QPalette::Base);
        };
        window->btnGoClick(window->btnGo); // an empty batch still shows its log
        window->FinishBatch();
        EXPECT_EQ(text, input.color(QPalette::Active, QPalette::Text));
        EXPECT_EQ(base, input.color(QPalette::Active, QPalette::Base));
    }
}

// One tune at a time, the second tune's render waits long after its first
// chunk (a wait set while the first renders, which only the tunes after it
// take): a stop then saves the chunk rendered and never starts the third.
TEST_F(ConvertWindow, StoppingDuringTheSecondOfThreeSavesItAndNeverLoadsTheThird) {
    struct Case {
        const char* what;
        bool showAborted;
        bool close;
    };
    for (const Case& c : {Case{"abort button", false, false}, Case{"abort button", true, false},
                          Case{"window closed", false, true}, Case{"window closed", true, true}}) {
        SCOPED_TRACE(c.what);
        Open();
        dialogs.modalWindows.clear();
        // Two chunks of a second each.
        const QStringList paths = {Tune("a.ptcop", 1), Tune("b.ptcop", 1), Tune("c.ptcop", 1)};
        for (const QString name : {"a.wav", "b.wav"})
            QFile::remove(Out(name));
        List(paths);
        window->tfJobs->setText("1");
        window->chkLog->setChecked(true);
        window->chkShowLog->setChecked(true);
        window->chkShowLogAborted->setChecked(c.showAborted);
        window->chkClearDone->setChecked(true);
        window->show();
        DuringRenderOf("a.ptcop", [&] { window->tfSleep->setText("60000"); });
        DuringRenderOf("b.ptcop", [&] {
            if (c.close)
                window->close();
            else
                window->btnAbort->click();
        });
        // The bookkeeping happens in the window, which is still there.
        bool logWrittenFirst = false;
        dialogs.onModal = [&](QDialog*) {
            EXPECT_TRUE(window->isVisible());
            EXPECT_EQ(window->txtPfn->text(), "変換を中止しました。");
            EXPECT_TRUE(window->txtCompleted->isHidden());
            logWrittenFirst = ReadAll(LogPath()).contains("変換を中止しました。");
        };
        window->btnGo->click();
        window->FinishBatch();
        dialogs.onModal = nullptr;

        const auto whole = ReadWave(Out("a.wav"));
        ASSERT_TRUE(whole);
        EXPECT_EQ(whole->frames(), 2 * 8820);
        const auto partial = ReadWave(Out("b.wav"));
        ASSERT_TRUE(partial);
        EXPECT_EQ(partial->frames(), 8820);
        EXPECT_FALSE(QFileInfo::exists(Out("c.wav")));
        const QStringList logged = QString::fromUtf8(ReadAll(LogPath())).split("\r\n");
        ASSERT_GE(logged.size(), 2);
        EXPECT_EQ(logged[logged.size() - 2], "変換を中止しました。");
        EXPECT_EQ(dialogs.modalWindows.size(), c.showAborted ? 1u : 0u);
        EXPECT_EQ(logWrittenFirst, c.showAborted);
        EXPECT_EQ(window->fileList().count(), 3); // an aborted batch keeps the list
        ExpectBatchState(false);
        EXPECT_EQ(window->isVisible(), !c.close);
        window.reset();
    }
}

// A library that crashes in the render of one tune and hangs in another's,
// every signal blocked: the crash fails its tune alone, with its reason in
// the message box, the log and the summary, and the batch goes on; while a
// worker hangs the window answers events, and 中止 clicked then kills it:
// the tunes after it are discarded, no process and no temporary file is
// left.
TEST_F(ConvertWindow, ACrashFailsItsTuneAloneAndAbortEndsAHangingRender) {
    QTemporaryDir folder;
    ASSERT_TRUE(folder.isValid());
    ASSERT_FALSE(CopyTestLibrary("recording_troubled_render", folder.path()).isEmpty());
    Open(folder.path());
    const QStringList paths = {Tune("1-ok.ptcop", 1), Tune("2-crash.ptcop", 1),
                               Tune("3-ok.ptcop", 1), Tune("4-hang.ptcop", 1),
                               Tune("5-ok.ptcop", 1)};
    List(paths);
    window->chkLog->setChecked(true);
    window->show();
    window->btnGo->click();
    ASSERT_TRUE(window->BatchUnderWay());
    const QString marker = paths[3] + ".hanging";
    // The tunes before the hanging one are done, the crash among them.
    ASSERT_TRUE(QTest::qWaitFor(
        [&] { return QFileInfo::exists(marker) && QFileInfo::exists(Out("3-ok.wav")); }, 30000));
    // Real input reaches the window while the worker hangs.
    QTest::keyClick(window->lbFiles, Qt::Key_Down);
    QTest::mouseClick(window->btnAbort, Qt::LeftButton);
    ASSERT_TRUE(QTest::qWaitFor([&] { return !window->BatchUnderWay(); }, 30000));

    const QString crashLine =
        "「" + paths[1] + "」を変換できませんでした。（ライブラリが異常終了しました（SIGSEGV））";
    EXPECT_TRUE(ReadWave(Out("1-ok.wav")));
    EXPECT_TRUE(ReadWave(Out("3-ok.wav")));
    for (const QString name : {"2-crash.wav", "4-hang.wav", "5-ok.wav"})
        EXPECT_FALSE(QFileInfo::exists(Out(name))) << name.toStdString();
    const QStringList logged = QString::fromUtf8(ReadAll(LogPath())).split("\r\n");
    EXPECT_TRUE(logged.contains(crashLine));
    EXPECT_TRUE(logged.contains("変換を中止しました。"));
    const QStringList shown = dialogs.messageTexts();
    ASSERT_EQ(shown.size(), 2);
    EXPECT_EQ(shown[0], crashLine);
    EXPECT_TRUE(shown[1].contains(crashLine)) << shown[1].toStdString();
    EXPECT_EQ(ChildrenOf(::getpid()), std::vector<pid_t>());
    EXPECT_EQ(QDir(dir.path()).entryList({".puchiporo-*"}, QDir::Files | QDir::Hidden),
              QStringList());
    window.reset();
}

TEST_F(ConvertWindow, MissingOutputFolderStopsBeforeTheBatch) {
    Open();
    List({Tune("tune.ptcop", 1)});
    window->chkOutdir->setChecked(true);
    window->tfOutdir->setText(dir.filePath("nowhere"));
    window->chkLog->setChecked(true);
    window->btnGo->click();
    window->FinishBatch();

    ASSERT_EQ(dialogs.messages.size(), 1u);
    EXPECT_EQ(dialogs.messages[0].text, "出力先が見つかりませんでした。続行できません。");
    EXPECT_EQ(window->pcTabs->currentWidget(), window->tabPrepare);
    ExpectBatchState(false);
    EXPECT_FALSE(QFileInfo::exists(Out("tune.wav")));
    EXPECT_FALSE(QFileInfo::exists(LogPath()));
}

TEST_F(ConvertWindow, SenderChoosesTheRangeAndOnlyAWholeBatchClearsTheList) {
    struct Case {
        const char* what;
        int sender; // 0 btnGo, 1 btnOnlySelected, 2 pmiOnlySelected, 3 none
        QStringList written;
        int entriesAfter;
    };
    const Case cases[] = {
        {"all", 0, {"a.wav", "b.wav", "c.wav"}, 0},
        {"the selected one", 1, {"b.wav"}, 3},
        {"the selected one from the menu", 2, {"b.wav"}, 3},
        {"another sender", 3, {}, 3},
    };
    Open();
    const QStringList paths = {Tune("a.ptcop", 1), Tune("b.ptcop", 1), Tune("c.ptcop", 1)};
    window->chkClearDone->setChecked(true);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        for (const QString name : {"a.wav", "b.wav", "c.wav"})
            QFile::remove(Out(name));
        window->btnClearClick();
        List(paths);
        window->SelectFileIndex(1);
        QObject* const senders[] = {window->btnGo, window->btnOnlySelected, window->pmiOnlySelected,
                                    nullptr};
        window->btnGoClick(senders[c.sender]);
        window->FinishBatch();
        QStringList written;
        for (const QString name : {"a.wav", "b.wav", "c.wav"})
            if (QFileInfo::exists(Out(name)))
                written << name;
        EXPECT_EQ(written, c.written);
        EXPECT_EQ(window->fileList().count(), c.entriesAfter);
    }
}

TEST_F(ConvertWindow, EmptyListPassesThroughTheBatchAndClears) {
    Open();
    window->chkClearDone->setChecked(true);
    window->chkShowLog->setChecked(true);
    window->btnGoClick(window->btnGo); // as a click from code does, enabled or not
    window->FinishBatch();
    ASSERT_EQ(dialogs.modalWindows.size(), 1u); // an empty log is still shown
    ExpectBatchState(false);
    EXPECT_TRUE(QDir(dir.path()).isEmpty());
}

TEST_F(ConvertWindow, LogGoesWhereTheOptionsSay) {
    struct Case {
        const char* what;
        bool toFile;
        bool toWindow;
        bool fileBlocked;
        bool fileWritten;
        QStringList messages;
    };
    const Case cases[] = {
        {"file only", true, false, false, true, {}},
        {"window only", false, true, false, false, {}},
        {"neither", false, false, false, false, {}},
        {"file that cannot be created", true, true, true, false, {"ログを出力できませんでした。"}},
    };
    Open();
    const QString tune = Tune("tune.ptcop", 1);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        RemoveLog();
        if (c.fileBlocked) {
            ASSERT_TRUE(QDir().mkpath(LogPath()));
        }
        dialogs.messages.clear();
        dialogs.modalWindows.clear();
        window->btnClearClick();
        List({tune});
        window->chkLog->setChecked(c.toFile);
        window->chkShowLog->setChecked(c.toWindow);
        window->btnGo->click();
        window->FinishBatch();
        EXPECT_EQ(QFileInfo(LogPath()).isFile(), c.fileWritten);
        EXPECT_EQ(dialogs.modalWindows.size(), c.toWindow ? 1u : 0u);
        QStringList messages;
        for (const FakeDialogs::Message& m : dialogs.messages)
            messages << m.text.section(QStringLiteral("\r\n"), 0, 0); // the file and reason follow
        EXPECT_EQ(messages, c.messages);
    }
}

TEST_F(ConvertWindow, OptionsChangedDuringABatchApplyFromTheNextTune) {
    Open();
    List({Tune("a.ptcop", 1), Tune("b.ptcop", 1)});
    window->tfJobs->setText("1"); // b starts once a is done
    DuringRenderOf("a.ptcop", [this] { window->comboHz->setCurrentIndex(2); });
    window->btnGo->click();
    window->FinishBatch();
    const auto a = ReadWave(Out("a.wav"));
    const auto b = ReadWave(Out("b.wav"));
    ASSERT_TRUE(a);
    ASSERT_TRUE(b);
    EXPECT_EQ(a->sampleRate, 8820);
    EXPECT_EQ(b->sampleRate, 22050);
    EXPECT_EQ(b->frames(), 2 * 22050);
}

// A chunk larger than the render takes stays in the field as typed, and in
// the section saved and loaded; the tune still converts whole (that the
// library is asked for at most MaxChunkFrames at a time is the engine's).
TEST_F(ConvertWindow, LargeChunkIsKeptAsTypedWhileTheRenderStaysBounded) {
    TSettings store(dir.filePath("puchiporo.ini"));
    Open();
    window->UseSettings(&store);
    window->TreeViewTabIndex(3);
    ASSERT_TRUE(ShowActive(*window));
    window->tfVomitbuf->setFocus();
    window->tfVomitbuf->clear();
    QTest::keyClicks(window->tfVomitbuf, "1000000");
    QTest::keyClick(window->tfVomitbuf, Qt::Key_Tab);
    ASSERT_FALSE(window->tfVomitbuf->hasFocus());
    EXPECT_EQ(window->tfVomitbuf->text(), "1000000");
    window->comboSection->setCurrentIndex(0);
    window->btnSave->click();
    EXPECT_TRUE(ReadAll(store.FilePath()).contains("VomitBufferSize=1000000\r\n"));
    window.reset();

    Open();
    window->UseSettings(&store);
    window->comboSection->setCurrentIndex(0);
    window->btnLoad->click();
    EXPECT_EQ(window->tfVomitbuf->text(), "1000000");
    window->comboChannels->setCurrentIndex(0);
    window->comboHz->setCurrentIndex(0);
    window->comboBps->setCurrentIndex(0);
    List({Tune("long.ptcop", 30)}); // a minute: 529,200 frames at 8820 Hz
    window->btnGo->click();
    window->FinishBatch();
    const auto wave = ReadWave(Out("long.wav"));
    ASSERT_TRUE(wave);
    EXPECT_EQ(wave->frames(), 529200);
}

TEST_F(ConvertWindow, ControlsAreReadIntoTheOptions) {
    Open();
    window->comboChannels->setCurrentIndex(1);
    window->comboHz->setCurrentIndex(3);
    window->comboBps->setCurrentIndex(1);
    window->chkChangeVolume->setChecked(true);
    window->scrollVolume->setValue(50);
    window->tfFadeInTime->setText("1.50");
    window->tfVomitbuf->setText("4410");
    // A leading $ marks a hexadecimal number, so this text is read as 16.
    window->tfSleep->setText("$10");
    window->radioFadeoutLater->setChecked(true);
    window->tfFadeoutTime->setText("2.25");
    window->tfFadeoutLater->setText("not a number");
    window->radioLenLoopTimes->setChecked(true);
    window->tfLoopTimes->setText("3");
    window->tfSecond->setText("7.50");
    window->chkOutdir->setChecked(true);
    window->tfOutdir->setText("/out");
    window->chkSongName->setChecked(true);
    window->chkIfNoname->setChecked(true);
    window->tfIfNoname->setText("no name");

    const ConversionOptions o = window->ReadConversionOptions();
    EXPECT_EQ(o.channels, 2);
    EXPECT_EQ(o.sampleRate, 44100);
    EXPECT_EQ(o.bitsPerSample, 16);
    EXPECT_TRUE(o.changeVolume);
    EXPECT_EQ(o.volumePosition, 50);
    // This value, 2.25 and 7.5 have exact binary forms, so they can be compared for equality. A
    // value such as 0.1 could differ between float and long double.
    EXPECT_EQ(o.fadeInSeconds, 1.5L);
    EXPECT_EQ(o.chunkFrames, 4410);
    EXPECT_EQ(o.waitMs, 16);
    EXPECT_EQ(o.fadeMode, FadeMode::Later);
    EXPECT_EQ(o.fadeSeconds, 2.25f);
    EXPECT_EQ(o.laterSeconds, 0.0L); // text that does not convert counts as 0
    EXPECT_EQ(o.lengthMode, LengthMode::LoopTimes);
    EXPECT_EQ(o.loopCount, 3);
    EXPECT_EQ(o.seconds, 7.5L);
    EXPECT_TRUE(o.naming.useOutputFolder);
    EXPECT_EQ(o.naming.outputFolder, "/out");
    EXPECT_TRUE(o.naming.useSongName);
    EXPECT_TRUE(o.naming.ifNoname);
    EXPECT_EQ(o.naming.nonameText, "no name");

    // Checking a radio button releases the one checked before it, so the settings made above need
    // no undoing. The two rounds go through modes not yet seen.
    window->radioNoFadeout->setChecked(true);
    window->radioLenSecond->setChecked(true);
    EXPECT_EQ(window->ReadConversionOptions().fadeMode, FadeMode::None);
    EXPECT_EQ(window->ReadConversionOptions().lengthMode, LengthMode::Seconds);
    window->radioBeforeFadeout->setChecked(true);
    window->radioLenNoLoop->setChecked(true);
    EXPECT_EQ(window->ReadConversionOptions().fadeMode, FadeMode::Before);
    EXPECT_EQ(window->ReadConversionOptions().lengthMode, LengthMode::WholeTune);
}

} // namespace
