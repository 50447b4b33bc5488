// Work that the first frame of a window does not need, done after it.
#pragma once

#include <functional>

class QWidget;

// Runs `work` from the event loop once `window` has painted its first frame,
// after the work asked for before it, one piece a turn of the loop so that
// input is handled in between; never when the window goes first. For a
// window not shown yet.
void AfterFirstFrame(QWidget* window, std::function<void()> work);
