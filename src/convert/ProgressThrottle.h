// A progress display that shows its gauges at a human rate: a gauge value is
// passed on when it differs from the one shown and at least MinimumGapMs have
// passed since the last update of the gauges, or it is the first since the
// status text changed; a status text is passed on at once, after any gauge
// values still held back, so that the end of every tune (its "saving" text)
// shows where its gauges ended. Pending events are
// handled after every call, as the display it wraps does.
#pragma once

#include "convert/ConversionHost.h"

class ProgressThrottle : public ProgressSink {
public:
    static constexpr uint32_t MinimumGapMs = 33; // about 30 updates a second

    // Both must outlive the throttle.
    ProgressThrottle(ProgressSink& display, Clock& clock) : Display(display), Time(clock) {}

    void SetStatusText(const QString& text) override;
    void SetGauges(int tunePercent, int batchPercent) override;
    void ProcessMessages() override { Display.ProcessMessages(); }
    // Shows the gauge values held back, if any.
    void Flush();
    // Drops the gauge values held back and those shown, as for gauges that
    // start afresh: the next values show once the gap since the last update
    // has passed, like any other.
    void Forget() { ShownTune = ShownBatch = PendingTune = PendingBatch = -1; }

private:
    ProgressSink& Display;
    Clock& Time;
    int ShownTune = -1;
    int ShownBatch = -1;
    int PendingTune = -1;
    int PendingBatch = -1;
    bool Shown = false; // the gauges were updated at least once
    uint32_t LastUpdate = 0;
};
