#include "common/TextLines.h"

#include <QFile>
#include <QSaveFile>
#include <QStringDecoder>
#include <QStringEncoder>
#include <cerrno>
#include <unistd.h>

#include "common/Common.h"

// Qt's decoders for other than the Unicode encodings come from ICU, which
// Debian's Qt is built with; "windows-31j" is ICU's name of CP932.
namespace {

// UTF-8 as it stands: a byte-order mark, which the callers drop where it
// may stand (at the start of a file), is a character like any other here.
QStringDecoder Utf8Decoder() {
    return QStringDecoder(QStringDecoder::Utf8, QStringDecoder::Flag::Stateless |
                                                    QStringDecoder::Flag::ConvertInitialBom);
}

// The rule of DecodeText without the byte-order mark, which only a file's
// first line can carry, and whether the encoding it chose read every byte.
QString DecodeTextExactly(QByteArrayView bytes, bool& exact) {
    QStringDecoder utf8 = Utf8Decoder();
    const QString text = utf8(bytes);
    exact = !utf8.hasError();
    if (exact)
        return text;
    QStringDecoder cp932("windows-31j", QStringDecoder::Flag::Stateless);
    const QString cp932Text = cp932(bytes);
    exact = !cp932.hasError();
    return cp932Text;
}

// Calls `line` with every line of `text`: lines end at CR, LF or CR LF, and
// a final line needs no line end.
template <typename View, typename Line> void ForEachLine(View text, Line line) {
    qsizetype start = 0;
    while (start < text.size()) {
        qsizetype end = start;
        while (end < text.size() && text[end] != u'\r' && text[end] != u'\n')
            ++end;
        line(text.sliced(start, end - start));
        if (end < text.size() && text[end] == u'\r')
            ++end;
        if (end < text.size() && text[end] == u'\n')
            ++end;
        start = end;
    }
}

} // namespace

QString DecodeText(QByteArrayView bytes) {
    bool exact = false;
    return DecodeTextExactly(bytes.startsWith("\xEF\xBB\xBF") ? bytes.sliced(3) : bytes, exact);
}

QStringList DecodeLines(QByteArrayView bytes) {
    QStringList lines;
    // Most files are UTF-8 throughout: then one decoding serves every line.
    QStringDecoder utf8 = Utf8Decoder();
    const QString whole = utf8(bytes.startsWith("\xEF\xBB\xBF") ? bytes.sliced(3) : bytes);
    if (!utf8.hasError()) {
        ForEachLine(QStringView(whole), [&](QStringView text) { lines.append(text.toString()); });
        return lines;
    }
    for (DecodedLine& line : DecodeLinesKeepingBytes(bytes))
        lines.append(std::move(line.text));
    return lines;
}

std::vector<DecodedLine> DecodeLinesKeepingBytes(QByteArrayView bytes) {
    if (bytes.startsWith("\xEF\xBB\xBF"))
        bytes = bytes.sliced(3);
    // CR and LF never stand inside a CP932 or UTF-8 character, so the bytes
    // split into lines before each is decoded.
    std::vector<DecodedLine> lines;
    ForEachLine(bytes, [&](QByteArrayView line) {
        bool exact = false;
        QString text = DecodeTextExactly(line, exact);
        lines.push_back({std::move(text), exact ? QByteArray() : line.toByteArray()});
    });
    return lines;
}

QByteArray FormatCrLfLines(const QStringList& lines) {
    QStringEncoder encode(QStringEncoder::Utf8);
    QByteArray bytes;
    for (const QString& line : lines) {
        bytes += encode(line);
        bytes += "\r\n";
    }
    return bytes;
}

bool WriteCrLfLines(const QString& path, const QStringList& lines, QString& error) {
    return WriteWholeFile(path, FormatCrLfLines(lines), error);
}

bool WriteWholeFile(const QString& path, const QByteArray& bytes, QString& error) {
    // The bytes go to a temporary file beside the target, which replaces the
    // old file only once it is complete: a full disk or a crash mid-write
    // leaves the old file as it was.
    // Unbuffered, so that a failed write (a full disk) shows at once: a
    // buffered one would only fail in commit(), which in Qt 6.4 then still
    // replaces the old file with the incomplete new one.
    QSaveFile file(path);
    if (!file.open(QIODevice::WriteOnly | QIODevice::Unbuffered)) {
        // For an existing file that cannot be written QSaveFile only says
        // so; the system's reason (a read-only file system, say) is more use.
        const QByteArray name = QFile::encodeName(path);
        error = ::access(name.constData(), W_OK) != 0 && errno != ENOENT ? SystemErrorText(errno)
                                                                         : file.errorString();
        return false;
    }
    if (file.write(bytes) != bytes.size()) {
        error = file.errorString();
        file.cancelWriting();
        return false;
    }
    if (!file.commit()) {
        error = file.errorString();
        return false;
    }
    return true;
}
