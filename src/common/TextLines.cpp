#include "common/TextLines.h"

#include <QFile>
#include <QStringEncoder>

QByteArray FormatCrLfLines(const QStringList& lines) {
    QStringEncoder encode(QStringEncoder::System);
    QByteArray bytes;
    for (const QString& line : lines) {
        bytes += encode(line);
        bytes += "\r\n";
    }
    return bytes;
}

bool WriteCrLfLines(const QString& path, const QStringList& lines, QString& error) {
    const QByteArray bytes = FormatCrLfLines(lines);
    QFile file(path);
    if (!file.open(QIODevice::WriteOnly | QIODevice::Truncate)) {
        error = file.errorString();
        return false;
    }
    const bool written = file.write(bytes) == bytes.size();
    file.close();
    if (written && file.error() == QFileDevice::NoError)
        return true;
    error = file.errorString();
    return false;
}
