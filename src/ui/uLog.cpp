/*
 * Sets up an empty log window whose single read-only text box fills the client area and follows
 * its size. No log text is written here; the public taLog is where it goes.
 */
#include "ui/uLog.h"
#include "common/Translation.h"

#include <QFont>
#include <QPlainTextEdit>
#include <QVBoxLayout>

TfrmLog::TfrmLog(QWidget* parent)
    // The hints are given in full, so that a window manager shows no
    // minimise button.
    : QDialog(parent, Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint |
                          Qt::WindowSystemMenuHint | Qt::WindowMaximizeButtonHint |
                          Qt::WindowCloseButtonHint) {
    setObjectName(QStringLiteral("frmLog"));
    setWindowTitle(Translate("TfrmLog", "ログ"));
    resize(488, 387);
    QFont font(QStringLiteral("ＭＳ Ｐゴシック"));
    font.setPixelSize(12);
    setFont(font);

    taLog = new QPlainTextEdit(this);
    taLog->setObjectName(QStringLiteral("taLog"));
    taLog->setReadOnly(true);
    taLog->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    auto* layout = new QVBoxLayout(this);
    // Without this the style's default margins would leave a border around the text box.
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(taLog);
}
