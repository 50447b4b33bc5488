#include "common/Common.h"

float PlayTimeSeconds(int32_t playMeas, int32_t repeatMeas, int32_t loopCount, int32_t beatCount,
                      float tempo) {
    // Unsigned arithmetic wraps without undefined behaviour; the bits are those
    // of the signed 32-bit product.
    const uint32_t play = static_cast<uint32_t>(playMeas);
    const uint32_t measures =
        play + (play - static_cast<uint32_t>(repeatMeas)) * static_cast<uint32_t>(loopCount);
    const auto beats =
        static_cast<int32_t>(measures * static_cast<uint32_t>(beatCount) * uint32_t{60});
    return static_cast<float>(static_cast<long double>(beats) / static_cast<long double>(tempo));
}

QString FileNamePart(const QString& path) {
    return path.mid(path.lastIndexOf(u'/') + 1);
}

QString PathWithExtension(const QString& path, const QString& extension) {
    const qsizetype nameStart = path.lastIndexOf(u'/') + 1;
    const qsizetype dot = path.lastIndexOf(u'.');
    return (dot >= nameStart ? path.left(dot) : path) + extension;
}
