// Wires the controls' events to the window's handlers.
#include "ui/uMain.h"

#include <QAction>
#include <QCheckBox>
#include <QComboBox>
#include <QEvent>
#include <QListView>
#include <QMenu>
#include <QMouseEvent>
#include <QPushButton>
#include <QRadioButton>
#include <QScrollBar>
#include <QTreeWidget>

#include "ui/LayoutWidgets.h"

// Routes the signals of the window's controls to its handlers in two stages, because most pages do
// not exist when the window opens. ConnectEvents runs at the end of BuildLayout and wires the
// tree, page 0, the section bar and the popup menu. ConnectPageEvents runs from BuildPage for a
// page just added, after its controls have their initial values, so that filling them in starts no
// handler. Handlers shared by several controls are given the control that sent the signal. Both
// stages also make the window the event filter of the widgets that exist at that moment.
void TfrmSorvMain::ConnectEvents() {
    connect(tvScreen, &QTreeWidget::currentItemChanged, this, [this] { tvScreenChange(); });

    // activated comes from a choice by the user, even of the row already shown; a row set by code
    // does not emit it. currentIndexChanged, used below, also reports changes made by code.
    connect(comboSection, &QComboBox::activated, this, [this] { comboSectionChange(); });
    connect(btnLoad, &QPushButton::clicked, this, [this] { btnLoadClick(); });
    connect(btnSave, &QPushButton::clicked, this, [this] { btnSaveClick(); });
    connect(btnInit, &QPushButton::clicked, this, [this] { btnInitClick(); });
    // The check box follows the section shown, whoever chose it.
    connect(comboSection, &QComboBox::currentIndexChanged, this, [this] { ShowAutoLoadSection(); });
    // clicked rather than toggled: setChecked emits toggled but not clicked, so code that updates
    // the box does not run this handler.
    connect(chkAutoLoad, &QCheckBox::clicked, this, [this] { chkAutoLoadClick(); });

    connect(btnAdd, &QPushButton::clicked, this, [this] { btnAddClick(); });
    connect(btnRem, &QPushButton::clicked, this, [this] { btnRemClick(); });
    connect(btnClear, &QPushButton::clicked, this, [this] { btnClearClick(); });
    connect(btnFromTxt, &QPushButton::clicked, this, [this] { btnFromTxtClick(); });
    connect(btnSaveTxt, &QPushButton::clicked, this, [this] { btnSaveTxtClick(); });
    connect(btnMoveDown, &QPushButton::clicked, this, [this] { btnMoveDownClick(); });
    connect(btnMoveUp, &QPushButton::clicked, this, [this] { btnMoveUpClick(); });
    // The cast holds because BuildConversionPage creates lbFiles as a FileListBox;
    // userSelectionChanged is a plain callback, not a signal.
    static_cast<FileListBox*>(lbFiles)->userSelectionChanged = [this] { lbFilesClick(); };
    // Without tracking, moves would arrive only while a button is held, and the tool tip of
    // lbFilesMouseMove could not follow the mouse.
    lbFiles->viewport()->setMouseTracking(true);
    lbFiles->setContextMenuPolicy(Qt::CustomContextMenu);
    // For a scroll area such as this list the position is in viewport coordinates, so it is the
    // viewport that maps it to the screen.
    connect(lbFiles, &QListView::customContextMenuRequested, this,
            [this](const QPoint& at) { pmFilesList->popup(lbFiles->viewport()->mapToGlobal(at)); });
    // aboutToShow comes before the menu appears, in time to set the items' captions and
    // visibility.
    connect(pmFilesList, &QMenu::aboutToShow, this, [this] { pmFilesListPopup(); });
    for (QPushButton* go : {btnGo, btnOnlySelected})
        connect(go, &QPushButton::clicked, this, [this, go] { btnGoClick(go); });
    connect(btnAbort, &QPushButton::clicked, this, [this] { btnAbortClick(); });

    connect(pmiAdd, &QAction::triggered, this, [this] { btnAddClick(); });
    // The sender decides what btnDirClick does with the folder: pmiAddDir adds its tunes, btnDir
    // puts it in tfOutdir.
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

// Must run once per page: a second call would connect each handler again and run it twice per
// event.
void TfrmSorvMain::ConnectPageEvents(int index) {
    switch (index) {
    case 1:
        for (QRadioButton* r : {radioLenNoLoop, radioLenLoopTimes, radioLenSecond})
            connect(r, &QRadioButton::toggled, this, [this](bool checked) {
                // Moving from radioLenNoLoop to radioLenSecond emits toggled twice, false from the
                // first and true from the second; the test lets the handler run once.
                if (checked)
                    radioLenNoLoopClick();
            });
        for (QRadioButton* r : {radioNoFadeout, radioBeforeFadeout, radioFadeoutLater})
            connect(r, &QRadioButton::toggled, this, [this, r](bool checked) {
                if (checked)
                    radioNoFadeoutClick(r);
            });
        connect(btnCalcMachine, &QPushButton::clicked, this, [this] { btnCalcMachineClick(); });
        break;
    case 2:
        connect(chkOutdir, &QCheckBox::toggled, this, [this] { chkOutdirClick(); });
        connect(btnDir, &QPushButton::clicked, this, [this] { btnDirClick(btnDir); });
        // These three report the user's choices alone, while comboFormat below also reports a
        // format set by code.
        for (QComboBox* c : {comboChannels, comboHz, comboBps})
            connect(c, &QComboBox::activated, this, [this, c] { comboChannelsChange(c); });
        connect(comboFormat, &QComboBox::currentIndexChanged, this,
                [this] { comboFormatChange(); });
        connect(chkChangeVolume, &QCheckBox::toggled, this, [this] { chkChangeVolumeClick(); });
        connect(scrollVolume, &QScrollBar::valueChanged, this, [this] { scrollVolumeChange(); });
        break;
    case 3:
        for (QPushButton* help : {btnHelpVomitbuf, btnHelpSleep, btnHelpJobs})
            connect(help, &QPushButton::clicked, this,
                    [this, help] { btnHelpVomitbufClick(help); });
        connect(chkShowLog, &QCheckBox::toggled, this, [this] { chkShowLogClick(); });
        break;
    case 4:
        // Any mouse button pressed on the picture, a double click's second
        // press too.
        new EventHook(imgAppName, {QEvent::MouseButtonPress, QEvent::MouseButtonDblClick},
                      [this](QEvent*) { imgAppNameMouseDown(); });
        new EventHook(txtUrl, {QEvent::MouseButtonRelease}, [this](QEvent* event) {
            const auto* mouse = static_cast<QMouseEvent*>(event);
            // Counts as a click only when the left button is released over the label, so dragging
            // off it before letting go cancels.
            if (mouse->button() == Qt::LeftButton &&
                txtUrl->rect().contains(mouse->position().toPoint()))
                txtUrlClick();
        });
        break;
    case 5:
        new EventHook(tabAuto, {QEvent::MouseMove}, [this](QEvent*) { tabAutoMouseMove(); });
        for (QPushButton* q : {btnLowQ, btnMidQ, btnHiQ}) {
            // Tracking is set per widget: that of tabAuto does not extend to its buttons.
            q->setMouseTracking(true);
            new EventHook(q, {QEvent::MouseMove}, [this, q](QEvent*) { btnLowQMouseMove(q); });
            connect(q, &QPushButton::clicked, this, [this, q] { btnLowQClick(q); });
        }
        for (QPushButton* l : {btnRepeatOnce, btnHalfMin})
            connect(l, &QPushButton::clicked, this, [this, l] { btnRepeatOnceClick(l); });
        break;
    case 6:
        connect(chkSongName, &QCheckBox::toggled, this, [this] { chkSongNameClick(); });
        break;
    default:
        break;
    }
    // As for the rest of the window: the page and everything on it.
    QWidget* page = pcTabs->widget(index);
    // findChildren leaves out the page itself, and ConnectEvents searched the window before this
    // page existed.
    page->installEventFilter(this);
    for (QWidget* w : page->findChildren<QWidget*>())
        w->installEventFilter(this);
}
