// The presets page and the show handler that offers it.
#include "ui/uMain.h"

void TfrmSorvMain::FormShow() {}

void TfrmSorvMain::btnLowQClick(QObject*) {}

void TfrmSorvMain::btnLowQMouseMove(QObject*) {}

void TfrmSorvMain::tabAutoMouseMove() {}

void TfrmSorvMain::btnRepeatOnceClick(QObject*) {}
