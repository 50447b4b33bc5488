// The batch conversion and its abort: the window's side of the conversion.
// The controls are read into a plain options value at the start of each tune
// and the batch runner, converting in this process, does the rest.
#include "ui/uMain.h"

#include <QCheckBox>
#include <QComboBox>
#include <QCoreApplication>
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
#include <utility>

#include "common/Common.h"
#include "common/NumberText.h"
#include "common/ProcessSetup.h"
#include "common/ProgramFiles.h"
#include "common/TextLines.h"
#include "convert/InProcessExecutor.h"
#include "convert/ProgressThrottle.h"
#include "ui/InputColors.h"
#include "ui/uLog.h"

namespace {

// The window as the conversion's progress display, abort flag and message box.
// Every gauge update repaints at once, so the engine reaches the gauges
// through a ProgressThrottle. A tune's message waits for the end of the tune,
// where the system's reason of a failed output is known, and shows with it.
class WindowHost : public ProgressSink, public AbortFlag, public MessageSink, public BatchDisplay {
public:
    WindowHost(TfrmSorvMain& window, const bool& aborted) : Window(window), Aborted(aborted) {}

    void SetStatusText(const QString& text) override { Window.txtPfn->setText(text); }
    void SetGauges(int tunePercent, int batchPercent) override {
        Window.gaugeFile->setValue(tunePercent);
        Window.gaugeProgress->setValue(batchPercent);
    }
    void ProcessMessages() override { QCoreApplication::processEvents(); }
    // A stop signal to the program aborts too, before its window closes.
    bool IsAborted() const override { return Aborted || StopRequested(); }
    void ShowMessage(const QString& text) override { Pending << text; }

    void TuneProgress(int, int) override {}
    void TuneDone(int, const TuneResult& result, const QStringList&) override {
        if (result.status == TuneStatus::Failed && result.error != 0 && !Pending.isEmpty())
            Pending.last() += QStringLiteral("（%1）").arg(SystemErrorText(result.error));
        ShowPending();
    }
    void ShowPending() {
        for (const QString& text : std::exchange(Pending, {}))
            Window.dialogs().message(&Window, text, QString(), MessageIcon::None);
    }

private:
    TfrmSorvMain& Window;
    const bool& Aborted;
    QStringList Pending;
};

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
        window.txtPfn->setText(QStringLiteral("変換を中止しました。"));
        return;
    }
    if (summarized)
        window.txtPfn->setText(QStringLiteral("変換しなかった曲があります。"));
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

} // namespace

void TfrmSorvMain::btnGoClick(QObject* sender) {
    // Both settings live on the output page, which is shown with the reason.
    // Only a stored index outside its list leaves a format list with no entry
    // chosen; converting then would write files of rate or bit depth 0.
    if (const BatchRefusal refusal = RefuseBatch(ReadConversionOptions());
        refusal != BatchRefusal::None) {
        Dlg.message(this, BatchRefusalMessage(refusal), QString(), MessageIcon::None);
        TreeViewTabIndex(2);
        return;
    }

    int first = 0;
    int last = 0;
    if (sender == btnOnlySelected || sender == pmiOnlySelected) {
        first = last = SelectedFileIndex();
        if (first < 0)
            return;
    } else if (sender == btnGo) {
        last = Files.count() - 1;
    } else {
        return;
    }

    SetBatchState(*this, true);
    BatchRunning = true;
    txtPfn->clear();
    txtCompleted->hide();
    gaugeFile->setValue(0);
    gaugeProgress->setValue(0);

    Aborted = false;
    QCoreApplication::processEvents();

    const QStringList paths = Files.entries().mid(first, last - first + 1);
    SystemClock clock;
    WindowHost host(*this, Aborted);
    ProgressThrottle progress(host, clock);
    InProcessExecutor executor(*Pxtone, clock, progress, host, host);
    const BatchResult batch = RunBatch(
        executor, paths, [this] { return ReadConversionOptions(); }, &host);
    progress.Flush();
    host.ShowPending();

    // A program asked to stop writes its log, but shows no window and keeps
    // its list.
    const bool stopping = StopRequested();
    const QString summary = BatchSummary(batch, SummaryNamedTunes);
    ShowBatchEnd(*this, batch, !summary.isEmpty());
    if (chkLog->isChecked())
        SaveBatchLog(batch.log);
    if (chkShowLog->isChecked() && !stopping && (!Aborted || chkShowLogAborted->isChecked()))
        ShowBatchLog(batch.log);
    // Whether or not a log was asked for, a tune that was not converted is
    // never passed over in silence.
    if (!summary.isEmpty() && !stopping)
        Dlg.message(this, ShortenedLines(summary, SummaryLineLength), QString(),
                    MessageIcon::Exclamation);

    if (!Aborted && !stopping && first != last && chkClearDone->isChecked())
        btnClearClick();
    else
        EnableControls();

    SetBatchState(*this, false);
    BatchRunning = false;
    QCoreApplication::processEvents();
    // A close asked for during the batch, now that its bookkeeping is done.
    if (std::exchange(CloseWhenBatchEnds, false)) {
        close();
        return;
    }
    // Files that another start handed over while the list was closed.
    OpenFromAnotherStart({});
}

void TfrmSorvMain::SaveBatchLog(const QStringList& lines) {
    MakeFolderFor(logPath);
    QString error;
    if (!WriteCrLfLines(logPath, lines, error))
        Dlg.message(
            this,
            QStringLiteral("ログを出力できませんでした。\r\n%1\r\n\r\n%2").arg(logPath, error),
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
}

// The window may always close. A batch under way stops at its next check and
// finishes its bookkeeping (the tune under way saved, the log, the summary)
// with the window still there; the window closes after it. Returns whether
// the window may close now.
bool TfrmSorvMain::FormCloseQuery() {
    Aborted = true;
    CloseWhenBatchEnds = BatchRunning;
    return !BatchRunning;
}
