/*
 * Looks up each message through Translate with its %1 still in place and fills in DllFileName
 * afterwards, so translations match the source.
 */
#include "common/ResString.h"

#include "common/Translation.h"

namespace ResString {

QString DllNotFoundMessage() {
    return Translate("ResString", "このソフトを使用するには \"%1\" が必要です。\r\n"
                                  "（ピストンコラージュまたはピストンプレイヤーに入っています）")
        .arg(QLatin1String(DllFileName));
}

QString DllUnsupportedMessage() {
    return Translate("ResString", "\"%1\" は、対応していないDLLです。")
        .arg(QLatin1String(DllFileName));
}

} // namespace ResString
