// The reading rule of text: UTF-8 when the bytes are valid UTF-8, otherwise
// the Japanese Windows code page.
#include <gtest/gtest.h>

#include "common/TextLines.h"
#include "support/QtPrinters.h"

namespace {

// Runs each row's bytes through the decoder and compares the text, naming the row on failure; the
// rows cover both encodings and the borders between them.
TEST(DecodeText, ValidUtf8IsUtf8AndAnythingElseIsCp932) {
    struct Case {
        const char* what;
        QByteArray bytes;
        QString text;
    };
    // The cut-short row shows the choice being made for the whole text: e6 9b lacks the third byte
    // UTF-8 needs, so both bytes are read again as one double-byte character.
    const Case cases[] = {
        {"ASCII", "/a.ptcop", QStringLiteral("/a.ptcop")},
        {"UTF-8", "/\xe6\x9b\xb2.ptcop", QStringLiteral("/曲.ptcop")},
        {"UTF-8 with a byte-order mark", "\xef\xbb\xbf/\xe6\x9b\xb2", QStringLiteral("/曲")},
        {"a byte-order mark alone", "\xef\xbb\xbf", QString()},
        {"empty", "", QString()},
        {"Shift_JIS", "\x95\x5c\x8c\xbb 1.pttune", QStringLiteral("表現 1.pttune")},
        {"half-width katakana", "\xb6\xc5", QStringLiteral("ｶﾅ")},
        {"CP932 extensions: circled digit, wave dash, NEC row 13", "\x87\x40\x81\x60\xed\x40",
         QStringLiteral("①～纊")},
        {"a UTF-8 sequence cut short", "\xe6\x9b", QStringLiteral("譖")},
        {"an overlong UTF-8 form", "\xc0\xaf", QStringLiteral("ﾀｯ")},
    };
    for (const Case& c : cases)
        EXPECT_EQ(DecodeText(c.bytes), c.text) << c.what;
}

} // namespace
