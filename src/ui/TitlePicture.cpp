/*
 * Fixes the label at 256 by 64 pixels and paints all of it by hand: a diagonal gradient first,
 * then three texts over it. QLabel's own painting is not called, so a text or pixmap set on the
 * label would not appear.
 */
#include "ui/TitlePicture.h"

#include <QLinearGradient>
#include <QPainter>

TitlePicture::TitlePicture(QWidget* parent) : QLabel(parent) {
    setFixedSize(Width, Height);
}

void TitlePicture::paintEvent(QPaintEvent*) {
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setRenderHint(QPainter::TextAntialiasing);
    QLinearGradient band(0, 0, Width, Height);
    band.setColorAt(0, QColor(0x1b, 0x3f, 0x8b));
    band.setColorAt(1, QColor(0x6f, 0x9f, 0xdf));
    painter.fillRect(rect(), band);

    QFont title = font();
    title.setPixelSize(34);
    title.setBold(true);
    painter.setFont(title);
    painter.setPen(Qt::white);
    painter.drawText(QRect(10, 0, 150, Height), Qt::AlignLeft | Qt::AlignVCenter,
                     QStringLiteral("ぷちぽろ"));

    QFont caption = font();
    caption.setPixelSize(15);
    caption.setBold(true);
    painter.setFont(caption);
    painter.setPen(QColor(0xdc, 0xe8, 0xf8));
    // The right column starts at 164, 4 pixels past the end of the title's box, and ends at 250, 6
    // short of the edge.
    painter.drawText(QRect(164, 10, Width - 170, 24), Qt::AlignLeft | Qt::AlignBottom,
                     QStringLiteral("puchiporo"));
    QFont line = font();
    line.setPixelSize(11);
    painter.setFont(line);
    painter.drawText(QRect(164, 36, Width - 170, 18), Qt::AlignLeft | Qt::AlignTop,
                     QStringLiteral("tune → audio"));
}
