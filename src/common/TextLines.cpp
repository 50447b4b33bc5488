#include "common/TextLines.h"

#include <QFile>
#include <QSaveFile>
#include <QStringDecoder>
#include <QStringEncoder>
#include <cerrno>
#include <cstring>
#include <unistd.h>

// Qt's decoders for other than the Unicode encodings come from ICU, which
// Debian's Qt is built with; "windows-31j" is ICU's name of CP932.
QString DecodeText(QByteArrayView bytes) {
    QStringDecoder utf8(QStringDecoder::Utf8, QStringDecoder::Flag::Stateless);
    const QString text = utf8(bytes.startsWith("\xEF\xBB\xBF") ? bytes.sliced(3) : bytes);
    if (!utf8.hasError())
        return text;
    QStringDecoder cp932("windows-31j", QStringDecoder::Flag::Stateless);
    return cp932(bytes);
}

QStringList DecodeLines(QByteArrayView bytes) {
    // CR and LF never stand inside a CP932 or UTF-8 character, so the bytes
    // split into lines before they are decoded.
    if (bytes.startsWith("\xEF\xBB\xBF"))
        bytes = bytes.sliced(3);
    QStringList lines;
    qsizetype start = 0;
    while (start < bytes.size()) {
        qsizetype end = start;
        while (end < bytes.size() && bytes[end] != '\r' && bytes[end] != '\n')
            ++end;
        lines.append(DecodeText(bytes.sliced(start, end - start)));
        if (end < bytes.size() && bytes[end] == '\r')
            ++end;
        if (end < bytes.size() && bytes[end] == '\n')
            ++end;
        start = end;
    }
    return lines;
}

QByteArray FormatCrLfLines(const QStringList& lines) {
    QStringEncoder encode(QStringEncoder::Utf8);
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
    // Unbuffered, so that a failed write (a full disk) shows at once: a
    // buffered one would only fail in commit(), which in Qt 6.4 then still
    // replaces the old file with the incomplete new one.
    QSaveFile file(path);
    if (!file.open(QIODevice::WriteOnly | QIODevice::Unbuffered)) {
        // For an existing file that cannot be written QSaveFile only says
        // so; the system's reason (a read-only file system, say) is more use.
        const QByteArray name = QFile::encodeName(path);
        error = ::access(name.constData(), W_OK) != 0 && errno != ENOENT
                    ? QString::fromLocal8Bit(std::strerror(errno))
                    : file.errorString();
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
