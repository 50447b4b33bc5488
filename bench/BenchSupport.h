// The machine's load averages as /proc/loadavg gives them: printed beside a
// measurement, since other work on the machine takes cores away.
#pragma once

#include <QFile>
#include <QString>

inline QString LoadAverage() {
    QFile file(QStringLiteral("/proc/loadavg"));
    return file.open(QIODevice::ReadOnly) ? QString::fromLatin1(file.readAll()).trimmed()
                                          : QStringLiteral("?");
}
