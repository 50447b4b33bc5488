// The surroundings of a conversion, faked: a clock that moves only when told
// (or when slept on), a progress display that records what it was shown, an
// abort flag, and message boxes that are only recorded.
#pragma once

#include <QStringList>
#include <functional>
#include <utility>
#include <vector>

#include "convert/ConversionHost.h"

class FakeHost : public Clock, public ProgressSink, public AbortFlag, public MessageSink {
public:
    uint32_t now = 5000;
    int sleeps = 0;
    QStringList statusTexts;
    std::vector<std::pair<int, int>> gauges;
    int processed = 0;
    bool aborted = false;
    QStringList messages;
    // Runs on every ProcessMessages, as the user's events would.
    std::function<void()> onProcessMessages;

    uint32_t Milliseconds() override { return now; }
    void Sleep(uint32_t ms) override {
        ++sleeps;
        now += ms;
    }
    void SetStatusText(const QString& text) override { statusTexts << text; }
    void SetGauges(int tunePercent, int batchPercent) override {
        gauges.emplace_back(tunePercent, batchPercent);
    }
    void ProcessMessages() override {
        ++processed;
        if (onProcessMessages)
            onProcessMessages();
    }
    bool IsAborted() const override { return aborted; }
    void ShowMessage(const QString& text) override { messages << text; }
};
