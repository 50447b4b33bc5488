// What the benchmarks share: the load the machine is under, the command-line
// program beside them, and tunes of a given length.
#pragma once

#include <QCoreApplication>
#include <QFile>
#include <QString>
#include <QTemporaryDir>

#include "tools/TuneWriter.h"

// The machine's load averages as /proc/loadavg gives them: printed beside a
// measurement, since other work on the machine takes cores away.
inline QString LoadAverage() {
    QFile file(QStringLiteral("/proc/loadavg"));
    return file.open(QIODevice::ReadOnly) ? QString::fromLatin1(file.readAll()).trimmed()
                                          : QStringLiteral("?");
}

// puchiporo-cli, built into the benchmark's own folder.
inline QString CliPath() {
    return QCoreApplication::applicationDirPath() + QStringLiteral("/puchiporo-cli");
}

// A tune of `minutes` minutes (30 measures of 4 beats at 120 bpm a minute)
// written into `dir`; its path, or empty when it could not be written.
inline QString WriteTune(const QTemporaryDir& dir, int minutes) {
    TuneWriter fixture;
    fixture.last = minutes * 30 * 4 * 480;
    const QString path = dir.filePath(QStringLiteral("tune%1.pttune").arg(minutes));
    return fixture.writeTo(path) ? path : QString();
}

inline double MiB(long long bytes) {
    return bytes / 1048576.0;
}
