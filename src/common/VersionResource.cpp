/*
 * Looks version strings up in a map that is built on the first call of ProgramVersionResource and
 * shared from then on as a const reference. JapanesePath makes the keys of that map, so callers
 * should build their paths with it too.
 */
#include "common/VersionResource.h"

// The whole path must match exactly, including case; a bare name such as "FileVersion" gives
// nullopt.
std::optional<QString> VersionResource::Query(const QString& path) const {
    const auto found = Strings.constFind(path);
    if (found == Strings.cend())
        return std::nullopt;
    return *found;
}

QString VersionResource::JapanesePath(const QString& name) {
    return QStringLiteral("StringFileInfo\\041103A4\\") + name;
}

const VersionResource& ProgramVersionResource() {
    static const VersionResource resource({
        {VersionResource::JapanesePath(QStringLiteral("FileVersion")),
         QStringLiteral(PUCHIPORO_FILE_VERSION)},
        {VersionResource::JapanesePath(QStringLiteral("LegalCopyright")),
         QStringLiteral("Copyright (C) 2026 ぷちぽろ developers")},
        {VersionResource::JapanesePath(QStringLiteral("FileDescription")),
         QStringLiteral("*.ptcop/*.pttuneをWAVEに変換")},
        {VersionResource::JapanesePath(QStringLiteral("CompanyName")),
         QStringLiteral("ぷちぽろ developers")},
        {VersionResource::JapanesePath(QStringLiteral("OriginalFilename")),
         QStringLiteral("puchiporo")},
    });
    return resource;
}
