// Builds the controls of the main window from a set of metrics and wires their
// events to the window's handlers. The normal and the compact window share
// this one construction path; only the metrics differ.
#include "ui/uMain.h"

#include <QBoxLayout>
#include <QCheckBox>
#include <QComboBox>
#include <QEvent>
#include <QFrame>
#include <QGridLayout>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QListView>
#include <QMenu>
#include <QMouseEvent>
#include <QProgressBar>
#include <QPushButton>
#include <QRadioButton>
#include <QScrollBar>
#include <QStackedWidget>
#include <QStyledItemDelegate>
#include <QTreeWidget>
#include <algorithm>
#include <functional>

#include "ui/WindowMetrics.h"

namespace {

// The makers' web address that txtUrl shows and opens.
QString webAddress() {
    return QStringLiteral("https://puchiporo.example/");
}

// Runs `action` for every event of the listed types that reaches `target`, then
// lets the target handle the event as usual. Owned by the target.
class EventHook final : public QObject {
public:
    using Action = std::function<void(QEvent*)>;

    EventHook(QObject* target, std::initializer_list<QEvent::Type> types, Action action)
        : QObject(target), Types(types), Run(std::move(action)) {
        target->installEventFilter(this);
    }

    bool eventFilter(QObject*, QEvent* event) override {
        if (Types.contains(event->type()))
            Run(event);
        return false;
    }

private:
    QList<QEvent::Type> Types;
    Action Run;
};

// Rows of one height, for the file list and the drop-down lists.
class FixedHeightDelegate final : public QStyledItemDelegate {
public:
    FixedHeightDelegate(int height, QObject* parent)
        : QStyledItemDelegate(parent), Height(height) {}

    // A font taller than the design font (a substitute for it, or a size
    // chosen from the list's menu) makes the rows as tall as its lines.
    QSize sizeHint(const QStyleOptionViewItem& option, const QModelIndex& index) const override {
        return {QStyledItemDelegate::sizeHint(option, index).width(),
                std::max(Height, option.fontMetrics.height())};
    }

private:
    int Height;
};

// The file list, a view of the window's FileList. Only the left button
// selects (a right click opens the menu on the current selection), and
// `userSelectionChanged` runs when a mouse or key action of the user changed
// the selection; changes made from code run nothing.
class FileListBox final : public QListView {
public:
    using QListView::QListView;
    std::function<void()> userSelectionChanged;

protected:
    void mousePressEvent(QMouseEvent* event) override {
        if (event->button() == Qt::LeftButton)
            QListView::mousePressEvent(event);
        else
            event->accept();
    }

    bool viewportEvent(QEvent* event) override {
        switch (event->type()) {
        case QEvent::MouseButtonPress:
        case QEvent::MouseButtonDblClick:
        case QEvent::MouseMove:
        case QEvent::MouseButtonRelease:
            return watchSelection([&] { return QListView::viewportEvent(event); });
        default:
            return QListView::viewportEvent(event);
        }
    }

    void keyPressEvent(QKeyEvent* event) override {
        watchSelection([&] {
            QListView::keyPressEvent(event);
            return true;
        });
    }

private:
    bool watchSelection(const std::function<bool()>& handle) {
        const QItemSelection before = selectionModel()->selection();
        const bool result = handle();
        if (selectionModel()->selection() != before && userSelectionChanged)
            userSelectionChanged();
        return result;
    }
};

// Creates the controls with the sizes of one set of metrics.
class Builder {
public:
    explicit Builder(const WindowMetrics& metrics) : M(metrics) {}

    template <typename W> W* named(W* widget, const char* name) const {
        widget->setObjectName(QLatin1String(name));
        return widget;
    }

    // A one-line control of the common height.
    template <typename W> W* line(W* widget, const char* name) const {
        widget->setFixedHeight(M.controlHeight);
        return named(widget, name);
    }

    QPushButton* button(QWidget* parent, const char* name, const QString& caption) const {
        auto* b = line(new QPushButton(caption, parent), name);
        // Enter in an edit box must not press a button, as no button of the
        // window is a default button.
        b->setAutoDefault(false);
        // Where a row is short of room, a button may shrink from the style's
        // preferred width down to its caption, not below.
        b->setMinimumWidth(b->fontMetrics().horizontalAdvance(QString(caption).remove(u'&')) +
                           M.buttonPadding);
        return b;
    }

    QLabel* label(QWidget* parent, const char* name, const QString& caption) const {
        return line(new QLabel(caption, parent), name);
    }

    QLineEdit* edit(QWidget* parent, const char* name, const QString& text) const {
        return line(new QLineEdit(text, parent), name);
    }

    QLineEdit* numberEdit(QWidget* parent, const char* name, const QString& text) const {
        auto* e = edit(parent, name, text);
        e->setFixedWidth(M.numberFieldWidth);
        return e;
    }

    QCheckBox* check(QWidget* parent, const char* name, const QString& caption,
                     bool checked = false) const {
        auto* c = line(new QCheckBox(caption, parent), name);
        c->setChecked(checked);
        return c;
    }

    QRadioButton* radio(QWidget* parent, const char* name, const QString& caption,
                        bool checked = false) const {
        auto* r = line(new QRadioButton(caption, parent), name);
        r->setChecked(checked);
        return r;
    }

    QComboBox* combo(QWidget* parent, const char* name, const QStringList& items,
                     int current) const {
        auto* c = line(new QComboBox(parent), name);
        c->setItemDelegate(new FixedHeightDelegate(M.itemHeight, c));
        c->addItems(items);
        c->setCurrentIndex(current);
        return c;
    }

    QFrame* panel(QWidget* parent, const char* name, int height) const {
        auto* p = named(new QFrame(parent), name);
        p->setFrameShape(QFrame::NoFrame);
        p->setFixedHeight(height);
        return p;
    }

    QHBoxLayout* row(QBoxLayout* into) const {
        auto* r = new QHBoxLayout;
        r->setSpacing(M.spacing);
        into->addLayout(r);
        return r;
    }

    template <typename L> L* layout(QWidget* on) const {
        auto* l = new L(on);
        l->setContentsMargins(M.margin, M.margin, M.margin, M.margin);
        l->setSpacing(M.spacing);
        return l;
    }

    QFont font(const QString& name, int pixelHeight) const {
        QFont f(name);
        f.setPixelSize(pixelHeight);
        return f;
    }

    const WindowMetrics& M;
};

// Hidden until a rule shows it; its place in the layout stays reserved, so
// that nothing moves when it appears.
void hideKeepingPlace(QWidget* widget) {
    QSizePolicy policy = widget->sizePolicy();
    policy.setRetainSizeWhenHidden(true);
    widget->setSizePolicy(policy);
    widget->hide();
}

QAction* menuItem(QMenu* menu, const char* name, const QString& caption, int tag = 0) {
    QAction* item = menu->addAction(caption);
    item->setObjectName(QLatin1String(name));
    item->setData(tag);
    return item;
}

QAction* menuSeparator(QMenu* menu, const char* name) {
    QAction* item = menu->addSeparator();
    item->setObjectName(QLatin1String(name));
    item->setData(0);
    return item;
}

using Widgets = std::initializer_list<QWidget*>;

} // namespace

void TfrmSorvMain::BuildLayout(const WindowMetrics& metrics) {
    Q_INIT_RESOURCE(resources);
    const Builder b(metrics);
    const WindowMetrics& m = metrics;

    setObjectName(QStringLiteral("frmSorvMain"));
    setWindowFlags(Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint |
                   Qt::WindowSystemMenuHint | Qt::WindowMinimizeButtonHint |
                   Qt::WindowCloseButtonHint);
    setFont(b.font(m.fontName, m.fontPixelHeight));
    setFixedSize(m.clientWidth, m.clientHeight);

    auto* root = new QHBoxLayout(this);
    root->setContentsMargins(0, 0, 0, 0);
    root->setSpacing(0);

    // ---- navigation tree ----
    tvScreen = b.named(new QTreeWidget(this), "tvScreen");
    tvScreen->setFixedWidth(m.treeWidth);
    tvScreen->setHeaderHidden(true);
    tvScreen->setColumnCount(1);
    tvScreen->setIndentation(m.treeIndent);
    tvScreen->setEditTriggers(QAbstractItemView::NoEditTriggers);
    const auto node = [this](QTreeWidgetItem* parent, const QString& text, int page) {
        auto* item = parent ? new QTreeWidgetItem(parent) : new QTreeWidgetItem(tvScreen);
        item->setText(0, text);
        item->setData(0, PageIndexRole, page);
        return item;
    };
    node(nullptr, QStringLiteral("変換"), 0);
    node(nullptr, QStringLiteral("演奏時間"), 1);
    node(nullptr, QStringLiteral("出力先 / 音質"), 2);
    node(node(nullptr, QStringLiteral("プログラム"), 3), QStringLiteral("ファイル名"), 6);
    node(nullptr, QStringLiteral("バージョン情報"), 4);
    root->addWidget(tvScreen);

    pnlRight = b.named(new QFrame(this), "pnlRight");
    pnlRight->setFrameShape(QFrame::NoFrame);
    root->addWidget(pnlRight, 1);
    auto* right = new QVBoxLayout(pnlRight);
    right->setContentsMargins(0, 0, 0, 0);
    right->setSpacing(0);

    pcTabs = b.named(new QStackedWidget(pnlRight), "pcTabs");
    pcTabs->setFocusPolicy(Qt::NoFocus);
    right->addWidget(pcTabs, 1);
    const auto page = [&](const char* name, const QString& title) {
        auto* p = b.named(new QWidget(pcTabs), name);
        p->setWindowTitle(title);
        pcTabs->addWidget(p);
        return p;
    };

    // ---- page 0: conversion ----
    tabMain = page("tabMain", QStringLiteral("変換"));
    auto* mainColumn = new QVBoxLayout(tabMain);
    mainColumn->setContentsMargins(0, 0, 0, 0);
    mainColumn->setSpacing(0);

    pnlMenu = b.panel(tabMain, "pnlMenu", m.menuBarHeight);
    auto* menuRow = b.layout<QHBoxLayout>(pnlMenu);
    btnAdd = b.button(pnlMenu, "btnAdd", QStringLiteral("追加(&A)"));
    btnRem = b.button(pnlMenu, "btnRem", QStringLiteral("削除(&R)"));
    btnClear = b.button(pnlMenu, "btnClear", QStringLiteral("クリア(&C)"));
    btnFromTxt = b.button(pnlMenu, "btnFromTxt", QStringLiteral("P&L"));
    btnFromTxt->setToolTip(QStringLiteral("プレイリストを読み込みます。"));
    btnSaveTxt = b.button(pnlMenu, "btnSaveTxt", QStringLiteral("P&S"));
    btnSaveTxt->setToolTip(QStringLiteral("プレイリストを保存します。"));
    btnMoveDown = b.button(pnlMenu, "btnMoveDown", QStringLiteral("↓"));
    btnMoveUp = b.button(pnlMenu, "btnMoveUp", QStringLiteral("↑"));
    for (QPushButton* narrow : {btnMoveDown, btnMoveUp})
        narrow->setFixedWidth(m.narrowButtonWidth);
    for (QPushButton* w : {btnAdd, btnRem, btnClear, btnFromTxt, btnSaveTxt})
        menuRow->addWidget(w);
    menuRow->addStretch(1);
    menuRow->addWidget(btnMoveDown);
    menuRow->addWidget(btnMoveUp);
    mainColumn->addWidget(pnlMenu);

    auto* fileList = b.named(new FileListBox(tabMain), "lbFiles");
    lbFiles = fileList;
    lbFiles->setModel(&Files);
    lbFiles->setEditTriggers(QAbstractItemView::NoEditTriggers);
    lbFiles->setSelectionMode(QAbstractItemView::SingleSelection);
    lbFiles->setUniformItemSizes(true);
    lbFiles->setItemDelegate(new FixedHeightDelegate(m.itemHeight, lbFiles));
    mainColumn->addWidget(lbFiles, 1);

    pnlOutput = b.panel(tabMain, "pnlOutput", m.outputBarHeight);
    auto* outputRow = b.layout<QHBoxLayout>(pnlOutput);
    btnGo = b.button(pnlOutput, "btnGo", QStringLiteral("全曲変換(&G)"));
    btnGo->setToolTip(QStringLiteral("ファイル一覧に登録されているファイルをすべて変換します。"));
    btnOnlySelected = b.button(pnlOutput, "btnOnlySelected", QStringLiteral("1曲変換(&O)"));
    btnOnlySelected->setToolTip(QStringLiteral("ファイル一覧で選択中のファイルのみ変換します。"));
    btnAbort = b.button(pnlOutput, "btnAbort", QStringLiteral("中止(&X)"));
    btnAbort->setToolTip(QStringLiteral("変換処理を中止します。"));
    btnAbort->setEnabled(false);
    txtFilesCount = b.label(pnlOutput, "txtFilesCount", QStringLiteral("---"));
    txtFilesCount->setToolTip(QStringLiteral("一覧に登録されているファイルの個数です。"));
    txtFilesCount->setAlignment(Qt::AlignCenter);
    txtFilesCount->setFixedWidth(m.filesCountWidth);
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
        gauge->setRange(0, 100);
        gauge->setValue(0);
        gaugeRow->addWidget(gauge, 1);
    }
    txtCompleted = b.label(pnlProgress, "txtCompleted", QStringLiteral("完了"));
    gaugeRow->addWidget(txtCompleted);
    pnlProgress->hide();
    mainColumn->addWidget(pnlProgress);

    // ---- page 1: play length ----
    tabLength = page("tabLength", QStringLiteral("演奏時間"));
    auto* lengthColumn = b.layout<QVBoxLayout>(tabLength);

    gbLength = b.named(new QGroupBox(QStringLiteral(" 演奏時間 "), tabLength), "gbLength");
    auto* lengthGrid = b.layout<QGridLayout>(gbLength);
    radioLenNoLoop = b.radio(gbLength, "radioLenNoLoop", QStringLiteral("最初から最後まで"), true);
    radioLenLoopTimes =
        b.radio(gbLength, "radioLenLoopTimes", QStringLiteral("ループ回数で指定する"));
    tfLoopTimes = b.numberEdit(gbLength, "tfLoopTimes", QStringLiteral("0"));
    txtLoopTimes = b.label(gbLength, "txtLoopTimes", QStringLiteral("回"));
    radioLenSecond = b.radio(gbLength, "radioLenSecond", QStringLiteral("直接指定する"));
    tfSecond = b.numberEdit(gbLength, "tfSecond", QStringLiteral("0.01"));
    txtSecond = b.label(gbLength, "txtSecond", QStringLiteral("秒"));
    lengthGrid->addWidget(radioLenNoLoop, 0, 0, 1, 3);
    lengthGrid->addWidget(radioLenLoopTimes, 1, 0);
    lengthGrid->addWidget(tfLoopTimes, 1, 1);
    lengthGrid->addWidget(txtLoopTimes, 1, 2);
    lengthGrid->addWidget(radioLenSecond, 2, 0);
    lengthGrid->addWidget(tfSecond, 2, 1);
    lengthGrid->addWidget(txtSecond, 2, 2);
    lengthGrid->setColumnStretch(3, 1);
    for (QWidget* w : Widgets{tfLoopTimes, txtLoopTimes, tfSecond, txtSecond})
        hideKeepingPlace(w);
    lengthColumn->addWidget(gbLength);

    auto* fadeInRow = b.row(lengthColumn);
    txtFadeInTime = b.label(tabLength, "txtFadeInTime", QStringLiteral("フェードイン時間:"));
    tfFadeInTime = b.numberEdit(tabLength, "tfFadeInTime", QStringLiteral("0.00"));
    txtFadeInTime2 = b.label(tabLength, "txtFadeInTime2", QStringLiteral("秒"));
    fadeInRow->addWidget(txtFadeInTime);
    fadeInRow->addWidget(tfFadeInTime);
    fadeInRow->addWidget(txtFadeInTime2);
    fadeInRow->addStretch(1);

    gbFadeout = b.named(new QGroupBox(QStringLiteral(" フェードアウト "), tabLength), "gbFadeout");
    auto* fadeoutColumn = b.layout<QVBoxLayout>(gbFadeout);
    radioNoFadeout = b.radio(gbFadeout, "radioNoFadeout", QStringLiteral("しない"), true);
    radioBeforeFadeout = b.radio(gbFadeout, "radioBeforeFadeout", QStringLiteral("直前"));
    radioFadeoutLater = b.radio(gbFadeout, "radioFadeoutLater", QStringLiteral("追加"));
    auto* fadeoutChoice = b.row(fadeoutColumn);
    for (QRadioButton* r : {radioNoFadeout, radioBeforeFadeout, radioFadeoutLater})
        fadeoutChoice->addWidget(r, 1);
    tfFadeoutLater = b.numberEdit(gbFadeout, "tfFadeoutLater", QStringLiteral("0.00"));
    txtFadeoutLater = b.label(gbFadeout, "txtFadeoutLater", QStringLiteral("秒後に"));
    tfFadeoutTime = b.numberEdit(gbFadeout, "tfFadeoutTime", QStringLiteral("0.01"));
    txtFadeoutTime = b.label(gbFadeout, "txtFadeoutTime", QStringLiteral("秒間"));
    auto* fadeoutFields = b.row(fadeoutColumn);
    for (QWidget* w : Widgets{tfFadeoutLater, txtFadeoutLater, tfFadeoutTime, txtFadeoutTime}) {
        fadeoutFields->addWidget(w);
        hideKeepingPlace(w);
    }
    fadeoutFields->addStretch(1);
    lengthColumn->addWidget(gbFadeout);

    btnCalcMachine =
        b.button(tabLength, "btnCalcMachine", QStringLiteral("「時間計算マシ～ン」を開く(&C)"));
    lengthColumn->addWidget(btnCalcMachine);
    lengthColumn->addStretch(1);

    // ---- page 2: output folder and quality ----
    tabPrepare = page("tabPrepare", QStringLiteral("出力先 / 音質"));
    auto* prepareColumn = b.layout<QVBoxLayout>(tabPrepare);
    auto* outdirRow = b.row(prepareColumn);
    chkOutdir = b.check(tabPrepare, "chkOutdir", QStringLiteral("出力先を指定する(&O)"));
    chkOutdir->setToolTip(QStringLiteral("オフの場合は、変換元と同じディレクトリに出力します。"));
    btnDir = b.button(tabPrepare, "btnDir", QStringLiteral("参照(&D)"));
    outdirRow->addWidget(chkOutdir);
    outdirRow->addStretch(1);
    outdirRow->addWidget(btnDir);
    tfOutdir = b.edit(tabPrepare, "tfOutdir", QString());
    prepareColumn->addWidget(tfOutdir);
    txtCalc = b.label(tabPrepare, "txtCalc", QString());
    txtCalc->setAlignment(m.calcAlignment);
    prepareColumn->addWidget(txtCalc);

    // Each quality list with its name on the left and its unit on the right,
    // one under the other; or, in two rows, the three names in a row above
    // their lists (each pair packed from the left, so that a long name may
    // reach over a shorter list beside it).
    QGridLayout* grid = nullptr;
    QHBoxLayout* names = nullptr;
    QHBoxLayout* lists = nullptr;
    if (m.qualityRows == 3) {
        grid = new QGridLayout;
        grid->setSpacing(m.spacing);
        grid->setColumnStretch(3, 1);
        prepareColumn->addLayout(grid);
    } else {
        names = b.row(prepareColumn);
        names->setSpacing(3 * m.spacing);
        lists = b.row(prepareColumn);
    }
    const auto qualityList = [&](int index, QLabel* name, QComboBox* list, QLabel* unit) {
        if (grid) {
            grid->addWidget(name, index, 0);
            grid->addWidget(list, index, 1);
            grid->addWidget(unit, index, 2);
        } else {
            names->addWidget(name);
            lists->addWidget(list);
            lists->addWidget(unit);
            lists->addSpacing(m.spacing);
        }
    };
    txtChannels = b.label(tabPrepare, "txtChannels", QStringLiteral("チャンネル:"));
    comboChannels = b.combo(tabPrepare, "comboChannels",
                            {QStringLiteral("モノラル"), QStringLiteral("ステレオ")}, 1);
    txtChannels2 = b.label(tabPrepare, "txtChannels2", QStringLiteral("-ch"));
    qualityList(0, txtChannels, comboChannels, txtChannels2);
    txtHz = b.label(tabPrepare, "txtHz", QStringLiteral("サンプリングレート:"));
    comboHz = b.combo(tabPrepare, "comboHz",
                      {QStringLiteral("8820"), QStringLiteral("11025"), QStringLiteral("22050"),
                       QStringLiteral("44100")},
                      3);
    txtHz2 = b.label(tabPrepare, "txtHz2", QStringLiteral("Hz"));
    qualityList(1, txtHz, comboHz, txtHz2);
    txtBps = b.label(tabPrepare, "txtBps", QStringLiteral("サンプルビット:"));
    comboBps = b.combo(tabPrepare, "comboBps", {QStringLiteral("8"), QStringLiteral("16")}, 1);
    txtBps2 = b.label(tabPrepare, "txtBps2", QStringLiteral("ビット"));
    qualityList(2, txtBps, comboBps, txtBps2);
    if (names) {
        names->addStretch(1);
        lists->addStretch(1);
    }

    auto* volumeRow = b.row(prepareColumn);
    chkChangeVolume =
        b.check(tabPrepare, "chkChangeVolume", QStringLiteral("ボリュームレベルを変更する(&V)"));
    txtVolume = b.label(tabPrepare, "txtVolume", QString());
    txtVolume->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    txtVolume->setFixedWidth(m.volumeLabelWidth);
    volumeRow->addWidget(chkChangeVolume);
    volumeRow->addStretch(1);
    volumeRow->addWidget(txtVolume);
    scrollVolume = b.named(new QScrollBar(Qt::Horizontal, tabPrepare), "scrollVolume");
    scrollVolume->setRange(1, 100);
    scrollVolume->setPageStep(10);
    scrollVolume->setSingleStep(1);
    scrollVolume->setValue(100);
    scrollVolume->setFocusPolicy(Qt::StrongFocus);
    prepareColumn->addWidget(scrollVolume);
    hideKeepingPlace(txtVolume);
    hideKeepingPlace(scrollVolume);
    prepareColumn->addStretch(1);

    // ---- page 3: program settings ----
    tabPrepare2 = page("tabPrepare2", QStringLiteral("プログラムの設定"));
    auto* programColumn = b.layout<QVBoxLayout>(tabPrepare2);
    auto* numbers = new QGridLayout;
    numbers->setSpacing(m.spacing);
    programColumn->addLayout(numbers);
    const auto numberRow = [&](int row, QLabel* name, QPushButton* help, QLineEdit* field,
                               QLabel* unit) {
        help->setFixedWidth(m.helpButtonWidth);
        numbers->addWidget(name, row, 0);
        numbers->addWidget(help, row, 1);
        numbers->addWidget(field, row, 2);
        numbers->addWidget(unit, row, 3);
    };
    txtVomitbuf = b.label(tabPrepare2, "txtVomitbuf", QStringLiteral("最大バッファサイズ:"));
    btnHelpVomitbuf = b.button(tabPrepare2, "btnHelpVomitbuf", QStringLiteral("？"));
    tfVomitbuf = b.numberEdit(tabPrepare2, "tfVomitbuf", QStringLiteral("0"));
    txtVomitbuf2 = b.label(tabPrepare2, "txtVomitbuf2", QStringLiteral("サンプル"));
    numberRow(0, txtVomitbuf, btnHelpVomitbuf, tfVomitbuf, txtVomitbuf2);
    txtSleep = b.label(tabPrepare2, "txtSleep", QStringLiteral("ウェイト:"));
    btnHelpSleep = b.button(tabPrepare2, "btnHelpSleep", QStringLiteral("？"));
    tfSleep = b.numberEdit(tabPrepare2, "tfSleep", QStringLiteral("0"));
    txtSleep2 = b.label(tabPrepare2, "txtSleep2", QStringLiteral("ミリ秒"));
    numberRow(1, txtSleep, btnHelpSleep, tfSleep, txtSleep2);
    numbers->setColumnStretch(4, 1);

    chkClearDone = b.check(tabPrepare2, "chkClearDone",
                           QStringLiteral("変換終了後、ファイル一覧をクリアする(&C)"));
    chkClearDone->setToolTip(QStringLiteral("1曲変換、変換を中止した場合はクリアされません。"));
    chkOnlyPtfiles = b.check(tabPrepare2, "chkOnlyPtfiles",
                             QStringLiteral("*.ptcop/*.pttune 以外の拡張子を除外(&P)"), true);
    chkOnlyPtfiles->setToolTip(
        QStringLiteral("拡張子が *.ptcop/*.pttune のファイルのみ一覧に追加します。"));
    programColumn->addWidget(chkClearDone);
    programColumn->addWidget(chkOnlyPtfiles);

    gbLog = b.named(new QGroupBox(QStringLiteral(" 変換ログ "), tabPrepare2), "gbLog");
    auto* logColumn = b.layout<QVBoxLayout>(gbLog);
    chkLog = b.check(gbLog, "chkLog", QStringLiteral("ファイルに出力(&F)"));
    chkShowLog =
        b.check(gbLog, "chkShowLog", QStringLiteral("変換終了後にウィンドウで表示する(&W)"));
    chkShowLogAborted =
        b.check(gbLog, "chkShowLogAborted", QStringLiteral("途中で中止した場合も表示する(&A)"));
    logColumn->addWidget(chkLog);
    logColumn->addWidget(chkShowLog);
    auto* abortedRow = b.row(logColumn);
    abortedRow->addSpacing(m.indent);
    abortedRow->addWidget(chkShowLogAborted);
    programColumn->addWidget(gbLog);
    programColumn->addStretch(1);

    // ---- page 4: about; its fonts do not follow the window's ----
    tabAbout = page("tabAbout", QStringLiteral("バージョン情報"));
    const QFont aboutFont = b.font(m.aboutFontName, m.aboutFontPixelHeight);
    tabAbout->setFont(aboutFont);
    auto* aboutColumn = b.layout<QVBoxLayout>(tabAbout);
    imgAppName = b.named(new QLabel(tabAbout), "imgAppName");
    const QPixmap title(QStringLiteral(":/AppName.png"));
    imgAppName->setPixmap(title);
    imgAppName->setFixedSize(title.size());
    aboutColumn->addWidget(imgAppName, 0, Qt::AlignHCenter);
    const auto aboutLabel = [&](const char* name, const QString& caption, const QString& hint) {
        auto* l = b.named(new QLabel(caption, tabAbout), name);
        l->setToolTip(hint);
        aboutColumn->addWidget(l, 0, Qt::AlignRight);
        return l;
    };
    txtVer = aboutLabel("txtVer", QStringLiteral("Beta Version"), QStringLiteral("バージョン"));
    QFont versionFont = b.font(m.aboutFontName, m.versionFontPixelHeight);
    versionFont.setBold(true);
    txtVer->setFont(versionFont);
    txtCopyright = aboutLabel("txtCopyright", QStringLiteral("---"), QStringLiteral("著作者"));
    txtUrl = aboutLabel("txtUrl", webAddress(), QStringLiteral("クリックするとURLを開きます。"));
    QFont urlFont = aboutFont;
    urlFont.setUnderline(true);
    txtUrl->setFont(urlFont);
    QPalette urlColours = txtUrl->palette();
    urlColours.setColor(QPalette::Window, urlColours.color(QPalette::Active, QPalette::Highlight));
    urlColours.setColor(QPalette::WindowText,
                        urlColours.color(QPalette::Active, QPalette::HighlightedText));
    txtUrl->setPalette(urlColours);
    txtUrl->setAutoFillBackground(true);
    txtUrl->setCursor(Qt::UpArrowCursor);
    txtDllVer = aboutLabel("txtDllVer", QStringLiteral("---"), QStringLiteral("DLLのバージョン"));
    aboutColumn->addStretch(1);

    // ---- page 5: presets ----
    tabAuto = page("tabAuto", QStringLiteral("おまかせ"));
    tabAuto->setMouseTracking(true);
    auto* autoColumn = b.layout<QVBoxLayout>(tabAuto);
    const auto preset = [&](const char* name, const QString& caption, int tag) {
        QPushButton* p = b.button(tabAuto, name, caption);
        p->setProperty(TagProperty, tag);
        // A move over a button belongs to the button alone, never to the page.
        p->setAttribute(Qt::WA_NoMousePropagation);
        autoColumn->addWidget(p);
        return p;
    };
    btnLowQ = preset("btnLowQ", QStringLiteral("低音質 (モノラル / 11025Hz /  8ビット)"), 0);
    btnMidQ = preset("btnMidQ", QStringLiteral("中音質 (ステレオ / 22050Hz / 16ビット)"), 1);
    btnHiQ = preset("btnHiQ", QStringLiteral("高音質 (ステレオ / 44100Hz / 16ビット)"), 2);
    autoColumn->addSpacing(m.controlHeight / 2);
    btnRepeatOnce =
        preset("btnRepeatOnce", QStringLiteral("1回だけ繰り返して、最後はフェードアウト"), 0);
    btnHalfMin = preset("btnHalfMin", QStringLiteral("30秒のみ、最後の5秒はフェードアウト"), 1);
    autoColumn->addStretch(1);
    txtAutoDesc =
        b.named(new QLabel(QStringLiteral("ここに説明が表示されます。"), tabAuto), "txtAutoDesc");
    txtAutoDesc->setWordWrap(true);
    txtAutoDesc->setFixedHeight(2 * m.controlHeight);
    txtAutoDesc->setAlignment(Qt::AlignLeft | Qt::AlignTop);
    autoColumn->addWidget(txtAutoDesc);

    // ---- page 6: output file names ----
    tabNaming = page("tabNaming", QStringLiteral("ファイル名"));
    auto* namingColumn = b.layout<QVBoxLayout>(tabNaming);
    chkSongName =
        b.check(tabNaming, "chkSongName", QStringLiteral("出力ファイル名に曲名を使用する(&R)"));
    chkSongName->setToolTip(
        QStringLiteral("ファイル名に使用できない文字が曲名に含まれている場合は、\r\n"
                       "元のファイル名が使用されます。"));
    chkIfNoname = b.check(tabNaming, "chkIfNoname",
                          QStringLiteral("次の曲名には元のファイル名を使用する(&O)"));
    tfIfNoname = b.edit(tabNaming, "tfIfNoname", QStringLiteral("no name"));
    namingColumn->addWidget(chkSongName);
    namingColumn->addWidget(chkIfNoname);
    auto* nonameRow = b.row(namingColumn);
    nonameRow->addSpacing(m.indent);
    nonameRow->addWidget(tfIfNoname);
    namingColumn->addStretch(1);

    // ---- section bar, below the pages ----
    pnlSection = b.named(new QFrame(pnlRight), "pnlSection");
    pnlSection->setFrameStyle(QFrame::Panel | QFrame::Raised);
    pnlSection->setFixedHeight(m.sectionBarHeight);
    auto* sectionRow = b.layout<QHBoxLayout>(pnlSection);
    comboSection = b.combo(pnlSection, "comboSection",
                           {QStringLiteral("0"), QStringLiteral("1"), QStringLiteral("2")}, 0);
    comboSection->setToolTip(QStringLiteral("セクション"));
    btnLoad = b.button(pnlSection, "btnLoad", QStringLiteral("ロード(&L)"));
    btnLoad->setToolTip(QStringLiteral("指定したセクションから設定をロードします。"));
    btnSave = b.button(pnlSection, "btnSave", QStringLiteral("セーブ(&S)"));
    btnSave->setToolTip(QStringLiteral("指定したセクションに設定をセーブします。"));
    btnInit = b.button(pnlSection, "btnInit", QStringLiteral("初期化(&I)"));
    btnInit->setToolTip(QStringLiteral("現在の設定を初期化します。"));
    for (QWidget* w : Widgets{comboSection, btnLoad, btnSave, btnInit}) {
        w->setFixedHeight(m.sectionButtonHeight);
        sectionRow->addWidget(w);
    }
    sectionRow->addStretch(1);
    right->addWidget(pnlSection);
    // Page 0 is the page shown first, and it has no section bar.
    pnlSection->hide();

    // ---- popup menu of the file list ----
    pmFilesList = b.named(new QMenu(this), "pmFilesList");
    pmiAdd = menuItem(pmFilesList, "pmiAdd", QStringLiteral("追加(&A)"));
    pmiAddDir = menuItem(pmFilesList, "pmiAddDir", QStringLiteral("まとめて追加(&D)"));
    pmiRem = menuItem(pmFilesList, "pmiRem", QStringLiteral("削除(&R)"));
    pmiClear = menuItem(pmFilesList, "pmiClear", QStringLiteral("クリア(&C)"));
    pms1 = menuSeparator(pmFilesList, "pms1");
    pmiOnlySelected = menuItem(pmFilesList, "pmiOnlySelected", QStringLiteral("1曲変換(&O)"));
    pmiProp = menuItem(pmFilesList, "pmiProp", QStringLiteral("プロパティ(&P)"));
    pms2 = menuSeparator(pmFilesList, "pms2");
    pmiRandomSelect = menuItem(pmFilesList, "pmiRandomSelect", QStringLiteral("ランダム選択(&X)"));
    pmiRandomSelect->setVisible(false);
    pmiCfs = b.named(new QMenu(QStringLiteral("フォントサイズを一時的に変更(&S)"), pmFilesList),
                     "pmiCfs");
    pmiCfs->menuAction()->setData(0);
    pmFilesList->addMenu(pmiCfs);
    pmiFs9 = menuItem(pmiCfs, "pmiFs9", QStringLiteral("9(&1)"), 9);
    pmiFs105 = menuItem(pmiCfs, "pmiFs105", QStringLiteral("10.5(&2)"), -14);
    pmiFs11 = menuItem(pmiCfs, "pmiFs11", QStringLiteral("11(&3)"), 11);
    pmiFs14 = menuItem(pmiCfs, "pmiFs14", QStringLiteral("14(&4)"), 14);

    // ---- events ----
    connect(tvScreen, &QTreeWidget::currentItemChanged, this, [this] { tvScreenChange(); });

    connect(comboSection, &QComboBox::activated, this, [this] { comboSectionChange(); });
    connect(btnLoad, &QPushButton::clicked, this, [this] { btnLoadClick(); });
    connect(btnSave, &QPushButton::clicked, this, [this] { btnSaveClick(); });
    connect(btnInit, &QPushButton::clicked, this, [this] { btnInitClick(); });

    connect(btnAdd, &QPushButton::clicked, this, [this] { btnAddClick(); });
    connect(btnRem, &QPushButton::clicked, this, [this] { btnRemClick(); });
    connect(btnClear, &QPushButton::clicked, this, [this] { btnClearClick(); });
    connect(btnFromTxt, &QPushButton::clicked, this, [this] { btnFromTxtClick(); });
    connect(btnSaveTxt, &QPushButton::clicked, this, [this] { btnSaveTxtClick(); });
    connect(btnMoveDown, &QPushButton::clicked, this, [this] { btnMoveDownClick(); });
    connect(btnMoveUp, &QPushButton::clicked, this, [this] { btnMoveUpClick(); });
    fileList->userSelectionChanged = [this] { lbFilesClick(); };
    lbFiles->viewport()->setMouseTracking(true);
    lbFiles->setContextMenuPolicy(Qt::CustomContextMenu);
    connect(lbFiles, &QListView::customContextMenuRequested, this,
            [this](const QPoint& at) { pmFilesList->popup(lbFiles->viewport()->mapToGlobal(at)); });
    connect(pmFilesList, &QMenu::aboutToShow, this, [this] { pmFilesListPopup(); });
    for (QPushButton* go : {btnGo, btnOnlySelected})
        connect(go, &QPushButton::clicked, this, [this, go] { btnGoClick(go); });
    connect(btnAbort, &QPushButton::clicked, this, [this] { btnAbortClick(); });

    for (QRadioButton* r : {radioLenNoLoop, radioLenLoopTimes, radioLenSecond})
        connect(r, &QRadioButton::toggled, this, [this](bool checked) {
            if (checked)
                radioLenNoLoopClick();
        });
    for (QRadioButton* r : {radioNoFadeout, radioBeforeFadeout, radioFadeoutLater})
        connect(r, &QRadioButton::toggled, this, [this, r](bool checked) {
            if (checked)
                radioNoFadeoutClick(r);
        });
    connect(btnCalcMachine, &QPushButton::clicked, this, [this] { btnCalcMachineClick(); });

    connect(chkOutdir, &QCheckBox::toggled, this, [this] { chkOutdirClick(); });
    connect(btnDir, &QPushButton::clicked, this, [this] { btnDirClick(btnDir); });
    for (QComboBox* c : {comboChannels, comboHz, comboBps})
        connect(c, &QComboBox::activated, this, [this, c] { comboChannelsChange(c); });
    connect(chkChangeVolume, &QCheckBox::toggled, this, [this] { chkChangeVolumeClick(); });
    connect(scrollVolume, &QScrollBar::valueChanged, this, [this] { scrollVolumeChange(); });

    for (QPushButton* help : {btnHelpVomitbuf, btnHelpSleep})
        connect(help, &QPushButton::clicked, this, [this, help] { btnHelpVomitbufClick(help); });
    connect(chkShowLog, &QCheckBox::toggled, this, [this] { chkShowLogClick(); });

    // Any mouse button pressed on the picture, a double click's second press too.
    new EventHook(imgAppName, {QEvent::MouseButtonPress, QEvent::MouseButtonDblClick},
                  [this](QEvent*) { imgAppNameMouseDown(); });
    new EventHook(txtUrl, {QEvent::MouseButtonRelease}, [this](QEvent* event) {
        const auto* mouse = static_cast<QMouseEvent*>(event);
        if (mouse->button() == Qt::LeftButton &&
            txtUrl->rect().contains(mouse->position().toPoint()))
            txtUrlClick();
    });

    new EventHook(tabAuto, {QEvent::MouseMove}, [this](QEvent*) { tabAutoMouseMove(); });
    for (QPushButton* q : {btnLowQ, btnMidQ, btnHiQ}) {
        q->setMouseTracking(true);
        new EventHook(q, {QEvent::MouseMove}, [this, q](QEvent*) { btnLowQMouseMove(q); });
        connect(q, &QPushButton::clicked, this, [this, q] { btnLowQClick(q); });
    }
    for (QPushButton* l : {btnRepeatOnce, btnHalfMin})
        connect(l, &QPushButton::clicked, this, [this, l] { btnRepeatOnceClick(l); });

    connect(chkSongName, &QCheckBox::toggled, this, [this] { chkSongNameClick(); });

    connect(pmiAdd, &QAction::triggered, this, [this] { btnAddClick(); });
    connect(pmiAddDir, &QAction::triggered, this, [this] { btnDirClick(pmiAddDir); });
    connect(pmiRem, &QAction::triggered, this, [this] { btnRemClick(); });
    connect(pmiClear, &QAction::triggered, this, [this] { btnClearClick(); });
    connect(pmiOnlySelected, &QAction::triggered, this, [this] { btnGoClick(pmiOnlySelected); });
    connect(pmiProp, &QAction::triggered, this, [this] { pmiPropClick(); });
    connect(pmiRandomSelect, &QAction::triggered, this, [this] { pmiRandomSelectClick(); });
    for (QAction* size : {pmiFs9, pmiFs105, pmiFs11, pmiFs14})
        connect(size, &QAction::triggered, this, [this, size] { pmiFs14Click(size); });

    // Focus leaving a number field, keys and mouse moves of the file list, and
    // drags of files over any control.
    for (QWidget* w : findChildren<QWidget*>())
        w->installEventFilter(this);
}
