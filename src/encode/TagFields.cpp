#include "encode/TagFields.h"

#include <QtEndian>

#include "encode/ByteOrder.h"

namespace {

// `frames` at `from` frames a second, as frames at `to`, rounded up; exact
// when the rates are equal. A render holds at most 2^36 frames, so the
// product stays far inside 64 bits.
int64_t Rescaled(int64_t frames, int32_t from, int32_t to) {
    if (from == to)
        return frames;
    return (frames * to + from - 1) / from;
}

// The encoder libraries of Vorbis and Opus take the values as C strings: a
// value ends at its first NUL, in every header alike, so that the comments
// rewritten in place are the ones that the header holds.
QByteArray CommentValue(const QString& text) {
    return QByteArray(text.toUtf8().constData());
}

} // namespace

std::vector<std::pair<QByteArray, QByteArray>> CommentFields(const EncodeSettings& settings,
                                                             int32_t decodedRate) {
    std::vector<std::pair<QByteArray, QByteArray>> fields;
    if (settings.loop) {
        const int32_t rate = settings.pcm.sampleRate;
        const int64_t start = Rescaled(settings.loop->start, rate, decodedRate);
        const int64_t end =
            Rescaled(settings.loop->start + settings.loop->length, rate, decodedRate);
        const auto number = [&settings](int64_t value) {
            const QByteArray digits = QByteArray::number(value);
            return settings.loopAtEnd ? digits.rightJustified(20, '0') : digits;
        };
        fields.emplace_back("LOOPSTART", number(start));
        fields.emplace_back("LOOPLENGTH", number(end - start));
    }
    if (!settings.title.isEmpty())
        fields.emplace_back("TITLE", CommentValue(settings.title));
    if (!settings.encoder.isEmpty())
        fields.emplace_back("ENCODER", CommentValue(settings.encoder));
    return fields;
}

std::vector<QByteArray> CommentStrings(const EncodeSettings& settings, int32_t decodedRate) {
    std::vector<QByteArray> strings;
    for (const auto& [name, value] : CommentFields(settings, decodedRate))
        strings.push_back(name + '=' + value);
    return strings;
}

QByteArray WithComments(QByteArrayView list, const std::vector<QByteArray>& comments) {
    if (list.size() < 4 || qFromLittleEndian<quint32>(list.data()) > quint64(list.size() - 4))
        throw EncodeError("the comment list holds no vendor string");
    const QByteArrayView vendor = list.sliced(4, qFromLittleEndian<quint32>(list.data()));
    QByteArray result;
    AppendU32(result, static_cast<quint32>(vendor.size()));
    result += vendor;
    AppendU32(result, static_cast<quint32>(comments.size()));
    for (const QByteArray& comment : comments) {
        AppendU32(result, static_cast<quint32>(comment.size()));
        result += comment;
    }
    return result;
}
