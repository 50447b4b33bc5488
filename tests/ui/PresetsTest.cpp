// The presets page: offered by the tree only when the settings ask for it;
// its quality and length buttons, their messages and descriptions.
#include <gtest/gtest.h>

#include <QComboBox>
#include <QFrame>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QStackedWidget>
#include <QTreeWidget>
#include <QTreeWidgetItemIterator>

#include "MainWindowFixture.h"
#include "common/NumberText.h"
#include "settings/Settings.h"
#include "support/QtPrinters.h"

namespace {

// Drives the presets page through real mouse events and reads the results back from the option
// controls. The fixture builds a window on a store that has ForDebug set, shows it and opens the
// page, so each test starts there. A click on a preset changes controls elsewhere in the window
// and sends one message, which the fake dialogs record instead of showing. The messages pile up in
// one list, so a test clears it or counts on from the earlier clicks.
class PresetsTest : public ::testing::Test {
protected:
    // ForDebug is set before the store is attached and the window shown, because the seventh tree
    // node depends on it. The page must also be in front, as the mouse events go to visible
    // buttons.
    void SetUp() override {
        Store.ForDebug = true;
        Window->UseSettings(&Store);
        ASSERT_TRUE(ShowActive(*Window));
        Window->TreeViewTabIndex(5);
    }

    // The iterator walks the whole tree and not just its top level, so nested nodes count too.
    static int NodeCount(QTreeWidget* tree) {
        int count = 0;
        for (QTreeWidgetItemIterator it(tree); *it; ++it)
            ++count;
        return count;
    }

    // Members are destroyed in reverse order, so Window goes first while the store and the dialogs
    // it was given still exist. Keep Window last.
    TSettings Store{QString()};
    FakeDialogs Dialogs;
    std::unique_ptr<TfrmSorvMain> Window = MakeMainWindow(Variant::Normal, Dialogs);
};

TEST_F(PresetsTest, TheTreeOffersThePageOnlyWhenTheSettingsAskForIt) {
    const int nodes = NodeCount(Window->tvScreen);
    EXPECT_EQ(nodes, 7);
    QTreeWidgetItem* last =
        Window->tvScreen->topLevelItem(Window->tvScreen->topLevelItemCount() - 1);
    EXPECT_EQ(last->text(0), QStringLiteral("おまかせ設定"));
    Window->tvScreen->setCurrentItem(last);
    EXPECT_EQ(Window->pcTabs->currentWidget(), Window->tabAuto);
    EXPECT_TRUE(Window->pnlSection->isVisible());
    // Hiding and showing again runs the show handling a second time on the same tree.
    Window->hide();
    ASSERT_TRUE(ShowActive(*Window));
    EXPECT_EQ(NodeCount(Window->tvScreen), nodes) << "a second show adds no node";

    FakeDialogs dialogs;
    auto plain = MakeMainWindow(Variant::Normal, dialogs);
    // This window is never given a store, so it stays at six nodes.
    ASSERT_TRUE(ShowActive(*plain));
    EXPECT_EQ(NodeCount(plain->tvScreen), 6);
}

TEST_F(PresetsTest, QualityPresetsChooseTheFormatAndSaySo) {
    const struct {
        QPushButton* TfrmSorvMain::*button;
        int channels, rate, bits;
    } cases[] = {
        {&TfrmSorvMain::btnLowQ, 0, 1, 0},
        {&TfrmSorvMain::btnMidQ, 1, 2, 1},
        {&TfrmSorvMain::btnHiQ, 1, 3, 1},
    };
    for (const auto& c : cases) {
        QPushButton* button = (*Window).*c.button;
        SCOPED_TRACE(button->objectName().toStdString());
        // Emptied in each round, so a size of 1 below counts this click alone. The last round's
        // message is still there after the loop.
        Dialogs.messages.clear();
        QTest::mouseClick(button, Qt::LeftButton);
        EXPECT_EQ(Window->comboChannels->currentIndex(), c.channels);
        EXPECT_EQ(Window->comboHz->currentIndex(), c.rate);
        EXPECT_EQ(Window->comboBps->currentIndex(), c.bits);
        ASSERT_EQ(Dialogs.messages.size(), 1u);
        EXPECT_EQ(Dialogs.messages[0].text,
                  button->text() + QStringLiteral("\r\nに設定しました。"));
    }
    // Button texts can hold an accelerator mark; the message must not show it.
    EXPECT_EQ(Dialogs.messages[0].text.count(u'&'), 0);
    Dialogs.messages.clear();
    QTest::mouseClick(Window->btnLowQ, Qt::LeftButton);
    EXPECT_EQ(Dialogs.messages[0].text,
              QStringLiteral("低音質 (モノラル / 11025Hz /  8ビット)\r\nに設定しました。"));
    // At 11025 Hz, mono and 8 bits, one second takes 11025 bytes, and 11025 / 1024 = 10.77, shown
    // as 10.8.
    EXPECT_EQ(Window->txtCalc->text(),
              QStringLiteral("1秒間の最大バッファサイズ: 約%1KB").arg(Local("10.8")))
        << "EnableControls ran";
}

TEST_F(PresetsTest, LengthPresetsSetTheLengthAndTheFadeOut) {
    QTest::mouseClick(Window->btnRepeatOnce, Qt::LeftButton);
    EXPECT_TRUE(Window->radioLenLoopTimes->isChecked());
    EXPECT_EQ(Window->tfLoopTimes->text(), QStringLiteral("1"));
    EXPECT_TRUE(Window->radioFadeoutLater->isChecked());
    EXPECT_EQ(Window->tfFadeoutTime->text(), Local("5.00"));
    EXPECT_EQ(Window->tfFadeoutLater->text(), Local("5.00"));

    // Follows the first preset on the same window, so it also has to undo that one's length and
    // fade-out modes.
    QTest::mouseClick(Window->btnHalfMin, Qt::LeftButton);
    EXPECT_TRUE(Window->radioLenSecond->isChecked());
    EXPECT_EQ(Window->tfSecond->text(), Local("30.00"));
    EXPECT_TRUE(Window->radioBeforeFadeout->isChecked());
    EXPECT_EQ(Window->tfFadeoutTime->text(), Local("5.00"));
    EXPECT_EQ(Window->tfFadeoutLater->text(), Local("5.00"));
    EXPECT_TRUE(Window->tfFadeoutLater->isHidden());
    // Nothing was cleared between the two clicks, so index 1 is the second preset's message.
    ASSERT_EQ(Dialogs.messages.size(), 2u);
    EXPECT_EQ(Dialogs.messages[1].text,
              QStringLiteral("30秒のみ、最後の5秒はフェードアウト\r\nに設定しました。"));
}

// Moving over a quality button describes it; moving on over the page's empty
// part empties the description, and the length buttons leave it alone.
TEST_F(PresetsTest, DescriptionsFollowTheMouse) {
    QTest::mouseMove(Window->btnMidQ, Window->btnMidQ->rect().center());
    EXPECT_EQ(Window->txtAutoDesc->text(), QStringLiteral("ほどよい音質です。"));
    QTest::mouseMove(Window->btnHalfMin, Window->btnHalfMin->rect().center());
    EXPECT_EQ(Window->txtAutoDesc->text(), QStringLiteral("ほどよい音質です。"));
    // Two pixels in from the bottom left corner lies on the page itself and on none of its
    // buttons.
    QTest::mouseMove(Window->tabAuto, QPoint(2, Window->tabAuto->height() - 2));
    EXPECT_EQ(Window->txtAutoDesc->text(), QString());
    QTest::mouseMove(Window->btnLowQ, Window->btnLowQ->rect().center());
    EXPECT_EQ(
        Window->txtAutoDesc->text(),
        QStringLiteral("音質は劣りますが、ファイルサイズの軽量化と変換速度の向上が期待できます。"));
}

} // namespace
