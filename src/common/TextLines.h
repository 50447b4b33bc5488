// Text as this program reads and writes it. Files made on Windows hold the
// Japanese code page (Shift_JIS as Windows extends it, CP932); this program
// writes UTF-8. Files of lines (the playlist, the conversion log) end every
// line with CR LF and carry no byte-order mark.
#pragma once

#include <QByteArray>
#include <QByteArrayView>
#include <QString>
#include <QStringList>
#include <vector>

// The text of `bytes`: UTF-8 when the bytes are valid UTF-8 (a leading
// byte-order mark dropped), otherwise CP932. Used for text files and for the
// tune names that the library hands out alike.
QString DecodeText(QByteArrayView bytes);

// The lines of `bytes`, which end at CR, LF or CR LF (a final line needs no
// line end), each decoded on its own by the rule of DecodeText: a file whose
// lines were written by different programs keeps every line's characters. A
// byte-order mark at the start is dropped.
QStringList DecodeLines(QByteArrayView bytes);

// A line as DecodeLines reads it, and its bytes where neither UTF-8 nor CP932
// reads them whole (a line in Latin-1, say): its text then holds CP932's
// reading, with a substitute where that has none, and the bytes are what a
// program that keeps the line writes back.
struct DecodedLine {
    QString text;
    QByteArray undecodedBytes; // empty where the text holds the line exactly
};
std::vector<DecodedLine> DecodeLinesKeepingBytes(QByteArrayView bytes);

// Every line in UTF-8 followed by CR LF; no lines give no bytes.
QByteArray FormatCrLfLines(const QStringList& lines);

// Replaces the file at `path` with `bytes` in one piece: the old file stays
// untouched unless the new one was written completely. False, with the
// system's error text in `error`, when the file cannot be created or written.
bool WriteWholeFile(const QString& path, const QByteArray& bytes, QString& error);

// WriteWholeFile of the lines as FormatCrLfLines writes them.
bool WriteCrLfLines(const QString& path, const QStringList& lines, QString& error);
