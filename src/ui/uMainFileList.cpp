// The file list: adding, removing, moving, playlists, keys, tooltip, popup menu; the folder buttons; the tune properties view.
#include "ui/uMain.h"

void TfrmSorvMain::AddFileToList(const QString&) {}

void TfrmSorvMain::DropFilesProc(const QStringList&) {}

void TfrmSorvMain::btnAddClick() {}

void TfrmSorvMain::btnRemClick() {}

void TfrmSorvMain::btnClearClick() {}

void TfrmSorvMain::btnMoveUpClick() {}

void TfrmSorvMain::btnMoveDownClick() {}

void TfrmSorvMain::btnSaveTxtClick() {}

void TfrmSorvMain::btnFromTxtClick() {}

void TfrmSorvMain::lbFilesClick() {}

bool TfrmSorvMain::lbFilesKeyDown(int, Qt::KeyboardModifiers) { return false; }

void TfrmSorvMain::lbFilesMouseMove(const QPoint&) {}

void TfrmSorvMain::pmFilesListPopup() {}

void TfrmSorvMain::pmiRandomSelectClick() {}

void TfrmSorvMain::pmiFs14Click(QObject*) {}

void TfrmSorvMain::pmiPropClick() {}

void TfrmSorvMain::btnDirClick(QObject*) {}

void TfrmSorvMain::chkOutdirClick() {}
