#include "common/ProgramFiles.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <unistd.h>

#include "common/Common.h"

namespace {

// The folder that an XDG variable names, or `fallback` below the home folder
// when the variable is unset, empty or relative (the rules ignore those).
QString XdgFolder(const QProcessEnvironment& environment, const QString& variable,
                  const QString& fallback) {
    const QString value = environment.value(variable);
    if (QDir::isAbsolutePath(value))
        return QDir::cleanPath(value);
    QString home = environment.value(QStringLiteral("HOME"));
    if (home.isEmpty())
        home = QDir::homePath();
    return QDir::cleanPath(home + u'/' + fallback);
}

// access() asks the system itself, so a read-only file system counts as not
// writable, as do permission bits and access control lists.
bool FolderWritable(const QString& folder) {
    return ::access(QFile::encodeName(folder).constData(), W_OK) == 0;
}

// Links resolved where the folder exists (/lib is /usr/lib on a merged system).
QString ResolvedFolder(const QString& folder) {
    const QString canonical = QFileInfo(folder).canonicalFilePath();
    return canonical.isEmpty() ? QDir::cleanPath(QDir(folder).absolutePath()) : canonical;
}

} // namespace

QString InstalledProgramFolder() {
    return QStringLiteral(PUCHIPORO_INSTALLED_FOLDER);
}

ProgramFiles ProgramFileLocations(const QString& executablePath,
                                  const QProcessEnvironment& environment,
                                  const QString& installedFolder) {
    const QString folder = QFileInfo(executablePath).absolutePath();
    if (ResolvedFolder(folder) != ResolvedFolder(installedFolder) && FolderWritable(folder))
        return {PathWithExtension(executablePath, QStringLiteral(".ini")),
                PathWithExtension(executablePath, QStringLiteral(".log"))};
    const QString config =
        XdgFolder(environment, QStringLiteral("XDG_CONFIG_HOME"), QStringLiteral(".config"));
    const QString state =
        XdgFolder(environment, QStringLiteral("XDG_STATE_HOME"), QStringLiteral(".local/state"));
    return {config + QStringLiteral("/puchiporo/puchiporo.ini"),
            state + QStringLiteral("/puchiporo/puchiporo.log")};
}

ProgramFiles ProgramFilesIn(const QString& programFolder, const QProcessEnvironment& environment) {
    return ProgramFileLocations(QDir(programFolder).filePath(QStringLiteral("puchiporo")),
                                environment);
}

void MakeFolderFor(const QString& filePath) {
    QDir().mkpath(QFileInfo(filePath).absolutePath());
}
