// The About page, its sound check, and the calculator button.
#include "ui/uMain.h"

void TfrmSorvMain::btnCalcMachineClick() {}

void TfrmSorvMain::imgAppNameMouseDown() {}

void TfrmSorvMain::txtUrlClick() {}
