/*
 * Looks up the themed icon, with a fallback gathered from each size folder under :/icons.
 */
#include "ui/ProgramIcon.h"

#include <QDirIterator>

QIcon ProgramIcon() {
    QIcon builtIn;
    QDirIterator sizes(QStringLiteral(":/icons"), QDir::Dirs | QDir::NoDotAndDotDot);
    while (sizes.hasNext())
        builtIn.addFile(sizes.next() + QStringLiteral("/apps/puchiporo.png"));
    return QIcon::fromTheme(QStringLiteral("puchiporo"), builtIn);
}
