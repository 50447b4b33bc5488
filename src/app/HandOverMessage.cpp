#include "app/HandOverMessage.h"

#include <QStringDecoder>
#include <QtEndian>
#include <algorithm>

namespace {

constexpr qsizetype kLengthBytes = 4;

} // namespace

std::optional<QByteArray> HandOverMessage(const QStringList& paths) {
    QByteArray text;
    for (const QString& path : paths) {
        text += path.toUtf8();
        text += '\0';
        if (text.size() > HandOverTextLimit)
            return std::nullopt;
    }
    QByteArray message(kLengthBytes, '\0');
    qToBigEndian(quint32(text.size()), message.data());
    return message + text;
}

HandOverReader::Status HandOverReader::Add(QByteArrayView bytes) {
    if (State != Status::Incomplete) {
        if (!bytes.isEmpty()) {
            State = Status::Refused;
            Result.clear(); // a refused message has no paths
        }
        return State;
    }
    // No more than the message's end is kept: what is beyond refuses it.
    const qsizetype wanted = (Length < 0 ? kLengthBytes : kLengthBytes + Length) - Bytes.size();
    Bytes += bytes.first(std::min(wanted, bytes.size()));
    const bool beyond = bytes.size() > wanted;
    if (Length < 0 && Bytes.size() == kLengthBytes) {
        const quint32 length = qFromBigEndian<quint32>(Bytes.constData());
        if (length > quint32(HandOverTextLimit))
            return State = Status::Refused;
        Length = qsizetype(length);
        // The rest of these bytes belongs to the text.
        return beyond ? Add(bytes.sliced(wanted)) : Add({});
    }
    if (beyond)
        return State = Status::Refused;
    if (Length >= 0 && Bytes.size() == kLengthBytes + Length)
        return State = Decode();
    return State;
}

HandOverReader::Status HandOverReader::Decode() {
    const QByteArrayView text = QByteArrayView(Bytes).sliced(kLengthBytes);
    if (!text.isEmpty() && !text.endsWith('\0'))
        return Status::Refused;
    // A path may begin with a byte order mark: it is kept as any character.
    QStringDecoder utf8(QStringDecoder::Utf8,
                        QStringDecoder::Flag::Stateless | QStringDecoder::Flag::ConvertInitialBom);
    const QString decoded = utf8(text);
    if (utf8.hasError())
        return Status::Refused;
    Bytes.clear();
    if (!decoded.isEmpty()) {
        Result = decoded.split(QChar(u'\0'));
        Result.removeLast(); // after the last NUL
    }
    return Status::Complete;
}
