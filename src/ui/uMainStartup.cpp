// Start-up of the window: library search and binding, command line.
#include "ui/uMain.h"

void TfrmSorvMain::Initialize(const QString&, const QStringList&) {}
