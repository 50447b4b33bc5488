// Colour texts: the identifiers, decimal and "$" numbers, and texts that are
// no colour.
#include <gtest/gtest.h>

#include "settings/ColorText.h"
#include "support/QtPrinters.h"

namespace {

// Red is in the lowest byte, so clRed is 0x0000FF and clnavy 0x800000. System colours are
// 0x80000000 plus an index, as clWindow with 5. Decimal texts are signed 32-bit: "-1" wraps to
// 0xFFFFFFFF and "2147483648" is refused, though "$FFFFFFFF" is accepted as the full unsigned
// range.
TEST(ColorText, IdentifiersAndNumbers) {
    // nullopt stands for a text that is no colour, which no number could do, since values up to
    // 0xFFFFFFFF are valid.
    const struct {
        QString text;
        std::optional<std::uint32_t> value;
    } cases[] = {
        {"clRed", 0x0000FF},
        {"CLYELLOW", 0x00FFFF},
        {"clnavy", 0x800000},
        {"clMoneyGreen", 0xC0DCC0},
        {"clSkyBlue", 0xF0CAA6},
        {"clCream", 0xF0FBFF},
        {"clMedGray", 0xA4A0A0},
        {"clNone", 0x1FFFFFFF},
        {"clDefault", 0x20000000},
        {"clScrollBar", 0x80000000},
        {"clWindow", 0x80000005},
        {"clWindowText", 0x80000008},
        {"clInfoBk", 0x80000018},
        {"clHotLight", 0x8000001A},
        {"clMenuBar", 0x8000001E},
        {"255", 255},
        {"-1", 0xFFFFFFFF},
        {"+16", 16},
        {"$FF", 0xFF},
        {"$00ff00", 0x00FF00},
        {"$80000005", 0x80000005},
        {"$FFFFFFFF", 0xFFFFFFFF},
        // No colour.
        {"", std::nullopt},
        {"clRedd", std::nullopt},
        {"red", std::nullopt},
        {"$", std::nullopt},
        {"$100000000", std::nullopt},
        {"$-1", std::nullopt},
        {"0xFF", std::nullopt},
        {"2147483648", std::nullopt},
        {" 5", std::nullopt},
        {"5 ", std::nullopt},
        {"１", std::nullopt},
    };
    for (const auto& c : cases)
        EXPECT_EQ(ColorFromText(c.text), c.value) << c.text.toStdString();
}

} // namespace
