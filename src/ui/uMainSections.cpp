// The settings section bar.
#include "ui/uMain.h"

void TfrmSorvMain::comboSectionChange() {}

void TfrmSorvMain::btnLoadClick() {}

void TfrmSorvMain::btnSaveClick() {}

void TfrmSorvMain::btnInitClick() {}
