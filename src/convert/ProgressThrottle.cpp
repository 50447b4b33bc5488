/*
 * Keeps the newest gauge values as pending and hands them to the wrapped display when the gap has
 * passed or Flush is called.
 */
#include "convert/ProgressThrottle.h"

void ProgressThrottle::SetStatusText(const QString& text) {
    Flush();
    Display.SetStatusText(text);
    // A new text starts a new stretch: its first gauge values show at once.
    Shown = false;
}

void ProgressThrottle::SetGauges(int tunePercent, int batchPercent) {
    PendingTune = tunePercent;
    PendingBatch = batchPercent;
    if (PendingTune == ShownTune && PendingBatch == ShownBatch)
        return;
    const uint32_t now = Time.Milliseconds();
    // The unsigned difference stays right when the millisecond counter wraps; values held back
    // here wait for a later call.
    if (Shown && now - LastUpdate < MinimumGapMs)
        return;
    Flush();
}

void ProgressThrottle::Flush() {
    if (PendingTune == ShownTune && PendingBatch == ShownBatch)
        return;
    Display.SetGauges(PendingTune, PendingBatch);
    ShownTune = PendingTune;
    ShownBatch = PendingBatch;
    Shown = true;
    LastUpdate = Time.Milliseconds();
}
