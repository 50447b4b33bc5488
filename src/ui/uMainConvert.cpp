// The batch conversion and its abort.
#include "ui/uMain.h"

void TfrmSorvMain::btnGoClick(QObject*) {}

void TfrmSorvMain::btnAbortClick() {}

void TfrmSorvMain::FormCloseQuery() {}
