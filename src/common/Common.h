// Helpers shared by the conversion and the windows.
#pragma once

#include <QString>
#include <cstdint>

// The play time in seconds of a tune played to its play measure and then
// `loopCount` more times from its repeat measure: the measure count times
// beats per measure times 60, divided by the tempo in beats per minute. The
// count of beats is exact wherever it fits in 64 bits, so a large loop count
// gives a long time rather than a wrapped one. A tempo of 0 gives an infinite
// or a NaN result; the caller decides what that means.
float PlayTimeSeconds(int32_t playMeas, int32_t repeatMeas, int32_t loopCount, int32_t beatCount,
                      float tempo);

// The part of `path` after its last "/".
QString FileNamePart(const QString& path);

// `path` with the extension of its file name (from the last "." on) replaced
// by `extension` (".log"), or with `extension` appended when it has none.
QString PathWithExtension(const QString& path, const QString& extension);
