// A batch on worker processes driven by this thread's event loop, as the
// window runs it: a socket notifier on each worker's descriptor reads what it
// sends, a timer wakes the batch for a kill after the grace time, and
// nothing here waits. The tunes reach the display from the event loop, in the
// order of the list.
#pragma once

#include <QSocketNotifier>
#include <QTimer>
#include <functional>
#include <map>
#include <memory>

#include "convert/WorkerPool.h"

class EventLoopBatch {
public:
    // `ended` runs once, from the event loop, when the batch is over; it must
    // not destroy the batch. All references must outlive it; see WorkerBatch.
    EventLoopBatch(const WorkerSetup& setup, const QStringList& paths, const OptionsSource& options,
                   const AbortFlag& aborted, BatchDisplay& done, MessageSink* messages,
                   std::function<void()> ended);

    // Starts the first workers; the rest follows from the event loop.
    void Start();
    // See WorkerBatch::Stop; the batch ends from the event loop.
    void Stop(bool keepFirst);
    bool Finished() const { return batch.Finished(); }
    bool Stopped() const { return batch.Stopped(); }

private:
    // Advances the batch and watches the descriptors it has now.
    void Step();

    WorkerBatch batch;
    std::function<void()> ended;
    // By the workers' process numbers.
    std::map<pid_t, std::unique_ptr<QSocketNotifier>> notifiers;
    QTimer wake;
    bool stepping = false; // a step is under way (a nested event loop runs in it)
    bool again = false;    // and another is due after it
};

// The window's way to run a batch, as an executor: an EventLoopBatch in an
// event loop of its own, for a caller without one (a test, the benchmark).
class EventLoopExecutor : public BatchExecutor {
public:
    // The setup's references must outlive the executor.
    EventLoopExecutor(const WorkerSetup& setup, const AbortFlag& aborted)
        : setup(setup), aborted(aborted) {}
    bool Run(const QStringList& paths, const OptionsSource& options, BatchDisplay& done) override;

private:
    WorkerSetup setup;
    const AbortFlag& aborted;
};
