#include "ui/ProgramIcon.h"

#include <QDirIterator>
#include <climits>

namespace {

// The built-in copy in its sizes up to `largest` pixels, each in a folder
// named by its size ("48x48").
QIcon BuiltInIcon(int largest) {
    QIcon icon;
    QDirIterator sizes(QStringLiteral(":/icons"), QDir::Dirs | QDir::NoDotAndDotDot);
    while (sizes.hasNext()) {
        const QString folder = sizes.next();
        if (sizes.fileName().section(u'x', 0, 0).toInt() <= largest)
            icon.addFile(folder + QStringLiteral("/apps/puchiporo.png"));
    }
    return icon;
}

} // namespace

QIcon ProgramIcon() {
    return QIcon::fromTheme(QStringLiteral("puchiporo"), BuiltInIcon(INT_MAX));
}

QIcon FrameIcon() {
    return BuiltInIcon(48);
}
