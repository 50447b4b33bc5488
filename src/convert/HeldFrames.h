// Passes a render's frames on to a writer once they surely belong to the
// file: those at or past a bound, which rises as the render goes on, wait
// until it has passed them or the file's end is known. A render that goes a
// little past the end it does not know yet so writes each frame once, and
// holds no more than the frames between the bound and the render.
#pragma once

#include <cstdint>
#include <functional>
#include <vector>

class HeldFrames {
public:
    using Writer = std::function<void(const char* pcm, int32_t frames)>;

    HeldFrames(int32_t frameBytes, Writer write);

    // The render's next `frames` frames; every frame before `bound` belongs
    // to the file.
    void Take(const char* pcm, int32_t frames, int64_t bound);
    // The file ends at frame `end`: what is held before it is passed on, the
    // rest dropped.
    void End(int64_t end);

private:
    void PassHeld(int64_t upTo);

    int32_t FrameBytes;
    Writer Write;
    int64_t Passed = 0;     // frames passed on
    std::vector<char> Held; // the frames from Passed on
};
