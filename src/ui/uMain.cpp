#include "ui/uMain.h"

#include <QCloseEvent>
#include <QDragEnterEvent>
#include <QDropEvent>
#include <QKeyEvent>
#include <QLineEdit>
#include <QListView>
#include <QMimeData>
#include <QMouseEvent>
#include <QStackedWidget>
#include <QToolTip>
#include <QUrl>

#include "synth/PxtoneUnit.h"
#include "ui/BatchController.h"
#include "ui/FirstFrame.h"
#include "ui/SelectDirectory.h"

TfrmSorvMain::TfrmSorvMain(Dialogs& dialogs, QWidget* parent, Pages pages)
    : TfrmSorvMain(dialogs, WindowMetrics::normal(), parent, pages) {}

TfrmSorvMain::TfrmSorvMain(Dialogs& dialogs, const WindowMetrics& metrics, QWidget* parent,
                           Pages pages)
    : QDialog(parent), Dlg(dialogs), Metrics(metrics) {
    BuildLayout();
    if (pages == Pages::AtOnce)
        EnsurePages();
    else
        for (int page = 1; page < PageCount; ++page)
            AfterFirstFrame(this, [this] { EnsurePages(BuiltPages); });
}

TfrmSorvMain::~TfrmSorvMain() {
    FormDestroy();
}

// Frees the library binding, which stops, releases and unloads the library.
void TfrmSorvMain::FormDestroy() {
    Batch.reset(); // its workers killed
    Pxtone.reset();
}

void TfrmSorvMain::closeEvent(QCloseEvent* event) {
    if (!FormCloseQuery()) {
        event->ignore();
        return;
    }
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

namespace {

// The local files and folders that a drag carries.
QStringList DraggedPaths(const QMimeData* data) {
    QStringList paths;
    for (const QUrl& url : data->urls())
        if (url.isLocalFile())
            paths << url.toLocalFile();
    return paths;
}

bool IsDragEvent(const QEvent* event) {
    return event->type() == QEvent::DragEnter || event->type() == QEvent::DragMove ||
           event->type() == QEvent::Drop;
}

} // namespace

// Files are taken as a copy only: a source that honours a move would delete
// them. While a batch runs the list is closed, and so are drops.
bool TfrmSorvMain::TakeFileDrag(QDropEvent* event) {
    if (!lbFiles->isEnabled() || !(event->possibleActions() & Qt::CopyAction) ||
        DraggedPaths(event->mimeData()).isEmpty()) {
        event->ignore();
        return false;
    }
    event->setDropAction(Qt::CopyAction);
    event->accept();
    return true;
}

void TfrmSorvMain::dragEnterEvent(QDragEnterEvent* event) {
    TakeFileDrag(event);
}

void TfrmSorvMain::dragMoveEvent(QDragMoveEvent* event) {
    TakeFileDrag(event);
}

void TfrmSorvMain::dropEvent(QDropEvent* event) {
    if (TakeFileDrag(event))
        DropFilesProc(DraggedPaths(event->mimeData()));
}

// Routes the events that the handlers of the layout tables react to: focus
// leaving a number field (its exit rule; Enter never runs it), keys and mouse
// moves in the file list. A drag of files over any control is the window's,
// so that an edit box never takes the paths as its text.
bool TfrmSorvMain::eventFilter(QObject* watched, QEvent* event) {
    if (IsDragEvent(event) && watched != this &&
        !DraggedPaths(static_cast<QDropEvent*>(event)->mimeData()).isEmpty()) {
        if (event->type() == QEvent::Drop)
            dropEvent(static_cast<QDropEvent*>(event));
        else
            TakeFileDrag(static_cast<QDropEvent*>(event));
        return true;
    }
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
        else if (watched == tfJobs)
            tfJobsExit();
        else if (watched == tfLoopTimes)
            tfLoopTimesExit();
        else if (watched->parent() == static_cast<QObject*>(stackQuality))
            tfQualityExit(watched);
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
    case QEvent::ToolTip:
        // The list's own tooltip, as its mouse moves set it; the view would
        // ask its rows for theirs, find none, and hide it again.
        if (lbFiles && watched == lbFiles->viewport()) {
            if (lbFiles->toolTip().isEmpty())
                QToolTip::hideText();
            else
                QToolTip::showText(static_cast<QHelpEvent*>(event)->globalPos(), lbFiles->toolTip(),
                                   lbFiles, QRect(), lbFiles->toolTipDuration());
            return true;
        }
        break;
    default:
        break;
    }
    return QDialog::eventFilter(watched, event);
}
