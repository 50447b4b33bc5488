// What a conversion needs from its surroundings, each as a narrow interface:
// the window implements them, tests and the benchmark fake them.
#pragma once

#include <QString>
#include <cstdint>

// The system's millisecond clock, which wraps like a 32-bit tick count.
class Clock {
public:
    virtual ~Clock() = default;
    virtual uint32_t Milliseconds() = 0;
    virtual void Sleep(uint32_t ms) = 0;
};

// The progress display: the status text, the tune's and the batch's gauges
// (0 .. 100), and a chance for the user interface to handle pending events.
class ProgressSink {
public:
    virtual ~ProgressSink() = default;
    virtual void SetStatusText(const QString& text) = 0;
    virtual void SetGauges(int tunePercent, int batchPercent) = 0;
    virtual void ProcessMessages() = 0;
};

// The abort flag, set by the user while a batch runs.
class AbortFlag {
public:
    virtual ~AbortFlag() = default;
    virtual bool IsAborted() const = 0;
};

// A modal message with an OK button.
class MessageSink {
public:
    virtual ~MessageSink() = default;
    virtual void ShowMessage(const QString& text) = 0;
};

// The real clock: a steady millisecond count, truncated to 32 bits.
class SystemClock : public Clock {
public:
    uint32_t Milliseconds() override;
    void Sleep(uint32_t ms) override;
};

// The surroundings of a conversion without a window: the real clock, no
// status text, no events to handle and no message boxes (a failure is in the
// log lines); the gauges go nowhere unless a subclass sends them on.
class HeadlessHost : public SystemClock, public ProgressSink, public MessageSink {
public:
    void SetStatusText(const QString&) override {}
    void SetGauges(int, int) override {}
    void ProcessMessages() override {}
    void ShowMessage(const QString&) override {}
};
