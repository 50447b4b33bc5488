// The log window: a resizable window that shows the lines of a conversion log
// in a read-only memo, shown modally after a batch when the user asks for it.
#pragma once

#include <QDialog>

class QPlainTextEdit;

class TfrmLog : public QDialog {
    Q_OBJECT

public:
    // Centred on `parent` each time it is shown.
    explicit TfrmLog(QWidget* parent = nullptr);

    QPlainTextEdit* taLog = nullptr;
};
