// The About page and its sound check.
#include "ui/uMain.h"

void TfrmSorvMain::imgAppNameMouseDown() {}

void TfrmSorvMain::txtUrlClick() {}
