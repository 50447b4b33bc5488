// The batch conversion and its abort: the window's side of the conversion.
// The controls are read into a plain options value at the start of each tune;
// the batch controller runs the batch on worker processes from the window's
// event loop, and the window shows what it reports.
#include "ui/uMain.h"

#include <QCheckBox>
#include <QComboBox>
#include <QCoreApplication>
#include <QEventLoop>
#include <QFrame>
#include <QLabel>
#include <QLineEdit>
#include <QListView>
#include <QPlainTextEdit>
#include <QProgressBar>
#include <QPushButton>
#include <QRadioButton>
#include <QScrollBar>
#include <QStackedWidget>
#include <algorithm>
#include <optional>
#include <utility>

#include "common/Common.h"
#include "common/NumberText.h"
#include "common/ProcessSetup.h"
#include "common/ProgramFiles.h"
#include "common/TextLines.h"
#include "common/Translation.h"
#include "convert/ConversionLog.h"
#include "settings/OptionTable.h"
#include "ui/BatchController.h"
#include "ui/InputColors.h"
#include "ui/uLog.h"

// The window as the batch's display: the status text, the gauges and the
// message boxes, and the end of the batch.
class WindowBatchView : public BatchView {
public:
    explicit WindowBatchView(TfrmSorvMain& window) : Window(window) {}

    void ShowStatus(const QString& text) override { Window.txtPfn->setText(text); }
    void ShowGauges(int tunePercent, int batchPercent) override {
        Window.gaugeFile->setValue(tunePercent);
        Window.gaugeProgress->setValue(batchPercent);
    }
    void ShowMessage(const QString& text) override {
        Window.Dlg.message(&Window, text, QString(), MessageIcon::None);
    }
    void BatchEnded(const BatchResult& batch) override { Window.EndBatch(batch); }

private:
    TfrmSorvMain& Window;
};

namespace {

// The batch state (the progress panel, only the abort button live, the list
// and every page but the first closed) or the idle state.
void SetBatchState(TfrmSorvMain& window, bool batch) {
    window.pnlMenu->setVisible(!batch);
    window.pnlProgress->setVisible(batch);
    window.btnGo->setVisible(!batch);
    window.btnOnlySelected->setVisible(!batch);
    window.btnAbort->setEnabled(batch);
    window.lbFiles->setEnabled(!batch);
    for (int i = 0; i < window.pcTabs->count(); ++i)
        if (window.pcTabs->widget(i) != window.tabMain)
            window.pcTabs->widget(i)->setEnabled(!batch);
}

// The progress panel as a batch leaves it, beside its log and summary: a
// batch that went through the list has full gauges and says 完了, with a word
// on the tunes it did not convert; a stopped one keeps its gauges where they
// stopped.
void ShowBatchEnd(TfrmSorvMain& window, const BatchResult& batch, bool summarized) {
    if (batch.aborted) {
        window.txtPfn->setText(Translate("TfrmSorvMain", "変換を中止しました。"));
        return;
    }
    if (summarized)
        window.txtPfn->setText(Translate("TfrmSorvMain", "変換しなかった曲があります。"));
    window.gaugeFile->setValue(100);
    window.gaugeProgress->setValue(100);
    window.txtCompleted->show();
}

// The text of a message box, each line past `length` characters cut in its
// middle: a box as wide as a path that is thousands of characters long would
// be taller than the screen.
QString ShortenedLines(const QString& text, qsizetype length) {
    QStringList lines = text.split(QStringLiteral("\r\n"));
    for (QString& line : lines)
        if (line.size() > length)
            line = line.first(length / 2) + u'…' + line.last(length - length / 2 - 1);
    return lines.join(QStringLiteral("\r\n"));
}

// The summary names so many tunes, each in at most so many characters (two
// or three lines of the box), that it stays within a screen of 768 pixels.
constexpr int SummaryNamedTunes = 10;
constexpr qsizetype SummaryLineLength = 120;

// The rows of the list that a start converts, first to last.
struct BatchRows {
    int first = 0;
    int last = 0;
};

// The rows that `sender` starts: the selected one for 選択のみ (none when no
// row is selected), every row for 全曲 (none of an empty list gives an empty
// batch); none for any other sender.
std::optional<BatchRows> RowsToConvert(const TfrmSorvMain& window, const QObject* sender) {
    if (sender == window.btnOnlySelected || sender == window.pmiOnlySelected) {
        const int row = window.SelectedFileIndex();
        if (row < 0)
            return std::nullopt;
        return BatchRows{row, row};
    }
    if (sender == window.btnGo)
        return BatchRows{0, window.fileList().count() - 1};
    return std::nullopt;
}

// Whether the window's options refuse a batch; if so, says why and shows the
// output page, where both settings live. Only a stored index outside its
// list leaves a format list with no entry chosen; converting then would
// write files of rate or bit depth 0.
bool RefusedWithReason(TfrmSorvMain& window) {
    const BatchRefusal refusal = RefuseBatch(window.ReadConversionOptions());
    if (refusal == BatchRefusal::None)
        return false;
    window.dialogs().message(&window, BatchRefusalMessage(refusal), QString(), MessageIcon::None);
    window.TreeViewTabIndex(2);
    return true;
}

// The progress panel as a batch starts: no status, no 完了, empty gauges.
void ClearProgress(TfrmSorvMain& window) {
    window.txtPfn->clear();
    window.txtCompleted->hide();
    window.gaugeFile->setValue(0);
    window.gaugeProgress->setValue(0);
}

} // namespace

void TfrmSorvMain::btnGoClick(QObject* sender) {
    // A start while a batch runs (a click from code) waits for no second one.
    if (BatchRunning || RefusedWithReason(*this))
        return;
    const std::optional<BatchRows> rows = RowsToConvert(*this, sender);
    if (!rows)
        return;

    SetBatchState(*this, true);
    BatchRunning = true;
    Aborted = false;
    BatchOfOne = rows->first == rows->last;
    ClearProgress(*this);

    const QStringList paths = Files.entries().mid(rows->first, rows->last - rows->first + 1);
    if (!BatchScreen)
        BatchScreen = std::make_unique<WindowBatchView>(*this);
    Batch.reset();
    LastBatchOptions.reset();
    Batch = std::make_unique<BatchController>(
        WorkerSetup{*Pxtone, ReadJobs(), WorkerProgramBeside(), std::chrono::milliseconds{500},
                    false},
        paths, [this] { return *(LastBatchOptions = ReadConversionOptions()); }, *BatchScreen);
    Batch->Start();
}

int TfrmSorvMain::ReadJobs() const {
    EnsurePages(3);
    const OptionRow& row = OptionRowOf("Jobs");
    const int jobs = std::clamp(LeftIntegerText(tfJobs->text(), row).toInt(), row.low, row.high);
    return jobs > 0 ? jobs : DefaultJobs();
}

void TfrmSorvMain::EndBatch(const BatchResult& batch) {
    // The library in the window keeps the format of the last tune converted,
    // as a conversion in the window left it: the sound check plays in it.
    if (LastBatchOptions &&
        std::any_of(batch.tunes.begin(), batch.tunes.end(),
                    [](const auto& tune) { return tune.status == TuneStatus::Converted; }))
        SetRenderFormat(*Pxtone, *LastBatchOptions);
    // A program asked to stop writes its log, but shows no window and keeps
    // its list.
    const bool stopping = StopRequested();
    const QString summary = BatchSummary(batch, SummaryNamedTunes);
    ShowBatchEnd(*this, batch, !summary.isEmpty());
    const QStringList logTexts = LogTexts(batch.log);
    if (chkLog->isChecked())
        SaveBatchLog(logTexts);
    if (chkShowLog->isChecked() && !stopping && (!Aborted || chkShowLogAborted->isChecked()))
        ShowBatchLog(logTexts);
    // Whether or not a log was asked for, a tune that was not converted is
    // never passed over in silence.
    if (!summary.isEmpty() && !stopping)
        Dlg.message(this, ShortenedLines(summary, SummaryLineLength), QString(),
                    MessageIcon::Exclamation);

    if (!Aborted && !stopping && !BatchOfOne && chkClearDone->isChecked())
        btnClearClick();
    else
        EnableControls();

    SetBatchState(*this, false);
    BatchRunning = false;
    // A close asked for during the batch, now that its bookkeeping is done.
    if (std::exchange(CloseWhenBatchEnds, false)) {
        close();
        return;
    }
    // Files that another start handed over while the list was closed.
    OpenFromAnotherStart({});
}

void TfrmSorvMain::FinishBatch() {
    while (BatchRunning)
        QCoreApplication::processEvents(QEventLoop::WaitForMoreEvents);
}

void TfrmSorvMain::SaveBatchLog(const QStringList& lines) {
    MakeFolderFor(logPath);
    QString error;
    if (!WriteCrLfLines(logPath, lines, error))
        Dlg.message(this,
                    Translate("TfrmSorvMain", "ログを出力できませんでした。\r\n%1\r\n\r\n%2")
                        .arg(logPath, error),
                    QString(), MessageIcon::None);
}

void TfrmSorvMain::ShowBatchLog(const QStringList& lines) {
    if (!frmLog)
        frmLog = new TfrmLog(this);
    // The log takes the user's input colours, which tfOutdir carries:
    // those of its active state, since its page is disabled now.
    frmLog->taLog->setFont(tfOutdir->font());
    QPalette palette = frmLog->taLog->palette();
    palette.setColor(QPalette::Text, InputForeColor(tfOutdir));
    palette.setColor(QPalette::Base, InputBackColor(tfOutdir));
    frmLog->taLog->setPalette(palette);
    frmLog->taLog->setPlainText(lines.join(u'\n'));
    Dlg.runModal(frmLog);
    frmLog->taLog->clear();
}

void TfrmSorvMain::btnAbortClick() {
    Aborted = true;
    if (Batch)
        Batch->Stop();
}

// The window may always close. A batch under way stops at once and
// finishes its bookkeeping (the tune under way saved, the log, the summary)
// with the window still there; the window closes after it. Returns whether
// the window may close now.
bool TfrmSorvMain::FormCloseQuery() {
    Aborted = true;
    CloseWhenBatchEnds = BatchRunning;
    if (BatchRunning)
        Batch->Stop();
    return !BatchRunning;
}
