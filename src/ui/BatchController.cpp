/*
 * Runs a batch of conversions and passes its progress, messages and end to a view. Batch callbacks
 * update percentages and queue messages, which zero timers show later from the event loop. The end
 * is reported only after the queue has been emptied.
 */
#include "ui/BatchController.h"

#include <QTimer>
#include <utility>

#include "common/Common.h"
#include "common/TextLines.h"
#include "common/Translation.h"

BatchController::BatchController(const WorkerSetup& setup, const QStringList& paths,
                                 OptionsSource options, BatchView& view)
    : paths(paths), options(std::move(options)), view(view), gauges(view), throttle(gauges, clock),
      recorder(result, this), percents(static_cast<size_t>(paths.size()), 0) {
    // Passes the members, not the parameters: `options` has been moved from by now.
    batch = std::make_unique<EventLoopBatch>(
        setup, this->paths, this->options, *this, recorder, this, [this] {
            recorder.End(batch->Stopped());
            over = true;
            QTimer::singleShot(0, &context, [this] { ShowQueued(); });
        });
}

void BatchController::Start() {
    running = true;
    batch->Start();
}

void BatchController::Stop() {
    if (!over)
        batch->Stop(true);
}

void BatchController::TuneProgress(int index, int percent) {
    // Adding only the change keeps total the sum of percents: going from 30 to 50 adds 20.
    total += percent - std::exchange(percents[static_cast<size_t>(index)], percent);
    ShowFirst();
}

void BatchController::TuneDone(int index, const TuneResult& done, const LogLineList&) {
    total += 100 - std::exchange(percents[static_cast<size_t>(index)], 100);
    if (done.status == TuneStatus::Failed && done.error != 0 && !pending.isEmpty())
        pending.last() += Translate("BatchController", "（%1）").arg(SystemErrorText(done.error));
    // Comes after the error text is appended, since this empties pending.
    queued += std::exchange(pending, {});
    if (done.status == TuneStatus::Converted)
        throttle.SetStatusText(QStringLiteral("OK."));
    ShowFirst();
    if (!queued.isEmpty())
        QTimer::singleShot(0, &context, [this] { ShowQueued(); });
}

void BatchController::ShowFirst() {
    const auto first = static_cast<int>(result.tunes.size());
    const qsizetype count = paths.size();
    if (first >= count)
        return;
    const int tune = percents[static_cast<size_t>(first)];
    if (tune > 0 && std::exchange(named, first) != first)
        throttle.SetStatusText(Translate("BatchController", "%1を変換中..")
                                   .arg(EscapedControls(FileNamePart(paths[first]))));
    // Tunes at 100 and 50 make a total of 150, so the second value is 75.
    throttle.SetGauges(tune, static_cast<int>(total / count));
}

void BatchController::ShowQueued() {
    // Should ShowMessage run an event loop, a timer firing there returns here, and the outer loop
    // shows what was queued meanwhile.
    if (showing)
        return;
    showing = true;
    while (!queued.isEmpty())
        view.ShowMessage(queued.takeFirst());
    showing = false;
    if (over && running) {
        // Cleared before BatchEnded, so that a further call cannot report the same end twice.
        running = false;
        throttle.Flush();
        view.BatchEnded(result);
    }
}
