// The message of the hand-over between starts, read as it comes off the
// socket: in any pieces, once, and never past its limit or its end.
#include <gtest/gtest.h>

#include <QtEndian>

#include "app/HandOverMessage.h"
#include "support/QtPrinters.h"

namespace {

using Status = HandOverReader::Status;

QByteArray Length(quint32 length) {
    QByteArray bytes(4, '\0');
    qToBigEndian(length, bytes.data());
    return bytes;
}

// Every list comes back whole from its message, given at once or a byte at a
// time, and not before its last byte.
TEST(HandOverMessage, ReadsBackEveryListInAnyPieces) {
    const QStringList lists[] = {
        {},
        {QString()},
        {QStringLiteral("/tunes/a.ptcop"), QString(), QStringLiteral("/曲/b 1.pttune")},
        {QStringLiteral("\ufeff/starts with a byte order mark.ptcop")},
    };
    for (const QStringList& paths : lists) {
        SCOPED_TRACE(paths.join(u'|').toStdString());
        const std::optional<QByteArray> message = HandOverMessage(paths);
        ASSERT_TRUE(message);
        HandOverReader whole;
        EXPECT_EQ(whole.Add(*message), Status::Complete);
        EXPECT_EQ(whole.Paths(), paths);

        HandOverReader bytes;
        for (qsizetype i = 0; i + 1 < message->size(); ++i)
            ASSERT_EQ(bytes.Add(message->sliced(i, 1)), Status::Incomplete) << i;
        EXPECT_EQ(bytes.Add(message->sliced(message->size() - 1)), Status::Complete);
        EXPECT_EQ(bytes.Paths(), paths);
    }
}

TEST(HandOverMessage, RefusesWhatNoStartSends) {
    const struct {
        const char* what;
        QByteArray bytes;
        Status status;
    } cases[] = {
        {"a length past the limit, refused before any text", Length(quint32(HandOverTextLimit) + 1),
         Status::Refused},
        {"the longest length, waited for", Length(quint32(HandOverTextLimit)), Status::Incomplete},
        {"the largest number", Length(0xffffffff), Status::Refused},
        {"a last path without its NUL", Length(2) + QByteArray("/a", 2), Status::Refused},
        {"a path that is not UTF-8", Length(3) + QByteArray("/\xff\0", 3), Status::Refused},
        {"a surrogate in UTF-8", Length(4) + QByteArray("\xed\xa0\x80\0", 4), Status::Refused},
        {"a byte after the end", Length(3) + QByteArray("/a\0!", 4), Status::Refused},
        {"a byte after an empty list", Length(0) + '!', Status::Refused},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        HandOverReader reader;
        EXPECT_EQ(reader.Add(c.bytes), c.status);
        EXPECT_TRUE(reader.Paths().isEmpty());
    }

    // A complete message takes nothing more; a refused one stays refused.
    HandOverReader reader;
    ASSERT_EQ(reader.Add(*HandOverMessage({QStringLiteral("/a")})), Status::Complete);
    EXPECT_EQ(reader.Add({}), Status::Complete);
    EXPECT_EQ(reader.Add("!"), Status::Refused);
    EXPECT_TRUE(reader.Paths().isEmpty());
    EXPECT_EQ(reader.Add(*HandOverMessage({})), Status::Refused);
}

// A command line longer than the limit is not sent: its start runs a window
// of its own.
TEST(HandOverMessage, NoMessagePastTheLimit) {
    EXPECT_FALSE(HandOverMessage({QString(HandOverTextLimit, u'a')}));
    EXPECT_TRUE(HandOverMessage({QString(HandOverTextLimit - 1, u'a')}));
}

} // namespace
