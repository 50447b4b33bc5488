#include "filelist/Playlist.h"

#include <QFile>
#include <QStringDecoder>
#include <QStringEncoder>

QStringList ParsePlaylist(const QByteArray& bytes) {
    QStringDecoder decode(QStringDecoder::System);
    const QString text = decode(bytes);
    const qsizetype nul = text.indexOf(QChar(u'\0'));
    const QStringView rest = QStringView(text).left(nul < 0 ? text.size() : nul);
    QStringList lines;
    qsizetype start = 0;
    while (start < rest.size()) {
        qsizetype end = start;
        while (end < rest.size() && rest[end] != u'\r' && rest[end] != u'\n')
            ++end;
        lines.append(rest.mid(start, end - start).toString());
        if (end < rest.size() && rest[end] == u'\r')
            ++end;
        if (end < rest.size() && rest[end] == u'\n')
            ++end;
        start = end;
    }
    return lines;
}

QByteArray FormatPlaylist(const QStringList& entries) {
    QStringEncoder encode(QStringEncoder::System);
    QByteArray bytes;
    for (const QString& entry : entries) {
        bytes += encode(entry);
        bytes += "\r\n";
    }
    return bytes;
}

std::optional<QStringList> ReadPlaylist(const QString& path, QString& error) {
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly)) {
        error = file.errorString();
        return std::nullopt;
    }
    const QByteArray bytes = file.readAll();
    if (file.error() != QFileDevice::NoError) {
        error = file.errorString();
        return std::nullopt;
    }
    return ParsePlaylist(bytes);
}

bool WritePlaylist(const QString& path, const QStringList& entries, QString& error) {
    QFile file(path);
    const QByteArray bytes = FormatPlaylist(entries);
    if (!file.open(QIODevice::WriteOnly | QIODevice::Truncate) ||
        file.write(bytes) != bytes.size() || !file.flush()) {
        error = file.errorString();
        return false;
    }
    return true;
}
