#include "ui/WindowFont.h"

#include <QFontDatabase>
#include <QStringList>

namespace {

// An installed family that writes Japanese, found through fontconfig; Noto
// Sans CJK JP where it is there. Empty when none is installed.
QString InstalledJapaneseFamily() {
    const QStringList families = QFontDatabase::families(QFontDatabase::Japanese);
    for (const QString& preferred :
         {QStringLiteral("Noto Sans CJK JP"), QStringLiteral("Noto Sans Mono CJK JP")})
        if (families.contains(preferred))
            return preferred;
    return families.value(0);
}

} // namespace

QFont WithJapaneseFallback(QFont font) {
    static const QString japanese = InstalledJapaneseFamily();
    QStringList families = {font.family()};
    if (!japanese.isEmpty() && font.family() != japanese)
        families << japanese;
    font.setFamilies(families);
    // A font set by its pixel size has no point size (-1).
    const int largest = QFontDatabase::standardSizes().last();
    if (font.pointSize() > largest)
        font.setPointSize(largest);
    return font;
}

// Any query fills the whole database first, under Qt's own lock.
FontDatabaseFill::FontDatabaseFill() : Thread([] { QFontDatabase::families(); }) {}

FontDatabaseFill::~FontDatabaseFill() {
    Thread.join();
}
