// Control characters of a path as the log and the messages show them: each
// as an escape, so that the path stays on its line; every other character as
// it is.
#include <gtest/gtest.h>

#include "common/Common.h"
#include "support/QtPrinters.h"

namespace {

TEST(EscapedControls, ControlCharactersBecomeEscapesAndNothingElseChanges) {
    struct Case {
        QString text;
        QString shown;
    };
    const Case cases[] = {
        {QStringLiteral("/曲/a b\\c.ptcop"), QStringLiteral("/曲/a b\\c.ptcop")},
        {QStringLiteral("a\nb\rc\td"), QStringLiteral("a\\nb\\rc\\td")},
        {QStringLiteral("\x01\x1b\x7f"), QStringLiteral("\\x01\\x1B\\x7F")},
        {QStringLiteral("\u0085\u009f"), QStringLiteral("\\u0085\\u009F")},
        {QStringLiteral("a\u2028b\u2029c"), QStringLiteral("a\\u2028b\\u2029c")},
        {QString(), QString()},
    };
    for (const Case& c : cases)
        EXPECT_EQ(EscapedControls(c.text), c.shown);
}

} // namespace
