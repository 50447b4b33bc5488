// puchiporo-cli's command line over any argument vector, with a settings file
// of any contents for --section. A request that comes back converts with
// values its encoders and its render take: each whole number within its
// field's range, each quality within its format's.
//
// The input: the settings file's length (16-bit little endian) and bytes,
// then the arguments, separated by NUL bytes; the first bit of the first
// byte chooses the log's decimal separator. The run stays in a folder of its
// own: "/" in an argument becomes "_" and ".." becomes "__", so no argument
// names a file outside it.
#include <QByteArray>
#include <QDir>
#include <QFile>
#include <QString>
#include <QStringList>
#include <QTemporaryDir>
#include <QtEndian>
#include <cstdint>
#include <cstdio>
#include <cstdlib>

#include "cli/CommandLine.h"
#include "encode/OutputFormats.h"

namespace {

const QString kSettings = QStringLiteral("puchiporo.ini");

void Fail(const char* what, const QStringList& arguments) {
    std::fprintf(stderr, "%s: %s\n", what, arguments.join(u' ').toUtf8().constData());
    std::abort();
}

} // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
    static QTemporaryDir folder;
    if (!folder.isValid() || !QDir::setCurrent(folder.path()))
        std::abort();
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    if (size < 2)
        return 0;
    const size_t iniSize = std::min<size_t>(qFromLittleEndian<quint16>(data), size - 2);
    QFile ini(kSettings);
    if (!ini.open(QIODevice::WriteOnly | QIODevice::Truncate))
        std::abort();
    ini.write(reinterpret_cast<const char*>(data + 2), qsizetype(iniSize));
    ini.close();

    QStringList arguments;
    const QByteArray rest(reinterpret_cast<const char*>(data + 2 + iniSize),
                          qsizetype(size - 2 - iniSize));
    if (!rest.isEmpty())
        for (const QByteArray& argument : rest.split('\0'))
            arguments << QString::fromUtf8(argument)
                             .replace(u'/', u'_')
                             .replace(QStringLiteral(".."), QStringLiteral("__"));
    const CliParse parse =
        ParseCommandLine(arguments, kSettings, 4, data[0] & 1 ? QChar(u',') : QChar(u'.'));
    if (!parse.request) {
        if (parse.error.isEmpty())
            Fail("refused without a reason", arguments);
        return 0;
    }
    const CliRequest& request = *parse.request;
    const ConversionOptions& o = request.options;
    if (o.waitMs < 0 || o.waitMs > 60000 || o.chunkFrames < 0 || o.chunkFrames > MaxChunkFrames ||
        o.loopCount < 0 || o.volumePosition < 1 || o.volumePosition > 100 || request.jobs < 1)
        Fail("a whole number outside its range", arguments);
    for (const OutputFormatInfo& format : OutputFormats) {
        const int32_t quality = QualityOf(o.qualities, format.format);
        if (format.qualityLow < format.qualityHigh &&
            (quality < format.qualityLow || quality > format.qualityHigh))
            Fail("a quality outside its format's range", arguments);
    }
    return 0;
}
