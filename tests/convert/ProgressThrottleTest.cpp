// The window's gauges at a human rate: a changed value shows when enough time
// has passed, or first after a new status text; held values show before the
// next status text.
#include <gtest/gtest.h>

#include "FakeHost.h"
#include "convert/ProgressThrottle.h"

namespace {

TEST(ProgressThrottle, GaugesShowOnChangeAtMostEveryGapAndBeforeEachStatusText) {
    struct Step {
        uint32_t at; // clock in ms
        int tune;    // -1: a status text instead of gauges
        bool shown;  // the display got this step's gauges (or text) at once
    };
    const Step steps[] = {
        {0, -1, true},                      // status text
        {0, 10, true},                      // first gauges after it
        {10, 20, false},                    // too soon
        {33, 20, true},                     // the gap has passed: the held value
        {40, 20, false},                    // unchanged
        {100, 20, false},                   // unchanged, however late
        {101, 30, true},  {110, 40, false}, // held back ...
        {111, -1, true},                    // ... and shown before the next status text
        {112, 50, true},                    // first after the text
    };
    FakeHost display;
    FakeHost clock;
    ProgressThrottle throttle(display, clock);
    std::vector<std::pair<int, int>> expected;
    for (const Step& step : steps) {
        SCOPED_TRACE(step.at);
        clock.now = step.at;
        const size_t before = display.gauges.size();
        const auto texts = display.statusTexts.size();
        if (step.tune < 0) {
            throttle.SetStatusText("text");
            EXPECT_EQ(display.statusTexts.size(), texts + 1);
            if (step.at == 111) {
                ASSERT_EQ(display.gauges.size(), before + 1);
                EXPECT_EQ(display.gauges.back(), (std::pair<int, int>{40, 4}));
            }
        } else {
            throttle.SetGauges(step.tune, step.tune / 10);
            EXPECT_EQ(display.gauges.size(), before + (step.shown ? 1 : 0));
            if (step.shown) {
                EXPECT_EQ(display.gauges.back(), (std::pair<int, int>{step.tune, step.tune / 10}));
            }
        }
    }
    throttle.ProcessMessages();
    EXPECT_EQ(display.processed, 1);
}

} // namespace
