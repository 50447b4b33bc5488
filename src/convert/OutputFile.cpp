#include "convert/OutputFile.h"

#include <QFile>

#include "convert/OutputNaming.h"

SaveResult SaveNewFile(const QString& path, const QByteArray& data) {
    QFile file(path);
    if (!file.open(QIODevice::WriteOnly | QIODevice::NewOnly | QIODevice::Unbuffered))
        return IsTakenName(path) ? SaveResult::NameTaken : SaveResult::Failed;
    const bool written = file.write(data) == data.size();
    file.close();
    if (written && file.error() == QFileDevice::NoError)
        return SaveResult::Saved;
    file.remove();
    return SaveResult::Failed;
}
