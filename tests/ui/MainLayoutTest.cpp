// The layout of the main window: every control by its object name with its
// kind, caption, hint, initial value and state; the tree, the pages, the
// popup menu, sizes, fonts, docking and tab order. Each test runs on the
// normal and on the compact window, which must agree in everything but sizes
// and fonts.
#include <gtest/gtest.h>

#include <QAbstractButton>
#include <QCheckBox>
#include <QComboBox>
#include <QFrame>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QListView>
#include <QMenu>
#include <QProgressBar>
#include <QPushButton>
#include <QRadioButton>
#include <QRegularExpression>
#include <QScrollBar>
#include <QSignalSpy>
#include <QStackedWidget>
#include <QStyleOptionButton>
#include <QTabBar>
#include <QTreeWidget>
#include <optional>

#include "MainWindowFixture.h"
#include "convert/ConversionOptions.h"
#include "support/QtPrinters.h"
#include "ui/uCalc.h"

namespace {

// What a control shows as its caption: a button's or label's text, a group
// box's title, a page's title.
QString Caption(const QObject* control) {
    // The first cast that succeeds decides, so the order matters: buttons, labels and group boxes
    // are widgets too and would stop at the QWidget case if that came first. Push buttons, check
    // boxes and radio buttons share the QAbstractButton case.
    if (auto* button = qobject_cast<const QAbstractButton*>(control))
        return button->text();
    if (auto* label = qobject_cast<const QLabel*>(control))
        return label->text();
    if (auto* group = qobject_cast<const QGroupBox*>(control))
        return group->title();
    // A plain page keeps its caption in its window title. Edits, combo boxes and frames end up
    // here as well and give whatever title they have.
    if (auto* widget = qobject_cast<const QWidget*>(control))
        return widget->windowTitle();
    // Reached for a null pointer or an object that is not a widget, since qobject_cast gives null
    // for both.
    return QString();
}

// The control's value in one line: check state, list items with the chosen
// index, edit text, range with steps and position.
QString Value(const QObject* control) {
    // A button that cannot be checked has no value, so ordinary push buttons give a null string
    // and only check boxes and radio buttons report a state.
    if (auto* button = qobject_cast<const QAbstractButton*>(control))
        return button->isCheckable() ? (button->isChecked() ? "checked" : "unchecked") : QString();
    if (auto* combo = qobject_cast<const QComboBox*>(control)) {
        QStringList items;
        for (int i = 0; i < combo->count(); ++i)
            items << combo->itemText(i);
        // Items 0, 1 and 2 with the first one chosen give "0,1,2 @0"; with nothing chosen the
        // index would read -1.
        return items.join(u',') + QStringLiteral(" @%1").arg(combo->currentIndex());
    }
    if (auto* edit = qobject_cast<const QLineEdit*>(control))
        return edit->text();
    // A range of 1 to 100 with page step 10, single step 1 and position 100 gives "1..100 by 10/1
    // at 100". The page step stands before the slash.
    if (auto* scroll = qobject_cast<const QScrollBar*>(control))
        return QStringLiteral("%1..%2 by %3/%4 at %5")
            .arg(scroll->minimum())
            .arg(scroll->maximum())
            .arg(scroll->pageStep())
            .arg(scroll->singleStep())
            .arg(scroll->value());
    if (auto* gauge = qobject_cast<const QProgressBar*>(control))
        return QStringLiteral("%1..%2 at %3")
            .arg(gauge->minimum())
            .arg(gauge->maximum())
            .arg(gauge->value());
    // Only the counts are reported, not the rows' texts. The view must already have a model,
    // because the model and the selection model are used without a null check. The tree is not a
    // QListView and falls through to the null string.
    if (auto* list = qobject_cast<const QListView*>(control))
        return QStringLiteral("%1 rows, %2 selected")
            .arg(list->model()->rowCount())
            .arg(list->selectionModel()->selectedRows().size());
    // Labels, frames, pages and the tree have no value. The null string matches rows whose value
    // is kNone.
    return QString();
}

// A page's own visibility belongs to pcTabs, which shows one page at a time.
enum State { Shown, Hidden, Disabled, Page };

// One expected row of the layout test. A null string does not mean the same in every field: it
// leaves the caption unchecked, but demands that the hint or the value be empty.
struct Control {
    // The object name, by which the test looks the control up; it must be unique within the main
    // window.
    const char* name;
    // Compared with the class name in the control's meta-object, so a subclass that has its own
    // Q_OBJECT no longer counts as its base class.
    const char* kind;
    // Any string that is not null, even an empty one, must equal the result of Caption().
    QString caption;
    QString hint;
    // In the notation that Value() builds, so a change to one of its formats has to be made in the
    // table as well.
    QString value;
    // Rows that leave this out expect a control that is neither hidden nor disabled. Page lifts
    // the visibility check but still expects the page to be enabled.
    State state = Shown;
};

// Default-constructed and therefore null, which is what the isNull() tests below look for. It has
// to stay above the table: objects at namespace scope in one source file are initialised in the
// order of their definitions, and the rows copy it.
const QString kNone;

// Every control of the window, in the order of the layout tables.
const Control kControls[] = {
    {"tvScreen", "QTreeWidget", kNone, kNone, kNone},
    {"pnlRight", "QFrame", kNone, kNone, kNone},
    {"pnlSection", "QFrame", kNone, kNone, kNone, Hidden},
    {"pcTabs", "QStackedWidget", kNone, kNone, kNone},
    {"comboSection", "QComboBox", kNone, "セクション", "0,1,2 @0"},
    {"btnLoad", "QPushButton", "ロード(&L)", "指定したセクションから設定をロードします。", kNone},
    {"btnSave", "QPushButton", "セーブ(&S)", "指定したセクションに設定をセーブします。", kNone},
    {"btnInit", "QPushButton", "初期化(&I)", "現在の設定を初期化します。", kNone},

    {"tabMain", "QWidget", "変換", kNone, kNone, Page},
    {"pnlMenu", "QFrame", kNone, kNone, kNone},
    {"btnAdd", "QPushButton", "追加(&A)", kNone, kNone},
    {"btnRem", "QPushButton", "削除(&R)", kNone, kNone},
    {"btnClear", "QPushButton", "クリア(&C)", kNone, kNone},
    {"btnFromTxt", "QPushButton", "P&L", "プレイリストを読み込みます。", kNone},
    {"btnSaveTxt", "QPushButton", "P&S", "プレイリストを保存します。", kNone},
    {"btnMoveDown", "QPushButton", "↓", kNone, kNone},
    {"btnMoveUp", "QPushButton", "↑", kNone, kNone},
    {"lbFiles", "QListView", kNone, kNone, "0 rows, 0 selected"},
    {"pnlOutput", "QFrame", kNone, kNone, kNone},
    {"btnGo", "QPushButton", "全曲変換(&G)",
     "ファイル一覧に登録されているファイルをすべて変換します。", kNone},
    {"btnOnlySelected", "QPushButton", "1曲変換(&O)",
     "ファイル一覧で選択中のファイルのみ変換します。", kNone},
    {"btnAbort", "QPushButton", "中止(&X)", "変換処理を中止します。", kNone, Disabled},
    {"txtFilesCount", "QLabel", "---", "一覧に登録されているファイルの個数です。", kNone},
    {"pnlProgress", "QFrame", kNone, kNone, kNone, Hidden},
    {"txtPfn", "QLabel", "", kNone, kNone},
    {"gaugeFile", "QProgressBar", kNone, kNone, "0..100 at 0"},
    {"gaugeProgress", "QProgressBar", kNone, kNone, "0..100 at 0"},
    {"txtCompleted", "QLabel", "完了", kNone, kNone},

    {"tabLength", "QWidget", "演奏時間", kNone, kNone, Page},
    {"gbLength", "QGroupBox", " 演奏時間 ", kNone, kNone},
    {"radioLenNoLoop", "QRadioButton", "最初から最後まで", kNone, "checked"},
    {"radioLenLoopTimes", "QRadioButton", "ループ回数で指定する", kNone, "unchecked"},
    {"tfLoopTimes", "QLineEdit", kNone, kNone, "0", Hidden},
    {"txtLoopTimes", "QLabel", "回", kNone, kNone, Hidden},
    {"radioLenSecond", "QRadioButton", "直接指定する", kNone, "unchecked"},
    {"tfSecond", "QLineEdit", kNone, kNone, "0.01", Hidden},
    {"txtSecond", "QLabel", "秒", kNone, kNone, Hidden},
    {"txtFadeInTime", "QLabel", "フェードイン時間:", kNone, kNone},
    {"tfFadeInTime", "QLineEdit", kNone, kNone, "0.00"},
    {"txtFadeInTime2", "QLabel", "秒", kNone, kNone},
    {"gbFadeout", "QGroupBox", " フェードアウト ", kNone, kNone},
    {"radioNoFadeout", "QRadioButton", "しない", kNone, "checked"},
    {"radioBeforeFadeout", "QRadioButton", "直前", kNone, "unchecked"},
    {"radioFadeoutLater", "QRadioButton", "追加", kNone, "unchecked"},
    {"tfFadeoutLater", "QLineEdit", kNone, kNone, "0.00", Hidden},
    {"txtFadeoutLater", "QLabel", "秒後に", kNone, kNone, Hidden},
    {"tfFadeoutTime", "QLineEdit", kNone, kNone, "0.01", Hidden},
    {"txtFadeoutTime", "QLabel", "秒間", kNone, kNone, Hidden},
    {"btnCalcMachine", "QPushButton", "「時間計算マシ～ン」を開く(&C)", kNone, kNone},

    {"tabPrepare", "QWidget", "出力先 / 音質", kNone, kNone, Page},
    {"chkOutdir", "QCheckBox", "出力先を指定する(&O)",
     "オフの場合は、変換元と同じディレクトリに出力します。", "unchecked"},
    {"btnDir", "QPushButton", "参照(&D)", kNone, kNone},
    {"tfOutdir", "QLineEdit", kNone, kNone, ""},
    {"txtCalc", "QLabel", "", kNone, kNone},
    {"txtChannels", "QLabel", "チャンネル:", kNone, kNone},
    {"comboChannels", "QComboBox", kNone, kNone, "モノラル,ステレオ @1"},
    {"txtChannels2", "QLabel", "-ch", kNone, kNone},
    {"txtHz", "QLabel", "サンプリングレート:", kNone, kNone},
    {"comboHz", "QComboBox", kNone, kNone, "8820,11025,22050,44100,48000 @3"},
    {"txtHz2", "QLabel", "Hz", kNone, kNone},
    {"txtBps", "QLabel", "サンプルビット:", kNone, kNone},
    {"comboBps", "QComboBox", kNone, kNone, "8,16 @1"},
    {"txtBps2", "QLabel", "ビット", kNone, kNone},
    {"txtFormat", "QLabel", "出力形式:", kNone, kNone},
    {"comboFormat", "QComboBox", kNone, kNone, "WAVE,FLAC,Ogg Vorbis,Opus,MP3 @0"},
    {"tfFlacLevel", "QLineEdit", kNone, kNone, "5", Hidden},
    {"tfVorbisQuality", "QLineEdit", kNone, kNone, "5", Hidden},
    {"tfOpusBitrate", "QLineEdit", kNone, kNone, "128", Hidden},
    {"tfMp3Quality", "QLineEdit", kNone, kNone, "2", Hidden},
    {"txtQuality2", "QLabel", "", kNone, kNone},
    {"chkLoopPoints", "QCheckBox", "ループ位置(&E)",
     "曲全体かループ回数で出力し、フェードアウトがないとき、ループ開始小節から最後までを"
     "ループとしてファイルに記録します（WAVE の smpl チャンク、LOOPSTART / LOOPLENGTH）。",
     "unchecked"},
    {"chkSplitLoop", "QCheckBox", "イントロとループを分ける(&J)",
     "曲全体かループ回数で出力し、フェードアウトがなく、曲に繰り返す部分があるとき、\r\n"
     "最初からループ開始小節の前までを「ファイル名 (intro)」に、\r\n"
     "ループ開始小節から最後までを「ファイル名 (loop)」に分けて、2 つのファイルに書き出します。",
     "unchecked"},
    {"chkWaveTags", "QCheckBox", "WAVEに曲名(&N)",
     "WAVE ファイルに曲名とソフト名（LIST/INFO）を書き込みます。ほかの形式には常に書き込みます。",
     "unchecked"},
    {"chkChangeVolume", "QCheckBox", "ボリュームレベルを変更する(&V)", kNone, "unchecked"},
    {"txtVolume", "QLabel", "", kNone, kNone, Hidden},
    {"scrollVolume", "QScrollBar", kNone, kNone, "1..100 by 10/1 at 100", Hidden},

    {"tabPrepare2", "QWidget", "プログラムの設定", kNone, kNone, Page},
    {"txtVomitbuf", "QLabel", "最大バッファサイズ:", kNone, kNone},
    {"btnHelpVomitbuf", "QPushButton", "？", kNone, kNone},
    {"tfVomitbuf", "QLineEdit", kNone, kNone, "0"},
    {"txtVomitbuf2", "QLabel", "サンプル", kNone, kNone},
    {"txtSleep", "QLabel", "ウェイト:", kNone, kNone},
    {"btnHelpSleep", "QPushButton", "？", kNone, kNone},
    {"tfSleep", "QLineEdit", kNone, kNone, "0"},
    {"txtSleep2", "QLabel", "ミリ秒", kNone, kNone},
    {"txtJobs", "QLabel", "並列数:", kNone, kNone},
    {"btnHelpJobs", "QPushButton", "？", kNone, kNone},
    {"tfJobs", "QLineEdit", kNone, kNone, "0"},
    {"txtJobs2", "QLabel", "曲", kNone, kNone},
    {"chkClearDone", "QCheckBox", "変換終了後、ファイル一覧をクリアする(&C)",
     "1曲変換、変換を中止した場合はクリアされません。", "unchecked"},
    {"chkOnlyPtfiles", "QCheckBox", "*.ptcop/*.pttune 以外の拡張子を除外(&P)",
     "拡張子が *.ptcop/*.pttune のファイルのみ一覧に追加します。", "checked"},
    {"gbLog", "QGroupBox", " 変換ログ ", kNone, kNone},
    {"chkLog", "QCheckBox", "ファイルに出力(&F)", kNone, "unchecked"},
    {"chkShowLog", "QCheckBox", "変換終了後にウィンドウで表示する(&W)", kNone, "unchecked"},
    {"chkShowLogAborted", "QCheckBox", "途中で中止した場合も表示する(&A)", kNone, "unchecked"},

    {"tabAbout", "QWidget", "バージョン情報", kNone, kNone, Page},
    {"imgAppName", "QLabel", "", kNone, kNone},
    {"txtVer", "QLabel", "Beta Version", "バージョン", kNone},
    {"txtCopyright", "QLabel", "---", "著作者", kNone},
    {"txtUrl", "QLabel", "https://puchiporo.example/", "クリックするとURLを開きます。", kNone},
    {"txtDllVer", "QLabel", "---", "DLLのバージョン", kNone},

    {"tabAuto", "QWidget", "おまかせ", kNone, kNone, Page},
    {"btnLowQ", "QPushButton", "低音質 (モノラル / 11025Hz /  8ビット)", kNone, kNone},
    {"btnMidQ", "QPushButton", "中音質 (ステレオ / 22050Hz / 16ビット)", kNone, kNone},
    {"btnHiQ", "QPushButton", "高音質 (ステレオ / 44100Hz / 16ビット)", kNone, kNone},
    {"btnRepeatOnce", "QPushButton", "1回だけ繰り返して、最後はフェードアウト", kNone, kNone},
    {"btnHalfMin", "QPushButton", "30秒のみ、最後の5秒はフェードアウト", kNone, kNone},
    {"txtAutoDesc", "QLabel", "ここに説明が表示されます。", kNone, kNone},

    {"tabNaming", "QWidget", "ファイル名", kNone, kNone, Page},
    {"chkSongName", "QCheckBox", "出力ファイル名に曲名を使用する(&R)",
     "ファイル名に使用できない文字が曲名に含まれている場合は、\r\n元のファイル名が使用されます。",
     "unchecked"},
    {"chkIfNoname", "QCheckBox", "次の曲名には元のファイル名を使用する(&O)", kNone, "unchecked"},
    {"tfIfNoname", "QLineEdit", kNone, kNone, "no name"},
};

// GoogleTest builds a new fixture for each test and parameter, so what one test clicks, shows or
// fills in does not reach the next.
class MainLayoutTest : public ::testing::TestWithParam<Variant> {
protected:
    // Declared before Window because members are initialised in order and destroyed in reverse:
    // the window is made with these dialogs and is gone before they are.
    FakeDialogs Dialogs;
    std::unique_ptr<TfrmSorvMain> Window = MakeMainWindow(GetParam(), Dialogs);

    // Picks one of two expected numbers; nothing is multiplied. Scale(640, 430) is 640 for the
    // normal window and 430 for the compact one.
    int Scale(int normal, int compact) const {
        return GetParam() == Variant::Compact ? compact : normal;
    }
};

// Walks the table and looks up each row in the window, so a new control comes under this test by
// getting a row.
TEST_P(MainLayoutTest, EveryControlHasItsKindCaptionHintValueAndState) {
    for (const Control& c : kControls) {
        SCOPED_TRACE(c.name);
        // The calculator, a window of its own, reuses some of the names.
        auto matches = Window->findChildren<QWidget*>(QLatin1String(c.name));
        // findChildren searches all descendants, including those in a separate window that has the
        // main window as its parent. Only widgets whose top-level window is the main one stay.
        matches.removeIf([&](const QWidget* w) { return w->window() != Window.get(); });
        // A failed ASSERT leaves the whole test, which keeps front() from being called on an empty
        // list; the remaining rows are then not looked at.
        ASSERT_EQ(matches.size(), 1);
        const QWidget* control = matches.front();
        EXPECT_STREQ(control->metaObject()->className(), c.kind);
        // A null caption makes the control's caption be compared with itself, which passes
        // whatever the text is. The two lines below treat null differently and expect an empty
        // string.
        EXPECT_EQ(Caption(control), c.caption.isNull() ? Caption(control) : c.caption);
        EXPECT_EQ(control->toolTip(), c.hint.isNull() ? QString() : c.hint);
        EXPECT_EQ(Value(control), c.value.isNull() ? QString() : c.value);
        // isHidden() tells whether the control itself is hidden, whereas isVisible() would also
        // depend on its page and window being shown. That lets controls on pages that are not in
        // front be checked too.
        if (c.state != Page) {
            EXPECT_EQ(control->isHidden(), c.state == Hidden);
        }
        // isEnabled() is also false when a parent is disabled, so a disabled panel would fail the
        // rows of the controls on it. Hidden controls are expected to be enabled.
        EXPECT_EQ(control->isEnabled(), c.state != Disabled);
    }
}

// Other code reaches controls through the members, the table through object names; this ties the
// two together for a sample of them.
TEST_P(MainLayoutTest, MemberPointersAreTheNamedControls) {
    const std::pair<QObject*, const char*> members[] = {
        {Window->tvScreen, "tvScreen"},       {Window->pcTabs, "pcTabs"},
        {Window->lbFiles, "lbFiles"},         {Window->tfSecond, "tfSecond"},
        {Window->comboBps, "comboBps"},       {Window->scrollVolume, "scrollVolume"},
        {Window->txtUrl, "txtUrl"},           {Window->tfIfNoname, "tfIfNoname"},
        {Window->pmFilesList, "pmFilesList"}, {Window->pmiCfs, "pmiCfs"},
        {Window->pmiFs14, "pmiFs14"},         {Window->pms2, "pms2"},
    };
    // Looked up as QObject because the list mixes widgets with menu actions and a menu. A name
    // that is not found gives null and fails the comparison.
    for (const auto& [member, name] : members)
        EXPECT_EQ(member, Window->findChild<QObject*>(QLatin1String(name))) << name;
}

TEST_P(MainLayoutTest, PagesStandInTheirOrderWithoutATabStrip) {
    const char* pages[] = {"tabMain",  "tabLength", "tabPrepare", "tabPrepare2",
                           "tabAbout", "tabAuto",   "tabNaming"};
    // Checked first because widget(i) gives null for an index past the end, and the loop
    // dereferences the result.
    ASSERT_EQ(Window->pcTabs->count(), 7);
    for (int i = 0; i < 7; ++i)
        EXPECT_EQ(Window->pcTabs->widget(i)->objectName(), QLatin1String(pages[i]));
    EXPECT_EQ(Window->pcTabs->currentIndex(), 0);
    // The stack itself takes no focus, so it must not turn up in the tab order that is tested
    // further down.
    EXPECT_EQ(Window->pcTabs->focusPolicy(), Qt::NoFocus);
    EXPECT_TRUE(Window->findChildren<QTabBar*>().isEmpty());
}

TEST_P(MainLayoutTest, TreeNodesCarryTheirPageIndexAndStartCollapsed) {
    // One expected tree node: its text, the text of the node above it (empty at the top level) and
    // the index of its page in pcTabs.
    struct Node {
        QString text;
        QString parent;
        int page;
    };
    // Listed in the iterator's order, a parent before its children. Page numbers do not follow
    // that order: the child node opens page 6 but stands before the node of page 4, and page 5 has
    // no node.
    const Node nodes[] = {
        {"変換", "", 0},
        {"演奏時間", "", 1},
        {"出力先 / 音質", "", 2},
        {"プログラム", "", 3},
        {"ファイル名", "プログラム", 6},
        {"バージョン情報", "", 4},
    };
    QList<QTreeWidgetItem*> all;
    // The iterator also visits children of collapsed nodes, and *it becomes null after the last
    // item.
    for (QTreeWidgetItemIterator it(Window->tvScreen); *it; ++it)
        all << *it;
    // The loop uses one index for both lists, so their lengths have to agree before it starts.
    ASSERT_EQ(all.size(), std::size(nodes));
    for (qsizetype i = 0; i < all.size(); ++i) {
        SCOPED_TRACE(nodes[i].text.toStdString());
        EXPECT_EQ(all[i]->text(0), nodes[i].text);
        // A top-level item has no parent to ask for its text. The null string used instead
        // compares equal to an empty one.
        EXPECT_EQ(all[i]->parent() ? all[i]->parent()->text(0) : QString(), nodes[i].parent);
        EXPECT_EQ(all[i]->data(0, TfrmSorvMain::PageIndexRole).toInt(), nodes[i].page);
        EXPECT_FALSE(all[i]->isExpanded());
        EXPECT_FALSE(all[i]->flags() & Qt::ItemIsEditable);
    }
    EXPECT_EQ(Window->tvScreen->indentation(), 19);
    EXPECT_EQ(Window->tvScreen->editTriggers(), QAbstractItemView::NoEditTriggers);
}

TEST_P(MainLayoutTest, PopupMenuHasItsItemsTagsAndSubmenu) {
    // Serves both the popup menu and its font size submenu. An empty caption stands for a
    // separator.
    struct Item {
        const char* name;
        QString caption;
        int tag;
        bool visible;
    };
    const Item items[] = {
        {"pmiAdd", "追加(&A)", 0, true},
        {"pmiAddDir", "まとめて追加(&D)", 0, true},
        {"pmiRem", "削除(&R)", 0, true},
        {"pmiClear", "クリア(&C)", 0, true},
        {"pms1", "", 0, true},
        {"pmiOnlySelected", "1曲変換(&O)", 0, true},
        {"pmiProp", "プロパティ(&P)", 0, true},
        {"pms2", "", 0, true},
        {"pmiRandomSelect", "ランダム選択(&X)", 0, false},
        {"", "フォントサイズを一時的に変更(&S)", 0, true},
    };
    const QList<QAction*> actions = Window->pmFilesList->actions();
    // Both lists are read with the same index below, and back() needs at least one action.
    ASSERT_EQ(actions.size(), std::size(items));
    for (qsizetype i = 0; i < actions.size(); ++i) {
        SCOPED_TRACE(items[i].caption.toStdString());
        EXPECT_EQ(actions[i]->objectName(), QLatin1String(items[i].name));
        EXPECT_EQ(actions[i]->text(), items[i].caption);
        // The caption alone decides whether a row must be a separator, so a normal item cannot
        // have an empty text here.
        EXPECT_EQ(actions[i]->isSeparator(), items[i].caption.isEmpty());
        // An action that carries no data yields 0 as well, which is why the plain items and the
        // separators have tag 0.
        EXPECT_EQ(actions[i]->data().toInt(), items[i].tag);
        EXPECT_EQ(actions[i]->isVisible(), items[i].visible);
    }
    // The last entry is the one that opens the submenu; the submenu's own items are checked
    // against the next table.
    EXPECT_EQ(actions.back()->menu(), Window->pmiCfs);

    // The tag is an int. Whole sizes repeat the number in the caption, as in 9, 11 and 14, while
    // the item for 10.5 carries -14.
    const Item sizes[] = {
        {"pmiFs9", "9(&1)", 9, true},
        {"pmiFs105", "10.5(&2)", -14, true},
        {"pmiFs11", "11(&3)", 11, true},
        {"pmiFs14", "14(&4)", 14, true},
    };
    const QList<QAction*> sizeActions = Window->pmiCfs->actions();
    ASSERT_EQ(sizeActions.size(), std::size(sizes));
    for (qsizetype i = 0; i < sizeActions.size(); ++i) {
        EXPECT_EQ(sizeActions[i]->objectName(), QLatin1String(sizes[i].name));
        EXPECT_EQ(sizeActions[i]->text(), sizes[i].caption);
        EXPECT_EQ(sizeActions[i]->data().toInt(), sizes[i].tag);
    }
}

TEST_P(MainLayoutTest, ButtonTagsTellThePresetsApart) {
    // The numbers start again at 0 for the second group, so a tag identifies a preset only
    // together with its group: btnLowQ and btnRepeatOnce both have 0.
    const std::pair<QPushButton*, int> tags[] = {
        {Window->btnLowQ, 0},       {Window->btnMidQ, 1},    {Window->btnHiQ, 2},
        {Window->btnRepeatOnce, 0}, {Window->btnHalfMin, 1},
    };
    for (const auto& [button, tag] : tags)
        EXPECT_EQ(button->property(TfrmSorvMain::TagProperty).toInt(), tag)
            << button->objectName().toStdString();
}

TEST_P(MainLayoutTest, WindowHasItsFixedClientSizeFontAndBorder) {
    const QSize client(Scale(640, 430), Scale(350, 220));
    // Equal minimum and maximum sizes are what fix the window: 640 by 350 for the normal one, 430
    // by 220 for the compact one.
    EXPECT_EQ(Window->minimumSize(), client);
    EXPECT_EQ(Window->maximumSize(), client);
    EXPECT_EQ(Window->font().family(), GetParam() == Variant::Compact
                                           ? QStringLiteral("MS UI Gothic")
                                           : QStringLiteral("ＭＳ ゴシック"));
    // pixelSize() is -1 for a font whose size was set in points, so this also holds the font to a
    // size in pixels.
    EXPECT_EQ(Window->font().pixelSize(), Scale(19, 13));
    EXPECT_FALSE(Window->windowFlags() & Qt::WindowMaximizeButtonHint);
    EXPECT_TRUE(Window->windowFlags() & Qt::WindowMinimizeButtonHint);
    EXPECT_TRUE(Window->windowFlags() & Qt::WindowSystemMenuHint);
    EXPECT_EQ(Window->objectName(), GetParam() == Variant::Compact
                                        ? QStringLiteral("frmSorvMainMini")
                                        : QStringLiteral("frmSorvMain"));
    // Goes by the class name in the meta-object and cuts both ways: the compact window must be of
    // that class, the normal one must not.
    EXPECT_EQ(Window->inherits("TfrmSorvMainMini"), GetParam() == Variant::Compact);
}

// The tree on the left over the full height, the section bar at the bottom of
// the right side, the pages above it.
TEST_P(MainLayoutTest, BarsAreDockedWithTheirSizes) {
    // Geometry is only meaningful once the window has been shown and its layouts have run.
    ASSERT_TRUE(ShowActive(*Window));
    // The bar starts hidden, as the table of controls says, and a hidden widget takes no room in a
    // layout.
    Window->pnlSection->show();
    // Showing the bar only requests a new layout; the request is carried out when events are
    // processed.
    QApplication::processEvents();
    const QRect tree = Window->tvScreen->geometry();
    // The widths add up to the client width: 191 + 449 = 640 for the normal window, 121 + 309 =
    // 430 for the compact one.
    EXPECT_EQ(tree, QRect(0, 0, Scale(191, 121), Scale(350, 220)));
    const QRect right = Window->pnlRight->geometry();
    // QRect::right() is left + width - 1. For a tree 191 wide it is 190, so the right side starts
    // at 191.
    EXPECT_EQ(right, QRect(tree.right() + 1, 0, Scale(449, 309), Scale(350, 220)));
    const QRect section = Window->pnlSection->geometry();
    // The bar's top is 350 - 41 = 309 in the normal window and 220 - 30 = 190 in the compact one.
    // That is also the height left for the pages above it.
    EXPECT_EQ(section, QRect(0, right.height() - Scale(41, 30), right.width(), Scale(41, 30)));
    EXPECT_EQ(Window->pcTabs->geometry(), QRect(0, 0, right.width(), section.top()));
    for (QWidget* w : std::initializer_list<QWidget*>{Window->comboSection, Window->btnLoad,
                                                      Window->btnSave, Window->btnInit})
        EXPECT_EQ(w->height(), Scale(27, 20)) << w->objectName().toStdString();

    // Without the bar the pages take the full height.
    Window->pnlSection->hide();
    // As with showing, the pages grow only after the layout request has been processed. The height
    // of the right side, read earlier, has not changed because the window's size is fixed.
    QApplication::processEvents();
    EXPECT_EQ(Window->pcTabs->height(), right.height());
}

TEST_P(MainLayoutTest, ConversionPageStacksItsBarsAroundTheList) {
    // The progress panel starts hidden; it is shown before the window so that the first layout
    // already has all the bars.
    Window->pnlProgress->show();
    ASSERT_TRUE(ShowActive(*Window));
    const int height = Window->tabMain->height();
    EXPECT_EQ(Window->pnlMenu->y(), 0);
    EXPECT_EQ(Window->lbFiles->y(), Window->pnlMenu->height());
    // bottom() is the last row of pixels inside the rectangle, so + 1 gives the top of the next
    // widget. Together these checks allow neither a gap nor an overlap from the top of the page to
    // its end.
    EXPECT_EQ(Window->pnlOutput->y(), Window->lbFiles->geometry().bottom() + 1);
    EXPECT_EQ(Window->pnlProgress->y(), Window->pnlOutput->geometry().bottom() + 1);
    EXPECT_EQ(Window->pnlProgress->geometry().bottom() + 1, height);
    // The exact heights are held for the normal window only, where the bars take 36 + 38 + 66 =
    // 140 pixels and the list gets the rest. For the compact window the stacking alone is checked.
    if (GetParam() == Variant::Normal) {
        EXPECT_EQ(Window->pnlMenu->height(), 36);
        EXPECT_EQ(Window->pnlOutput->height(), 38);
        EXPECT_EQ(Window->pnlProgress->height(), 66);
    }
    EXPECT_EQ(Window->lbFiles->selectionMode(), QAbstractItemView::SingleSelection);
}

TEST_P(MainLayoutTest, ListRowsAreAtLeastTheDesignItemHeight) {
    // The list needs a row, because visualRect() of an invalid index is empty.
    Window->fileList().assign({QStringLiteral("a.ptcop")});
    ASSERT_TRUE(ShowActive(*Window));
    // A lower bound, not an exact height, since the font may make a row taller.
    EXPECT_GE(Window->lbFiles->visualRect(Window->fileList().index(0)).height(), Scale(19, 13));
    for (QComboBox* combo :
         {Window->comboChannels, Window->comboHz, Window->comboBps, Window->comboSection})
        EXPECT_FALSE(combo->isEditable()) << combo->objectName().toStdString();
}

TEST_P(MainLayoutTest, AboutPageKeepsItsOwnFonts) {
    // In the compact window the page uses 12 pixels, not the 13 of the window itself. The version
    // label is 19 in both.
    const int aboutSize = Scale(19, 12);
    EXPECT_EQ(Window->tabAbout->font().family(), QStringLiteral("ＭＳ ゴシック"));
    EXPECT_EQ(Window->tabAbout->font().pixelSize(), aboutSize);
    EXPECT_EQ(Window->txtCopyright->font().pixelSize(), aboutSize);
    EXPECT_TRUE(Window->txtUrl->font().underline());
    EXPECT_EQ(Window->txtUrl->font().pixelSize(), aboutSize);
    EXPECT_TRUE(Window->txtVer->font().bold());
    EXPECT_EQ(Window->txtVer->font().pixelSize(), 19);
    EXPECT_EQ(Window->txtUrl->cursor().shape(), Qt::UpArrowCursor);
    EXPECT_EQ(Window->imgAppName->size(), QSize(256, 64));

    // Start-up may change the window's font; the About page does not follow.
    QFont other(QStringLiteral("Courier"));
    other.setPointSize(30);
    // Qt passes a window's font on to its children except for what they have set themselves. The
    // page keeps its family and size only as long as it sets both.
    Window->setFont(other);
    EXPECT_EQ(Window->tabAbout->font().family(), QStringLiteral("ＭＳ ゴシック"));
    EXPECT_EQ(Window->tabAbout->font().pixelSize(), aboutSize);
    EXPECT_EQ(Window->txtVer->font().pixelSize(), 19);
    // The counter-check: a button without a family of its own follows, which shows that the new
    // font really was passed on.
    EXPECT_EQ(Window->btnGo->font().family(), QStringLiteral("Courier"));
}

TEST_P(MainLayoutTest, AboutLabelsShareOneRightEdge) {
    // The About page has to be in front before the window is shown, so that its labels are laid
    // out when their positions are read.
    Window->TreeViewTabIndex(4);
    ASSERT_TRUE(ShowActive(*Window));
    // The right edge of the version label is the reference for the other labels, and again after
    // the text changes.
    const int edge = Window->txtVer->geometry().right();
    for (QLabel* label : {Window->txtCopyright, Window->txtUrl, Window->txtDllVer})
        EXPECT_EQ(label->geometry().right(), edge) << label->objectName().toStdString();
    // A longer text grows to the left.
    Window->txtCopyright->setText(QStringLiteral("Copyright (C) ぷちぽろ makers"));
    QApplication::processEvents();
    EXPECT_EQ(Window->txtCopyright->geometry().right(), edge);
}

TEST_P(MainLayoutTest, BufferEstimateAlignmentDependsOnTheVariant) {
    // alignment() also carries the vertical flags; the mask removes them so that only left or
    // right is compared. The file count below is compared whole, as AlignCenter means centred both
    // ways.
    EXPECT_EQ(Window->txtCalc->alignment() & Qt::AlignHorizontal_Mask,
              GetParam() == Variant::Compact ? Qt::AlignRight : Qt::AlignLeft);
    EXPECT_EQ(Window->txtFilesCount->alignment(), Qt::AlignCenter);
    EXPECT_EQ(Window->txtVolume->alignment() & Qt::AlignHorizontal_Mask, Qt::AlignRight);
}

// The text a control shows, without its accelerator's "&", and the width it
// has for it; none for controls that shorten or wrap their text by design.
std::optional<std::pair<QString, int>> TextAndRoom(QWidget* control) {
    // Removes an "&" only if a character follows it: "追加(&A)" becomes "追加(A)", and an "&" at the
    // very end stays.
    const auto shown = [](QString text) { return text.remove(QRegularExpression("&(?=.)")); };
    if (auto* button = qobject_cast<QAbstractButton*>(control)) {
        // initFrom() fills in the rectangle, state and font that the style needs; the text is not
        // among them and is set separately.
        QStyleOptionButton option;
        option.initFrom(button);
        option.text = button->text();
        // A check box or radio button loses part of its width to its indicator, so the style is
        // asked for the area left for the text. Whatever is neither of these is measured as a push
        // button.
        const QStyle::SubElement contents =
            qobject_cast<QCheckBox*>(button)      ? QStyle::SE_CheckBoxContents
            : qobject_cast<QRadioButton*>(button) ? QStyle::SE_RadioButtonContents
                                                  : QStyle::SE_PushButtonContents;
        return std::pair{shown(button->text()),
                         button->style()->subElementRect(contents, &option, button).width()};
    }
    if (auto* label = qobject_cast<QLabel*>(control)) {
        // Skips labels that wrap, labels of a subclass with its own meta-object, and labels that
        // show a picture; for these a single line's width says nothing.
        if (label->wordWrap() || label->metaObject() != &QLabel::staticMetaObject ||
            !label->pixmap().isNull())
            return std::nullopt;
        // The text is measured as it stands, because a QLabel treats "&" as an accelerator mark
        // only when it has a buddy.
        return std::pair{label->text(), label->contentsRect().width()};
    }
    return std::nullopt;
}

// Every text of every page fits its control, and every control lies within
// its page, with the most the rules show: a count of seven digits, the fields
// of a loop count and an added fade-out, the volume, and each format's quality
// with its name.
TEST_P(MainLayoutTest, EveryTextIsShownWhole) {
    ASSERT_TRUE(ShowActive(*Window));
    Window->fileList().assign(QStringList(1000000, QString()));
    Window->EnableControls();
    // Makes sure that the long count has reached the label; otherwise the fitting check would pass
    // on a shorter text.
    ASSERT_EQ(Window->txtFilesCount->text(), QStringLiteral("1000000個"));
    Window->pnlSection->show();
    // click() emits clicked() as a user's click does, which setChecked() would not, so handlers
    // connected to either signal run and the dependent fields appear.
    Window->radioLenLoopTimes->click();
    Window->radioFadeoutLater->click();
    Window->chkChangeVolume->click();
    // Brings one page to the front and measures everything visible on it. It reads the window's
    // current state, so whatever should be covered has to be set before the call.
    const auto check = [&](int index) {
        Window->TreeViewTabIndex(index);
        QApplication::processEvents();
        QWidget* page = Window->pcTabs->currentWidget();
        for (QWidget* control : page->findChildren<QWidget*>()) {
            // Controls that are not visible may have an outdated geometry, and widgets without a
            // name are not among the window's named controls.
            if (!control->isVisible() || control->objectName().isEmpty())
                continue;
            SCOPED_TRACE(control->objectName().toStdString());
            // A control inside a group box has a position relative to that box; mapTo() converts
            // it to the page before the two rectangles are compared.
            const QRect place(control->mapTo(page, QPoint()), control->size());
            EXPECT_TRUE(page->rect().contains(place))
                << "at " << place.x() << "," << place.y() << " " << place.width() << "x"
                << place.height() << " in a page of " << page->width() << "x" << page->height();
            if (const auto text = TextAndRoom(control)) {
                // Measured with the control's own font, which may differ from the window's.
                EXPECT_GE(text->second, control->fontMetrics().horizontalAdvance(text->first))
                    << text->first.toStdString();
            }
        }
    };
    for (int index = 0; index < Window->pcTabs->count(); ++index)
        check(index);
    // Starts at 1 because the loop over the pages has already measured the format at index 0, the
    // initial choice. Only page 2, which holds the format controls, is measured again.
    for (int format = 1; format < Window->comboFormat->count(); ++format) {
        SCOPED_TRACE(Window->comboFormat->itemText(format).toStdString());
        Window->comboFormat->setCurrentIndex(format);
        check(2);
    }
}

// Tab moves through the controls in reading order, page by page, then the
// section bar.
TEST_P(MainLayoutTest, TabOrderFollowsReadingOrder) {
    // Page by page, then the section bar.
    const QStringList expected =
        QStringLiteral(
            "tvScreen "
            "btnAdd btnRem btnClear btnFromTxt btnSaveTxt btnMoveDown btnMoveUp lbFiles btnGo "
            "btnOnlySelected btnAbort "
            "radioLenNoLoop radioLenLoopTimes tfLoopTimes radioLenSecond tfSecond tfFadeInTime "
            "radioNoFadeout radioBeforeFadeout radioFadeoutLater tfFadeoutLater tfFadeoutTime "
            "btnCalcMachine "
            "chkOutdir btnDir tfOutdir comboChannels comboHz comboBps comboFormat tfFlacLevel "
            "tfVorbisQuality tfOpusBitrate tfMp3Quality chkLoopPoints chkSplitLoop chkWaveTags "
            "chkChangeVolume scrollVolume "
            "btnHelpVomitbuf tfVomitbuf btnHelpSleep tfSleep btnHelpJobs tfJobs chkClearDone "
            "chkOnlyPtfiles chkLog "
            "chkShowLog chkShowLogAborted "
            "btnLowQ btnMidQ btnHiQ btnRepeatOnce btnHalfMin "
            "chkSongName chkIfNoname tfIfNoname "
            "comboSection btnLoad btnSave btnInit chkAutoLoad")
            .split(u' ');
    QStringList chain;
    // The focus chain is a ring, so the walk starts at the window and ends when it comes back to
    // it. The window goes through the same filter on the last step.
    QWidget* w = Window.get();
    do {
        // The chain holds hidden and disabled widgets too, so one walk covers all pages, which
        // pressing Tab would not do.
        w = w->nextInFocusChain();
        // Leaves out widgets that Tab does not stop at, such as those with click focus only, and
        // unnamed or "qt_" children that Qt creates inside its own controls.
        if ((w->focusPolicy() & Qt::TabFocus) && !w->objectName().isEmpty() &&
            !w->objectName().startsWith(QLatin1String("qt_")))
            chain << w->objectName();
    } while (w != Window.get());
    EXPECT_EQ(chain, expected);
}

// The same letter stands on several pages; only the shown page answers. A
// button answers its accelerator with an animated click, which ends shortly
// after the key.
TEST_P(MainLayoutTest, AcceleratorsActOnTheShownPageOnly) {
    Window->fileList().assign({QStringLiteral("a.ptcop")});
    Window->EnableControls();
    ASSERT_TRUE(ShowActive(*Window));
    QSignalSpy clear(Window->btnClear, &QPushButton::clicked);
    QSignalSpy calc(Window->btnCalcMachine, &QPushButton::clicked);
    QSignalSpy clearDone(Window->chkClearDone, &QCheckBox::clicked);
    // Waits for a total of exactly one click since the spy was made, so a spy can be passed only
    // once: after a second press its count would be 2 and the wait would run out.
    const auto pressAltC = [&](int page, QSignalSpy& answering) {
        Window->TreeViewTabIndex(page);
        // The key goes to the window, not to a button, so Qt has to find the matching accelerator
        // itself. It considers only the active window, hence ShowActive() beforehand.
        QTest::keyClick(Window.get(), Qt::Key_C, Qt::AltModifier);
        EXPECT_TRUE(QTest::qWaitFor([&] { return answering.count() == 1; }));
    };

    // The presses go to pages 1, 3 and 0, where the calculator button, a check box and the clear
    // button share the letter C.
    pressAltC(1, calc);
    // The calculator that opened takes the focus; back to the main window.
    Window->CalcWindow()->close();
    ASSERT_TRUE(ShowActive(*Window));
    pressAltC(3, clearDone);
    EXPECT_TRUE(Window->chkClearDone->isChecked());
    pressAltC(0, clear);
    // The counts must still be 1 after the later presses: those on pages 3 and 0 did not reach the
    // calculator button, and the one on page 0 did not reach the check box.
    EXPECT_EQ(calc.count(), 1);
    EXPECT_EQ(clearDone.count(), 1);
}

// Alt+J checks the box: a letter that another control of the page or of the
// section bar also had would only move the focus between them.
TEST_P(MainLayoutTest, AltJSplitsTheLoop) {
    ASSERT_TRUE(ShowActive(*Window));
    Window->TreeViewTabIndex(2);
    QTest::keyClick(Window.get(), Qt::Key_J, Qt::AltModifier);
    // The check is polled while events run, because the box may change only some time after the
    // key.
    EXPECT_TRUE(QTest::qWaitFor([&] { return Window->chkSplitLoop->isChecked(); }));
    // The tick must also arrive in the options that a conversion reads, and the loop point box on
    // the same page must stay as it was.
    EXPECT_TRUE(Window->ReadConversionOptions().splitLoop);
    EXPECT_FALSE(Window->chkLoopPoints->isChecked());
}

// Runs every TEST_P above once for each variant. VariantName supplies the last part of the test's
// name, which must be unique and made of characters that GoogleTest accepts.
INSTANTIATE_TEST_SUITE_P(BothWindows, MainLayoutTest,
                         ::testing::Values(Variant::Normal, Variant::Compact), VariantName);

} // namespace
