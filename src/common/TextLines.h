// Text as this program reads and writes it. Files made on Windows hold the
// Japanese code page (Shift_JIS as Windows extends it, CP932); this program
// writes UTF-8. Files of lines (the playlist, the conversion log) end every
// line with CR LF and carry no byte-order mark.
#pragma once

#include <QByteArray>
#include <QByteArrayView>
#include <QString>
#include <QStringList>

// The text of `bytes`: UTF-8 when the bytes are valid UTF-8 (a leading
// byte-order mark dropped), otherwise CP932. Used for text files and for the
// tune names that the library hands out alike.
QString DecodeText(QByteArrayView bytes);

// The lines of `bytes`, which end at CR, LF or CR LF (a final line needs no
// line end), each decoded on its own by the rule of DecodeText: a file whose
// lines were written by different programs keeps every line's characters. A
// byte-order mark at the start is dropped.
QStringList DecodeLines(QByteArrayView bytes);

// Every line in UTF-8 followed by CR LF; no lines give no bytes.
QByteArray FormatCrLfLines(const QStringList& lines);

// Replaces the file at `path` with `lines` in one piece: the old file stays
// untouched unless the new one was written completely. False, with the
// system's error text in `error`, when the file cannot be created or written.
bool WriteCrLfLines(const QString& path, const QStringList& lines, QString& error);
