/*
 * Drives a worker batch through one routine, Step: starting, stopping, a readable descriptor and
 * the timer all lead to it. It advances the batch, then matches the notifiers and the timer to the
 * workers left. The step that sees the batch finished drops both and calls the callback, and later
 * steps return early. The executor runs the same in a local event loop until that callback quits
 * it.
 */
#include "convert/EventLoopBatch.h"

#include <QEventLoop>
#include <set>
#include <utility>

EventLoopBatch::EventLoopBatch(const WorkerSetup& setup, const QStringList& paths,
                               const OptionsSource& options, const AbortFlag& aborted,
                               BatchDisplay& done, MessageSink* messages,
                               std::function<void()> ended)
    : batch(setup, paths, options, aborted, done, messages), ended(std::move(ended)) {
    wake.setSingleShot(true);
    QObject::connect(&wake, &QTimer::timeout, [this] { Step(); });
}

void EventLoopBatch::Start() {
    Step();
}

void EventLoopBatch::Stop(bool keepFirst) {
    batch.Stop(keepFirst);
    Step();
}

void EventLoopBatch::Step() {
    // A call that comes while Advance runs must not enter it again: it leaves a flag, and the loop
    // below takes one more turn, however many calls came.
    if (stepping) {
        again = true;
        return;
    }
    if (batch.Finished())
        return;
    stepping = true;
    do {
        again = false;
        batch.Advance();
    } while (again && !batch.Finished());
    stepping = false;

    const std::vector<WorkerBatch::WorkerEnd> ends = batch.Descriptors();
    std::set<pid_t> watched;
    for (const WorkerBatch::WorkerEnd& end : ends)
        watched.insert(end.pid);
    // The notifier of a worker that is gone may be the one whose signal runs
    // this step: it goes once the event loop is back.
    for (auto entry = notifiers.begin(); entry != notifiers.end();) {
        if (watched.contains(entry->first)) {
            ++entry;
            continue;
        }
        // Disabled at once, since deleteLater leaves the object alive for a while and it could
        // still fire.
        entry->second->setEnabled(false);
        entry->second.release()->deleteLater();
        entry = notifiers.erase(entry);
    }
    for (const WorkerBatch::WorkerEnd& end : ends) {
        if (notifiers.contains(end.pid))
            continue;
        auto notifier = std::make_unique<QSocketNotifier>(end.fd, QSocketNotifier::Read);
        QObject::connect(notifier.get(), &QSocketNotifier::activated, [this, fd = end.fd] {
            batch.Read(fd);
            Step();
        });
        notifiers.emplace(end.pid, std::move(notifier));
    }
    if (const int ms = batch.WakeInMs(); ms >= 0)
        wake.start(ms);
    if (batch.Finished()) {
        for (auto& [pid, notifier] : notifiers)
            notifier.release()->deleteLater();
        notifiers.clear();
        wake.stop();
        ended();
    }
}

bool EventLoopExecutor::Run(const QStringList& paths, const OptionsSource& options,
                            BatchDisplay& done) {
    QEventLoop loop;
    EventLoopBatch batch(setup, paths, options, aborted, done, nullptr, [&loop] { loop.quit(); });
    batch.Start();
    // A batch that finished within Start has already called quit, which does nothing to a loop not
    // yet running; exec would then wait forever.
    if (!batch.Finished())
        loop.exec();
    return batch.Stopped();
}
