// Text files of lines, as the playlist and the conversion log keep them: every
// line followed by CR LF, in the locale's encoding, no byte-order mark.
#pragma once

#include <QByteArray>
#include <QString>
#include <QStringList>

// The text of a file's bytes: UTF-8, a leading byte-order mark dropped.
QString DecodeText(const QByteArray& bytes);

// Every line followed by CR LF; no lines give no bytes.
QByteArray FormatCrLfLines(const QStringList& lines);

// Replaces the file at `path` with `lines` in one piece: the old file stays
// untouched unless the new one was written completely. False, with the
// system's error text in `error`, when the file cannot be created or written.
bool WriteCrLfLines(const QString& path, const QStringList& lines, QString& error);
