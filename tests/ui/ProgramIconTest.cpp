// The program's icon: the icon theme's where the theme has one (the package
// installs it into hicolor), the built-in copy in every size otherwise.
#include <QDir>
#include <QFile>
#include <QIcon>
#include <QImage>
#include <QTemporaryDir>
#include <gtest/gtest.h>

#include "support/QtPrinters.h"
#include "ui/ProgramIcon.h"

namespace {

// Checks where ProgramIcon() gets its picture by changing Qt's icon theme settings. Those are
// global to the process, so the fixture saves them on construction and TearDown puts them back for
// later tests.
class ProgramIconTest : public ::testing::Test {
protected:
    void TearDown() override {
        QIcon::setThemeSearchPaths(SearchPaths);
        QIcon::setThemeName(Theme);
    }

    // Initialised before the test body runs, so these hold the settings as they were before any
    // change.
    const QStringList SearchPaths = QIcon::themeSearchPaths();
    const QString Theme = QIcon::themeName();
};

TEST_F(ProgramIconTest, TheBuiltInCopyServesWhereTheThemeHasNone) {
    // With no search path no theme can supply the icon.
    QIcon::setThemeSearchPaths({});
    const QIcon icon = ProgramIcon();
    const QList<QSize> sizes = icon.availableSizes();
    for (int size : {16, 22, 24, 32, 48, 64, 128, 256})
        EXPECT_TRUE(sizes.contains(QSize(size, size))) << size;
}

TEST_F(ProgramIconTest, TheThemesIconComesFirst) {
    QTemporaryDir themes;
    ASSERT_TRUE(themes.isValid());
    const QDir theme(themes.filePath(QStringLiteral("hicolor")));
    ASSERT_TRUE(theme.mkpath(QStringLiteral("32x32/apps")));
    QFile index(theme.filePath(QStringLiteral("index.theme")));
    ASSERT_TRUE(index.open(QIODevice::WriteOnly));
    // Qt looks only in directories that the index lists, so the entry must match the folder made
    // above.
    index.write("[Icon Theme]\nName=Hicolor\nDirectories=32x32/apps\n\n"
                "[32x32/apps]\nSize=32\nType=Fixed\n");
    index.close();
    QImage red(32, 32, QImage::Format_ARGB32);
    red.fill(Qt::red);
    ASSERT_TRUE(red.save(theme.filePath(QStringLiteral("32x32/apps/puchiporo.png"))));
    QIcon::setThemeSearchPaths({themes.path()});
    QIcon::setThemeName(QStringLiteral("hicolor"));

    // One pixel from the middle is enough, as the theme's image is plain red.
    const QImage shown = ProgramIcon().pixmap(32).toImage();
    EXPECT_EQ(shown.pixelColor(16, 16), QColor(Qt::red));
}

} // namespace
