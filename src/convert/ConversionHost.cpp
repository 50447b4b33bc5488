/*
 * Reads the steady clock, so setting the system time never shifts a measured interval, and sleeps
 * the calling thread.
 */
#include "convert/ConversionHost.h"

#include <QThread>
#include <chrono>

uint32_t SystemClock::Milliseconds() {
    const auto now = std::chrono::steady_clock::now().time_since_epoch();
    return static_cast<uint32_t>(
        std::chrono::duration_cast<std::chrono::milliseconds>(now).count());
}

void SystemClock::Sleep(uint32_t ms) {
    QThread::msleep(ms);
}
