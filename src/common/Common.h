// Helpers shared by the conversion and the windows.
#pragma once

#include <QString>

// The part of `path` after its last "/".
QString FileNamePart(const QString& path);

// `path` with the extension of its file name (from the last "." on) replaced
// by `extension` (".log"), or with `extension` appended when it has none.
QString PathWithExtension(const QString& path, const QString& extension);
