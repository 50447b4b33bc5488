#include "filelist/Playlist.h"

#include <QFile>

#include "common/TextLines.h"

QStringList ParsePlaylist(const QByteArray& bytes) {
    const QString text = DecodeText(bytes);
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
