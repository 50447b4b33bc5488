#include "common/TextLines.h"

#include <QSaveFile>
#include <QStringDecoder>
#include <QStringEncoder>

QString DecodeText(const QByteArray& bytes) {
    QStringDecoder decode(QStringDecoder::Utf8, QStringDecoder::Flag::Stateless);
    return decode(bytes.startsWith("\xEF\xBB\xBF") ? bytes.mid(3) : bytes);
}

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
    // The bytes go to a temporary file beside the target, which replaces the
    // old file only once it is complete: a full disk or a crash mid-write
    // leaves the old file as it was.
    QSaveFile file(path);
    if (!file.open(QIODevice::WriteOnly)) {
        error = file.errorString();
        return false;
    }
    if (file.write(bytes) != bytes.size()) {
        error = file.errorString();
        file.cancelWriting();
        return false;
    }
    if (!file.commit()) {
        error = file.errorString();
        return false;
    }
    return true;
}
