// The section bar of the main window: loading a saved section into the option
// controls with its colours, saving the controls, resetting them, and the
// Load button's state; the settings file written and read for real.
#include <gtest/gtest.h>

#include <QCheckBox>
#include <QComboBox>
#include <QCoreApplication>
#include <QFile>
#include <QGroupBox>
#include <QLineEdit>
#include <QListView>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QScrollBar>
#include <QTemporaryDir>
#include <QTreeView>

#include "MainWindowFixture.h"
#include "common/NumberText.h"
#include "settings/Settings.h"
#include "support/QtPrinters.h"
#include "support/SmallFileSystem.h"
#include "synth/PxtoneUnit.h"
#include "tools/TuneWriter.h"
#include "ui/uCalc.h"

namespace {

// Builds a main window on a settings file in a temporary folder and checks what the section list
// and the Load, Save and Init buttons do to the controls, the store and the file. Most tests call
// Open or LoadSection first, act through Choose, a click or a handler, and then read the controls
// or the file back. Messages go to the fake dialogs, whose recorded texts the tests compare. The
// start values that Init restores, such as index 3 of comboHz, also tell other tests that nothing
// was loaded.
const QString kMissingSection = QStringLiteral("そのセクションは存在しません。");

// Reads without the Text flag, so the \r\n line ends reach the comparisons unchanged. A file that
// cannot be opened gives a null array, which makes a comparison with expected text fail.
QByteArray ReadAll(const QString& path) {
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

// Holds one window with its store, dialogs and folder. The window gets plain references to the
// store and the dialogs, so both must live as long as it does. gtest makes a new fixture for each
// test, and with it an empty folder.
class SectionsTest : public ::testing::Test {
protected:
    // A fatal failure here makes gtest skip the test body, so no test runs without its folder.
    void SetUp() override { ASSERT_TRUE(Dir.isValid()); }

    QString IniPath() const { return Dir.filePath(QStringLiteral("puchiporo.ini")); }

    // Writes the settings file and opens the store and the window on it.
    void Open(const QByteArray& ini = QByteArray()) {
        // A null array, the default, leaves the folder without a settings file. The inner block
        // closes the file, which flushes it, before the store opens the same path.
        if (!ini.isNull()) {
            QFile file(IniPath());
            ASSERT_TRUE(file.open(QIODevice::WriteOnly));
            file.write(ini);
        }
        Store = std::make_unique<TSettings>(IniPath());
        Window = MakeMainWindow(Variant::Normal, Dialogs);
        Window->UseSettings(Store.get());
        Window->comboSectionChange();
    }

    // Chooses a section in the list as the user does.
    void Choose(int section) {
        // setCurrentIndex alone does not send activated, which Qt keeps for choices by the user,
        // so the signal is sent by hand. Tests that call only setCurrentIndex change the list
        // without this signal.
        Window->comboSection->setCurrentIndex(section);
        Q_EMIT Window->comboSection->activated(section);
    }

    // Loads a section whose keys are `lines`, through the Load button.
    void LoadSection(const QByteArray& lines) {
        // The header is written here, so `lines` holds keys only, each with its own line end.
        // Opening for writing empties the file, so a second call in one test leaves no keys of the
        // first.
        Open("[Build0]\r\n" + lines);
        Choose(0);
        QTest::mouseClick(Window->btnLoad, Qt::LeftButton);
    }

    // Members are destroyed in reverse order: the window first, then the store and the dialogs it
    // uses, and the folder last. Keep this order when adding a member.
    QTemporaryDir Dir;
    FakeDialogs Dialogs;
    std::unique_ptr<TSettings> Store;
    std::unique_ptr<TfrmSorvMain> Window;
};

TEST_F(SectionsTest, LoadIsEnabledOnlyForASectionThatExists) {
    Open();
    for (int section : {0, 1, 2}) {
        Choose(section);
        EXPECT_FALSE(Window->btnLoad->isEnabled()) << "no file, section " << section;
    }
    // Saving creates section 1 alone, and the button must come on at once, without a new choice in
    // the list.
    Choose(1);
    QTest::mouseClick(Window->btnSave, Qt::LeftButton);
    EXPECT_TRUE(Window->btnLoad->isEnabled());
    // Indexed by the section number: only section 1 was saved, so 0 and 2 still have nothing to
    // load.
    const bool expected[] = {false, true, false};
    for (int section : {0, 1, 2}) {
        Choose(section);
        EXPECT_EQ(Window->btnLoad->isEnabled(), expected[section]) << "section " << section;
    }
    EXPECT_TRUE(Dialogs.messages.empty());
}

// Hz=0 moves the list away from its start index 3. If choosing section 2, which is absent, loaded
// or reset anything, the index would no longer be 0.
TEST_F(SectionsTest, ChoosingAnotherSectionChangesNoOption) {
    Open("[Build1]\r\nHz=0\r\n");
    Choose(1);
    QTest::mouseClick(Window->btnLoad, Qt::LeftButton);
    ASSERT_EQ(Window->comboHz->currentIndex(), 0);
    Choose(2);
    EXPECT_EQ(Window->comboHz->currentIndex(), 0);
    EXPECT_FALSE(Window->btnLoad->isEnabled());
}

TEST_F(SectionsTest, LoadPutsTheStoredValuesIntoTheControls) {
    // The values differ from the start state where that is known: Channels 0 against 1, Hz 1
    // against 3, Bps 0 against 1, OnlyPtfiles 0 against checked. A key that the load skips
    // therefore shows up as a failure.
    LoadSection("Channels=0\r\nHz=1\r\nBps=0\r\nVomitBufferSize=-5\r\nSleepTime=20\r\n"
                "ClearFileList=1\r\nBuild=1\r\nBuildLoopTimes=3\r\nFadeout=2\r\n"
                "FadeoutTime=" +
                Local("2.5").toUtf8() +
                "\r\nUseOutputDir=1\r\n"
                "OutputDir=/music/out\r\nChangeVolume=1\r\nVolume=40\r\nUseSongName=1\r\n"
                "OnlyPtfiles=0\r\nSaveLog=1\r\nShowLog=1\r\nShowLogAborted=1\r\nIfNoname=1\r\n"
                "NonameStr=名無し\r\n");
    EXPECT_TRUE(Dialogs.messages.empty());
    EXPECT_EQ(Window->comboChannels->currentIndex(), 0);
    EXPECT_EQ(Window->comboHz->currentIndex(), 1);
    EXPECT_EQ(Window->comboBps->currentIndex(), 0);
    EXPECT_EQ(Window->tfVomitbuf->text(), QStringLiteral("-5")) << "integers are not normalised";
    EXPECT_EQ(Window->tfSleep->text(), QStringLiteral("20"));
    EXPECT_TRUE(Window->chkClearDone->isChecked());
    EXPECT_TRUE(Window->radioLenLoopTimes->isChecked());
    // isHidden asks for the field's own state. isVisible would also be false whenever the page or
    // the window around the field is not shown.
    EXPECT_FALSE(Window->tfLoopTimes->isHidden());
    EXPECT_TRUE(Window->tfSecond->isHidden());
    EXPECT_EQ(Window->tfLoopTimes->text(), QStringLiteral("3"));
    // Fadeout=2 checks this button, and with it both the fade-out time and the delay before it
    // appear.
    EXPECT_TRUE(Window->radioFadeoutLater->isChecked());
    EXPECT_FALSE(Window->tfFadeoutTime->isHidden());
    EXPECT_FALSE(Window->tfFadeoutLater->isHidden());
    // Decimals are rewritten with two places, 2.5 becoming 2.50, unlike the integer fields above.
    EXPECT_EQ(Window->tfFadeoutTime->text(), Local("2.50"));
    EXPECT_TRUE(Window->chkOutdir->isChecked());
    EXPECT_TRUE(Window->tfOutdir->isEnabled()) << "EnableControls ran";
    EXPECT_EQ(Window->tfOutdir->text(), QStringLiteral("/music/out"));
    EXPECT_TRUE(Window->chkChangeVolume->isChecked());
    EXPECT_EQ(Window->scrollVolume->value(), 40);
    EXPECT_TRUE(Window->chkSongName->isChecked());
    EXPECT_FALSE(Window->chkOnlyPtfiles->isChecked());
    EXPECT_TRUE(Window->chkLog->isChecked());
    EXPECT_TRUE(Window->chkShowLog->isChecked());
    EXPECT_TRUE(Window->chkShowLogAborted->isChecked());
    EXPECT_TRUE(Window->chkIfNoname->isChecked());
    EXPECT_EQ(Window->tfIfNoname->text(), QStringLiteral("名無し"));
}

// Stored values that the controls bring into their ranges on a load.
TEST_F(SectionsTest, LoadNormalisesDecimalsAndTheVolume) {
    // Each row loads a section with a single key and reads the one control it fills. The rows show
    // the limits: 0 seconds rises to 0.01, a delay of -3 to 0.00, and the volume is held to 1 to
    // 100, so 250 gives 100 and 0 gives 1. The fade-in time may be negative, so -0.5 only gains a
    // digit.
    const struct {
        QByteArray line;
        // Takes the window as a parameter because LoadSection replaces the window for each row; a
        // captured one would be gone by the time of the check.
        std::function<QString(TfrmSorvMain&)> shown;
        QString expected;
    } cases[] = {
        {"SpecifySecond=" + Local("12.5").toUtf8(), [](auto& w) { return w.tfSecond->text(); },
         Local("12.50")},
        {"SpecifySecond=0", [](auto& w) { return w.tfSecond->text(); }, Local("0.01")},
        {"FadeinTime=-" + Local("0.5").toUtf8(), [](auto& w) { return w.tfFadeInTime->text(); },
         Local("-0.50")},
        {"FadeoutLater=-3", [](auto& w) { return w.tfFadeoutLater->text(); }, Local("0.00")},
        {"Volume=250", [](auto& w) { return QString::number(w.scrollVolume->value()); },
         QStringLiteral("100")},
        {"Volume=0", [](auto& w) { return QString::number(w.scrollVolume->value()); },
         QStringLiteral("1")},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.line.toStdString());
        LoadSection(c.line + "\r\n");
        EXPECT_EQ(c.shown(*Window), c.expected);
    }
}

TEST_F(SectionsTest, AMissingOrUnchosenSectionIsReportedAndChangesNothing) {
    // Section 0 has a header but no keys and is expected to count as missing, just like section 2,
    // which is not in the file. Section 1 holds Hz=0 so that a load from the wrong section would
    // show.
    Open("[Build0]\r\n\r\n[Build1]\r\nHz=0\r\n");
    for (int section : {0, 2, -1}) {
        SCOPED_TRACE(section);
        Dialogs.messages.clear();
        Window->comboSection->setCurrentIndex(section);
        // Calls the handler directly, since a mouse click does nothing while the button is
        // disabled.
        Window->btnLoadClick();
        EXPECT_EQ(Dialogs.messageTexts(), QStringList{kMissingSection});
        // 3 is the start index, so no value was taken from the file.
        EXPECT_EQ(Window->comboHz->currentIndex(), 3);
    }
}

// With no section chosen (start-up asked for one outside the list) Save has
// nowhere that Load could find the values again: it says so and writes nothing.
TEST_F(SectionsTest, SaveWithNoSectionChosenWritesNothing) {
    const QByteArray ini = "[Build1]\r\nHz=0\r\n";
    Open(ini);
    Window->comboSection->setCurrentIndex(-1);
    QTest::mouseClick(Window->btnSave, Qt::LeftButton);
    EXPECT_EQ(
        Dialogs.messageTexts(),
        QStringList{QStringLiteral("セクションが選ばれていないため、セーブしませんでした。")});
    // Compares the whole file byte by byte, so even a rewrite with the same values in another
    // layout would fail.
    EXPECT_EQ(ReadAll(IniPath()), ini);
}

// Every combo box, edit box, list box and tree view takes the section's
// colours: in the main window, in the calculator when it is open, and in the
// log window, which follows tfOutdir.
TEST_F(SectionsTest, LoadColoursEveryInputControl) {
    // ShowLog=1 matters only for the batch at the end, which must open the log window.
    Open("[Build0]\r\nForeColor=clRed\r\nBackColor=clYellow\r\nShowLog=1\r\n"
         "Channels=0\r\nHz=0\r\nBps=0\r\n");
    // The calculator is opened before the load, so that the load finds it and colours it too.
    QTest::mouseClick(Window->btnCalcMachine, Qt::LeftButton);
    Choose(0);
    QTest::mouseClick(Window->btnLoad, Qt::LeftButton);
    EXPECT_TRUE(Dialogs.messages.empty());

    // Checks the input widgets below a window and skips the rest. qobject_cast also accepts
    // derived classes, so a QListWidget counts as a QListView and a QTreeWidget as a QTreeView.
    const auto expectColoured = [](QWidget* window) {
        int coloured = 0;
        for (QWidget* w : window->findChildren<QWidget*>()) {
            if (!qobject_cast<QComboBox*>(w) && !qobject_cast<QLineEdit*>(w) &&
                !qobject_cast<QListView*>(w) && !qobject_cast<QTreeView*>(w))
                continue;
            // Names the Active group, so the result does not depend on whether the window has the
            // focus.
            EXPECT_EQ(w->palette().color(QPalette::Active, QPalette::Text), QColor(Qt::red))
                << w->objectName().toStdString();
            EXPECT_EQ(w->palette().color(QPalette::Active, QPalette::Base), QColor(Qt::yellow))
                << w->objectName().toStdString();
            ++coloured;
        }
        // Without this count, a window in which no input widget was found would pass unchecked.
        EXPECT_GT(coloured, 0);
    };
    expectColoured(Window.get());
    expectColoured(Window->CalcWindow());
    EXPECT_NE(Window->btnLoad->palette().color(QPalette::Active, QPalette::ButtonText),
              QColor(Qt::red))
        << "buttons keep their colours";

    // A batch's log window shows the same colours.
    TuneWriter tune;
    const QString path = Dir.filePath(QStringLiteral("tune.ptcop"));
    ASSERT_TRUE(tune.writeTo(path));
    // A batch needs the library, which is loaded from the folder of the test program; the next
    // line stops the test if that failed.
    Window->Initialize(QCoreApplication::applicationDirPath(), {});
    ASSERT_EQ(Window->Binding()->GetLoadStatus(), LoadStatus::Ready);
    Window->AddFileToList(path);
    Window->EnableControls();
    int shown = 0;
    // Runs while the log dialog is up, which is when its text field can be inspected. A failed
    // ASSERT_NE leaves only this lambda, not the test.
    Dialogs.onModal = [&](QDialog* log) {
        ++shown;
        auto* taLog = log->findChild<QPlainTextEdit*>(QStringLiteral("taLog"));
        ASSERT_NE(taLog, nullptr);
        EXPECT_EQ(taLog->palette().color(QPalette::Active, QPalette::Text), QColor(Qt::red));
        EXPECT_EQ(taLog->palette().color(QPalette::Active, QPalette::Base), QColor(Qt::yellow));
    };
    Window->btnGoClick(Window->btnGo);
    Window->FinishBatch();
    // The colour checks sit inside the callback, so a batch that never opened the log would
    // otherwise pass without them.
    EXPECT_EQ(shown, 1);
}

TEST_F(SectionsTest, ABadColourIsReportedAfterTheOtherValues) {
    // This is the red that the second row's valid ForeColor would give, not a colour read from the
    // window.
    const QColor textBefore = QColor(Qt::red);
    // Each row pairs one bad colour with one good one. clRedd is no colour name, and $100000000 is
    // 2 to the power of 32, one more than 32 bits can hold.
    for (const char* colours : {"ForeColor=clRedd\r\nBackColor=clYellow\r\n",
                                "ForeColor=clRed\r\nBackColor=$100000000\r\n"}) {
        SCOPED_TRACE(colours);
        Dialogs.messages.clear();
        LoadSection(QByteArray(colours) + "Hz=1\r\n");
        EXPECT_EQ(Dialogs.messageTexts(), QStringList{QStringLiteral("色の変更に失敗しました。")});
        // Hz follows the colours in the file and is still loaded: a bad colour does not end the
        // load.
        EXPECT_EQ(Window->comboHz->currentIndex(), 1);
        // Neither colour is applied when one of them is bad, so red must be absent in the second
        // row and yellow in the first.
        EXPECT_NE(Window->tfOutdir->palette().color(QPalette::Active, QPalette::Text), textBefore);
        EXPECT_NE(Window->tfOutdir->palette().color(QPalette::Active, QPalette::Base),
                  QColor(Qt::yellow));
    }
}

TEST_F(SectionsTest, SaveWritesTheControlsIntoTheChosenSection) {
    // Starts with a comment line and a colour. The checks below expect the comment to be gone
    // after the save and the colour to stay, ahead of the new keys.
    Open("; hand-written\r\n[Build2]\r\nForeColor=clBlue\r\n");
    Window->comboHz->setCurrentIndex(2);
    // Checking this button is what the save writes as Build=2; radioBeforeFadeout below becomes
    // Fadeout=1.
    Window->radioLenSecond->setChecked(true);
    Window->tfSecond->setText(Local("90.25"));
    Window->radioBeforeFadeout->setChecked(true);
    Window->chkChangeVolume->setChecked(true);
    Window->scrollVolume->setValue(55);
    Window->tfIfNoname->setText(QStringLiteral("無題"));
    Window->comboFormat->setCurrentIndex(1);
    Window->tfFlacLevel->setText(QStringLiteral("8"));
    Choose(2);
    QTest::mouseClick(Window->btnSave, Qt::LeftButton);
    EXPECT_TRUE(Dialogs.messages.empty());

    const QByteArray file = ReadAll(IniPath());
    EXPECT_TRUE(file.startsWith("[Build2]\r\nForeColor=clBlue\r\nChannels=1\r\nHz=2\r\n"))
        << file.toStdString();
    // Entries that span several lines also fix the order of the keys: Volume must directly follow
    // ChangeVolume. The last one expects [Main] after a blank line behind the section. The
    // literals are wrapped because a braced list in a range-for needs elements of one type.
    for (const QByteArray& line :
         {QByteArray("Build=2\r\n"), "SpecifySecond=" + Local("90.25").toUtf8() + "\r\n",
          QByteArray("Fadeout=1\r\n"), QByteArray("ChangeVolume=1\r\nVolume=55\r\n"),
          QByteArray("NonameStr=無題\r\nOutputFormat=1\r\nFlacLevel=8\r\n"),
          QByteArray("WaveTags=0\r\n\r\n[Main]\r\nIniVersion=0\r\n")})
        EXPECT_TRUE(file.contains(line)) << line.toStdString();
}

// The Save accelerator clicks the button while the focus stays in the field
// being edited, so its exit rule has not made the text a number: the save
// names the field and writes nothing.
TEST_F(SectionsTest, SaveByItsAcceleratorWithLettersInTheEditedFieldWritesNothing) {
    Open();
    // The loop count field is on page 1 and appears only with its radio button checked. Both steps
    // are needed before it can take the focus.
    Window->TreeViewTabIndex(1);
    Window->radioLenLoopTimes->setChecked(true);
    // Focus and shortcuts work only in an active window.
    ASSERT_TRUE(ShowActive(*Window));
    Window->tfLoopTimes->setFocus();
    Window->tfLoopTimes->setText(QStringLiteral("12x"));
    QTest::keyClick(Window.get(), Qt::Key_S, Qt::AltModifier);
    // Qt answers a button's shortcut with an animated click that fires a moment later, so the
    // message has to be waited for.
    ASSERT_TRUE(QTest::qWaitFor([&] { return !Dialogs.messages.empty(); }));
    EXPECT_EQ(Dialogs.messageTexts(),
              QStringList{QStringLiteral("「ループ回数」の値「12x」は数値ではありません。\r\n"
                                         "セーブしませんでした。")});
    EXPECT_FALSE(QFile::exists(IniPath()));
    // The field named in the message has the focus, ready for a correction.
    EXPECT_EQ(QApplication::focusWidget(), Window->tfLoopTimes);
}

TEST_F(SectionsTest, SaveWithAFieldThatIsNoNumberWritesNothing) {
    Open();
    const struct {
        // A pointer to member lets each row name its field; it is applied to the window with .* in
        // the loop.
        QLineEdit* TfrmSorvMain::*field;
        const char* text;
        QString name;
    } cases[] = {
        {&TfrmSorvMain::tfVomitbuf, "", QStringLiteral("最大バッファサイズ")},
        {&TfrmSorvMain::tfLoopTimes, "3回", QStringLiteral("ループ回数")},
        {&TfrmSorvMain::tfSecond, "1,2,3", QStringLiteral("演奏時間（秒）")},
        {&TfrmSorvMain::tfFadeoutLater, "abc", QStringLiteral("フェードアウトまでの時間")},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.text);
        Dialogs.messages.clear();
        QLineEdit* field = (*Window).*c.field;
        // The good text is put back at the end of each pass, so that the next row has only its own
        // field at fault.
        const QString before = field->text();
        field->setText(QString::fromUtf8(c.text));
        Window->btnSaveClick();
        // Must be fatal, because the next check reads the first message.
        ASSERT_EQ(Dialogs.messages.size(), 1u);
        EXPECT_EQ(Dialogs.messages[0].text,
                  QStringLiteral("「%1」の値「%2」は数値ではありません。\r\nセーブしませんでした。")
                      .arg(c.name, QString::fromUtf8(c.text)));
        EXPECT_FALSE(QFile::exists(IniPath()));
        EXPECT_FALSE(Store->HasSection(0)) << "the store took nothing";
        field->setText(before);
    }
}

TEST_F(SectionsTest, ASaveThatCannotBeWrittenSaysWhyAndKeepsTheOldFile) {
    SmallFileSystem fs(64);
    if (!fs.mounted())
        GTEST_SKIP() << "no tmpfs can be mounted here";
    const QString path = fs.path(QStringLiteral("puchiporo.ini"));
    {
        // The block closes the file, so its text is written out before the file system becomes
        // read-only.
        QFile file(path);
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        file.write("[Build1]\r\nHz=0\r\n");
    }
    ASSERT_TRUE(fs.makeReadOnly());
    // Does by hand what Open does, because Open works only on the fixture's own folder.
    Store = std::make_unique<TSettings>(path);
    Window = MakeMainWindow(Variant::Normal, Dialogs);
    Window->UseSettings(Store.get());
    // Section 0 is not in the file, so Load starts disabled, and a failed save must not enable it.
    Choose(0);
    ASSERT_FALSE(Window->btnLoad->isEnabled());

    QTest::mouseClick(Window->btnSave, Qt::LeftButton);
    ASSERT_EQ(Dialogs.messages.size(), 1u);
    EXPECT_EQ(Dialogs.messages[0].text,
              QStringLiteral("設定ファイルに書き込めませんでした。\r\n%1\r\n\r\n"
                             "Read-only file system")
                  .arg(path));
    EXPECT_EQ(ReadAll(path), QByteArray("[Build1]\r\nHz=0\r\n"));
    EXPECT_FALSE(Window->btnLoad->isEnabled()) << "the Load button keeps its state";
    EXPECT_TRUE(Store->HasSection(0)) << "the store keeps the values for this run";
}

TEST_F(SectionsTest, InitResetsTheOptionsButNotTheColoursOrTheSection) {
    // Moves the options away from their start values first, so that each one checked below has
    // something to reset.
    LoadSection("ForeColor=clRed\r\nChannels=0\r\nHz=0\r\nBps=0\r\nBuild=2\r\nFadeout=1\r\n"
                "SpecifySecond=30\r\nUseOutputDir=1\r\nOutputDir=/x\r\nVolume=5\r\n"
                "ChangeVolume=1\r\nOnlyPtfiles=0\r\nIfNoname=1\r\nNonameStr=x\r\nSleepTime=9\r\n");
    // Choosing 2 after loading 0 lets the test see that Init leaves the list where it is.
    Choose(2);
    QTest::mouseClick(Window->btnInit, Qt::LeftButton);
    EXPECT_EQ(Window->comboChannels->currentIndex(), 1);
    EXPECT_EQ(Window->comboHz->currentIndex(), 3);
    EXPECT_EQ(Window->comboBps->currentIndex(), 1);
    EXPECT_TRUE(Window->radioLenNoLoop->isChecked());
    EXPECT_TRUE(Window->tfSecond->isHidden());
    EXPECT_TRUE(Window->radioNoFadeout->isChecked());
    // SpecifySecond=30 goes back to 0.01, the smallest value that the field takes, while the
    // fade-in time below goes back to 0.00.
    EXPECT_EQ(Window->tfSecond->text(), Local("0.01"));
    EXPECT_EQ(Window->tfFadeoutTime->text(), Local("0.01"));
    EXPECT_EQ(Window->tfFadeInTime->text(), Local("0.00"));
    EXPECT_FALSE(Window->chkOutdir->isChecked());
    EXPECT_TRUE(Window->tfOutdir->text().isEmpty());
    EXPECT_FALSE(Window->tfOutdir->isEnabled());
    EXPECT_FALSE(Window->chkChangeVolume->isChecked());
    EXPECT_EQ(Window->scrollVolume->value(), 100);
    EXPECT_TRUE(Window->chkOnlyPtfiles->isChecked());
    EXPECT_FALSE(Window->chkIfNoname->isChecked());
    EXPECT_EQ(Window->tfIfNoname->text(), QStringLiteral("no name"));
    EXPECT_EQ(Window->tfSleep->text(), QStringLiteral("0"));
    EXPECT_EQ(Window->comboSection->currentIndex(), 2);
    // This red comes from the loaded ForeColor; Init must not undo it.
    EXPECT_EQ(Window->tfOutdir->palette().color(QPalette::Active, QPalette::Text), QColor(Qt::red));
}

// A stored format index outside its list leaves the list without a choice;
// a batch then stops before the first tune instead of writing a file of
// rate or depth 0.
TEST_F(SectionsTest, ABatchWithoutAChosenFormatStopsWithAMessage) {
    LoadSection("Hz=9\r\n");
    EXPECT_EQ(Window->comboHz->currentIndex(), -1);
    Window->Initialize(QCoreApplication::applicationDirPath(), {});
    TuneWriter tune;
    const QString path = Dir.filePath(QStringLiteral("tune.ptcop"));
    ASSERT_TRUE(tune.writeTo(path));
    Window->AddFileToList(path);
    Window->EnableControls();
    // Drops earlier messages, so the comparison below sees those of the batch alone.
    Dialogs.messages.clear();
    Window->btnGoClick(Window->btnGo);
    Window->FinishBatch();
    EXPECT_EQ(Dialogs.messageTexts(),
              QStringList{QStringLiteral("出力形式が選ばれていません。続行できません。")});
    // With no output folder set, the result would appear beside the tune.
    EXPECT_FALSE(QFile::exists(Dir.filePath(QStringLiteral("tune.wav"))));
    EXPECT_TRUE(Window->btnGo->isEnabled()) << "the window stays idle";
}

} // namespace
