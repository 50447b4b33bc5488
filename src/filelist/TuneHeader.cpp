/*
 * Reads the first bytes of a tune file and turns them into the text of a message.
 * ReadTuneHeaderBytes fetches the bytes, ReadTuneHeader decodes them at fixed offsets and
 * TunePropertiesText formats the result. The flags oldLayout and master record how far the
 * decoding got, and the text shows only the fields read up to there.
 */
#include "filelist/TuneHeader.h"

#include <QFile>
#include <QtEndian>
#include <algorithm>
#include <array>
#include <bit>

#include "common/Common.h"
#include "common/NumberText.h"
#include "common/RegularFile.h"
#include "common/TextLines.h"
#include "common/Translation.h"

namespace {

// Layouts that carry nothing the view reads beyond the tag.
constexpr std::array<const char*, 4> OldTags = {"PTCOLLAGE-050227", "PTTUNE--20050227",
                                                "PTCOLLAGE-050608", "PTTUNE--20050608"};

// The bytes of a fixed-size text field up to its first NUL.
QByteArray FieldText(const QByteArray& header, int offset, int size) {
    const QByteArray field = header.mid(offset, size);
    const qsizetype nul = field.indexOf('\0');
    // A field filled to its end has no NUL and is taken whole, as the eight letters of MasterV5
    // are.
    return nul < 0 ? field : field.left(nul);
}

// Checks no bounds, so the caller must hold four bytes from the offset on. The offset need not be
// aligned: 35, 39 and 43 are not.
std::uint32_t U32(const QByteArray& header, int offset) {
    return qFromLittleEndian<quint32>(header.constData() + offset);
}

} // namespace

std::optional<QByteArray> ReadTuneHeaderBytes(const QString& path) {
    QFile file;
    if (!OpenRegularFile(path, file))
        return std::nullopt;
    QByteArray bytes = file.read(TuneHeaderSize);
    // An empty result can mean an empty file or a failed read; only the error state tells them
    // apart.
    if (file.error() != QFileDevice::NoError)
        return std::nullopt;
    return bytes;
}

TuneHeader ReadTuneHeader(const QByteArray& bytes) {
    QByteArray header = bytes.left(TuneHeaderSize);
    // Zero padding keeps every fixed offset below in range. A 20-byte file still gives its
    // version, and then fails the test for the master block.
    header.append(QByteArray(TuneHeaderSize - header.size(), '\0'));

    TuneHeader result;
    const QByteArray tag = FieldText(header, 0, 16);
    result.tag = DecodeText(tag);
    result.oldLayout =
        std::any_of(OldTags.begin(), OldTags.end(), [&](const char* old) { return tag == old; });
    if (result.oldLayout)
        return result;
    result.version = U32(header, 16);
    // The 15 bytes are the fields below, 2 + 1 + 4 + 4 + 4, at offsets 32 to 46.
    result.master = FieldText(header, 20, 8) == "MasterV5" && U32(header, 28) == 15;
    if (!result.master)
        return result;
    result.resolution = qFromLittleEndian<quint16>(header.constData() + 32);
    result.beats = static_cast<std::uint8_t>(header.at(34));
    // The stored bits are reinterpreted, not converted: 0x42F00000 is a tempo of 120.
    result.tempo = std::bit_cast<float>(U32(header, 35));
    result.repeat = U32(header, 39);
    result.last = U32(header, 43);
    return result;
}

QString TunePropertiesText(const QString& path, const TuneHeader& header, QChar decimalSeparator) {
    // Each detail starts with its line end. After the tag's own line end, the first one makes the
    // empty line; without details, the line end before the closing line does.
    QString details;
    if (!header.oldLayout) {
        details +=
            QStringLiteral("\r\n") + Translate("TuneHeader", "ピストンコラージュのバージョン: %1")
                                         .arg(QString::number(header.version));
        if (header.master) {
            details += QStringLiteral("\r\n") + Translate("TuneHeader", "分解能: %1クロック")
                                                    .arg(QString::number(header.resolution));
            details += QStringLiteral("\r\n") +
                       Translate("TuneHeader", "拍子: %1拍子").arg(QString::number(header.beats));
            details += QStringLiteral("\r\nBPM: ") + FormatGeneral(header.tempo, decimalSeparator);
            details += QStringLiteral("\r\nREPEAT: ") + QString::number(header.repeat);
            details += QStringLiteral("\r\nLAST: ") + QString::number(header.last);
        }
    }
    // Each template gets its argument before the parts are joined, so a file name containing %1 is
    // not filled in by a later argument.
    return Translate("TuneHeader", "ファイル名: %1").arg(FileNamePart(path)) +
           QStringLiteral("\r\n") +
           Translate("TuneHeader", "ヘッダバージョン: %1").arg(header.tag) +
           QStringLiteral("\r\n") + details + QStringLiteral("\r\n") +
           Translate("TuneHeader", "以上です。");
}
