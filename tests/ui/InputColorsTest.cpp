// Colour values on the current palette: plain colours, system colours on
// their palette roles, and the default.
#include <gtest/gtest.h>

#include <QApplication>

#include "settings/ColorText.h"
#include "ui/InputColors.h"

namespace {

// The palette is read at run time and expected colours are taken from it, so the test holds under
// any desktop theme. The default role counts just for clDefault, which is therefore tried with two
// roles; clWindow gets Text as its default to show that a named colour ignores it.
TEST(InputColors, ValuesResolveOnTheApplicationPalette) {
    const QPalette palette = QApplication::palette();
    const struct {
        const char* text;
        QPalette::ColorRole defaultRole;
        // Hex values carry red in the lowest byte: $123456 gives red 0x56, green 0x34, blue 0x12.
        QColor expected;
    } cases[] = {
        {"clRed", QPalette::Base, QColor(255, 0, 0)},
        {"$123456", QPalette::Base, QColor(0x56, 0x34, 0x12)},
        {"clWindow", QPalette::Text, palette.color(QPalette::Active, QPalette::Base)},
        {"clWindowText", QPalette::Base, palette.color(QPalette::Active, QPalette::Text)},
        {"clBtnFace", QPalette::Base, palette.color(QPalette::Active, QPalette::Button)},
        {"clHighlight", QPalette::Base, palette.color(QPalette::Active, QPalette::Highlight)},
        {"clGrayText", QPalette::Base, palette.color(QPalette::Disabled, QPalette::Text)},
        {"clInfoBk", QPalette::Base, palette.color(QPalette::Active, QPalette::ToolTipBase)},
        {"clDefault", QPalette::Base, palette.color(QPalette::Active, QPalette::Base)},
        {"clDefault", QPalette::Text, palette.color(QPalette::Active, QPalette::Text)},
        {"clNone", QPalette::Base, QColor(255, 255, 255)},
        {"$80000019", QPalette::Base, QColor(Qt::black)}, // no system colour 25
        {"-1", QPalette::Base, QColor(Qt::black)},        // nor 255
    };
    for (const auto& c : cases) {
        const auto value = ColorFromText(QString::fromLatin1(c.text));
        // Stops at a text that does not parse, because the next line dereferences the value.
        ASSERT_TRUE(value) << c.text;
        EXPECT_EQ(ResolveColor(*value, c.defaultRole), c.expected) << c.text;
    }
}

} // namespace
