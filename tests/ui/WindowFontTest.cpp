// The font a window takes from the settings file: any point size in [Main]
// gives text that draws.
#include <QFontDatabase>
#include <QImage>
#include <QLabel>
#include <gtest/gtest.h>

#include "ui/WindowFont.h"

namespace {

// How many pixels of the label's picture are darker than mid grey.
int InkedPixels(QLabel& label) {
    label.adjustSize();
    const QImage image = label.grab().toImage();
    int inked = 0;
    for (int y = 0; y < image.height(); ++y)
        for (int x = 0; x < image.width(); ++x)
            inked += qGray(image.pixel(x, y)) < 128;
    return inked;
}

TEST(WindowFont, AnySizeOfTheSettingsFileDraws) {
    const int largest = QFontDatabase::standardSizes().last();
    const struct {
        int stored;
        int drawn;
    } cases[] = {{9, 9},          {14, 14},         {largest, largest}, {largest + 1, largest},
                 {5000, largest}, {100000, largest}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.stored);
        QFont font;
        font.setPointSize(c.stored);
        const QFont held = WithJapaneseFallback(font);
        EXPECT_EQ(held.pointSize(), c.drawn);
        QLabel label(QStringLiteral("曲"));
        label.setFont(held);
        EXPECT_GT(InkedPixels(label), 0) << "a blank label";
    }
    // A font of a pixel size keeps it.
    QFont pixels;
    pixels.setPixelSize(19);
    EXPECT_EQ(WithJapaneseFallback(pixels).pixelSize(), 19);
}

} // namespace
