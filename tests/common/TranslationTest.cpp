// A translation's place markers filled by number: the values in any order,
// one left out, and a value's own "%2" kept as it is.
#include <QStringList>
#include <gtest/gtest.h>

#include "common/Translation.h"
#include "support/QtPrinters.h"

TEST(FilledText, PutsEachValueAtItsNumberInOnePass) {
    const QStringList values{QStringLiteral("a%2.wav"), QStringLiteral("b.ptcop")};
    const struct {
        const char* text;
        const char* filled;
    } cases[] = {
        {"「%1」に出力しました。", "「a%2.wav」に出力しました。"},
        {"Converted \"%2\" into \"%1\".", "Converted \"b.ptcop\" into \"a%2.wav\"."},
        {"%3 and 100% of %", "%3 and 100% of %"},
        {"%1%1", "a%2.wava%2.wav"},
    };
    for (const auto& c : cases)
        EXPECT_EQ(FilledText(QString::fromUtf8(c.text), values), QString::fromUtf8(c.filled))
            << c.text;
}
