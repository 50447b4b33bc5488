#include "convert/HeldFrames.h"

#include <algorithm>
#include <utility>

HeldFrames::HeldFrames(int32_t frameBytes, Writer write)
    : FrameBytes(frameBytes), Write(std::move(write)) {}

void HeldFrames::Take(const char* pcm, int32_t frames, int64_t bound) {
    if (Held.empty()) {
        // The common case: nothing waits, and the frames before the bound go
        // straight on.
        const auto now = static_cast<int32_t>(std::clamp<int64_t>(bound - Passed, 0, frames));
        if (now > 0)
            Write(pcm, now);
        Passed += now;
        Held.assign(pcm + static_cast<int64_t>(now) * FrameBytes,
                    pcm + static_cast<int64_t>(frames) * FrameBytes);
        return;
    }
    Held.insert(Held.end(), pcm, pcm + static_cast<int64_t>(frames) * FrameBytes);
    PassHeld(bound);
}

void HeldFrames::End(int64_t end) {
    PassHeld(end);
    Held.clear();
}

void HeldFrames::PassHeld(int64_t upTo) {
    const int64_t held = static_cast<int64_t>(Held.size()) / FrameBytes;
    const int64_t count = std::clamp<int64_t>(upTo - Passed, 0, held);
    // What is held is at most a few chunks of the render.
    if (count > 0)
        Write(Held.data(), static_cast<int32_t>(count));
    Held.erase(Held.begin(), Held.begin() + count * FrameBytes);
    Passed += count;
}
