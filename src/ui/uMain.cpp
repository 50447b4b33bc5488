#include "ui/uMain.h"

#include <QCloseEvent>
#include <QDragEnterEvent>
#include <QDropEvent>
#include <QKeyEvent>
#include <QLineEdit>
#include <QListWidget>
#include <QMimeData>
#include <QMouseEvent>
#include <QUrl>

#include "common/SelectDirectory.h"
#include "synth/PxtoneUnit.h"
#include "ui/uCalc.h"
#include "ui/WindowMetrics.h"

TfrmSorvMain::TfrmSorvMain(Dialogs& dialogs, QWidget* parent)
    : TfrmSorvMain(dialogs, WindowMetrics::normal(), parent) {}

TfrmSorvMain::TfrmSorvMain(Dialogs& dialogs, const WindowMetrics& metrics, QWidget* parent)
    : QDialog(parent), Dlg(dialogs) {
    BuildLayout(metrics);
    FormCreate();
}

TfrmSorvMain::~TfrmSorvMain() { FormDestroy(); }

void TfrmSorvMain::FormCreate() { frmCalc = new TfrmCalc(this); }

// Frees the library binding, which stops, releases and unloads the library.
void TfrmSorvMain::FormDestroy() { Pxtone.reset(); }

void TfrmSorvMain::closeEvent(QCloseEvent* event) {
    FormCloseQuery();
    event->accept();
    QDialog::closeEvent(event);
}

// The main window is the program's life: Escape must not reject it, which
// would end the program past the close handling.
void TfrmSorvMain::keyPressEvent(QKeyEvent* event) {
    if (event->key() == Qt::Key_Escape && event->modifiers() == Qt::NoModifier) {
        event->accept();
        return;
    }
    QDialog::keyPressEvent(event);
}

void TfrmSorvMain::dragEnterEvent(QDragEnterEvent* event) {
    if (event->mimeData()->hasUrls())
        event->acceptProposedAction();
}

void TfrmSorvMain::dropEvent(QDropEvent* event) {
    QStringList paths;
    for (const QUrl& url : event->mimeData()->urls())
        if (url.isLocalFile())
            paths << url.toLocalFile();
    if (paths.isEmpty())
        return;
    event->acceptProposedAction();
    DropFilesProc(paths);
}

// Routes the events that the handlers of the layout tables react to: focus
// leaving a number field (its exit rule; Enter never runs it), keys and mouse
// moves in the file list.
bool TfrmSorvMain::eventFilter(QObject* watched, QEvent* event) {
    switch (event->type()) {
    case QEvent::FocusOut:
        // Another window taking over, or a popup such as the field's own
        // context menu, leaves the focus in the field: no exit.
        if (const Qt::FocusReason reason = static_cast<QFocusEvent*>(event)->reason();
            reason == Qt::ActiveWindowFocusReason || reason == Qt::PopupFocusReason)
            break;
        if (watched == tfVomitbuf)
            tfVomitbufExit();
        else if (watched == tfSleep)
            tfSleepExit();
        else if (watched == tfLoopTimes)
            tfLoopTimesExit();
        else if (watched == tfSecond || watched == tfFadeInTime || watched == tfFadeoutTime ||
                 watched == tfFadeoutLater)
            tfSecondExit(watched);
        break;
    case QEvent::KeyPress:
        if (watched == lbFiles) {
            auto* key = static_cast<QKeyEvent*>(event);
            if (lbFilesKeyDown(key->key(), key->modifiers()))
                return true;
        }
        break;
    case QEvent::MouseMove:
        if (lbFiles && watched == lbFiles->viewport())
            lbFilesMouseMove(static_cast<QMouseEvent*>(event)->position().toPoint());
        break;
    default:
        break;
    }
    return QDialog::eventFilter(watched, event);
}
