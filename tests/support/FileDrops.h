// A drag of files delivered to a widget as the window system delivers it:
// enter, move, then drop, each a real event sent to the widget.
#pragma once

#include <QApplication>
#include <QDropEvent>
#include <QMimeData>
#include <QUrl>
#include <QWidget>

struct FileDropResult {
    bool entered = false;                     // the drag-enter was accepted
    bool dropped = false;                     // the drop was accepted
    Qt::DropAction action = Qt::IgnoreAction; // the action the drop was accepted for
};

// The drag offers a copy and a move, and proposes a move (Shift held, as a
// user who moves files does); it carries the paths as URLs and, as file
// managers do, as text.
inline FileDropResult DropFiles(QWidget* target, const QStringList& paths) {
    QMimeData data;
    QList<QUrl> urls;
    QStringList texts;
    for (const QString& path : paths) {
        urls << QUrl::fromLocalFile(path);
        texts << urls.back().toString();
    }
    data.setUrls(urls);
    data.setText(texts.join(u'\n'));
    const QPoint at = target->rect().center();
    const Qt::DropActions offered = Qt::CopyAction | Qt::MoveAction;
    FileDropResult result;
    QDragEnterEvent enter(at, offered, &data, Qt::LeftButton, Qt::ShiftModifier);
    QApplication::sendEvent(target, &enter);
    result.entered = enter.isAccepted();
    QDragMoveEvent move(at, offered, &data, Qt::LeftButton, Qt::ShiftModifier);
    QApplication::sendEvent(target, &move);
    QDropEvent drop(at, offered, &data, Qt::LeftButton, Qt::ShiftModifier);
    QApplication::sendEvent(target, &drop);
    result.dropped = drop.isAccepted();
    result.action = drop.dropAction();
    return result;
}
