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

    const std::vector<int> descriptors = batch.Descriptors();
    const std::set<int> watched(descriptors.begin(), descriptors.end());
    std::erase_if(notifiers, [&](const auto& entry) { return !watched.contains(entry.first); });
    for (const int fd : descriptors) {
        if (notifiers.contains(fd))
            continue;
        auto notifier = std::make_unique<QSocketNotifier>(fd, QSocketNotifier::Read);
        QObject::connect(notifier.get(), &QSocketNotifier::activated, [this, fd] {
            batch.Read(fd);
            Step();
        });
        notifiers.emplace(fd, std::move(notifier));
    }
    if (const int ms = batch.WakeInMs(); ms >= 0)
        wake.start(ms);
    if (batch.Finished()) {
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
    if (!batch.Finished())
        loop.exec();
    return batch.Stopped();
}
