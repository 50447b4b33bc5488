/*
 * Builds the main window with compact metrics and its own object name.
 */
#include "ui/MiniMain.h"

#include "ui/WindowMetrics.h"

TfrmSorvMainMini::TfrmSorvMainMini(Dialogs& dialogs, QWidget* parent)
    : TfrmSorvMain(dialogs, WindowMetrics::compact(), parent) {
    setObjectName(QStringLiteral("frmSorvMainMini"));
}
