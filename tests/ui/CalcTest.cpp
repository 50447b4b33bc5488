// The play-time calculator: opening from the main window, the range rules
// and the result on a real Enter key, reset, and closing that keeps values.
#include <gtest/gtest.h>

#include <QLabel>
#include <QLineEdit>
#include <QPushButton>

#include "MainWindowFixture.h"
#include "common/NumberText.h"
#include "support/QtPrinters.h"
#include "ui/InputColors.h"
#include "ui/uCalc.h"

namespace {

// Drives the calculator window through real key and mouse events and reads the results back from
// its fields and result panel. SetUp opens it with the main window's button, so each test begins
// with a visible calculator that holds its defaults. Tests address the six inputs by row number
// through Field(), and Texts() returns them in that same order for comparison with a list.
class CalcTest : public ::testing::Test {
protected:
    void SetUp() override {
        QTest::mouseClick(Window->btnCalcMachine, Qt::LeftButton);
        Calc = Window->CalcWindow();
        ASSERT_NE(Calc, nullptr);
        ASSERT_TRUE(QTest::qWaitForWindowExposed(Calc));
    }

    // Row order is last measure, repeat measure, loops, beats, tempo, fade-out. The tables below
    // depend on it, and row must be 0 to 5 because nothing checks it.
    QLineEdit* Field(int row) const {
        QLineEdit* const fields[] = {Calc->tfLastMeas, Calc->tfRepeatMeas, Calc->tfLoopTimes,
                                     Calc->tfBeats,    Calc->tfTempo,      Calc->tfFadeoutTime};
        return fields[row];
    }
    QStringList Texts() const {
        QStringList texts;
        for (int row = 0; row < 6; ++row)
            texts << Field(row)->text();
        return texts;
    }

    // Declared before Window, which is built with it: members are initialised in this order and
    // destroyed in reverse, so the dialogs outlive the window.
    FakeDialogs Dialogs;
    std::unique_ptr<TfrmSorvMain> Window = MakeMainWindow(Variant::Normal, Dialogs);
    // Set from CalcWindow() in SetUp; the fixture does not delete it.
    TfrmCalc* Calc = nullptr;
};

TEST_F(CalcTest, OpensBesideTheMainWindowInItsFontAndInputColours) {
    EXPECT_TRUE(Calc->isVisible());
    EXPECT_FALSE(Calc->isModal());
    EXPECT_EQ(Calc->windowTitle(), QStringLiteral("時間計算マシ～ン"));
    EXPECT_EQ(Calc->size(), QSize(336, 304));
    EXPECT_FALSE(Calc->windowFlags() & Qt::WindowMinimizeButtonHint);
    EXPECT_FALSE(Calc->windowFlags() & Qt::WindowMaximizeButtonHint);
    EXPECT_TRUE(Calc->windowFlags() & Qt::WindowCloseButtonHint);
    EXPECT_EQ(Calc->font(), Window->font());
    EXPECT_EQ(Calc->tfTempo->font(), Window->font());
    // Only the fade-out has decimals, so only its text depends on the system's decimal separator.
    EXPECT_EQ(Texts(), (QStringList{"1", "0", "0", "4", "120", Local("0.00")}));
    EXPECT_EQ(Calc->pnlResult->text(), QStringLiteral("ここに計算結果が表示されます。"));
    for (int row = 0; row < 6; ++row) {
        EXPECT_EQ(InputForeColor(Field(row)), InputForeColor(Window->tfOutdir));
        EXPECT_EQ(InputBackColor(Field(row)), InputBackColor(Window->tfOutdir));
    }
}

// Enter in any field brings all six into range and computes; typed values
// are given row by row, empty for the default.
TEST_F(CalcTest, EnterAppliesTheRangeRulesAndShowsThePlayTime) {
    // The seconds are (last + (last - repeat) * loops) * beats * 60 / tempo + fade-out, using the
    // corrected values, and the minutes are rounded up. For 10, 8 and 2 loops that is 10 + 2 * 2 =
    // 14 measures of 4 beats at 0.5 seconds, or 28.00. Exactly 60.00 seconds is still one minute,
    // 60.01 is two.
    const struct {
        const char* what;
        // A single space stands for a cleared field, since an empty entry already means that the
        // default stays. The list may be shorter than six.
        QStringList typed;
        int enterRow;
        QStringList shown;
        // Written with a dot and converted before comparing. Left empty, only the ending of the
        // result text is checked.
        QString result;
    } cases[] = {
        {"defaults", {}, 0, {"1", "0", "0", "4", "120", "0.00"}, "2.00秒（約1分）"},
        {"32 measures", {"32"}, 4, {"32", "0", "0", "4", "120", "0.00"}, "64.00秒（約2分）"},
        {"beats above 15",
         {"", "", "", "40"},
         3,
         {"1", "0", "0", "15", "120", "0.00"},
         "7.50秒（約1分）"},
        {"beats 0", {"", "", "", "0"}, 3, {"1", "0", "0", "1", "120", "0.00"}, "0.50秒（約1分）"},
        {"empty tempo",
         {"", "", "", "", " "},
         5,
         {"1", "0", "0", "4", "20", "0.00"},
         "12.00秒（約1分）"},
        {"tempo above 600",
         {"", "", "", "", "900"},
         0,
         {"1", "0", "0", "4", "600", "0.00"},
         "0.40秒（約1分）"},
        {"negative loops",
         {"", "", "-5"},
         2,
         {"1", "0", "0", "4", "120", "0.00"},
         "2.00秒（約1分）"},
        {"letters in the fade-out",
         {"", "", "", "", "", "abc"},
         5,
         {"1", "0", "0", "4", "120", "0.00"},
         "2.00秒（約1分）"},
        {"whole fade-out",
         {"", "", "", "", "", "5"},
         5,
         {"1", "0", "0", "4", "120", "5.00"},
         "7.00秒（約1分）"},
        {"fraction raised", {"2.1"}, 0, {"3", "0", "0", "4", "120", "0.00"}, "6.00秒（約1分）"},
        {"repeat at the end",
         {"10", "10"},
         0,
         {"10", "9", "0", "4", "120", "0.00"},
         "20.00秒（約1分）"},
        {"repeat before the end",
         {"10", "8", "2"},
         0,
         {"10", "8", "2", "4", "120", "0.00"},
         "28.00秒（約1分）"},
        {"one measure repeats nothing",
         {"1", "5", "3"},
         1,
         {"1", "0", "3", "4", "120", "0.00"},
         "8.00秒（約1分）"},
        {"exactly a minute",
         {"15", "", "", "", "60"},
         0,
         {"15", "0", "0", "4", "60", "0.00"},
         "60.00秒（約1分）"},
        {"just past a minute",
         {"15", "", "", "", "60", "0.01"},
         0,
         {"15", "0", "0", "4", "60", "0.01"},
         "60.01秒（約2分）"},
        {"fade-out beyond any float",
         {"", "", "", "", "", "1e39"},
         5,
         {"1", "0", "0", "4", "120", "1000000000.00"},
         "1000000000.00秒（約16666667分）"},
        {"exponent beyond 32 bits",
         {"9e9", "", "9e9", "", "20"},
         0,
         {"2147483647", "0", "2147483647", "4", "20", "0.00"},
         ""},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        // All cases share one window, so the values and result of the previous case must be reset
        // first.
        Calc->Init();
        for (int row = 0; row < c.typed.size(); ++row)
            if (!c.typed[row].isEmpty())
                Field(row)->setText(
                    c.typed[row] == QStringLiteral(" ")
                        ? QString()
                        : QString(c.typed[row]).replace(u'.', SystemDecimalSeparator()));
        // The event goes straight to the given field, so the row need not have the focus.
        QTest::keyClick(Field(c.enterRow), Qt::Key_Return);
        QStringList shown = c.shown;
        // Row 5 is the fade-out, the only expected field with a decimal point.
        shown[5] = Local(c.shown[5].toUtf8().constData());
        EXPECT_EQ(Texts(), shown);
        if (!c.result.isEmpty())
            EXPECT_EQ(Calc->pnlResult->text(), Local(c.result.toUtf8().constData()));
        else
            EXPECT_TRUE(Calc->pnlResult->text().endsWith(QStringLiteral("分）")));
    }
}

TEST_F(CalcTest, OtherKeysComputeNothingAndTypingIsLimited) {
    QTest::keyClick(Calc->tfLastMeas, Qt::Key_Tab);
    QTest::keyClick(Calc->tfBeats, Qt::Key_A);
    EXPECT_EQ(Calc->pnlResult->text(), QStringLiteral("ここに計算結果が表示されます。"));

    // Removes the default and whatever the key above may have typed, so that the limit is measured
    // from an empty field.
    Calc->tfBeats->clear();
    QTest::keyClicks(Calc->tfBeats, QStringLiteral("1234"));
    EXPECT_EQ(Calc->tfBeats->text(), QStringLiteral("12")) << "two characters";

    // Text written by the program is not cut, can be shortened, and then
    // takes no more than the limit again.
    Calc->tfLastMeas->setText(QStringLiteral("9e9"));
    // The value 9e9 is above the 32-bit maximum and is replaced by it, which leaves ten digits in
    // a field that accepts far fewer from the keyboard.
    QTest::keyClick(Calc->tfLastMeas, Qt::Key_Return);
    EXPECT_EQ(Calc->tfLastMeas->text(), QStringLiteral("2147483647"));
    // Puts the cursor at the end without a selection; a digit typed over selected text would
    // replace it instead of meeting the limit.
    Calc->tfLastMeas->end(false);
    QTest::keyClicks(Calc->tfLastMeas, QStringLiteral("1"));
    EXPECT_EQ(Calc->tfLastMeas->text(), QStringLiteral("2147483647"));
    // Eight of the ten digits go, leaving "21". Of the three keys typed next only the first fits,
    // so the limit is three characters.
    for (int i = 0; i < 8; ++i)
        QTest::keyClick(Calc->tfLastMeas, Qt::Key_Backspace);
    QTest::keyClicks(Calc->tfLastMeas, QStringLiteral("345"));
    EXPECT_EQ(Calc->tfLastMeas->text(), QStringLiteral("213"));
}

TEST_F(CalcTest, EnterSelectsTheTextOfTheFocusedField) {
    Calc->activateWindow();
    // Keyboard focus, and with it the selection checked below, depends on the window being active.
    ASSERT_TRUE(QTest::qWaitForWindowActive(Calc));
    Calc->tfTempo->setFocus();
    Calc->tfTempo->setText(QStringLiteral("90"));
    // Key_Enter is the keypad key; the other tests press Key_Return, so both have to work.
    QTest::keyClick(Calc->tfTempo, Qt::Key_Enter);
    EXPECT_EQ(Calc->tfTempo->selectedText(), QStringLiteral("90"));
    // Typing replaces the selected 90; without the selection the digits would be added to it.
    QTest::keyClicks(Calc->tfTempo, QStringLiteral("60"));
    EXPECT_EQ(Calc->tfTempo->text(), QStringLiteral("60"));
}

TEST_F(CalcTest, ResetRestoresTheDefaultsWithoutComputing) {
    Calc->tfLastMeas->setText(QStringLiteral("32"));
    QTest::keyClick(Calc->tfLastMeas, Qt::Key_Return);
    // Left without Enter, so the reset has to discard a pending edit as well as a computed result.
    Calc->tfTempo->setText(QStringLiteral("77"));
    QTest::mouseClick(Calc->btnInit, Qt::LeftButton);
    EXPECT_EQ(Texts(), (QStringList{"1", "0", "0", "4", "120", Local("0.00")}));
    EXPECT_EQ(Calc->pnlResult->text(), QStringLiteral("ここに計算結果が表示されます。"));
}

// The close button, Esc and the close box hide the window; opening it again
// shows the same window with the values it had.
TEST_F(CalcTest, ClosingHidesAndTheNextOpeningKeepsTheValues) {
    const std::function<void()> closers[] = {
        [this] { QTest::mouseClick(Calc->btnClose, Qt::LeftButton); },
        [this] { QTest::keyClick(Calc->tfLastMeas, Qt::Key_Escape); },
        [this] { Calc->close(); },
    };
    int round = 0;
    for (const auto& close : closers) {
        SCOPED_TRACE(round);
        // Each round computes with a different number, 1 to 3, so values left over from an earlier
        // round would be noticed.
        Calc->tfLastMeas->setText(QString::number(++round));
        QTest::keyClick(Calc->tfLastMeas, Qt::Key_Return);
        const QString result = Calc->pnlResult->text();
        close();
        EXPECT_FALSE(Calc->isVisible());
        QTest::mouseClick(Window->btnCalcMachine, Qt::LeftButton);
        // The same pointer shows that the window was hidden and reused; a new one would also leave
        // Calc dangling or stale.
        EXPECT_EQ(Window->CalcWindow(), Calc);
        EXPECT_TRUE(Calc->isVisible());
        EXPECT_EQ(Calc->tfLastMeas->text(), QString::number(round));
        EXPECT_EQ(Calc->pnlResult->text(), result);
    }
}

} // namespace
