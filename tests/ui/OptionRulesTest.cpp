// Option rules of the main window: enabled states from the list, dependent
// fields and labels, the exit rules of the number fields on real focus
// changes, radio indexes, the help messages.
#include <gtest/gtest.h>

#include <QCheckBox>
#include <QComboBox>
#include <QGroupBox>
#include <QImage>
#include <QLabel>
#include <QLineEdit>
#include <QListView>
#include <QMenu>
#include <QPushButton>
#include <QRadioButton>
#include <QScrollBar>
#include <QSignalBlocker>
#include <QStackedWidget>
#include <QTreeWidget>

#include "MainWindowFixture.h"
#include "common/NumberText.h"
#include "convert/ConversionOptions.h"
#include "support/QtPrinters.h"
#include "ui/InputColors.h"

namespace {

// Drives a real main window through its widgets and reads the outcome back from other widgets and
// from the recorded dialogs. Tests reach the rules in two ways: from code, by setting states and
// calling EnableControls or a handler, and as a user, with simulated keys, clicks and focus moves
// on a shown window. FillList loads the file list without refreshing the buttons, so callers run
// EnableControls afterwards. The derived fixtures show and activate the window in SetUp, because
// focus and keyboard input need an active window. GoogleTest builds a new fixture for each test,
// so window state carries over only between the steps of one test.
class OptionRulesTest : public ::testing::Test {
protected:
    FakeDialogs Dialogs;
    // Members are built in declaration order and destroyed in reverse, so Dialogs exists before
    // the window that is built on it and outlives that window. Keep this order.
    std::unique_ptr<TfrmSorvMain> Window = MakeMainWindow(Variant::Normal, Dialogs);

    // Replaces the whole list with `rows` made-up paths, /tunes/0.ptcop onwards, then selects the
    // zero-based row `selected`; -1 selects nothing. Assigning comes first because the selection
    // refers to a row of the new list.
    void FillList(int rows, int selected) {
        QStringList entries;
        for (int i = 0; i < rows; ++i)
            entries << QStringLiteral("/tunes/%1.ptcop").arg(i);
        Window->fileList().assign(entries);
        Window->SelectFileIndex(selected);
    }

    // The number goes through Local, so a literal such as "86.1" matches the label as "86,1" on a
    // system whose decimal separator is a comma.
    QString Estimate(const char* kilobytes) const {
        return QStringLiteral("1秒間の最大バッファサイズ: 約%1KB").arg(Local(kilobytes));
    }
};

// Moving down needs a selected row that is not the last, moving up one that is not the first. With
// 3 rows and row 2 selected, up is on and down is off. One window serves all cases, so a state
// left over from the case before would show as a failure.
TEST_F(OptionRulesTest, EnableControlsFollowsTheListAndItsSelection) {
    struct Case {
        const char* what;
        int rows;
        int selected;
        // `rem` also stands for btnOnlySelected, which needs a selection too. `clear` also stands
        // for btnSaveTxt and btnGo, which need only a list with entries.
        bool rem, clear, down, up;
        QString count;
    };
    const Case cases[] = {
        {"empty list", 0, -1, false, false, false, false, "0個"},
        {"entries, none selected", 3, -1, false, true, false, false, "3個"},
        {"the only entry selected", 1, 0, true, true, false, false, "1個"},
        {"first of several", 3, 0, true, true, true, false, "3個"},
        {"middle of several", 3, 1, true, true, true, true, "3個"},
        {"last of several", 3, 2, true, true, false, true, "3個"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        FillList(c.rows, c.selected);
        Window->EnableControls();
        EXPECT_EQ(Window->btnRem->isEnabled(), c.rem);
        EXPECT_EQ(Window->btnOnlySelected->isEnabled(), c.rem);
        EXPECT_EQ(Window->btnClear->isEnabled(), c.clear);
        EXPECT_EQ(Window->btnSaveTxt->isEnabled(), c.clear);
        EXPECT_EQ(Window->btnGo->isEnabled(), c.clear);
        EXPECT_EQ(Window->btnMoveDown->isEnabled(), c.down);
        EXPECT_EQ(Window->btnMoveUp->isEnabled(), c.up);
        EXPECT_EQ(Window->txtFilesCount->text(), c.count);
    }
}

// A current row that the list keeps without a selection is no selection.
TEST_F(OptionRulesTest, EnableControlsCountsOnlyASelectedRow) {
    // Row 1 of two is used because it would enable both btnRem and btnMoveUp if the current row
    // left behind by clearSelection still counted.
    FillList(2, 1);
    Window->lbFiles->clearSelection();
    Window->EnableControls();
    EXPECT_EQ(Window->SelectedFileIndex(), -1);
    EXPECT_FALSE(Window->btnRem->isEnabled());
    EXPECT_FALSE(Window->btnMoveUp->isEnabled());
}

// The three buttons start in a mix of on and off, so a rule that forced them all one way would
// fail at least one check.
TEST_F(OptionRulesTest, EnableControlsLeavesAbortLoadAndSaveAlone) {
    Window->btnAbort->setEnabled(true);
    Window->btnLoad->setEnabled(false);
    Window->btnSave->setEnabled(false);
    Window->EnableControls();
    EXPECT_TRUE(Window->btnAbort->isEnabled());
    EXPECT_FALSE(Window->btnLoad->isEnabled());
    EXPECT_FALSE(Window->btnSave->isEnabled());
}

TEST_F(OptionRulesTest, EnableControlsOutputFolderFollowsItsCheckBox) {
    for (const bool checked : {true, false}) {
        {
            // With the signals blocked the check box's own handler cannot run, so the states below
            // can only come from EnableControls. The inner scope ends the block before that call.
            const QSignalBlocker quiet(Window->chkOutdir);
            Window->chkOutdir->setChecked(checked);
        }
        Window->EnableControls();
        EXPECT_EQ(Window->tfOutdir->isEnabled(), checked);
        EXPECT_EQ(Window->btnDir->isEnabled(), checked);
    }
}

// The field looks closed while its box is unchecked, the same with the
// system's colours as with colours of the user's (a section loaded at start
// sets them), and open in those colours once checked.
TEST_F(OptionRulesTest, OutputFolderFieldLooksAsItsCheckBoxSays) {
    Window->EnableControls();
    // The field's page has to be in front before the clicks below, which are meant for a check box
    // the user can see.
    Window->TreeViewTabIndex(2);
    ASSERT_TRUE(ShowActive(*Window));
    // Reads the colour at the centre of the field as it is drawn. Pending events are handled first
    // so that a change of state or palette has taken effect. The centre shows the background only
    // as long as no text runs across it.
    const auto background = [&] {
        QApplication::processEvents();
        const QImage shot = Window->tfOutdir->grab().toImage();
        return shot.pixelColor(shot.width() / 2, shot.height() / 2);
    };
    ASSERT_FALSE(Window->tfOutdir->isEnabled());
    const QColor closed = background();
    const QColor white(Qt::white);
    // If the closed field were already white, the later comparisons could not tell closed from
    // open, so the test stops here in that case.
    ASSERT_NE(closed, white);
    // Sets white as the user's background while the field is still disabled; the closed colour
    // must win over it until the box is checked.
    SetInputColors(Window.get(), QColor(Qt::black), white);
    EXPECT_EQ(background(), closed);
    QTest::mouseClick(Window->chkOutdir, Qt::LeftButton);
    ASSERT_TRUE(Window->tfOutdir->isEnabled());
    EXPECT_EQ(background(), white);
    QTest::mouseClick(Window->chkOutdir, Qt::LeftButton);
    EXPECT_EQ(background(), closed);
}

// States changed without their handlers are put right by EnableControls,
// which runs the length, channel, format, log and naming rules itself.
TEST_F(OptionRulesTest, EnableControlsRunsTheDependentRules) {
    {
        // Checking radioLenSecond also unchecks whichever radio button of its group was on, and
        // that button would signal too. So radioLenNoLoop is blocked along with the buttons that
        // are set here.
        const QSignalBlocker a(Window->radioLenSecond), b(Window->radioLenNoLoop),
            c(Window->chkShowLog), d(Window->chkSongName);
        Window->radioLenSecond->setChecked(true);
        Window->chkShowLog->setChecked(true);
        Window->chkSongName->setChecked(true);
    }
    {
        // Unlike the channel list below, the format list reacts to an index set from code, which
        // TypeAndLeave relies on, so it has to be silenced here.
        const QSignalBlocker quiet(Window->comboFormat);
        Window->comboFormat->setCurrentIndex(static_cast<int>(OutputFormat::Flac));
    }
    Window->comboChannels->setCurrentIndex(0);
    Window->EnableControls();
    EXPECT_FALSE(Window->tfSecond->isHidden());
    EXPECT_FALSE(Window->txtSecond->isHidden());
    EXPECT_EQ(Window->txtChannels2->text(), QStringLiteral("1ch"));
    // The rate and bit lists keep their initial entries, so this is the one-channel half of the
    // 172.3 that BufferEstimateFromTheThreeLists expects for two channels.
    EXPECT_EQ(Window->txtCalc->text(), Estimate("86.1"));
    EXPECT_TRUE(Window->chkShowLogAborted->isEnabled());
    EXPECT_TRUE(Window->chkIfNoname->isEnabled());
    EXPECT_TRUE(Window->tfIfNoname->isEnabled());
    // The tags belong to WAVE, and the format set above is FLAC.
    EXPECT_FALSE(Window->chkWaveTags->isEnabled());
}

TEST_F(OptionRulesTest, LengthChoiceShowsItsField) {
    const struct {
        QRadioButton* radio;
        bool loopTimes, seconds;
    } cases[] = {
        {Window->radioLenLoopTimes, true, false},
        {Window->radioLenSecond, false, true},
        {Window->radioLenNoLoop, false, false},
    };
    // A radio button that is already checked emits nothing when it is checked again, so each row
    // names a different button from the row before it.
    for (const auto& c : cases) {
        SCOPED_TRACE(c.radio->objectName().toStdString());
        c.radio->setChecked(true);
        // isHidden tells whether the widget itself was hidden. isVisible would be false for every
        // field here, because this test never shows the window.
        EXPECT_EQ(!Window->tfLoopTimes->isHidden(), c.loopTimes);
        EXPECT_EQ(!Window->txtLoopTimes->isHidden(), c.loopTimes);
        EXPECT_EQ(!Window->tfSecond->isHidden(), c.seconds);
        EXPECT_EQ(!Window->txtSecond->isHidden(), c.seconds);
    }
}

// radioBeforeFadeout is reached twice on purpose. Coming from radioFadeoutLater it has to hide the
// delay, and coming from radioNoFadeout it has to bring the length back.
TEST_F(OptionRulesTest, FadeoutChoiceShowsItsFields) {
    const struct {
        QRadioButton* radio;
        bool length, delay;
    } cases[] = {
        {Window->radioFadeoutLater, true, true},
        // After "追加", "直前" hides the delay and keeps the length.
        {Window->radioBeforeFadeout, true, false},
        {Window->radioNoFadeout, false, false},
        {Window->radioBeforeFadeout, true, false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.radio->objectName().toStdString());
        c.radio->setChecked(true);
        EXPECT_EQ(!Window->tfFadeoutTime->isHidden(), c.length);
        EXPECT_EQ(!Window->txtFadeoutTime->isHidden(), c.length);
        EXPECT_EQ(!Window->tfFadeoutLater->isHidden(), c.delay);
        EXPECT_EQ(!Window->txtFadeoutLater->isHidden(), c.delay);
        // The fade-in time does not depend on the fade-out choice and stays shown in every case.
        EXPECT_FALSE(Window->tfFadeInTime->isHidden());
    }
}

// radioFadeoutLater stays checked while the handler is called with radioNoFadeout as its sender. A
// handler that asked the buttons for their state would leave both fields shown.
TEST_F(OptionRulesTest, FadeoutRuleGoesBySenderNotByCheckState) {
    Window->radioFadeoutLater->setChecked(true);
    Window->radioNoFadeoutClick(Window->radioNoFadeout);
    EXPECT_TRUE(Window->tfFadeoutTime->isHidden());
    EXPECT_TRUE(Window->tfFadeoutLater->isHidden());
}

// An index counts the group's radio buttons from 0 and is used the same way for setting and
// reading. In gbLength, 0 is radioLenNoLoop, 1 is radioLenLoopTimes and 2 is radioLenSecond.
TEST_F(OptionRulesTest, RadioIndexesCountTheRadioButtonsOfAGroup) {
    const struct {
        QGroupBox* group;
        int index;
        QRadioButton* checked;
    } cases[] = {
        {Window->gbLength, 2, Window->radioLenSecond},
        {Window->gbLength, 1, Window->radioLenLoopTimes},
        {Window->gbLength, 0, Window->radioLenNoLoop},
        {Window->gbFadeout, 2, Window->radioFadeoutLater},
        {Window->gbFadeout, 1, Window->radioBeforeFadeout},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.checked->objectName().toStdString());
        Window->SetRadioItemIndex(c.group, c.index);
        EXPECT_TRUE(c.checked->isChecked());
        EXPECT_EQ(Window->GetRadioItemIndex(c.group), c.index);
    }
    // The click handler ran: the fields follow the last choice of each group.
    EXPECT_TRUE(Window->tfLoopTimes->isHidden());
    // gbFadeout ended on index 1, radioBeforeFadeout, which shows the length and hides the delay.
    EXPECT_FALSE(Window->tfFadeoutTime->isHidden());
    EXPECT_TRUE(Window->tfFadeoutLater->isHidden());

    // gbLength was left at 0 by the loop above and its valid indexes are 0 to 2. An index outside
    // them is ignored and must not leave the group with nothing checked.
    for (const int outside : {-1, 3, 100}) {
        Window->SetRadioItemIndex(Window->gbLength, outside);
        EXPECT_EQ(Window->GetRadioItemIndex(Window->gbLength), 0);
    }
}

// Labels and edit boxes between the radio buttons are not counted, and a
// group with nothing checked answers -1.
TEST_F(OptionRulesTest, RadioIndexesSkipOtherChildren) {
    // The group owns the children created below and deletes them when it goes out of scope, so the
    // plain `new` calls need no matching delete.
    QGroupBox group;
    new QLabel(QStringLiteral("label"), &group);
    auto* first = new QRadioButton(QStringLiteral("a"), &group);
    new QLineEdit(&group);
    new QLabel(QStringLiteral("label"), &group);
    auto* second = new QRadioButton(QStringLiteral("b"), &group);
    EXPECT_EQ(Window->GetRadioItemIndex(&group), -1);
    // Button b is radio index 1 but the fifth child. If every child were counted, index 1 would be
    // button a, which the checks below would catch.
    Window->SetRadioItemIndex(&group, 1);
    EXPECT_TRUE(second->isChecked());
    EXPECT_FALSE(first->isChecked());
    EXPECT_EQ(Window->GetRadioItemIndex(&group), 1);
}

TEST_F(OptionRulesTest, VolumeLabelShowsThePositionWhileTheVolumeIsChanged) {
    Window->chkChangeVolume->setChecked(true);
    EXPECT_FALSE(Window->scrollVolume->isHidden());
    EXPECT_FALSE(Window->txtVolume->isHidden());
    EXPECT_EQ(Window->txtVolume->text(), QStringLiteral("100%"));

    // The scroll bar keeps its value between 1 and 100, so 0 ends at 1 and 150 at 100, and the
    // label shows the value after that limit. Each step changes the value, since an unchanged one
    // would signal nothing.
    const struct {
        int set;
        QString shown;
    } positions[] = {{55, "55%"}, {0, "1%"}, {150, "100%"}, {1, "1%"}};
    for (const auto& p : positions) {
        Window->scrollVolume->setValue(p.set);
        EXPECT_EQ(Window->txtVolume->text(), p.shown) << p.set;
    }

    // Unchecking the box only hides the scroll bar and label. The position has to survive, so that
    // checking the box again finds the volume the user had set.
    Window->scrollVolume->setValue(40);
    Window->chkChangeVolume->setChecked(false);
    EXPECT_TRUE(Window->scrollVolume->isHidden());
    EXPECT_TRUE(Window->txtVolume->isHidden());
    EXPECT_EQ(Window->scrollVolume->value(), 40);
}

TEST_F(OptionRulesTest, BufferEstimateFromTheThreeLists) {
    const struct {
        // These are positions in the three lists, not channel counts, rates or sample sizes.
        int channels, rate, bits;
        const char* kilobytes;
        QString channelLabel;
    } cases[] = {
        {0, 0, 0, "8.6", "1ch"},
        {0, 2, 1, "43.1", "1ch"},
        {1, 3, 1, "172.3", "2ch"},
    };
    for (const auto& c : cases) {
        Window->comboChannels->setCurrentIndex(c.channels);
        Window->comboHz->setCurrentIndex(c.rate);
        Window->comboBps->setCurrentIndex(c.bits);
        // Choosing entries from code runs no handler for these lists, so it is called by hand.
        // Passing comboChannels as the sender makes it rewrite the channel label as well as the
        // estimate.
        Window->comboChannelsChange(Window->comboChannels);
        EXPECT_EQ(Window->txtCalc->text(), Estimate(c.kilobytes));
        EXPECT_EQ(Window->txtChannels2->text(), c.channelLabel);
    }
}

// Choosing an entry from code runs no handler; the user's choice does, and
// only the channel list rewrites the channel label.
TEST_F(OptionRulesTest, OnlyTheUsersChoiceOfAListEntryRunsItsHandler) {
    ASSERT_TRUE(ShowActive(*Window));
    Window->TreeViewTabIndex(2);
    Window->comboChannels->setCurrentIndex(0);
    Window->comboHz->setCurrentIndex(0);
    Window->comboBps->setCurrentIndex(0);
    // EnableControls has not been called in this test, so an empty estimate and "-ch" mean that
    // none of the three assignments ran the rule.
    EXPECT_EQ(Window->txtCalc->text(), QString());
    EXPECT_EQ(Window->txtChannels2->text(), QStringLiteral("-ch"));

    // The user chooses "8" in comboBps (it showed "16" a moment ago).
    Window->comboBps->setCurrentIndex(1);
    // The key needs an entry to move to: from index 1, Up reaches index 0 and counts as a choice
    // by the user. From index 0 it would change nothing.
    Window->comboBps->setFocus();
    QTest::keyClick(Window->comboBps, Qt::Key_Up);
    EXPECT_EQ(Window->comboBps->currentText(), QStringLiteral("8"));
    EXPECT_EQ(Window->txtCalc->text(), Estimate("8.6"));
    EXPECT_EQ(Window->txtChannels2->text(), QStringLiteral("-ch"));

    Window->comboChannels->setFocus();
    // Down moves from one channel to two, which doubles the estimate from 8.6 to 17.2 and also
    // replaces the "-ch" label.
    QTest::keyClick(Window->comboChannels, Qt::Key_Down);
    EXPECT_EQ(Window->txtChannels2->text(), QStringLiteral("2ch"));
    EXPECT_EQ(Window->txtCalc->text(), Estimate("17.2"));
}

// The format list, worked with the keys, shows the chosen format's quality
// field with what its number means; WAVE has none.
TEST_F(OptionRulesTest, OutputFormatShowsItsQualityField) {
    ASSERT_TRUE(ShowActive(*Window));
    Window->TreeViewTabIndex(2);
    Window->comboFormat->setFocus();
    const struct {
        Qt::Key key;
        // A null field marks WAVE, for which the stack shows its page 0.
        QWidget* field;
        const char* meaning;
    } steps[] = {
        {Qt::Key_Down, Window->tfFlacLevel, "圧縮レベル"},
        {Qt::Key_Down, Window->tfVorbisQuality, "品質"},
        {Qt::Key_Down, Window->tfOpusBitrate, "kbit/s"},
        {Qt::Key_Down, Window->tfMp3Quality, "VBR品質"},
        {Qt::Key_Home, nullptr, ""},
    };
    // Each key acts on the entry that the previous step left, starting from WAVE at the top, so
    // the order of the rows is the order of the format list. Home goes back to the top.
    for (const auto& step : steps) {
        QTest::keyClick(Window->comboFormat, step.key);
        SCOPED_TRACE(Window->comboFormat->currentText().toStdString());
        if (step.field)
            EXPECT_EQ(Window->stackQuality->currentWidget(), step.field);
        else
            EXPECT_EQ(Window->stackQuality->currentIndex(), 0);
        // The window is shown here, so isVisible is true only for a field on the stack's current
        // page. Checking all four fields proves that the others have gone as well.
        for (QLineEdit* field : {Window->tfFlacLevel, Window->tfVorbisQuality,
                                 Window->tfOpusBitrate, Window->tfMp3Quality})
            EXPECT_EQ(field->isVisible(), field == step.field) << field->objectName().toStdString();
        EXPECT_EQ(Window->txtQuality2->text(), QString::fromUtf8(step.meaning));
        // WAVE's tags: for WAVE alone, the one format without a quality field.
        EXPECT_EQ(Window->chkWaveTags->isEnabled(), step.field == nullptr);
    }
}

TEST_F(OptionRulesTest, LogAndNamingOptionsEnableTheirDependents) {
    for (const bool on : {true, false}) {
        Window->chkShowLog->setChecked(on);
        EXPECT_EQ(Window->chkShowLogAborted->isEnabled(), on);
    }
    // All four combinations are tried to show that only chkSongName decides. With {true, false}
    // the text field is open although chkIfNoname is unchecked; with {false, true} both are closed
    // although it is checked.
    const struct {
        bool songName, ifNoname;
    } cases[] = {{true, false}, {false, true}, {true, true}, {false, false}};
    for (const auto& c : cases) {
        Window->chkIfNoname->setChecked(c.ifNoname);
        Window->chkSongName->setChecked(c.songName);
        EXPECT_EQ(Window->chkIfNoname->isEnabled(), c.songName) << c.songName << c.ifNoname;
        EXPECT_EQ(Window->tfIfNoname->isEnabled(), c.songName) << c.songName << c.ifNoname;
    }
}

TEST_F(OptionRulesTest, HelpButtonsShowTheirTextsThroughTheDialogs) {
    const struct {
        QPushButton* button;
        QString text;
    } cases[] = {
        {Window->btnHelpVomitbuf,
         "一度にバッファに書き込む最大サンプル数を指定します。\r\n0にすると、サンプリングレートと"
         "同じ値が使用されます。\r\n\r\n* よくわからなければ、0のままにしてください。\r\n* "
         "一部の処理では、一時的にバッファサイズが変更されます。"},
        {Window->btnHelpSleep,
         "サンプルをバッファに書き込んだ後、指定した時間のウェイトを入れます。\r\n単位はミリ秒で"
         "、1秒のウェイトを入れたい場合は1000を指定します。\r\n\r\n* 曲の内容には影響しません。"},
    };
    for (const auto& c : cases) {
        // Clearing the record first makes the count below mean exactly one message for this click.
        Dialogs.messages.clear();
        c.button->click();
        ASSERT_EQ(Dialogs.messages.size(), 1u);
        EXPECT_EQ(Dialogs.messages[0].text, c.text);
        // The caption stays empty on purpose: QtDialogs::MakeMessageBox replaces an empty one with
        // the application's title.
        EXPECT_EQ(Dialogs.messages[0].caption, QString());
        EXPECT_EQ(Dialogs.messages[0].icon, MessageIcon::None);
        EXPECT_EQ(Dialogs.messages[0].owner, Window.get());
    }
}

// The exit rules run when the focus moves to another control of the window.
class ExitRuleTest : public OptionRulesTest {
protected:
    // A fatal failure in SetUp skips the test body, so no exit rule is judged in a window that
    // never became active.
    void SetUp() override { ASSERT_TRUE(ShowActive(*Window)); }

    // Shows the field's page and the field, types `text` into it, then
    // leaves it with Tab.
    QString TypeAndLeave(QLineEdit* field, const QString& text) {
        // A field on a page in the background cannot take the focus, so the page that contains it
        // is brought to the front first.
        for (int page = 0; page < Window->pcTabs->count(); ++page)
            if (Window->pcTabs->widget(page)->isAncestorOf(field))
                Window->TreeViewTabIndex(page);
        // This field, and those in the next two conditions, are hidden unless their radio button
        // is chosen, and a hidden field would not take the focus.
        if (field == Window->tfLoopTimes)
            Window->radioLenLoopTimes->setChecked(true);
        if (field == Window->tfSecond)
            Window->radioLenSecond->setChecked(true);
        if (field == Window->tfFadeoutLater || field == Window->tfFadeoutTime)
            Window->radioFadeoutLater->setChecked(true);
        // A quality field shows with its format.
        if (const int format = Window->stackQuality->indexOf(field); format > 0)
            Window->comboFormat->setCurrentIndex(format);
        field->setFocus();
        field->clear();
        QTest::keyClicks(field, text);
        // Makes sure every typed character arrived, so that a wrong result can be blamed on the
        // exit rule and not on lost input.
        EXPECT_EQ(field->text(), text);
        // Tab moves the focus to another control of the same window, which is what triggers the
        // rule. The next check confirms that the focus really left.
        QTest::keyClick(field, Qt::Key_Tab);
        EXPECT_FALSE(field->hasFocus());
        return field->text();
    }
};

// Text that is not a whole number becomes 0, and a number beyond a field's limits becomes the
// nearest limit: 70000 gives 60000 in tfSleep and -3 gives -1 in tfVorbisQuality. A sign, leading
// blanks, leading zeros and hexadecimal are read, so "$1F" is 16 + 15 = 31. 2147483648 does not
// fit a signed 32-bit integer and counts as unreadable, so it gives 0 and not the maximum.
TEST_F(ExitRuleTest, IntegerFieldsBecomeBoundedWholeNumbers) {
    const struct {
        QLineEdit* field;
        QString typed;
        QString result;
    } cases[] = {
        {Window->tfSleep, "abc", "0"},
        {Window->tfSleep, "70000", "60000"},
        {Window->tfSleep, "60000", "60000"},
        {Window->tfSleep, "-5", "0"},
        {Window->tfSleep, " +0250", "250"},
        {Window->tfSleep, "$1F", "31"},
        {Window->tfSleep, "0x100", "256"},
        {Window->tfSleep, "", "0"},
        {Window->tfVomitbuf, "-1", "0"},
        {Window->tfVomitbuf, "2147483647", "2147483647"},
        {Window->tfVomitbuf, "1000000", "1000000"},
        {Window->tfVomitbuf, "2147483648", "0"},
        {Window->tfVomitbuf, "12.5", "0"},
        {Window->tfLoopTimes, "-2", "0"},
        {Window->tfLoopTimes, "3", "3"},
        {Window->tfFlacLevel, "9", "8"},
        {Window->tfVorbisQuality, "-3", "-1"},
        {Window->tfOpusBitrate, "1000", "512"},
        {Window->tfMp3Quality, "x", "0"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE((c.field->objectName() + ": " + c.typed).toStdString());
        EXPECT_EQ(TypeAndLeave(c.field, c.typed), c.result);
    }
}

// Unreadable text counts as 0 and is then raised to the field's lower bound: "abc" gives 0.01 in
// tfSecond but 0.00 in tfFadeInTime, which has no bound at zero and keeps -3. Rounding works on
// the binary value: 2.345 is stored slightly above the half and gives 2.35, while 0.125 is an
// exact half and goes to the even digit, 0.12.
TEST_F(ExitRuleTest, DecimalFieldsBecomeTwoDecimalsAboveTheirBounds) {
    const struct {
        QLineEdit* field;
        const char* typed;
        const char* result;
    } cases[] = {
        {Window->tfSecond, "", "0.01"},          {Window->tfSecond, "0", "0.01"},
        {Window->tfSecond, "7.5", "7.50"},       {Window->tfSecond, "0.01", "0.01"},
        {Window->tfSecond, "0.009", "0.01"},     {Window->tfSecond, "abc", "0.01"},
        {Window->tfSecond, "1.5e2", "150.00"},   {Window->tfSecond, "1234567.891", "1234567.89"},
        {Window->tfFadeoutTime, "-1", "0.01"},   {Window->tfFadeoutTime, "2.345", "2.35"},
        {Window->tfFadeoutLater, "-3", "0.00"},  {Window->tfFadeoutLater, "0.004", "0.00"},
        {Window->tfFadeInTime, "-3", "-3.00"},   {Window->tfFadeInTime, "abc", "0.00"},
        {Window->tfFadeInTime, "0.125", "0.12"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE((c.field->objectName() + ": " + c.typed).toStdString());
        // Both sides are converted, so the table can be written with "." and still hold on a
        // system with another separator.
        EXPECT_EQ(TypeAndLeave(c.field, Local(c.typed)), Local(c.result));
    }
}

TEST_F(ExitRuleTest, EnterLeavesTheTextAsTyped) {
    Window->TreeViewTabIndex(3);
    Window->tfSleep->setFocus();
    Window->tfSleep->setText(QStringLiteral("abc"));
    // QLineEdit emits editingFinished for Return as well as for a lost focus. A rule tied to that
    // signal would already turn "abc" into "0" here.
    QTest::keyClick(Window->tfSleep, Qt::Key_Return);
    QTest::keyClick(Window->tfSleep, Qt::Key_Enter);
    EXPECT_EQ(Window->tfSleep->text(), QStringLiteral("abc"));
    EXPECT_TRUE(Window->tfSleep->hasFocus());
    // No button took the Enter either.
    EXPECT_TRUE(Dialogs.messages.empty());
    EXPECT_TRUE(Dialogs.openRequests.empty());
    EXPECT_TRUE(Window->isVisible());

    // Leaving the field now applies the rule, which shows that Enter had only left it pending.
    Window->tfVomitbuf->setFocus();
    EXPECT_EQ(Window->tfSleep->text(), QStringLiteral("0"));
}

// No button of the window is a default button: Enter in the file list, which
// passes the key on to the window, presses nothing.
TEST_F(ExitRuleTest, EnterPressesNoButton) {
    Window->TreeViewTabIndex(0);
    Window->lbFiles->setFocus();
    QTest::keyClick(Window->lbFiles, Qt::Key_Return);
    EXPECT_TRUE(Dialogs.openRequests.empty());
    EXPECT_TRUE(Window->isVisible());
}

TEST_F(ExitRuleTest, TextSetFromCodeRunsNoRule) {
    Window->TreeViewTabIndex(1);
    Window->tfFadeInTime->setText(QStringLiteral("abc"));
    Window->tfFadeInTime->setText(QStringLiteral("1"));
    // A rule that ran on every change of text would have made this "1.00".
    EXPECT_EQ(Window->tfFadeInTime->text(), QStringLiteral("1"));
}

// Another window taking over keeps the focus in the field; the rule runs
// only when the focus moves on inside the window.
TEST_F(ExitRuleTest, SwitchingToAnotherWindowIsNoExit) {
    Window->TreeViewTabIndex(1);
    Window->tfFadeInTime->setFocus();
    Window->tfFadeInTime->setText(QStringLiteral("abc"));
    QWidget other;
    // The other window takes the activation away, and the unfinished "abc" must still be there
    // when the user comes back.
    ASSERT_TRUE(ShowActive(other));
    EXPECT_EQ(Window->tfFadeInTime->text(), QStringLiteral("abc"));
    ASSERT_TRUE(ShowActive(*Window));
    EXPECT_TRUE(Window->tfFadeInTime->hasFocus());
    // This focus move stays inside the window, so it is a real exit and "abc" becomes zero with
    // two decimals.
    Window->btnCalcMachine->setFocus();
    EXPECT_EQ(Window->tfFadeInTime->text(), Local("0.00"));
}

// The list: a click or a key of the user refreshes the buttons; a selection
// made from code or a right click does not.
class FileListSelectionTest : public OptionRulesTest {
protected:
    // Starts each test with three entries, none selected, and buttons that match. A button that
    // turns on later therefore proves a refresh. The window is shown last because clicks need rows
    // that are laid out on the screen.
    void SetUp() override {
        FillList(3, -1);
        Window->EnableControls();
        ASSERT_TRUE(ShowActive(*Window));
    }

    // Item views take mouse input on their viewport, and visualRect answers in viewport
    // coordinates, so the click goes there and not to the list widget itself.
    void Click(int row, Qt::MouseButton button) {
        QTest::mouseClick(Window->lbFiles->viewport(), button, {},
                          Window->lbFiles->visualRect(Window->fileList().index(row)).center());
    }
};

TEST_F(FileListSelectionTest, UsersClickRefreshesTheButtons) {
    Click(1, Qt::LeftButton);
    EXPECT_EQ(Window->SelectedFileIndex(), 1);
    EXPECT_TRUE(Window->btnRem->isEnabled());
    EXPECT_TRUE(Window->btnMoveUp->isEnabled());
}

TEST_F(FileListSelectionTest, UsersKeyRefreshesTheButtons) {
    // The click gives the list a current row and the focus, from which End can move to the last
    // row, index 2.
    Click(0, Qt::LeftButton);
    QTest::keyClick(Window->lbFiles, Qt::Key_End);
    EXPECT_EQ(Window->SelectedFileIndex(), 2);
    EXPECT_FALSE(Window->btnMoveDown->isEnabled());
    EXPECT_TRUE(Window->btnMoveUp->isEnabled());
}

TEST_F(FileListSelectionTest, SelectionFromCodeOrRightClickRefreshesNothing) {
    Window->SelectFileIndex(1);
    // Row 1 is selected by now, and a refresh would have enabled this button.
    EXPECT_FALSE(Window->btnRem->isEnabled());
    Window->SelectFileIndex(-1);
    Window->lbFiles->clearSelection();
    Click(2, Qt::RightButton);
    EXPECT_EQ(Window->SelectedFileIndex(), -1);
    // Closes the context menu in case the right click opened it, so that no popup stays behind for
    // the next test.
    Window->pmFilesList->close();
}

// The list's context menu runs its popup handler as it opens: with nothing
// selected the handler hides the items that act on a selection.
TEST_F(FileListSelectionTest, ContextMenuRequestOpensTheMenuThroughItsPopupHandler) {
    // The item is visible before the request, so its absence afterwards is the work of the popup
    // handler.
    ASSERT_TRUE(Window->pmiRem->isVisible());
    // The signal is emitted directly, so the test needs no simulated right click. The menu must
    // open without blocking, or the checks below would not be reached while it is open.
    Q_EMIT Window->lbFiles->customContextMenuRequested(QPoint(5, 5));
    EXPECT_TRUE(Window->pmFilesList->isVisible());
    EXPECT_FALSE(Window->pmiRem->isVisible());
    EXPECT_FALSE(Window->pmiOnlySelected->isVisible());
    EXPECT_TRUE(Window->pmiClear->isVisible());
    Window->pmFilesList->close();
}

} // namespace
