// Builds the controls of the main window from a set of metrics.
#include "ui/uMain.h"
#include "ui/WindowMetrics.h"

void TfrmSorvMain::BuildLayout(const WindowMetrics&) {}
