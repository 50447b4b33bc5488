/*
 * Builds the two start-up messages about the synthesizer library by putting its quoted file name
 * into fixed Japanese text.
 */
#include "common/ResString.h"

namespace ResString {

QString DllNotFoundMessage() {
    return QStringLiteral("このソフトを使用するには \"%1\" が必要です。\r\n"
                          "（ピストンコラージュまたはピストンプレイヤーに入っています）")
        .arg(QLatin1String(DllFileName));
}

QString DllUnsupportedMessage() {
    return QStringLiteral("\"%1\" は、対応していないDLLです。").arg(QLatin1String(DllFileName));
}

} // namespace ResString
