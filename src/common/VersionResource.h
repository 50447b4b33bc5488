// The program's own version strings, kept as a version resource keeps them:
// each under a path of its string table ("StringFileInfo\041103A4\FileVersion").
#pragma once

#include <QMap>
#include <QString>
#include <optional>

class VersionResource {
public:
    explicit VersionResource(QMap<QString, QString> strings) : Strings(std::move(strings)) {}

    // The string under `path`, or nothing when the resource has none there.
    std::optional<QString> Query(const QString& path) const;

    // The path of a string of the Japanese (0411, code page 932) table.
    static QString JapanesePath(const QString& name);

private:
    QMap<QString, QString> Strings;
};

// The version resource compiled into this build: FileVersion is the build's
// project version.
const VersionResource& ProgramVersionResource();
