/*
 * Builds the normal main window with compact metrics, under its own object name.
 */
#include "ui/MiniMain.h"

#include "ui/WindowMetrics.h"

TfrmSorvMainMini::TfrmSorvMainMini(Dialogs& dialogs, QWidget* parent, Pages pages)
    : TfrmSorvMain(dialogs, WindowMetrics::compact(), parent, pages) {
    setObjectName(QStringLiteral("frmSorvMainMini"));
}
