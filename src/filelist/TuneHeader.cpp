#include "filelist/TuneHeader.h"

#include <QFile>
#include <QtEndian>
#include <algorithm>
#include <array>
#include <bit>
#include <cerrno>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <fcntl.h>
#include <memory>
#include <sys/stat.h>
#include <unistd.h>

#include "common/Common.h"
#include "common/TextLines.h"

namespace {

// Layouts that carry nothing the view reads beyond the tag.
constexpr std::array<const char*, 4> OldTags = {"PTCOLLAGE-050227", "PTTUNE--20050227",
                                                "PTCOLLAGE-050608", "PTTUNE--20050608"};

// The bytes of a fixed-size text field up to its first NUL.
QByteArray FieldText(const QByteArray& header, int offset, int size) {
    const QByteArray field = header.mid(offset, size);
    const qsizetype nul = field.indexOf('\0');
    return nul < 0 ? field : field.left(nul);
}

std::uint32_t U32(const QByteArray& header, int offset) {
    return qFromLittleEndian<quint32>(header.constData() + offset);
}

} // namespace

// Opening without blocking returns at once where a plain open of a FIFO waits
// for a writer; only then is the kind of file known.
std::optional<QByteArray> ReadTuneHeaderBytes(const QString& path) {
    const int fd = ::open(QFile::encodeName(path).constData(), O_RDONLY | O_NONBLOCK | O_CLOEXEC);
    if (fd < 0)
        return std::nullopt;
    const std::unique_ptr<const int, void (*)(const int*)> closer(
        &fd, [](const int* f) { ::close(*f); });
    struct stat info;
    if (::fstat(fd, &info) != 0 || !S_ISREG(info.st_mode))
        return std::nullopt;
    QByteArray bytes(TuneHeaderSize, '\0');
    qsizetype filled = 0;
    while (filled < bytes.size()) {
        const ssize_t got = ::read(fd, bytes.data() + filled, size_t(bytes.size() - filled));
        if (got == 0)
            break;
        if (got < 0 && errno != EINTR)
            return std::nullopt;
        filled += std::max<ssize_t>(got, 0);
    }
    bytes.truncate(filled);
    return bytes;
}

TuneHeader ReadTuneHeader(const QByteArray& bytes) {
    QByteArray header = bytes.left(TuneHeaderSize);
    header.append(QByteArray(TuneHeaderSize - header.size(), '\0'));

    TuneHeader result;
    const QByteArray tag = FieldText(header, 0, 16);
    result.tag = DecodeText(tag);
    result.oldLayout =
        std::any_of(OldTags.begin(), OldTags.end(), [&](const char* old) { return tag == old; });
    if (result.oldLayout)
        return result;
    result.version = U32(header, 16);
    result.master = FieldText(header, 20, 8) == "MasterV5" && U32(header, 28) == 15;
    if (!result.master)
        return result;
    result.resolution = qFromLittleEndian<quint16>(header.constData() + 32);
    result.beats = static_cast<std::uint8_t>(header.at(34));
    result.tempo = std::bit_cast<float>(U32(header, 35));
    result.repeat = U32(header, 39);
    result.last = U32(header, 43);
    return result;
}

QString FormatTempo(float value, const QString& decimalSeparator) {
    if (std::isnan(value))
        return QStringLiteral("NAN");
    if (std::isinf(value))
        return value < 0 ? QStringLiteral("-INF") : QStringLiteral("INF");
    if (value == 0)
        return QStringLiteral("0");

    // Every float has at most 112 significant decimal digits, so this prints
    // its exact value: "d.ddd...e±x".
    char exact[160];
    std::snprintf(exact, sizeof exact, "%.120e", std::fabs(static_cast<double>(value)));
    const char* mark = std::strchr(exact, 'e');
    const int exponent = std::atoi(mark + 1);
    std::array<int, 15> digits{};
    digits[0] = exact[0] - '0';
    for (int i = 1; i < 15; ++i)
        digits[i] = exact[i + 1] - '0';
    // Rounding never carries past the first digit: no float other than a
    // power of ten itself lies within 5e-15 of one.
    if (exact[16] >= '5') {
        int i = 14;
        for (; digits[i] == 9; --i)
            digits[i] = 0;
        ++digits[i];
    }
    int used = 15;
    while (used > 1 && digits[used - 1] == 0)
        --used;

    QString text = value < 0 ? QStringLiteral("-") : QString();
    const auto appendDigits = [&](int from, int to) {
        for (int i = from; i < to; ++i)
            text += QChar(u'0' + (i < used ? digits[i] : 0));
    };
    if (exponent >= 15 || exponent < -4) {
        appendDigits(0, 1);
        if (used > 1) {
            text += decimalSeparator;
            appendDigits(1, used);
        }
        text += QChar(u'E') + QString::number(exponent);
    } else if (exponent >= 0) {
        appendDigits(0, exponent + 1);
        if (used > exponent + 1) {
            text += decimalSeparator;
            appendDigits(exponent + 1, used);
        }
    } else {
        text += QStringLiteral("0") + decimalSeparator + QString(-exponent - 1, u'0');
        appendDigits(0, used);
    }
    return text;
}

QString TunePropertiesText(const QString& path, const TuneHeader& header,
                           const QString& decimalSeparator) {
    QString details;
    if (!header.oldLayout) {
        details += QStringLiteral("\r\nピストンコラージュのバージョン: ") +
                   QString::number(header.version);
        if (header.master) {
            details += QStringLiteral("\r\n分解能: ") + QString::number(header.resolution) +
                       QStringLiteral("クロック");
            details += QStringLiteral("\r\n拍子: ") + QString::number(header.beats) +
                       QStringLiteral("拍子");
            details += QStringLiteral("\r\nBPM: ") + FormatTempo(header.tempo, decimalSeparator);
            details += QStringLiteral("\r\nREPEAT: ") + QString::number(header.repeat);
            details += QStringLiteral("\r\nLAST: ") + QString::number(header.last);
        }
    }
    return QStringLiteral("ファイル名: ") + FileNamePart(path) +
           QStringLiteral("\r\nヘッダバージョン: ") + header.tag + QStringLiteral("\r\n") +
           details + QStringLiteral("\r\n以上です。");
}
