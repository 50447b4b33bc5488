// The message in which a start hands its files to the open window: the
// length of its text as four bytes, most significant first, then the text,
// each path in UTF-8 and ended by a NUL (no path holds one; an empty argument
// is an empty entry). QtCore only, so that it can be fuzzed on its own.
#pragma once

#include <QByteArray>
#include <QByteArrayView>
#include <QStringList>
#include <optional>

// The longest text a message may carry: sixteen times the arguments and
// environment that Linux lets a command line have by default (2 MiB), room
// for every argument made absolute. A start with more runs its own window.
inline constexpr qsizetype HandOverTextLimit = 32 * 1024 * 1024;

// The message for `paths`; none when its text would pass the limit.
std::optional<QByteArray> HandOverMessage(const QStringList& paths);

// Reads one message from the bytes of a connection as they come: keeps them
// until the whole message is there and decodes it once.
class HandOverReader {
public:
    enum class Status { Incomplete, Complete, Refused };

    // Takes the next bytes. Refused, for good: a length past the limit (as
    // soon as the length is there), a text that is not UTF-8 or whose last
    // path has no NUL, or any byte after the message's end.
    Status Add(QByteArrayView bytes);

    // The paths of a complete message; none otherwise.
    const QStringList& Paths() const { return Result; }

private:
    Status Decode();

    QByteArray Bytes;
    qsizetype Length = -1; // of the text, once its four bytes are there
    Status State = Status::Incomplete;
    QStringList Result;
};
