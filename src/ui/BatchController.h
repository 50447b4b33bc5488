// The window's batch under way, apart from the window: it runs the batch on
// worker processes from the window's own event loop (nothing here waits or
// pumps events), turns what the workers report into the gauges and the
// status text, shows each tune's messages in the order of the list and hands
// the whole result back at the end. The window only reads its controls and
// shows what it is told.
#pragma once

#include <QObject>
#include <QStringList>
#include <memory>
#include <vector>

#include "convert/EventLoopBatch.h"
#include "convert/ProgressThrottle.h"

// What the window shows of its batch.
class BatchView {
public:
    virtual ~BatchView() = default;
    virtual void ShowStatus(const QString& text) = 0;
    virtual void ShowGauges(int tunePercent, int batchPercent) = 0;
    // A message box; it may run an event loop of its own.
    virtual void ShowMessage(const QString& text) = 0;
    // The batch is over and every message of it was shown.
    virtual void BatchEnded(const BatchResult& batch) = 0;
};

// The view as the progress display that a throttle shows at a human rate.
class BatchViewGauges : public ProgressSink {
public:
    explicit BatchViewGauges(BatchView& view) : view(view) {}
    void SetStatusText(const QString& text) override { view.ShowStatus(text); }
    void SetGauges(int tunePercent, int batchPercent) override {
        view.ShowGauges(tunePercent, batchPercent);
    }
    void ProcessMessages() override {}

private:
    BatchView& view;
};

class BatchController : public BatchDisplay, public MessageSink, public AbortFlag {
public:
    // The setup's references and `view` must outlive the controller; `options`
    // is asked for each tune's options as it starts.
    BatchController(const WorkerSetup& setup, const QStringList& paths, OptionsSource options,
                    BatchView& view);

    void Start();
    // 中止 or a close: every worker stops at once; the first tune of the list
    // not yet done is saved as far as it was rendered, the others under way
    // are discarded. The batch ends from the event loop.
    void Stop();
    bool Running() const { return running; }

    // The file gauge follows the first tune of the list not yet done, the
    // batch gauge every tune's share.
    void TuneProgress(int index, int percent) override;
    void TuneDone(int index, const TuneResult& result, const LogLineList& lines) override;
    // A tune's message, shown once the tune is done, with the system's reason
    // of a failed output.
    void ShowMessage(const QString& text) override { pending << text; }
    // Never: 中止, a close and a stop signal (which closes the window) all
    // stop the batch through Stop, which saves the first unfinished tune. An
    // abort of the batch itself would discard it, as the command line does.
    bool IsAborted() const override { return false; }

private:
    // The gauges and status text of the first tune not yet done.
    void ShowFirst();
    // Shows the messages queued, one box after another, from the event loop
    // rather than from within the batch's step, so that the workers go on
    // while a box is open; then ends the batch once it is over.
    void ShowQueued();

    QStringList paths;
    OptionsSource options;
    BatchView& view;
    BatchViewGauges gauges;
    SystemClock clock;
    ProgressThrottle throttle;
    int named = -1; // the tune the status text names as under way
    BatchResult result;
    BatchRecorder recorder;
    std::vector<int> percents; // of each tune, 100 once done
    long long total = 0;       // their sum
    QStringList pending;       // messages of the tune not yet done
    QStringList queued;        // messages of the tunes done, not yet shown
    bool showing = false;      // a message box is open
    bool over = false;         // the batch has ended, its messages maybe not shown
    bool running = false;
    std::unique_ptr<EventLoopBatch> batch;
    QObject context; // of the calls from the event loop: they go with the controller
};
