/*
 * Turns the text of a colour setting into a 32-bit value. ColorFromText tries the table of names
 * first, then hexadecimal digits after a dollar sign, then a decimal number with an optional sign,
 * and returns nothing for text that fits none of them. System colours come back as a flagged
 * index, not resolved to red, green and blue.
 */
#include "settings/ColorText.h"

#include <algorithm>
#include <iterator>

#include "common/NumberText.h"

namespace {

// Red takes the lowest byte: Rgb(166, 202, 240) is 0xF0CAA6. A component above 255 would spill
// into the next one.
constexpr std::uint32_t Rgb(std::uint32_t red, std::uint32_t green, std::uint32_t blue) {
    return red | green << 8 | blue << 16;
}

constexpr std::uint32_t System(std::uint32_t index) {
    return SystemColorFlag | index;
}

struct NamedColor {
    const char* name;
    std::uint32_t value;
};

// The search takes the first match, so a name belongs here once. The system index is written out
// in each row because it does not follow from the position: 25 has no name.
constexpr NamedColor kColors[] = {
    {"clBlack", Rgb(0, 0, 0)},
    {"clMaroon", Rgb(128, 0, 0)},
    {"clGreen", Rgb(0, 128, 0)},
    {"clOlive", Rgb(128, 128, 0)},
    {"clNavy", Rgb(0, 0, 128)},
    {"clPurple", Rgb(128, 0, 128)},
    {"clTeal", Rgb(0, 128, 128)},
    {"clGray", Rgb(128, 128, 128)},
    {"clSilver", Rgb(192, 192, 192)},
    {"clRed", Rgb(255, 0, 0)},
    {"clLime", Rgb(0, 255, 0)},
    {"clYellow", Rgb(255, 255, 0)},
    {"clBlue", Rgb(0, 0, 255)},
    {"clFuchsia", Rgb(255, 0, 255)},
    {"clAqua", Rgb(0, 255, 255)},
    {"clWhite", Rgb(255, 255, 255)},
    {"clMoneyGreen", Rgb(192, 220, 192)},
    {"clSkyBlue", Rgb(166, 202, 240)},
    {"clCream", Rgb(255, 251, 240)},
    {"clMedGray", Rgb(160, 160, 164)},
    {"clNone", ColorNone},
    {"clDefault", ColorDefault},
    {"clScrollBar", System(0)},
    {"clBackground", System(1)},
    {"clActiveCaption", System(2)},
    {"clInactiveCaption", System(3)},
    {"clMenu", System(4)},
    {"clWindow", System(5)},
    {"clWindowFrame", System(6)},
    {"clMenuText", System(7)},
    {"clWindowText", System(8)},
    {"clCaptionText", System(9)},
    {"clActiveBorder", System(10)},
    {"clInactiveBorder", System(11)},
    {"clAppWorkSpace", System(12)},
    {"clHighlight", System(13)},
    {"clHighlightText", System(14)},
    {"clBtnFace", System(15)},
    {"clBtnShadow", System(16)},
    {"clGrayText", System(17)},
    {"clBtnText", System(18)},
    {"clInactiveCaptionText", System(19)},
    {"clBtnHighlight", System(20)},
    {"cl3DDkShadow", System(21)},
    {"cl3DLight", System(22)},
    {"clInfoText", System(23)},
    {"clInfoBk", System(24)},
    {"clHotLight", System(26)},
    {"clGradientActiveCaption", System(27)},
    {"clGradientInactiveCaption", System(28)},
    {"clMenuHighlight", System(29)},
    {"clMenuBar", System(30)},
};
// Adding or removing a row means changing this count too, or the build stops.
static_assert(std::size(kColors) == 52);

bool AllDigits(const QString& text, bool hex) {
    // The empty text needs its own test, since all_of is true of an empty range; a lone dollar
    // sign or plus sign is thus refused.
    return !text.isEmpty() && std::all_of(text.cbegin(), text.cend(), [hex](QChar c) {
        return hex ? HexDigitValue(c) >= 0 : IsAsciiDigit(c);
    });
}

} // namespace

std::optional<std::uint32_t> ColorFromText(const QString& text) {
    for (const NamedColor& color : kColors)
        if (text.compare(QLatin1String(color.name), Qt::CaseInsensitive) == 0)
            return color.value;
    if (text.startsWith(u'$')) {
        const QString digits = text.mid(1);
        // Eight hexadecimal digits just fill 32 bits, so the conversion below cannot overflow.
        // $FF0000 gives 0xFF0000, which is blue in the byte order of Rgb.
        if (digits.size() > 8 || !AllDigits(digits, true))
            return std::nullopt;
        return digits.toUInt(nullptr, 16);
    }
    // The sign is dropped only for the digit check; ParseInteger gets the text with it.
    const QString digits = text.startsWith(u'-') || text.startsWith(u'+') ? text.mid(1) : text;
    if (!AllDigits(digits, false))
        return std::nullopt;
    if (const auto value = ParseInteger(text))
        return static_cast<std::uint32_t>(*value);
    return std::nullopt;
}
