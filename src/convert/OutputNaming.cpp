#include "convert/OutputNaming.h"

#include <QFile>
#include <algorithm>
#include <climits>
#include <sys/stat.h>

#include "common/Common.h"
#include "common/TextLines.h"

namespace {

const QString WaveExtension = QStringLiteral(".wav");

} // namespace

QString DecodeTuneName(const char* name) {
    return name ? DecodeText(QByteArrayView(name)) : QString();
}

bool IsUsableTuneName(const QString& name) {
    static const QString forbidden = QStringLiteral("<>:/?*\"\\|");
    if (name.isEmpty() || name.startsWith(u'.') ||
        QFile::encodeName(name + WaveExtension).size() > NAME_MAX)
        return false;
    for (const QChar c : name)
        if (forbidden.contains(c))
            return false;
    return true;
}

QString OutputFolderFor(const QString& sourcePath, const NamingOptions& options) {
    QString folder = options.useOutputFolder ? options.outputFolder
                                             : sourcePath.left(sourcePath.lastIndexOf(u'/') + 1);
    if (!folder.isEmpty() && !folder.endsWith(u'/'))
        folder += u'/';
    return folder;
}

QString OutputBaseName(const QString& sourcePath, const QString& tuneName,
                       const NamingOptions& options) {
    if (options.useSongName && IsUsableTuneName(tuneName) &&
        !(options.ifNoname && tuneName == options.nonameText))
        return tuneName;
    const QString fileName = FileNamePart(sourcePath);
    const qsizetype dot = fileName.lastIndexOf(u'.');
    return dot < 0 ? fileName : fileName.left(dot);
}

bool IsTakenName(const QString& path) {
    struct stat entry;
    return lstat(QFile::encodeName(path).constData(), &entry) == 0;
}

QString FreeOutputFileName(const QString& folder, const QString& baseName, int* nextNumber) {
    QString candidate = baseName + WaveExtension;
    int n = nextNumber ? std::max(*nextNumber, 1) : 1;
    for (; IsTakenName(folder + candidate); ++n)
        candidate = QStringLiteral("%1 (%2)%3").arg(baseName, QString::number(n), WaveExtension);
    if (nextNumber)
        *nextNumber = n;
    return candidate;
}
