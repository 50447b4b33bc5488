// Page navigation: the tree chooses the page, pages 0 and 4 hide the section
// bar, and TreeViewTabIndex selects a node by its page index.
#include <gtest/gtest.h>

#include <QFrame>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QStackedWidget>
#include <QTreeWidget>

#include "MainWindowFixture.h"
#include "support/QtPrinters.h"

namespace {

// Searches column 0 at every depth, since "ファイル名" sits under a parent node and a plain search
// would see the top level alone. Null comes back for no match and also for several, so a text
// shared by two nodes fails the test instead of silently picking one of them.
QTreeWidgetItem* NodeWithText(QTreeWidget* tree, const QString& text) {
    const auto found = tree->findItems(text, Qt::MatchExactly | Qt::MatchRecursive);
    return found.size() == 1 ? found.front() : nullptr;
}

class NavigationTest : public ::testing::TestWithParam<Variant> {
protected:
    // Declared before Window because the window is built from a reference to it: members are
    // destroyed in reverse order, so the dialogs outlive the window.
    FakeDialogs Dialogs;
    std::unique_ptr<TfrmSorvMain> Window = MakeMainWindow(GetParam(), Dialogs);
};

TEST_P(NavigationTest, ChoosingANodeShowsItsPageAndTheSectionBarWhereItBelongs) {
    const struct {
        QString node;
        const char* page;
        QString title;
        bool sectionBar;
    } cases[] = {
        {"演奏時間", "tabLength", "演奏時間", true},
        {"変換", "tabMain", "変換", false},
        {"出力先 / 音質", "tabPrepare", "出力先 / 音質", true},
        {"バージョン情報", "tabAbout", "バージョン情報", false},
        {"プログラム", "tabPrepare2", "プログラムの設定", true},
        {"ファイル名", "tabNaming", "ファイル名", true},
    };
    // isVisible() is true only when the ancestors are shown too, so without this step the section
    // bar check would fail in the rows that expect the bar.
    ASSERT_TRUE(ShowActive(*Window));
    for (const auto& c : cases) {
        SCOPED_TRACE(c.node.toStdString());
        QTreeWidgetItem* node = NodeWithText(Window->tvScreen, c.node);
        ASSERT_NE(node, nullptr);
        // Qt reports a new current item only when it really changes. Neighbouring rows name
        // different nodes, so each step from row to row is a change.
        Window->tvScreen->setCurrentItem(node);
        EXPECT_EQ(Window->pcTabs->currentWidget()->objectName(), QLatin1String(c.page));
        EXPECT_EQ(Window->pcTabs->currentWidget()->windowTitle(), c.title);
        EXPECT_EQ(Window->pnlSection->isVisible(), c.sectionBar);
    }
}

TEST_P(NavigationTest, ClickingANodeShowsItsPage) {
    ASSERT_TRUE(ShowActive(*Window));
    QTreeWidgetItem* node = NodeWithText(Window->tvScreen, QStringLiteral("出力先 / 音質"));
    // visualItemRect answers in viewport coordinates, so the click is sent to the viewport and not
    // to the tree widget around it.
    QTest::mouseClick(Window->tvScreen->viewport(), Qt::LeftButton, {},
                      Window->tvScreen->visualItemRect(node).center());
    EXPECT_EQ(Window->pcTabs->currentWidget(), Window->tabPrepare);
    EXPECT_TRUE(Window->pnlSection->isVisible());
}

TEST_P(NavigationTest, TreeViewTabIndexReachesACollapsedChildAndShowsIt) {
    ASSERT_TRUE(ShowActive(*Window));
    QTreeWidgetItem* naming = NodeWithText(Window->tvScreen, QStringLiteral("ファイル名"));
    ASSERT_FALSE(naming->parent()->isExpanded());
    Window->TreeViewTabIndex(6);
    EXPECT_EQ(Window->tvScreen->currentItem(), naming);
    EXPECT_TRUE(naming->isSelected());
    EXPECT_TRUE(naming->parent()->isExpanded());
    // The rectangle is empty for an item under a collapsed parent, so this shows that the node has
    // a place in the laid-out tree and is not merely current.
    EXPECT_FALSE(Window->tvScreen->visualItemRect(naming).isEmpty());
    EXPECT_EQ(Window->pcTabs->currentWidget(), Window->tabNaming);
    EXPECT_TRUE(Window->tvScreen->hasFocus());
}

TEST_P(NavigationTest, TreeViewTabIndexWithoutANodeChangesNothing) {
    // Page 2 has a node and gives the test a known start. No node carries index 5 until one is
    // appended, so that call must leave both the page and the tree where the first one put them.
    Window->TreeViewTabIndex(2);
    Window->TreeViewTabIndex(5);
    EXPECT_EQ(Window->pcTabs->currentWidget(), Window->tabPrepare);
    EXPECT_EQ(Window->tvScreen->currentItem()->text(0), QStringLiteral("出力先 / 音質"));
    Window->TreeViewTabIndex(-1);
    EXPECT_EQ(Window->pcTabs->currentWidget(), Window->tabPrepare);
}

// The presets node, which the window appends on request, leads to page 5
// like any other node.
TEST_P(NavigationTest, AnAppendedNodeIsFoundByItsPageIndex) {
    auto* presets = new QTreeWidgetItem(Window->tvScreen, {QStringLiteral("おまかせ設定")});
    presets->setData(0, TfrmSorvMain::PageIndexRole, 5);
    Window->TreeViewTabIndex(5);
    EXPECT_EQ(Window->pcTabs->currentWidget(), Window->tabAuto);
    // The window is not shown in this test, which makes isVisible() false whatever the rule did;
    // isHidden() tells whether the bar itself was hidden.
    EXPECT_FALSE(Window->pnlSection->isHidden());
}

// The focus goes to the tree only while the tree is on screen.
TEST_P(NavigationTest, TreeTakesTheFocusOnlyWhenShown) {
    Window->TreeViewTabIndex(1);
    EXPECT_FALSE(Window->tvScreen->hasFocus());
    ASSERT_TRUE(ShowActive(*Window));
    // Takes the focus off the tree first, so that the check below can pass only if the next call
    // moves it back.
    Window->tfFadeInTime->setFocus();
    Window->TreeViewTabIndex(3);
    EXPECT_TRUE(Window->tvScreen->hasFocus());
    EXPECT_EQ(Window->pcTabs->currentWidget(), Window->tabPrepare2);
}

// Start-up selects page 0 and refreshes the controls: the conversion page
// with no section bar and the buttons of an empty list.
TEST_P(NavigationTest, StartUpShowsTheConversionPageWithItsButtons) {
    Window->TreeViewTabIndex(0);
    Window->EnableControls();
    ASSERT_TRUE(ShowActive(*Window));
    EXPECT_EQ(Window->pcTabs->currentWidget(), Window->tabMain);
    EXPECT_EQ(Window->tvScreen->currentItem()->text(0), QStringLiteral("変換"));
    EXPECT_FALSE(Window->pnlSection->isVisible());
    // EnableControls leaves btnAbort as it finds it, so that button has to be off before the call.
    // The others are off because the list has no entries.
    for (QPushButton* off :
         {Window->btnRem, Window->btnClear, Window->btnSaveTxt, Window->btnGo,
          Window->btnOnlySelected, Window->btnMoveDown, Window->btnMoveUp, Window->btnAbort})
        EXPECT_FALSE(off->isEnabled()) << off->objectName().toStdString();
    for (QPushButton* on : {Window->btnAdd, Window->btnFromTxt})
        EXPECT_TRUE(on->isEnabled()) << on->objectName().toStdString();
    EXPECT_EQ(Window->txtFilesCount->text(), QStringLiteral("0個"));
}

// Escape must not reject the window: that would end the program's modal run
// without the close handling.
TEST_P(NavigationTest, EscapeLeavesTheWindowOpen) {
    ASSERT_TRUE(ShowActive(*Window));
    for (QWidget* target :
         {static_cast<QWidget*>(Window->tvScreen), static_cast<QWidget*>(Window->lbFiles)}) {
        target->setFocus();
        QTest::keyClick(target, Qt::Key_Escape);
        EXPECT_TRUE(Window->isVisible()) << target->objectName().toStdString();
    }
}

// Each TEST_P runs once per variant, which holds the compact window to the same navigation rules.
// VariantName supplies the suffix of the test names, which must be unique and made of letters,
// digits or underscores.
INSTANTIATE_TEST_SUITE_P(BothWindows, NavigationTest,
                         ::testing::Values(Variant::Normal, Variant::Compact), VariantName);

} // namespace
