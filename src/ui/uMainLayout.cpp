// Builds the controls of the main window from a set of metrics, one function
// per page. The normal and the compact window share this one construction
// path; only the metrics differ. The events are wired in uMainEvents.cpp.
#include "ui/uMain.h"

#include <QBoxLayout>
#include <QCheckBox>
#include <QComboBox>
#include <QFrame>
#include <QGridLayout>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QListView>
#include <QMenu>
#include <QProgressBar>
#include <QPushButton>
#include <QRadioButton>
#include <QScrollBar>
#include <QStackedWidget>
#include <QTreeWidget>
#include <algorithm>
#include <utility>
#include <vector>

#include "common/Translation.h"
#include "convert/ConversionOptions.h"
#include "settings/OptionTable.h"
#include "ui/LayoutWidgets.h"
#include "ui/TitlePicture.h"
#include "ui/WindowMetrics.h"
#include "ui/uCalc.h"

namespace {

// The makers' web address that txtUrl shows and opens.
QString WebAddress() {
    return QStringLiteral("https://puchiporo.example/");
}

using Widgets = std::initializer_list<QWidget*>;

} // namespace

// Builds what the window needs at once: the tree, page 0, the section bar and the file list's
// menu. Pages 1 and up wait for EnsurePages. pnlRight must exist before BuildSectionBar, which
// makes it the parent of the bar, and ConnectEvents must come last.
void TfrmSorvMain::BuildLayout() {
    const WindowMetrics& m = Metrics;

    setObjectName(QStringLiteral("frmSorvMain"));
    // CustomizeWindowHint drops the default title bar buttons, so the bar has just what is listed
    // here: there is no maximize button, in keeping with the fixed size below.
    setWindowFlags(Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint |
                   Qt::WindowSystemMenuHint | Qt::WindowMinimizeButtonHint |
                   Qt::WindowCloseButtonHint);
    setFont(LayoutBuilder::font(m.fontName, m.fontPixelHeight));
    // Kept for BuildPage, which may run much later: its pages are measured with this font even if
    // the window's font has changed since.
    BuildFont = font();
    const LayoutBuilder b(m, BuildFont);
    setFixedSize(m.clientWidth, m.clientHeight);

    auto* root = new QHBoxLayout(this);
    root->setContentsMargins(0, 0, 0, 0);
    root->setSpacing(0);
    BuildNavigationTree(b);
    root->addWidget(tvScreen);

    pnlRight = b.named(new QFrame(this), "pnlRight");
    pnlRight->setFrameShape(QFrame::NoFrame);
    // The tree has a fixed width, so the stretch of 1 gives the remaining width to this panel.
    root->addWidget(pnlRight, 1);
    auto* right = new QVBoxLayout(pnlRight);
    right->setContentsMargins(0, 0, 0, 0);
    right->setSpacing(0);

    // The pages in the order of their state indexes; those after the first
    // are added by BuildPage.
    pcTabs = b.named(new QStackedWidget(pnlRight), "pcTabs");
    pcTabs->setFocusPolicy(Qt::NoFocus);
    // The stretch lets the pages take the height that the section bar leaves, and all of it while
    // the bar is hidden.
    right->addWidget(pcTabs, 1);
    BuildConversionPage(b);
    // Both the number of pages built and the index of the next one to build; EnsurePages goes on
    // from here.
    BuiltPages = 1;

    BuildSectionBar(b);
    right->addWidget(pnlSection);
    BuildFileListMenu(b);
    // Last, since it uses pointers that the steps above set, and since its search for widgets to
    // filter finds only those already created.
    ConnectEvents();
}

// Builds every missing page up to index, in order, because a page's place in pcTabs is its index.
// With BuiltPages at 1, a call with 3 builds pages 1, 2 and 3; a repeated call does nothing, and
// an index past the end stops at the last page. Code that uses a control of a later page must call
// this first, as AddFileToList does for chkOnlyPtfiles on page 3; until then the control does not
// exist.
void TfrmSorvMain::EnsurePages(int index) const {
    // The pages are parts of the window that it builds when they are first
    // needed; building one changes no state that a caller could see.
    auto* self = const_cast<TfrmSorvMain*>(this);
    // BuildPage raises BuiltPages each time, which is what ends the loop.
    while (BuiltPages <= std::min(index, PageCount - 1))
        self->BuildPage(BuiltPages);
}

// Adds one page and brings it up to the state of the rest of the window. The index must equal
// BuiltPages, since the new page is fetched from pcTabs by that number. The order matters:
// controls first, then their initial values, then the handlers, then the rules.
void TfrmSorvMain::BuildPage(int index) {
    const LayoutBuilder b(Metrics, BuildFont);
    switch (index) {
    case 1:
        BuildLengthPage(b);
        break;
    case 2:
        BuildQualityPage(b);
        break;
    case 3:
        BuildProgramPage(b);
        break;
    case 4:
        BuildAboutPage(b);
        break;
    case 5:
        BuildPresetsPage(b);
        break;
    case 6:
        BuildNamingPage(b);
        break;
    }
    QWidget* page = pcTabs->widget(index);
    // Counted before the steps below, so that a call of EnsurePages made from any of them finds
    // this page built and does not start it again.
    BuiltPages = index + 1;
    // The option controls start at their initial values, before any handler
    // is connected.
    std::vector<const OptionRow*> initial;
    // The rows cover the controls of all pages. Those on other pages are left out, as they may
    // already hold values the user has set. The match is by object name, so the name given to a
    // control when it is built must be the one in its row, or it gets no initial value here.
    for (const OptionRow* row : InitOrder())
        if (page->findChild<QWidget*>(QLatin1String(row->control)))
            initial.push_back(row);
    // A default SettingsFields stands for the initial values; the row list limits the change to
    // this page.
    ShowValues(SettingsFields{}, initial);
    ConnectPageEvents(index);
    // Once the rules have been applied to the window, a page that comes later needs them applied
    // on its own.
    if (RulesApplied)
        ApplyPageRules(index);
    if (page == tabAbout)
        ShowVersions();
    // The section bar, built before the pages, comes after them in the tab
    // order, as it does on screen.
    if (BuiltPages == PageCount) {
        // tfIfNoname is on page 6, the last one, so the chain can be made only when all pages are
        // there. It runs tfIfNoname, comboSection, btnLoad, btnSave, btnInit, chkAutoLoad.
        QWidget* previous = tfIfNoname;
        for (QWidget* w : Widgets{comboSection, btnLoad, btnSave, btnInit, chkAutoLoad}) {
            // setTabOrder links just two widgets, so each pair has to start where the one before
            // it ended.
            setTabOrder(previous, w);
            previous = w;
        }
    }
}

// The tree on the left: one node per page, by its state index.
void TfrmSorvMain::BuildNavigationTree(const LayoutBuilder& b) {
    const WindowMetrics& m = b.M;
    tvScreen = b.named(new QTreeWidget(this), "tvScreen");
    tvScreen->setFixedWidth(m.treeWidth);
    tvScreen->setHeaderHidden(true);
    tvScreen->setColumnCount(1);
    tvScreen->setIndentation(m.treeIndent);
    tvScreen->setEditTriggers(QAbstractItemView::NoEditTriggers);
    // A null parent makes a top-level node. The item is returned so that it can be the parent of
    // another node.
    const auto node = [this](QTreeWidgetItem* parent, const QString& text, int page) {
        auto* item = parent ? new QTreeWidgetItem(parent) : new QTreeWidgetItem(tvScreen);
        item->setText(0, text);
        // The page number is stored because the position in the tree does not give it: the node
        // for page 6 is the first child of the node for page 3.
        item->setData(0, PageIndexRole, page);
        return item;
    };
    node(nullptr, Translate("TfrmSorvMain", "変換"), 0);
    node(nullptr, Translate("TfrmSorvMain", "演奏時間"), 1);
    node(nullptr, Translate("TfrmSorvMain", "出力先 / 音質"), 2);
    // The inner call creates the node of page 3 and hands it to the outer call as the parent of
    // page 6. Page 5 gets no node here.
    node(node(nullptr, Translate("TfrmSorvMain", "プログラム"), 3),
         Translate("TfrmSorvMain", "ファイル名"), 6);
    node(nullptr, Translate("TfrmSorvMain", "バージョン情報"), 4);
}

// Page 0: the file list between its button bars, and the progress panel of a batch.
void TfrmSorvMain::BuildConversionPage(const LayoutBuilder& b) {
    // The bars have fixed heights and the list takes the rest, so it is the list that gives way
    // when the progress panel appears.
    const WindowMetrics& m = b.M;
    tabMain = b.page(pcTabs, "tabMain", Translate("TfrmSorvMain", "変換"));
    auto* mainColumn = new QVBoxLayout(tabMain);
    mainColumn->setContentsMargins(0, 0, 0, 0);
    mainColumn->setSpacing(0);

    pnlMenu = b.panel(tabMain, "pnlMenu", m.menuBarHeight);
    auto* menuRow = b.layout<QHBoxLayout>(pnlMenu);
    btnAdd = b.button(pnlMenu, "btnAdd", Translate("TfrmSorvMain", "追加(&A)"));
    btnRem = b.button(pnlMenu, "btnRem", Translate("TfrmSorvMain", "削除(&R)"));
    btnClear = b.button(pnlMenu, "btnClear", Translate("TfrmSorvMain", "クリア(&C)"));
    // The ampersand marks the shortcut letter: the button shows PL and answers to Alt+L. btnLoad
    // uses the same letter, but its bar is hidden on page 0.
    btnFromTxt = b.button(pnlMenu, "btnFromTxt", QStringLiteral("P&L"));
    btnFromTxt->setToolTip(Translate("TfrmSorvMain", "プレイリストを読み込みます。"));
    btnSaveTxt = b.button(pnlMenu, "btnSaveTxt", QStringLiteral("P&S"));
    btnSaveTxt->setToolTip(Translate("TfrmSorvMain", "プレイリストを保存します。"));
    btnMoveDown = b.button(pnlMenu, "btnMoveDown", QStringLiteral("↓"));
    btnMoveUp = b.button(pnlMenu, "btnMoveUp", QStringLiteral("↑"));
    for (QPushButton* narrow : {btnMoveDown, btnMoveUp})
        narrow->setFixedWidth(m.narrowButtonWidth);
    for (QPushButton* w : {btnAdd, btnRem, btnClear, btnFromTxt, btnSaveTxt})
        menuRow->addWidget(w);
    // The stretch pushes the two arrow buttons to the right edge.
    menuRow->addStretch(1);
    menuRow->addWidget(btnMoveDown);
    menuRow->addWidget(btnMoveUp);
    mainColumn->addWidget(pnlMenu);

    lbFiles = b.named(new FileListBox(tabMain), "lbFiles");
    // The view does not own its model, which is a member of the window. A row of the view is an
    // index into Files, which SelectFileIndex and the handlers rely on.
    lbFiles->setModel(&Files);
    lbFiles->setEditTriggers(QAbstractItemView::NoEditTriggers);
    // Removing, moving and the properties view work on one index, so no more than one entry may be
    // selected.
    lbFiles->setSelectionMode(QAbstractItemView::SingleSelection);
    // The view then measures one entry instead of all, which matters for long playlists. It is
    // right only while entries share one height, which the delegate below provides.
    lbFiles->setUniformItemSizes(true);
    // setItemDelegate does not take ownership; the list is passed as parent so that the delegate
    // is deleted with it.
    lbFiles->setItemDelegate(new FixedHeightDelegate(m.itemHeight, lbFiles));
    mainColumn->addWidget(lbFiles, 1);

    pnlOutput = b.panel(tabMain, "pnlOutput", m.outputBarHeight);
    auto* outputRow = b.layout<QHBoxLayout>(pnlOutput);
    btnGo = b.button(pnlOutput, "btnGo", Translate("TfrmSorvMain", "全曲変換(&G)"));
    btnGo->setToolTip(
        Translate("TfrmSorvMain", "ファイル一覧に登録されているファイルをすべて変換します。"));
    btnOnlySelected =
        b.button(pnlOutput, "btnOnlySelected", Translate("TfrmSorvMain", "1曲変換(&O)"));
    btnOnlySelected->setToolTip(
        Translate("TfrmSorvMain", "ファイル一覧で選択中のファイルのみ変換します。"));
    btnAbort = b.button(pnlOutput, "btnAbort", Translate("TfrmSorvMain", "中止(&X)"));
    btnAbort->setToolTip(Translate("TfrmSorvMain", "変換処理を中止します。"));
    // There is nothing to abort until a conversion runs.
    btnAbort->setEnabled(false);
    txtFilesCount = b.label(pnlOutput, "txtFilesCount", QStringLiteral("---"));
    txtFilesCount->setToolTip(
        Translate("TfrmSorvMain", "一覧に登録されているファイルの個数です。"));
    txtFilesCount->setAlignment(Qt::AlignCenter);
    // Room for the largest count that the language's sample holds: seven
    // digits in Japanese, which a long playlist reaches.
    txtFilesCount->setFixedWidth(
        b.textWidth(txtFilesCount, Translate("TfrmSorvMain", "0000000個")) + m.buttonPadding);
    for (QPushButton* w : {btnGo, btnOnlySelected, btnAbort})
        outputRow->addWidget(w);
    outputRow->addStretch(1);
    outputRow->addWidget(txtFilesCount);
    mainColumn->addWidget(pnlOutput);

    pnlProgress = b.panel(tabMain, "pnlProgress", m.progressPanelHeight);
    auto* progressColumn = b.layout<QVBoxLayout>(pnlProgress);
    txtPfn = b.label(pnlProgress, "txtPfn", QString());
    txtPfn->setAlignment(Qt::AlignCenter);
    progressColumn->addWidget(txtPfn);
    auto* gaugeRow = b.row(progressColumn);
    gaugeFile = b.line(new QProgressBar(pnlProgress), "gaugeFile");
    gaugeProgress = b.line(new QProgressBar(pnlProgress), "gaugeProgress");
    for (QProgressBar* gauge : {gaugeFile, gaugeProgress}) {
        // The gauges take percentages. QProgressBar ignores a value outside its range, so 101
        // would leave the old reading in place.
        gauge->setRange(0, 100);
        gauge->setValue(0);
        gaugeRow->addWidget(gauge, 1);
    }
    txtCompleted = b.label(pnlProgress, "txtCompleted", Translate("TfrmSorvMain", "完了"));
    gaugeRow->addWidget(txtCompleted);
    // A hidden widget takes no room in the layout, so the list has this height until the panel is
    // shown.
    pnlProgress->hide();
    mainColumn->addWidget(pnlProgress);
}

// Page 1: play length, fade-in and fade-out, and the calculator's button.
void TfrmSorvMain::BuildLengthPage(const LayoutBuilder& b) {
    // The number fields are created empty, as BuildPage fills them in afterwards. Radio buttons
    // exclude one another when they share a parent, so the two group boxes give two independent
    // choices: one for the length, one for the fade-out.
    tabLength = b.page(pcTabs, "tabLength", Translate("TfrmSorvMain", "演奏時間"));
    auto* lengthColumn = b.layout<QVBoxLayout>(tabLength);

    gbLength =
        b.named(new QGroupBox(Translate("TfrmSorvMain", " 演奏時間 "), tabLength), "gbLength");
    auto* lengthGrid = b.layout<QGridLayout>(gbLength);
    radioLenNoLoop =
        b.radio(gbLength, "radioLenNoLoop", Translate("TfrmSorvMain", "最初から最後まで"));
    radioLenLoopTimes =
        b.radio(gbLength, "radioLenLoopTimes", Translate("TfrmSorvMain", "ループ回数で指定する"));
    tfLoopTimes = b.numberEdit(gbLength, "tfLoopTimes", QString());
    txtLoopTimes = b.label(gbLength, "txtLoopTimes", Translate("TfrmSorvMain", "回"));
    radioLenSecond = b.radio(gbLength, "radioLenSecond", Translate("TfrmSorvMain", "直接指定する"));
    tfSecond = b.numberEdit(gbLength, "tfSecond", QString());
    txtSecond = b.label(gbLength, "txtSecond", Translate("TfrmSorvMain", "秒"));
    // Spans the three columns that the rows below use for choice, field and unit, so that its long
    // caption does not widen the first column alone.
    lengthGrid->addWidget(radioLenNoLoop, 0, 0, 1, 3);
    lengthGrid->addWidget(radioLenLoopTimes, 1, 0);
    lengthGrid->addWidget(tfLoopTimes, 1, 1);
    lengthGrid->addWidget(txtLoopTimes, 1, 2);
    lengthGrid->addWidget(radioLenSecond, 2, 0);
    lengthGrid->addWidget(tfSecond, 2, 1);
    lengthGrid->addWidget(txtSecond, 2, 2);
    // Column 3 is empty and takes the spare width, which keeps the fields next to their units.
    lengthGrid->setColumnStretch(3, 1);
    // These start out of sight. With a plain hide the layout would close up their cells, and the
    // page would shift when they are shown.
    for (QWidget* w : Widgets{tfLoopTimes, txtLoopTimes, tfSecond, txtSecond})
        HideKeepingPlace(w);
    lengthColumn->addWidget(gbLength);

    auto* fadeInRow = b.row(lengthColumn);
    txtFadeInTime =
        b.label(tabLength, "txtFadeInTime", Translate("TfrmSorvMain", "フェードイン時間:"));
    tfFadeInTime = b.numberEdit(tabLength, "tfFadeInTime", QString());
    txtFadeInTime2 = b.label(tabLength, "txtFadeInTime2", Translate("TfrmSorvMain", "秒"));
    fadeInRow->addWidget(txtFadeInTime);
    fadeInRow->addWidget(tfFadeInTime);
    fadeInRow->addWidget(txtFadeInTime2);
    fadeInRow->addStretch(1);

    gbFadeout = b.named(new QGroupBox(Translate("TfrmSorvMain", " フェードアウト "), tabLength),
                        "gbFadeout");
    auto* fadeoutColumn = b.layout<QVBoxLayout>(gbFadeout);
    radioNoFadeout = b.radio(gbFadeout, "radioNoFadeout", Translate("TfrmSorvMain", "しない"));
    radioBeforeFadeout =
        b.radio(gbFadeout, "radioBeforeFadeout", Translate("TfrmSorvMain", "直前"));
    radioFadeoutLater = b.radio(gbFadeout, "radioFadeoutLater", Translate("TfrmSorvMain", "追加"));
    auto* fadeoutChoice = b.row(fadeoutColumn);
    // Equal stretches divide the row into thirds, whatever the length of the captions.
    for (QRadioButton* r : {radioNoFadeout, radioBeforeFadeout, radioFadeoutLater})
        fadeoutChoice->addWidget(r, 1);
    tfFadeoutLater = b.numberEdit(gbFadeout, "tfFadeoutLater", QString());
    txtFadeoutLater = b.label(gbFadeout, "txtFadeoutLater", Translate("TfrmSorvMain", "秒後に"));
    tfFadeoutTime = b.numberEdit(gbFadeout, "tfFadeoutTime", QString());
    txtFadeoutTime = b.label(gbFadeout, "txtFadeoutTime", Translate("TfrmSorvMain", "秒間"));
    auto* fadeoutFields = b.row(fadeoutColumn);
    // The order here is the order on screen, and the two captions read as one phrase with the
    // fields before them.
    for (QWidget* w : Widgets{tfFadeoutLater, txtFadeoutLater, tfFadeoutTime, txtFadeoutTime}) {
        fadeoutFields->addWidget(w);
        HideKeepingPlace(w);
    }
    fadeoutFields->addStretch(1);
    lengthColumn->addWidget(gbFadeout);

    btnCalcMachine = b.button(tabLength, "btnCalcMachine",
                              Translate("TfrmSorvMain", "「時間計算マシ～ン」を開く(&C)"));
    // A child of the window, which deletes it. As it is not a child of the page, the filter loop
    // at the end of ConnectPageEvents does not reach its controls.
    frmCalc = new TfrmCalc(this); // what the button opens
    lengthColumn->addWidget(btnCalcMachine);
    lengthColumn->addStretch(1);
}

// Page 2: the output folder, the quality lists, the output format with its
// quality, the loop and tag choices, the volume.
void TfrmSorvMain::BuildQualityPage(const LayoutBuilder& b) {
    // Each helper appends its rows to the same column, so the order of the calls is the order on
    // screen.
    tabPrepare = b.page(pcTabs, "tabPrepare", Translate("TfrmSorvMain", "出力先 / 音質"));
    auto* prepareColumn = b.layout<QVBoxLayout>(tabPrepare);
    BuildOutputFolderRows(b, prepareColumn);
    // Null when the metrics ask for the two-row form; BuildFormatRows takes its own form from
    // that.
    QGridLayout* const grid = BuildQualityLists(b, prepareColumn);
    BuildFormatRows(b, prepareColumn, grid);
    BuildLoopRows(b, prepareColumn);
    BuildVolumeRows(b, prepareColumn);
    // Takes up the spare height, so that the rows stay together at the top.
    prepareColumn->addStretch(1);
}

// The check box and the browse button share a row, with the folder field below them at full width.
// The label txtCalc, empty at first, closes the block.
void TfrmSorvMain::BuildOutputFolderRows(const LayoutBuilder& b, QVBoxLayout* prepareColumn) {
    auto* outdirRow = b.row(prepareColumn);
    chkOutdir = b.check(tabPrepare, "chkOutdir", Translate("TfrmSorvMain", "出力先を指定する(&O)"));
    chkOutdir->setToolTip(
        Translate("TfrmSorvMain", "オフの場合は、変換元と同じディレクトリに出力します。"));
    btnDir = b.button(tabPrepare, "btnDir", Translate("TfrmSorvMain", "参照(&D)"));
    outdirRow->addWidget(chkOutdir);
    outdirRow->addStretch(1);
    outdirRow->addWidget(btnDir);
    tfOutdir = b.edit(tabPrepare, "tfOutdir", QString());
    prepareColumn->addWidget(tfOutdir);
    txtCalc = b.label(tabPrepare, "txtCalc", QString());
    // One of the few settings here that is not a size but still differs by metrics.
    txtCalc->setAlignment(b.M.calcAlignment);
    prepareColumn->addWidget(txtCalc);
}

// Each quality list with its name on the left and its unit on the right,
// one under the other, in a grid that the format's row continues (returned);
// or, in two rows, the three names in a row above their lists (each pair
// packed from the left, so that a long name may reach over a shorter list
// beside it), and no grid.
QGridLayout* TfrmSorvMain::BuildQualityLists(const LayoutBuilder& b, QVBoxLayout* prepareColumn) {
    const WindowMetrics& m = b.M;
    QGridLayout* grid = nullptr;
    QHBoxLayout* names = nullptr;
    QHBoxLayout* lists = nullptr;
    // Exactly 3 selects the grid and any other number the two-row form. From here on, names and
    // lists are set exactly when grid is null, and the code below tests just one of them.
    if (m.qualityRows == 3) {
        grid = new QGridLayout;
        grid->setSpacing(m.spacing);
        // The lists use columns 0 to 2. Column 3 takes the spare width, and the format's quality
        // row reaches into it.
        grid->setColumnStretch(3, 1);
        prepareColumn->addLayout(grid);
    } else {
        names = b.row(prepareColumn);
        // The names are not aligned with the lists below, so a wider gap is what keeps one name
        // apart from the next.
        names->setSpacing(3 * m.spacing);
        lists = b.row(prepareColumn);
    }
    // The index places a list in the grid alone. In the two-row form the place comes from the
    // order of the calls, so the calls must stay in the order 0, 1, 2.
    const auto qualityList = [&](int index, QLabel* name, QComboBox* list, QLabel* unit) {
        if (grid) {
            grid->addWidget(name, index, 0);
            grid->addWidget(list, index, 1);
            grid->addWidget(unit, index, 2);
        } else {
            names->addWidget(name);
            lists->addWidget(list);
            lists->addWidget(unit);
            // An extra gap, so that a unit reads as part of the list before it and not of the one
            // after it.
            lists->addSpacing(m.spacing);
        }
    };
    txtChannels = b.label(tabPrepare, "txtChannels", Translate("TfrmSorvMain", "チャンネル:"));
    comboChannels = b.combo(tabPrepare, "comboChannels", ChoiceLabels(ChannelChoices));
    txtChannels2 = b.label(tabPrepare, "txtChannels2", QStringLiteral("-ch"));
    qualityList(0, txtChannels, comboChannels, txtChannels2);
    txtHz = b.label(tabPrepare, "txtHz", Translate("TfrmSorvMain", "サンプリングレート:"));
    comboHz = b.combo(tabPrepare, "comboHz", ChoiceLabels(SampleRateChoices));
    txtHz2 = b.label(tabPrepare, "txtHz2", QStringLiteral("Hz"));
    qualityList(1, txtHz, comboHz, txtHz2);
    txtBps = b.label(tabPrepare, "txtBps", Translate("TfrmSorvMain", "サンプルビット:"));
    comboBps = b.combo(tabPrepare, "comboBps", ChoiceLabels(BitsChoices));
    txtBps2 = b.label(tabPrepare, "txtBps2", Translate("TfrmSorvMain", "ビット"));
    qualityList(2, txtBps, comboBps, txtBps2);
    // The grid has its stretching column; the two rows need a stretch at the end to stay packed to
    // the left.
    if (names) {
        names->addStretch(1);
        lists->addStretch(1);
    }
    // Rows 0 to 2 are taken, and the caller's next row is 3.
    return grid;
}

// The output format and its quality: a list like those above (in `grid`,
// when they have one), then the chosen format's quality field and what its
// number means.
void TfrmSorvMain::BuildFormatRows(const LayoutBuilder& b, QVBoxLayout* prepareColumn,
                                   QGridLayout* grid) {
    // The order in which widgets enter stackQuality fixes their page numbers: 0 is the empty one
    // for WAVE, then come FLAC at 1, Vorbis at 2, Opus at 3 and MP3 at 4. A field put in between
    // would renumber those after it.
    const WindowMetrics& m = b.M;
    txtFormat = b.label(tabPrepare, "txtFormat", Translate("TfrmSorvMain", "出力形式:"));
    comboFormat = b.combo(tabPrepare, "comboFormat", ChoiceLabels(OutputFormatChoices));
    stackQuality = b.line(new QStackedWidget(tabPrepare), "stackQuality");
    // Room for four digits: the field shares its row with the lists.
    stackQuality->setFixedWidth(b.textWidth(stackQuality, QStringLiteral("0000")) +
                                m.buttonPadding);
    stackQuality->addWidget(new QWidget(stackQuality)); // WAVE has no quality
    // The table holds the addresses of the members, so that the loop can create each field and
    // store it where the rest of the window looks for it. The object name repeats the member's
    // name, by which BuildPage finds the control.
    const std::pair<QLineEdit**, const char*> qualityFields[] = {
        {&tfFlacLevel, "tfFlacLevel"},
        {&tfVorbisQuality, "tfVorbisQuality"},
        {&tfOpusBitrate, "tfOpusBitrate"},
        {&tfMp3Quality, "tfMp3Quality"}};
    // The assignment inside the call sets the member first and then passes the new field to the
    // stack.
    for (const auto& [field, name] : qualityFields)
        stackQuality->addWidget(*field = b.edit(stackQuality, name, QString()));
    txtQuality2 = b.label(tabPrepare, "txtQuality2", QString());
    auto* qualityRow = new QHBoxLayout;
    qualityRow->setSpacing(m.spacing);
    for (QWidget* w : Widgets{stackQuality, txtQuality2})
        qualityRow->addWidget(w);
    qualityRow->addStretch(1);
    // Row 3 continues the columns of the three lists, so the format's name and list line up with
    // theirs.
    if (grid) {
        grid->addWidget(txtFormat, 3, 0);
        grid->addWidget(comboFormat, 3, 1);
        // Under the list, where the quality's name has room to its right.
        grid->addLayout(qualityRow, 4, 1, 1, 3);
    } else {
        // Without a grid everything goes in one row, where the quality part takes the width left
        // over.
        auto* formatRow = b.row(prepareColumn);
        formatRow->addWidget(txtFormat);
        formatRow->addWidget(comboFormat);
        formatRow->addLayout(qualityRow, 1);
    }
}

// The two ways of giving a game the loop side by side, the tags below.
void TfrmSorvMain::BuildLoopRows(const LayoutBuilder& b, QVBoxLayout* prepareColumn) {
    // Both loop choices share one row and the tag choice has its own; each row ends in a stretch,
    // so the boxes keep to the left.
    chkLoopPoints =
        b.check(tabPrepare, "chkLoopPoints", Translate("TfrmSorvMain", "ループ位置(&E)"));
    chkLoopPoints->setToolTip(
        Translate("TfrmSorvMain", "曲全体かループ回数で出力し、フェードアウトがないとき、"
                                  "ループ開始小節から最後までをループとしてファイルに記録します"
                                  "（WAVE の smpl チャンク、LOOPSTART / LOOPLENGTH）。"));
    chkSplitLoop = b.check(tabPrepare, "chkSplitLoop",
                           Translate("TfrmSorvMain", "イントロとループを分ける(&J)"));
    chkSplitLoop->setToolTip(Translate(
        "TfrmSorvMain", "曲全体かループ回数で出力し、フェードアウトがなく、曲に繰り返す部分が"
                        "あるとき、\r\n最初からループ開始小節の前までを「ファイル名 (intro)」に、"
                        "\r\nループ開始小節から最後までを「ファイル名 (loop)」に分けて、"
                        "2 つのファイルに書き出します。"));
    chkWaveTags = b.check(tabPrepare, "chkWaveTags", Translate("TfrmSorvMain", "WAVEに曲名(&N)"));
    chkWaveTags->setToolTip(Translate("TfrmSorvMain",
                                      "WAVE ファイルに曲名とソフト名（LIST/INFO）を書き込みます。"
                                      "ほかの形式には常に書き込みます。"));
    auto* loopRow = b.row(prepareColumn);
    loopRow->addWidget(chkLoopPoints);
    loopRow->addWidget(chkSplitLoop);
    loopRow->addStretch(1);
    auto* tagRow = b.row(prepareColumn);
    tagRow->addWidget(chkWaveTags);
    tagRow->addStretch(1);
}

// The switch and the reading share a row above the scroll bar. Reading and bar start out of sight
// but keep their room, so showing them does not move the rest of the page.
void TfrmSorvMain::BuildVolumeRows(const LayoutBuilder& b, QVBoxLayout* prepareColumn) {
    auto* volumeRow = b.row(prepareColumn);
    chkChangeVolume = b.check(tabPrepare, "chkChangeVolume",
                              Translate("TfrmSorvMain", "ボリュームレベルを変更する(&V)"));
    txtVolume = b.label(tabPrepare, "txtVolume", QString());
    txtVolume->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    // Fixed, because the text changes with the scroll bar and the label would otherwise change its
    // width with the number of digits.
    txtVolume->setFixedWidth(b.M.volumeLabelWidth);
    volumeRow->addWidget(chkChangeVolume);
    volumeRow->addStretch(1);
    volumeRow->addWidget(txtVolume);
    scrollVolume = b.named(new QScrollBar(Qt::Horizontal, tabPrepare), "scrollVolume");
    // The lowest level is 1, not 0. A scroll bar pulls values into its range, so setting 0 gives 1
    // and setting 150 gives 100.
    scrollVolume->setRange(1, 100);
    // A click beside the thumb moves by 10 and an arrow by 1: from 45 a page step leads to 55, and
    // from 95 it stops at 100.
    scrollVolume->setPageStep(10);
    scrollVolume->setSingleStep(1);
    // A scroll bar does not take the keyboard focus by default; with this it can be reached by Tab
    // and by a click, and then moved with the keys.
    scrollVolume->setFocusPolicy(Qt::StrongFocus);
    prepareColumn->addWidget(scrollVolume);
    HideKeepingPlace(txtVolume);
    HideKeepingPlace(scrollVolume);
}

// Page 3: buffer size and wait, list and log options.
void TfrmSorvMain::BuildProgramPage(const LayoutBuilder& b) {
    const WindowMetrics& m = b.M;
    tabPrepare2 = b.page(pcTabs, "tabPrepare2", Translate("TfrmSorvMain", "プログラムの設定"));
    auto* programColumn = b.layout<QVBoxLayout>(tabPrepare2);
    auto* numbers = new QGridLayout;
    numbers->setSpacing(m.spacing);
    programColumn->addLayout(numbers);
    // Puts one setting in a row of four columns: name, help button, field and unit. The three rows
    // share one grid, so that the fields line up although the names differ in length.
    const auto numberRow = [&](int row, QLabel* name, QPushButton* help, QLineEdit* field,
                               QLabel* unit) {
        help->setFixedWidth(m.helpButtonWidth);
        numbers->addWidget(name, row, 0);
        numbers->addWidget(help, row, 1);
        numbers->addWidget(field, row, 2);
        numbers->addWidget(unit, row, 3);
    };
    txtVomitbuf =
        b.label(tabPrepare2, "txtVomitbuf", Translate("TfrmSorvMain", "最大バッファサイズ:"));
    btnHelpVomitbuf = b.button(tabPrepare2, "btnHelpVomitbuf", Translate("TfrmSorvMain", "？"));
    tfVomitbuf = b.numberEdit(tabPrepare2, "tfVomitbuf", QString());
    txtVomitbuf2 = b.label(tabPrepare2, "txtVomitbuf2", Translate("TfrmSorvMain", "サンプル"));
    numberRow(0, txtVomitbuf, btnHelpVomitbuf, tfVomitbuf, txtVomitbuf2);
    txtSleep = b.label(tabPrepare2, "txtSleep", Translate("TfrmSorvMain", "ウェイト:"));
    btnHelpSleep = b.button(tabPrepare2, "btnHelpSleep", Translate("TfrmSorvMain", "？"));
    tfSleep = b.numberEdit(tabPrepare2, "tfSleep", QString());
    txtSleep2 = b.label(tabPrepare2, "txtSleep2", Translate("TfrmSorvMain", "ミリ秒"));
    numberRow(1, txtSleep, btnHelpSleep, tfSleep, txtSleep2);
    txtJobs = b.label(tabPrepare2, "txtJobs", Translate("TfrmSorvMain", "並列数:"));
    btnHelpJobs = b.button(tabPrepare2, "btnHelpJobs", Translate("TfrmSorvMain", "？"));
    tfJobs = b.numberEdit(tabPrepare2, "tfJobs", QString());
    txtJobs2 = b.label(tabPrepare2, "txtJobs2", Translate("TfrmSorvMain", "曲"));
    numberRow(2, txtJobs, btnHelpJobs, tfJobs, txtJobs2);
    // The empty fifth column takes the spare width and keeps the units beside their fields.
    numbers->setColumnStretch(4, 1);

    chkClearDone = b.check(tabPrepare2, "chkClearDone",
                           Translate("TfrmSorvMain", "変換終了後、ファイル一覧をクリアする(&C)"));
    chkClearDone->setToolTip(
        Translate("TfrmSorvMain", "1曲変換、変換を中止した場合はクリアされません。"));
    chkOnlyPtfiles = b.check(tabPrepare2, "chkOnlyPtfiles",
                             Translate("TfrmSorvMain", "*.ptcop/*.pttune 以外の拡張子を除外(&P)"));
    chkOnlyPtfiles->setToolTip(
        Translate("TfrmSorvMain", "拡張子が *.ptcop/*.pttune のファイルのみ一覧に追加します。"));
    programColumn->addWidget(chkClearDone);
    programColumn->addWidget(chkOnlyPtfiles);

    gbLog = b.named(new QGroupBox(Translate("TfrmSorvMain", " 変換ログ "), tabPrepare2), "gbLog");
    auto* logColumn = b.layout<QVBoxLayout>(gbLog);
    // These boxes are children of the group, not of the page itself. BuildPage still finds them,
    // since findChild searches all levels.
    chkLog = b.check(gbLog, "chkLog", Translate("TfrmSorvMain", "ファイルに出力(&F)"));
    chkShowLog = b.check(gbLog, "chkShowLog",
                         Translate("TfrmSorvMain", "変換終了後にウィンドウで表示する(&W)"));
    chkShowLogAborted = b.check(gbLog, "chkShowLogAborted",
                                Translate("TfrmSorvMain", "途中で中止した場合も表示する(&A)"));
    logColumn->addWidget(chkLog);
    logColumn->addWidget(chkShowLog);
    auto* abortedRow = b.row(logColumn);
    // The indent shows that this choice belongs to the one above it, chkShowLog.
    abortedRow->addSpacing(m.indent);
    abortedRow->addWidget(chkShowLogAborted);
    programColumn->addWidget(gbLog);
    programColumn->addStretch(1);
}

// Page 4: about; its fonts do not follow the window's.
void TfrmSorvMain::BuildAboutPage(const LayoutBuilder& b) {
    const WindowMetrics& m = b.M;
    tabAbout = b.page(pcTabs, "tabAbout", Translate("TfrmSorvMain", "バージョン情報"));
    const QFont aboutFont = b.font(m.aboutFontName, m.aboutFontPixelHeight);
    // Set on the page, so labels that get no font of their own inherit it, such as those made by
    // aboutLabel.
    tabAbout->setFont(aboutFont);
    auto* aboutColumn = b.layout<QVBoxLayout>(tabAbout);
    imgAppName = b.named(new TitlePicture(tabAbout), "imgAppName");
    aboutColumn->addWidget(imgAppName, 0, Qt::AlignHCenter);
    // Uses a plain QLabel instead of b.label, adds it right-aligned below the earlier ones and
    // returns it, so that the caller can change its font or colours.
    const auto aboutLabel = [&](const char* name, const QString& caption, const QString& hint) {
        auto* l = b.named(new QLabel(caption, tabAbout), name);
        l->setToolTip(hint);
        aboutColumn->addWidget(l, 0, Qt::AlignRight);
        return l;
    };
    txtVer = aboutLabel("txtVer", QStringLiteral("Beta Version"),
                        Translate("TfrmSorvMain", "バージョン"));
    QFont versionFont = b.font(m.aboutFontName, m.versionFontPixelHeight);
    versionFont.setBold(true);
    // A font set on the label itself takes precedence over the one inherited from the page.
    txtVer->setFont(versionFont);
    txtCopyright =
        aboutLabel("txtCopyright", QStringLiteral("---"), Translate("TfrmSorvMain", "著作者"));
    txtUrl = aboutLabel("txtUrl", WebAddress(),
                        Translate("TfrmSorvMain", "クリックするとURLを開きます。"));
    // A link, underlined in the link colour, on the page's own background.
    QFont urlFont = aboutFont;
    // Changes a copy; aboutFont stays as it is for the page.
    urlFont.setUnderline(true);
    txtUrl->setFont(urlFont);
    QPalette urlColours = txtUrl->palette();
    // A label draws plain text in the WindowText colour, so the link colour is copied there. With
    // no colour group named, the change covers the active, inactive and disabled states alike, and
    // the link keeps its colour when the window loses the focus.
    urlColours.setColor(QPalette::WindowText, urlColours.color(QPalette::Active, QPalette::Link));
    txtUrl->setPalette(urlColours);
    txtUrl->setCursor(Qt::UpArrowCursor);
    txtDllVer = aboutLabel("txtDllVer", QStringLiteral("---"),
                           Translate("TfrmSorvMain", "DLLのバージョン"));
    aboutColumn->addStretch(1);
    // The files in use, at the foot of the page: a long path loses its
    // middle rather than widening the window, and shows whole as the hint.
    for (auto [label, name] : {std::pair{&txtIniFile, "txtIniFile"}, {&txtLogFile, "txtLogFile"}}) {
        *label = b.named(new ElidedLabel(tabAbout), name);
        (*label)->setFont(b.font(m.aboutFontName, m.filePathFontPixelHeight));
        (*label)->setSizePolicy(QSizePolicy::Ignored, QSizePolicy::Preferred);
        // Added without an alignment, unlike the labels above, so that it fills the width of the
        // page and elides as late as possible.
        aboutColumn->addWidget(*label);
    }
}

// Page 5: the presets, reached only through the node that the settings ask for.
void TfrmSorvMain::BuildPresetsPage(const LayoutBuilder& b) {
    const WindowMetrics& m = b.M;
    tabAuto = b.page(pcTabs, "tabAuto", Translate("TfrmSorvMain", "おまかせ"));
    // ConnectPageEvents hooks the mouse moves over this page; without tracking they would come
    // only while a button is held down.
    tabAuto->setMouseTracking(true);
    auto* autoColumn = b.layout<QVBoxLayout>(tabAuto);
    // Makes one preset button. The tag tells a shared handler which button was pressed. It starts
    // again at 0 for the second group, because btnLowQClick serves the first three and
    // btnRepeatOnceClick the other two.
    const auto preset = [&](const char* name, const QString& caption, int tag) {
        QPushButton* p = b.button(tabAuto, name, caption);
        p->setProperty(TagProperty, tag);
        // A move over a button belongs to the button alone, never to the page.
        p->setAttribute(Qt::WA_NoMousePropagation);
        autoColumn->addWidget(p);
        return p;
    };
    btnLowQ =
        preset("btnLowQ", Translate("TfrmSorvMain", "低音質 (モノラル / 11025Hz /  8ビット)"), 0);
    btnMidQ =
        preset("btnMidQ", Translate("TfrmSorvMain", "中音質 (ステレオ / 22050Hz / 16ビット)"), 1);
    btnHiQ =
        preset("btnHiQ", Translate("TfrmSorvMain", "高音質 (ステレオ / 44100Hz / 16ビット)"), 2);
    // Half a control's height sets the quality presets apart from the length presets; the division
    // is in whole pixels, so 25 gives 12.
    autoColumn->addSpacing(m.controlHeight / 2);
    btnRepeatOnce = preset("btnRepeatOnce",
                           Translate("TfrmSorvMain", "1回だけ繰り返して、最後はフェードアウト"), 0);
    btnHalfMin =
        preset("btnHalfMin", Translate("TfrmSorvMain", "30秒のみ、最後の5秒はフェードアウト"), 1);
    autoColumn->addStretch(1);
    txtAutoDesc =
        b.named(new QLabel(Translate("TfrmSorvMain", "ここに説明が表示されます。"), tabAuto),
                "txtAutoDesc");
    txtAutoDesc->setWordWrap(true);
    // Room for about two lines of wrapped text, whatever the text is. With a free height, a longer
    // description would push the layout about while the mouse moves over the buttons.
    txtAutoDesc->setFixedHeight(2 * m.controlHeight);
    txtAutoDesc->setAlignment(Qt::AlignLeft | Qt::AlignTop);
    autoColumn->addWidget(txtAutoDesc);
}

// Page 6: output file names.
void TfrmSorvMain::BuildNamingPage(const LayoutBuilder& b) {
    // This is the last page, and BuildPage continues the tab order from its field tfIfNoname to
    // the section bar. A control added below that field would have to take its place there.
    const WindowMetrics& m = b.M;
    tabNaming = b.page(pcTabs, "tabNaming", Translate("TfrmSorvMain", "ファイル名"));
    auto* namingColumn = b.layout<QVBoxLayout>(tabNaming);
    chkSongName = b.check(tabNaming, "chkSongName",
                          Translate("TfrmSorvMain", "出力ファイル名に曲名を使用する(&R)"));
    chkSongName->setToolTip(Translate("TfrmSorvMain",
                                      "ファイル名に使用できない文字が曲名に含まれている場合は、\r\n"
                                      "元のファイル名が使用されます。"));
    chkIfNoname = b.check(tabNaming, "chkIfNoname",
                          Translate("TfrmSorvMain", "次の曲名には元のファイル名を使用する(&O)"));
    tfIfNoname = b.edit(tabNaming, "tfIfNoname", QString());
    namingColumn->addWidget(chkSongName);
    namingColumn->addWidget(chkIfNoname);
    auto* nonameRow = b.row(namingColumn);
    // Indented like a sub-item, as the names typed here serve the check box above.
    nonameRow->addSpacing(m.indent);
    nonameRow->addWidget(tfIfNoname);
    namingColumn->addStretch(1);
}

// The settings section bar below the pages.
void TfrmSorvMain::BuildSectionBar(const LayoutBuilder& b) {
    // The frame is a child of pnlRight, and BuildLayout puts it below pcTabs. It stands outside
    // the pages, so one bar serves all of those that show it.
    const WindowMetrics& m = b.M;
    pnlSection = b.named(new QFrame(pnlRight), "pnlSection");
    pnlSection->setFrameStyle(QFrame::Panel | QFrame::Raised);
    pnlSection->setFixedHeight(m.sectionBarHeight);
    auto* sectionRow = b.layout<QHBoxLayout>(pnlSection);
    // The captions are the row numbers, so the text and the index of a section are the same
    // number.
    comboSection = b.combo(pnlSection, "comboSection",
                           {QStringLiteral("0"), QStringLiteral("1"), QStringLiteral("2")}, 0);
    comboSection->setToolTip(Translate("TfrmSorvMain", "セクション"));
    btnLoad = b.button(pnlSection, "btnLoad", Translate("TfrmSorvMain", "ロード(&L)"));
    btnLoad->setToolTip(Translate("TfrmSorvMain", "指定したセクションから設定をロードします。"));
    btnSave = b.button(pnlSection, "btnSave", Translate("TfrmSorvMain", "セーブ(&S)"));
    btnSave->setToolTip(Translate("TfrmSorvMain", "指定したセクションに設定をセーブします。"));
    btnInit = b.button(pnlSection, "btnInit", Translate("TfrmSorvMain", "初期化(&I)"));
    btnInit->setToolTip(Translate("TfrmSorvMain", "現在の設定を初期化します。"));
    // Whether start-up loads the section chosen: a choice kept in the
    // settings file as soon as it is made.
    chkAutoLoad = b.check(pnlSection, "chkAutoLoad", Translate("TfrmSorvMain", "起動時(&T)"));
    chkAutoLoad->setToolTip(
        Translate("TfrmSorvMain", "チェックすると、このセクションを起動時にロードします。"));
    // The order from left to right. BuildPage repeats this list for the tab order, so a change
    // here has to be made there too.
    for (QWidget* w : Widgets{comboSection, btnLoad, btnSave, btnInit, chkAutoLoad}) {
        w->setFixedHeight(m.sectionButtonHeight);
        sectionRow->addWidget(w);
    }
    sectionRow->addStretch(1);
    // Page 0 is the page shown first, and it has no section bar.
    pnlSection->hide();
}

// The popup menu of the file list.
void TfrmSorvMain::BuildFileListMenu(const LayoutBuilder& b) {
    // The captions given here are starting values. Each time the menu opens with an entry
    // selected, pmFilesListPopup puts the entry's name into pmiRem and pmiOnlySelected, and it
    // hides the items whose buttons are disabled.
    pmFilesList = b.named(new QMenu(this), "pmFilesList");
    pmiAdd = MenuItem(pmFilesList, "pmiAdd", Translate("TfrmSorvMain", "追加(&A)"));
    pmiAddDir = MenuItem(pmFilesList, "pmiAddDir", Translate("TfrmSorvMain", "まとめて追加(&D)"));
    pmiRem = MenuItem(pmFilesList, "pmiRem", Translate("TfrmSorvMain", "削除(&R)"));
    pmiClear = MenuItem(pmFilesList, "pmiClear", Translate("TfrmSorvMain", "クリア(&C)"));
    pms1 = MenuSeparator(pmFilesList, "pms1");
    pmiOnlySelected =
        MenuItem(pmFilesList, "pmiOnlySelected", Translate("TfrmSorvMain", "1曲変換(&O)"));
    pmiProp = MenuItem(pmFilesList, "pmiProp", Translate("TfrmSorvMain", "プロパティ(&P)"));
    // When both items between the separators are hidden, pms1 and pms2 meet, and QMenu shows
    // neighbouring separators as one.
    pms2 = MenuSeparator(pmFilesList, "pms2");
    pmiRandomSelect =
        MenuItem(pmFilesList, "pmiRandomSelect", Translate("TfrmSorvMain", "ランダム選択(&X)"));
    pmiRandomSelect->setVisible(false);
    pmiCfs = b.named(
        new QMenu(Translate("TfrmSorvMain", "フォントサイズを一時的に変更(&S)"), pmFilesList),
        "pmiCfs");
    pmiCfs->menuAction()->setData(0);
    pmFilesList->addMenu(pmiCfs);
    // The last argument is the tag that pmiFs14Click reads: above 0 it is a size in points, so
    // this one sets 9 points.
    pmiFs9 = MenuItem(pmiCfs, "pmiFs9", QStringLiteral("9(&1)"), 9);
    // A whole number of points cannot express 10.5, so the tag is negative and gives pixels: -14
    // sets 14 pixels, which is 10.5 points at 96 dots per inch (10.5 * 96 / 72 = 14).
    pmiFs105 = MenuItem(pmiCfs, "pmiFs105", QStringLiteral("10.5(&2)"), -14);
    pmiFs11 = MenuItem(pmiCfs, "pmiFs11", QStringLiteral("11(&3)"), 11);
    // Positive, so 14 points; not the same size as the -14 above, which is 14 pixels.
    pmiFs14 = MenuItem(pmiCfs, "pmiFs14", QStringLiteral("14(&4)"), 14);
}
