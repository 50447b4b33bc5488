// Number texts: whole numbers with "$" and "0x" hexadecimal and the 32-bit
// range, decimals with either separator and an exponent, fixed writing with
// ties to even on the exact binary value.
#include <gtest/gtest.h>

#include <limits>

#include "common/NumberText.h"
#include "support/QtPrinters.h"

namespace {

TEST(NumberText, IntegerReading) {
    const struct {
        QString text;
        std::optional<std::int32_t> value;
    } cases[] = {
        {"0", 0},
        {"42", 42},
        {"   42", 42},
        {"+7", 7},
        {"-5", -5},
        {"007", 7},
        {"$1F", 31},
        {"$ff", 255},
        {"0x1f", 31},
        {"0X10", 16},
        {"-$10", -16},
        {"2147483647", 2147483647},
        {"-2147483648", std::numeric_limits<std::int32_t>::min()},
        {"$7FFFFFFF", 2147483647},
        {"-0x80000000", std::numeric_limits<std::int32_t>::min()},
        // Not numbers, or beyond the signed 32-bit range.
        {"", std::nullopt},
        {"   ", std::nullopt},
        {"abc", std::nullopt},
        {"12 ", std::nullopt},
        {"1 2", std::nullopt},
        {"1.5", std::nullopt},
        {"1e3", std::nullopt},
        {"+", std::nullopt},
        {"-", std::nullopt},
        {"$", std::nullopt},
        {"0x", std::nullopt},
        {"x10", std::nullopt},
        {"$G", std::nullopt},
        {"--1", std::nullopt},
        {"\t5", std::nullopt},
        {"１２", std::nullopt},
        {"2147483648", std::nullopt},
        {"-2147483649", std::nullopt},
        {"$80000000", std::nullopt},
        {"$FFFFFFFF", std::nullopt},
        {"99999999999999999999", std::nullopt},
    };
    for (const auto& c : cases)
        EXPECT_EQ(ParseInteger(c.text), c.value) << c.text.toStdString();
}

TEST(NumberText, DecimalReadingWithEitherSeparator) {
    const struct {
        QString text;
        QChar separator;
        std::optional<long double> value;
    } cases[] = {
        {"7.5", u'.', 7.5L},
        {"7,5", u',', 7.5L},
        {"  -3 ", u'.', -3.0L},
        {"+2", u'.', 2.0L},
        {".5", u'.', 0.5L},
        {"5,", u',', 5.0L},
        {"1e3", u'.', 1000.0L},
        {"2,5E-1", u',', 0.25L},
        {"0.01", u'.', 0.01L},
        {"1e-5000", u'.', 0.0L},
        // The other separator, thousands separators and anything else fail.
        {"7,5", u'.', std::nullopt},
        {"7.5", u',', std::nullopt},
        {"1,000.5", u'.', std::nullopt},
        {"", u'.', std::nullopt},
        {" ", u'.', std::nullopt},
        {".", u'.', std::nullopt},
        {"1.2.3", u'.', std::nullopt},
        {"1e", u'.', std::nullopt},
        {"1e+", u'.', std::nullopt},
        {"e5", u'.', std::nullopt},
        {"abc", u'.', std::nullopt},
        {"inf", u'.', std::nullopt},
        {"nan", u'.', std::nullopt},
        {"0x10", u'.', std::nullopt},
        {"1e5000", u'.', std::nullopt},
    };
    for (const auto& c : cases)
        EXPECT_EQ(ParseDecimal(c.text, c.separator), c.value)
            << c.text.toStdString() << " with " << QString(c.separator).toStdString();
}

TEST(NumberText, FixedWriting) {
    const struct {
        long double value;
        int decimals;
        QChar separator;
        QString text;
    } cases[] = {
        {7.5L, 2, u'.', "7.50"},
        {7.5L, 2, u',', "7,50"},
        {-3.0L, 2, u'.', "-3.00"},
        {0.01L, 2, u'.', "0.01"},
        {1234567.891L, 2, u'.', "1234567.89"},
        // Exact ties go to the even digit.
        {0.125L, 2, u'.', "0.12"},
        {0.375L, 2, u'.', "0.38"},
        {2.5L, 0, u'.', "2"},
        // The stored value decides: the double nearest to 1.005 lies below it.
        {static_cast<long double>(1.005), 2, u'.', "1.00"},
        // No minus sign on a zero.
        {-0.001L, 2, u'.', "0.00"},
        {-0.0L, 2, u',', "0,00"},
        // The buffer estimate's one decimal.
        {8820 / 1024.0L, 1, u'.', "8.6"},
        {44100 / 1024.0L, 1, u',', "43,1"},
        {176400 / 1024.0L, 1, u'.', "172.3"},
    };
    for (const auto& c : cases)
        EXPECT_EQ(FormatFixed(c.value, c.decimals, c.separator), c.text) << c.text.toStdString();
    EXPECT_EQ(FormatFixed2(0.125L, u','), QStringLiteral("0,12"));
}

// Every extended value can be written, and the text reads back to the value
// rounded to two decimals.
TEST(NumberText, WritingTheLargestValueAndReadingBack) {
    const QString largest = FormatFixed2(std::numeric_limits<long double>::max(), u'.');
    EXPECT_EQ(largest.size(), 4933 + 3);
    EXPECT_EQ(ParseDecimal(largest, u'.'), std::numeric_limits<long double>::max());
    EXPECT_EQ(ParseDecimal(FormatFixed2(12.345678L, u','), u','), 12.35L);
}

// The settings file's decimals and the tempo of the properties view: 15
// significant digits of the exact value, fixed from 1e-4 up to 15 integer
// digits, scientific beyond.
TEST(NumberText, GeneralWriting) {
    const float inf = std::numeric_limits<float>::infinity();
    const struct {
        long double value;
        QChar separator;
        const char* text;
    } cases[] = {
        {0.01L, u'.', "0.01"},
        {0.01, u'.', "0.01"},
        {30, u'.', "30"},
        {12.75L, u',', "12,75"},
        {1.0L / 3, u'.', "0.333333333333333"},
        {2.0L / 3, u'.', "0.666666666666667"},
        {0.1 + 0.2, u'.', "0.3"},
        {9.9999999999999999L, u'.', "10"},
        {999999999999999.9L, u'.', "1E15"},
        {123456789012345.0L, u'.', "123456789012345"},
        {1234567890123456.0L, u'.', "1.23456789012346E15"},
        {1e20L, u'.', "1E20"},
        {0.0001L, u'.', "0.0001"},
        {0.00001L, u'.', "1E-5"},
        {-0.0000015L, u',', "-1,5E-6"},
        {std::numeric_limits<long double>::denorm_min(), u'.', "3.64519953188247E-4951"},
        // Floats as the properties view shows a tempo.
        {120.0f, u'.', "120"},
        {133.3f, u'.', "133.300003051758"},
        {133.3f, u',', "133,300003051758"},
        {0.0f, u'.', "0"},
        {-0.0f, u'.', "0"},
        {-1.5f, u'.', "-1.5"},
        {0.5f, u',', "0,5"},
        {0.001f, u'.', "0.00100000004749745"},
        {100000000376832.0f, u'.', "100000000376832"},
        {1e15f, u'.', "999999986991104"},
        {1125899906842624.0f * 2, u'.', "2.25179981368525E15"},
        {-3e20f, u'.', "-3.00000006012263E20"},
        {0.0001f, u'.', "9.99999974737875E-5"},
        {0.00025f, u'.', "0.000250000011874363"},
        {1.0f / 32768 + 1.0f, u'.', "1.00003051757813"}, // a tie rounds away from zero
        {std::numeric_limits<float>::denorm_min(), u',', "1,40129846432482E-45"},
        {inf, u'.', "INF"},
        {-inf, u'.', "-INF"},
        {std::numeric_limits<float>::quiet_NaN(), u'.', "NAN"},
    };
    for (const auto& c : cases)
        EXPECT_EQ(FormatGeneral(c.value, c.separator), QString::fromLatin1(c.text)) << c.text;
}

} // namespace
