// The main window: navigation tree on the left, the stack of pages on the
// right with the section bar below it. The state of the options is the state
// of the controls; other parts of the program read and write them by name.
// The class is split over several files by concern (uMain*.cpp).
#pragma once

#include <QDialog>
#include <QFont>
#include <QString>
#include <memory>
#include <optional>
#include <span>

#include "convert/ConversionOptions.h"
#include "filelist/FileList.h"
#include "filelist/Playlist.h"
#include "settings/Settings.h"
#include "ui/Dialogs.h"
#include "ui/WindowMetrics.h"

class QAction;
class QCheckBox;
class QComboBox;
class QFrame;
class QGridLayout;
class QGroupBox;
class QLabel;
class QLineEdit;
class QListView;
class QMenu;
class QProgressBar;
class QPushButton;
class QRadioButton;
class QScrollBar;
class QStackedWidget;
class QTreeWidget;
class QTreeWidgetItem;
class QVBoxLayout;
class QWidget;
class LayoutBuilder;
class TPxtoneInterface;
class TSelectDirectory;
class TfrmCalc;
class TfrmLog;
class BatchController;
class BatchView;
struct BatchResult;
class VersionResource;
struct OptionRow;

class TfrmSorvMain : public QDialog {
    Q_OBJECT

public:
    // When the pages after the first are built: with the window, or once its
    // first frame is on screen, one page a turn of the event loop, so that
    // what the first frame does not show does not hold it back.
    enum class Pages { AtOnce, AfterFirstFrame };
    static constexpr int PageCount = 7;

    // `dialogs` must outlive the window.
    explicit TfrmSorvMain(Dialogs& dialogs, QWidget* parent = nullptr, Pages pages = Pages::AtOnce);
    ~TfrmSorvMain() override;

    // Builds the pages up to `index` (all of them by default) that are not
    // built yet, in their order. A page's controls are null until it is
    // built: whatever reads or writes them asks for their page first. Being
    // built changes nothing that the window shows or holds as values.
    void EnsurePages(int index = PageCount - 1) const;
    bool PageBuilt(int index) const { return index < BuiltPages; }

    // Start-up: caption, folder chooser, library search and binding, then the
    // drop target, the start page, the command line and the labels.
    // `programFolder` is where the library is looked for first. `loaded` is
    // the library there, loaded already by the start, which the window takes
    // when it finds the library there.
    void Initialize(const QString& programFolder, const QStringList& arguments);
    void Initialize(const QString& programFolder, const QStringList& arguments,
                    std::unique_ptr<TPxtoneInterface> loaded);

    // The settings store that the section bar loads from and saves into;
    // `settings` must outlive the window. Without one, no section exists.
    void UseSettings(TSettings* settings) { AppSettings = settings; }
    // The file that a batch writes its log into when asked; empty for none,
    // which fails such a write with a message.
    void UseLogFile(const QString& path) { logPath = path; }

    TPxtoneInterface* Binding() const { return Pxtone.get(); }
    TSelectDirectory* dirChooser() const { return DirChooser.get(); }
    TfrmCalc* CalcWindow() const { return frmCalc; } // null until page 1 is built
    bool autoStart() const { return AutoStart; }
    Dialogs& dialogs() const { return Dlg; }

    // The role of a tvScreen node's data that holds the index of the page it
    // shows (its "state index"). Integer tags of buttons are kept in the
    // dynamic property TagProperty, those of menu items in QAction::data().
    static constexpr int PageIndexRole = Qt::UserRole;
    static constexpr const char* TagProperty = "tag";

    // Methods that several parts of the program call.
    void EnableControls();
    // The selected row of lbFiles (the list box's item index), -1 for none.
    int SelectedFileIndex() const;
    // Selects the row (none for -1 or a row past the end) without running a
    // handler.
    void SelectFileIndex(int row);
    // Returns how many files were left out because their names could not be
    // read; the caller reports them with ReportUnreadableNames.
    int AddFileToList(const QString& path);
    // AddFileToList for each of `paths`, with the list's redrawing held back;
    // the count of files left out, as there.
    int AddFilesToList(const QStringList& paths);
    // One message for the files that a round of additions left out.
    void ReportUnreadableNames(int count);
    // The file list; lbFiles shows it and follows its every change.
    FileList& fileList() { return Files; }
    const FileList& fileList() const { return Files; }
    void TreeViewTabIndex(int pageIndex);
    int GetRadioItemIndex(QGroupBox* group) const;
    void SetRadioItemIndex(QGroupBox* group, int index);

    // ---- controls (object names as given) ----
    QTreeWidget* tvScreen = nullptr;
    QFrame* pnlRight = nullptr;
    QFrame* pnlSection = nullptr;
    QStackedWidget* pcTabs = nullptr;
    QMenu* pmFilesList = nullptr;

    // section bar
    QComboBox* comboSection = nullptr;
    QPushButton* btnLoad = nullptr;
    QPushButton* btnSave = nullptr;
    QPushButton* btnInit = nullptr;
    QCheckBox* chkAutoLoad = nullptr; // start-up loads the section chosen

    // page 0: conversion
    QWidget* tabMain = nullptr;
    QFrame* pnlMenu = nullptr;
    QPushButton* btnAdd = nullptr;
    QPushButton* btnRem = nullptr;
    QPushButton* btnClear = nullptr;
    QPushButton* btnFromTxt = nullptr;
    QPushButton* btnSaveTxt = nullptr;
    QPushButton* btnMoveDown = nullptr;
    QPushButton* btnMoveUp = nullptr;
    QListView* lbFiles = nullptr;
    QFrame* pnlOutput = nullptr;
    QPushButton* btnGo = nullptr;
    QPushButton* btnOnlySelected = nullptr;
    QPushButton* btnAbort = nullptr;
    QLabel* txtFilesCount = nullptr;
    QFrame* pnlProgress = nullptr;
    QLabel* txtPfn = nullptr;
    QProgressBar* gaugeFile = nullptr;
    QProgressBar* gaugeProgress = nullptr;
    QLabel* txtCompleted = nullptr;

    // page 1: play length
    QWidget* tabLength = nullptr;
    QGroupBox* gbLength = nullptr;
    QRadioButton* radioLenNoLoop = nullptr;
    QRadioButton* radioLenLoopTimes = nullptr;
    QLineEdit* tfLoopTimes = nullptr;
    QLabel* txtLoopTimes = nullptr;
    QRadioButton* radioLenSecond = nullptr;
    QLineEdit* tfSecond = nullptr;
    QLabel* txtSecond = nullptr;
    QLabel* txtFadeInTime = nullptr;
    QLineEdit* tfFadeInTime = nullptr;
    QLabel* txtFadeInTime2 = nullptr;
    QGroupBox* gbFadeout = nullptr;
    QRadioButton* radioNoFadeout = nullptr;
    QRadioButton* radioBeforeFadeout = nullptr;
    QRadioButton* radioFadeoutLater = nullptr;
    QLineEdit* tfFadeoutLater = nullptr;
    QLabel* txtFadeoutLater = nullptr;
    QLineEdit* tfFadeoutTime = nullptr;
    QLabel* txtFadeoutTime = nullptr;
    QPushButton* btnCalcMachine = nullptr;

    // page 2: output folder and quality
    QWidget* tabPrepare = nullptr;
    QCheckBox* chkOutdir = nullptr;
    QPushButton* btnDir = nullptr;
    QLineEdit* tfOutdir = nullptr;
    QLabel* txtCalc = nullptr;
    QLabel* txtChannels = nullptr;
    QComboBox* comboChannels = nullptr;
    QLabel* txtChannels2 = nullptr;
    QLabel* txtHz = nullptr;
    QComboBox* comboHz = nullptr;
    QLabel* txtHz2 = nullptr;
    QLabel* txtBps = nullptr;
    QComboBox* comboBps = nullptr;
    QLabel* txtBps2 = nullptr;
    QLabel* txtFormat = nullptr;
    QComboBox* comboFormat = nullptr;
    QStackedWidget* stackQuality = nullptr; // the chosen format's quality field
    QLineEdit* tfFlacLevel = nullptr;
    QLineEdit* tfVorbisQuality = nullptr;
    QLineEdit* tfOpusBitrate = nullptr;
    QLineEdit* tfMp3Quality = nullptr;
    QLabel* txtQuality2 = nullptr;
    QCheckBox* chkLoopPoints = nullptr;
    QCheckBox* chkSplitLoop = nullptr;
    QCheckBox* chkWaveTags = nullptr;
    QCheckBox* chkChangeVolume = nullptr;
    QLabel* txtVolume = nullptr;
    QScrollBar* scrollVolume = nullptr;

    // page 3: program settings
    QWidget* tabPrepare2 = nullptr;
    QLabel* txtVomitbuf = nullptr;
    QPushButton* btnHelpVomitbuf = nullptr;
    QLineEdit* tfVomitbuf = nullptr;
    QLabel* txtVomitbuf2 = nullptr;
    QLabel* txtSleep = nullptr;
    QPushButton* btnHelpSleep = nullptr;
    QLineEdit* tfSleep = nullptr;
    QLabel* txtSleep2 = nullptr;
    QLabel* txtJobs = nullptr;
    QPushButton* btnHelpJobs = nullptr;
    QLineEdit* tfJobs = nullptr; // the worker processes of a batch
    QLabel* txtJobs2 = nullptr;
    QCheckBox* chkClearDone = nullptr;
    QCheckBox* chkOnlyPtfiles = nullptr;
    QGroupBox* gbLog = nullptr;
    QCheckBox* chkLog = nullptr;
    QCheckBox* chkShowLog = nullptr;
    QCheckBox* chkShowLogAborted = nullptr;

    // page 4: about
    QWidget* tabAbout = nullptr;
    QLabel* imgAppName = nullptr;
    QLabel* txtVer = nullptr;
    QLabel* txtCopyright = nullptr;
    QLabel* txtUrl = nullptr;
    QLabel* txtDllVer = nullptr;
    QLabel* txtIniFile = nullptr; // the settings file in use
    QLabel* txtLogFile = nullptr; // the log file of a batch

    // page 5: presets
    QWidget* tabAuto = nullptr;
    QPushButton* btnLowQ = nullptr;
    QPushButton* btnMidQ = nullptr;
    QPushButton* btnHiQ = nullptr;
    QPushButton* btnRepeatOnce = nullptr;
    QPushButton* btnHalfMin = nullptr;
    QLabel* txtAutoDesc = nullptr;

    // page 6: output file names
    QWidget* tabNaming = nullptr;
    QCheckBox* chkSongName = nullptr;
    QCheckBox* chkIfNoname = nullptr;
    QLineEdit* tfIfNoname = nullptr;

    // popup menu of lbFiles
    QAction* pmiAdd = nullptr;
    QAction* pmiAddDir = nullptr;
    QAction* pmiRem = nullptr;
    QAction* pmiClear = nullptr;
    QAction* pms1 = nullptr;
    QAction* pmiOnlySelected = nullptr;
    QAction* pmiProp = nullptr;
    QAction* pms2 = nullptr;
    QAction* pmiRandomSelect = nullptr;
    QMenu* pmiCfs = nullptr;
    QAction* pmiFs9 = nullptr;
    QAction* pmiFs105 = nullptr;
    QAction* pmiFs11 = nullptr;
    QAction* pmiFs14 = nullptr;

    // ---- event handlers ----
    void FormDestroy();
    void FormShow();
    // Whether the window may close now; during a batch it closes once the
    // batch is over.
    bool FormCloseQuery();
    void DropFilesProc(const QStringList& paths);
    // Files that a later start of the program handed over: added as a drop
    // adds them, the window brought to the front. While a batch runs, the
    // list is closed and they wait; an empty call adds those that waited.
    void OpenFromAnotherStart(const QStringList& paths);

    // navigation
    void tvScreenChange();

    // option rules
    void radioLenNoLoopClick();
    void radioNoFadeoutClick(QObject* sender);
    void tfVomitbufExit();
    void tfSleepExit();
    void tfJobsExit();
    void tfLoopTimesExit();
    void tfSecondExit(QObject* sender);
    void chkChangeVolumeClick();
    void scrollVolumeChange();
    void comboChannelsChange(QObject* sender);
    void comboFormatChange();
    void tfQualityExit(QObject* sender);
    void btnHelpVomitbufClick(QObject* sender);
    void chkShowLogClick();
    void chkSongNameClick();

    // file list
    void btnAddClick();
    void btnRemClick();
    void btnClearClick();
    void btnMoveUpClick();
    void btnMoveDownClick();
    void btnSaveTxtClick();
    void btnFromTxtClick();
    void lbFilesClick();
    // Returns true when the key was one of the list's shortcuts.
    bool lbFilesKeyDown(int key, Qt::KeyboardModifiers modifiers);
    void lbFilesMouseMove(const QPoint& clientPoint);
    void pmFilesListPopup();
    void pmiRandomSelectClick();
    void pmiFs14Click(QObject* sender);
    void pmiPropClick();

    // output folder and folder adding
    void btnDirClick(QObject* sender);
    void chkOutdirClick();

    // conversion
    // Starts the batch, which runs on from the event loop.
    void btnGoClick(QObject* sender);
    void btnAbortClick();
    // Whether a batch is under way.
    bool BatchUnderWay() const { return BatchRunning; }
    // Handles events until the batch under way is over: a batch started
    // before the window shows (/s) converts the whole list first.
    void FinishBatch();
    // The conversion options as the controls hold them now.
    ConversionOptions ReadConversionOptions() const;
    // A batch's log written into the log file (a message when it cannot be),
    // or shown in the log window.
    void SaveBatchLog(const QStringList& lines);
    void ShowBatchLog(const QStringList& lines);

    // The option controls as values of a settings section. Show puts `values`
    // into the controls in `order`, then leaves each seconds field as its exit
    // rule does; Take reads every control (a number field that does not read
    // counts as 0 and is named in badRow, the first such).
    void ShowOptionValues(const SettingsFields& values, std::span<const OptionRow* const> order);
    struct TakenValues {
        SettingsFields values;
        const OptionRow* badRow = nullptr;
        QString badText;
    };
    TakenValues TakeOptionValues() const;
    // The control that shows an option, found by the row's object name.
    QWidget* OptionControl(const OptionRow& row) const;

    // settings sections
    void comboSectionChange();
    void btnLoadClick();
    void btnSaveClick();
    void btnInitClick();
    // Makes the chosen section the one that start-up loads, or none, in the
    // settings file at once.
    void chkAutoLoadClick();
    // Checks chkAutoLoad when start-up loads the chosen section. It stays
    // closed without a chosen section or a settings store, and for a file of
    // a newer version, which is never written.
    void ShowAutoLoadSection();

    // calculator, about page, presets
    void btnCalcMachineClick();
    void imgAppNameMouseDown();
    void txtUrlClick();
    // Fills txtVer and txtCopyright from the resource's strings; a missing
    // resource or string leaves its label as it is. Names the settings
    // file in use in txtIniFile and the log file in txtLogFile.
    void UpdateVersionInfo(const VersionResource* resource);
    // Fills txtDllVer from the library's version number.
    void UpdateLibraryVersionLabel();
    void btnLowQClick(QObject* sender);
    void btnLowQMouseMove(QObject* sender);
    void tabAutoMouseMove();
    void btnRepeatOnceClick(QObject* sender);

protected:
    // The compact variant passes its own metrics.
    TfrmSorvMain(Dialogs& dialogs, const WindowMetrics& metrics, QWidget* parent, Pages pages);

    bool eventFilter(QObject* watched, QEvent* event) override;
    void closeEvent(QCloseEvent* event) override;
    void showEvent(QShowEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;
    void dragEnterEvent(QDragEnterEvent* event) override;
    void dragMoveEvent(QDragMoveEvent* event) override;
    void dropEvent(QDropEvent* event) override;

private:
    // The tree, the first page, the section bar and the popup menu.
    void BuildLayout();
    // Builds page `index` (the next one to build) with its initial values,
    // its events and, once the controls' rules have run, its rules.
    void BuildPage(int index);
    void BuildNavigationTree(const LayoutBuilder& b);
    void BuildConversionPage(const LayoutBuilder& b);
    void BuildLengthPage(const LayoutBuilder& b);
    void BuildQualityPage(const LayoutBuilder& b);
    void BuildOutputFolderRows(const LayoutBuilder& b, QVBoxLayout* prepareColumn);
    QGridLayout* BuildQualityLists(const LayoutBuilder& b, QVBoxLayout* prepareColumn);
    void BuildFormatRows(const LayoutBuilder& b, QVBoxLayout* prepareColumn, QGridLayout* grid);
    void BuildLoopRows(const LayoutBuilder& b, QVBoxLayout* prepareColumn);
    void BuildVolumeRows(const LayoutBuilder& b, QVBoxLayout* prepareColumn);
    void BuildProgramPage(const LayoutBuilder& b);
    void BuildAboutPage(const LayoutBuilder& b);
    void BuildPresetsPage(const LayoutBuilder& b);
    void BuildNamingPage(const LayoutBuilder& b);
    void BuildSectionBar(const LayoutBuilder& b);
    void BuildFileListMenu(const LayoutBuilder& b);
    // The events of the tree, the first page, the section bar and the menu;
    // those of page `index`.
    void ConnectEvents();
    void ConnectPageEvents(int index);
    // The rules that tie the controls of page `index` to one another.
    void ApplyPageRules(int index);
    // The option values in `order` shown in the controls, whose pages must
    // be built.
    void ShowValues(const SettingsFields& values, std::span<const OptionRow* const> order);
    // The About page's versions and files, once both it and the library
    // binding are there.
    void ShowVersions();
    // Takes a drag of files, from any control, as a copy while no batch runs;
    // refuses it otherwise. Returns whether it was taken.
    bool TakeFileDrag(QDropEvent* event);
    // The open and save dialogs open next in the folder of the file last
    // chosen in either.
    void RememberDialogFolder(const QString& chosenFile);

    Dialogs& Dlg;
    const WindowMetrics Metrics;
    // The window's font as the layout was built, in which every page measures
    // its texts, whenever it is built.
    QFont BuildFont;
    int BuiltPages = 0;
    bool RulesApplied = false; // EnableControls has run
    std::unique_ptr<TPxtoneInterface> Pxtone;
    std::unique_ptr<TSelectDirectory> DirChooser;
    // The end of a batch: the log, the summary, the list and the state the
    // window returns to.
    void EndBatch(const BatchResult& batch);
    // The worker processes of a batch, as the field holds them now.
    int ReadJobs() const;
    friend class WindowBatchView;

    bool Aborted = false;
    bool BatchRunning = false;
    bool BatchOfOne = false; // the batch converts the selected tune alone
    std::unique_ptr<BatchController> Batch;
    std::unique_ptr<BatchView> BatchScreen;            // the window as the batch's display
    std::optional<ConversionOptions> LastBatchOptions; // read last by the batch
    bool CloseWhenBatchEnds = false;                   // the window was closed during the batch
    bool AutoStart = false;
    TfrmLog* frmLog = nullptr;   // created on the first batch that shows its log
    TfrmCalc* frmCalc = nullptr; // a child window, hidden between uses; built with page 1
    TSettings* AppSettings = nullptr;
    QString logPath;
    QStringList WaitingFiles; // handed over by another start during a batch
    int LastHintIndex = -1;
    FileDialogRequest OpenDialog;
    FileDialogRequest SaveDialog{PlaylistDialogFilter(), QStringLiteral("txt"), QString(), false};
    // The model that lbFiles shows.
    FileList Files;
};
