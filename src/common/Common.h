// Helpers shared by the conversion and the windows.
#pragma once

#include <QString>

// The part of `path` after its last "/".
QString FileNamePart(const QString& path);

// `path` with the extension of its file name (from the last "." on) replaced
// by `extension` (".log"), or with `extension` appended when it has none.
QString PathWithExtension(const QString& path, const QString& extension);

// Whether `c` is a control character, or a line or paragraph separator:
// nothing a reader sees as text.
bool IsControlCharacter(QChar c);

// `text` (a path, as a log line or a message shows it) with each control
// character written as an escape: "\n", "\r", "\t", else "\x1B" below U+0080
// and "\u0085" above, line and paragraph separators included, so that it
// shows on the one line it is part of. Other characters stay as they are.
QString EscapedControls(const QString& text);

// The system's text for the error number `error` (errno), such as
// "Permission denied".
QString SystemErrorText(int error);
