// Option rules: enabled states, dependent fields, exit rules of the number fields.
#include "ui/uMain.h"

void TfrmSorvMain::EnableControls() {}

int TfrmSorvMain::GetRadioItemIndex(QGroupBox*) const { return -1; }

void TfrmSorvMain::SetRadioItemIndex(QGroupBox*, int) {}

void TfrmSorvMain::radioLenNoLoopClick() {}

void TfrmSorvMain::radioNoFadeoutClick(QObject*) {}

void TfrmSorvMain::tfVomitbufExit() {}

void TfrmSorvMain::tfSleepExit() {}

void TfrmSorvMain::tfLoopTimesExit() {}

void TfrmSorvMain::tfSecondExit(QObject*) {}

void TfrmSorvMain::chkChangeVolumeClick() {}

void TfrmSorvMain::scrollVolumeChange() {}

void TfrmSorvMain::comboChannelsChange(QObject*) {}

void TfrmSorvMain::btnHelpVomitbufClick(QObject*) {}

void TfrmSorvMain::chkShowLogClick() {}

void TfrmSorvMain::chkSongNameClick() {}
