/*
 * Lets callers log without testing first, since a null list drops the line.
 */
#include "convert/ConversionLog.h"

void AppendLog(QStringList* log, const QString& line) {
    if (log)
        log->append(line);
}
