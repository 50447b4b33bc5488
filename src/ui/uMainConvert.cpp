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
// through a ProgressThrottle.
class WindowHost : public ProgressSink, public AbortFlag, public MessageSink {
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
    void ShowMessage(const QString& text) override {
        Window.dialogs().message(&Window, text, QString(), MessageIcon::None);
    }

private:
    TfrmSorvMain& Window;
    const bool& Aborted;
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
    gaugeFile->setValue(0);
    gaugeProgress->setValue(0);

    Aborted = false;
    QCoreApplication::processEvents();

    const QStringList paths = Files.entries().mid(first, last - first + 1);
    SystemClock clock;
    WindowHost host(*this, Aborted);
    ProgressThrottle progress(host, clock);
    InProcessExecutor executor(*Pxtone, clock, progress, host, host);
    const BatchResult batch = RunBatch(executor, paths, [this] { return ReadConversionOptions(); });
    progress.Flush();

    // A program asked to stop writes its log, but shows no window and keeps
    // its list.
    const bool stopping = StopRequested();
    if (chkLog->isChecked())
        SaveBatchLog(batch.log);
    if (chkShowLog->isChecked() && !stopping && (!Aborted || chkShowLogAborted->isChecked()))
        ShowBatchLog(batch.log);
    // Whether or not a log was asked for, a tune that was not converted is
    // never passed over in silence.
    if (const QString summary = BatchSummary(batch); !summary.isEmpty() && !stopping)
        Dlg.message(this, summary, QString(), MessageIcon::Exclamation);

    if (!Aborted && !stopping && first != last && chkClearDone->isChecked())
        btnClearClick();
    else
        EnableControls();

    SetBatchState(*this, false);
    QCoreApplication::processEvents();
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

// The window may always close; a batch under way stops at its next check.
void TfrmSorvMain::FormCloseQuery() {
    Aborted = true;
}
