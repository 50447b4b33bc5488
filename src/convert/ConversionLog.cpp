#include "convert/ConversionLog.h"

#include <QFile>
#include <QStringEncoder>

void AppendLog(QStringList* log, const QString& line) {
    if (log)
        log->append(line);
}

bool SaveLogFile(const QString& path, const QStringList& lines) {
    QStringEncoder encode(QStringEncoder::System);
    QByteArray bytes;
    for (const QString& line : lines) {
        bytes += encode(line);
        bytes += "\r\n";
    }
    QFile file(path);
    if (!file.open(QIODevice::WriteOnly | QIODevice::Truncate))
        return false;
    const bool written = file.write(bytes) == bytes.size();
    file.close();
    return written && file.error() == QFileDevice::NoError;
}
