/*
 * Reads and writes number texts whose decimal separator the caller chooses. The readers walk the
 * text themselves and refuse it at the first character that does not fit, so a failed read is no
 * value rather than 0. ParseDecimal rebuilds the number with a "." and leaves only the conversion
 * to the C library. The writers get plain digits first and put the caller's separator in
 * afterwards.
 */
#include "common/NumberText.h"

#include <QLocale>
#include <algorithm>
#include <array>
#include <charconv>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <locale.h>
#include <string>
#include <vector>

bool IsAsciiDigit(QChar c) {
    return c >= u'0' && c <= u'9';
}

int HexDigitValue(QChar c) {
    if (IsAsciiDigit(c))
        return c.unicode() - u'0';
    if (c >= u'a' && c <= u'f')
        return c.unicode() - u'a' + 10;
    if (c >= u'A' && c <= u'F')
        return c.unicode() - u'A' + 10;
    return -1;
}

namespace {

// strtold in the "C" locale, whatever the process locale says.
long double StrtoldC(const char* text, char** end) {
    // Made once, on the first call, and kept for the life of the process. Plain strtold would
    // expect the decimal point of the process locale and could stop at the ".".
    static const locale_t cLocale = newlocale(LC_ALL_MASK, "C", nullptr);
    return strtold_l(text, end, cLocale);
}

} // namespace

QChar SystemDecimalSeparator() {
    const QString point = QLocale().decimalPoint();
    return point.isEmpty() ? QChar(u'.') : point.front();
}

std::optional<std::int32_t> ParseInteger(const QString& text) {
    qsizetype i = 0;
    const qsizetype n = text.size();
    while (i < n && text[i] == u' ')
        ++i;
    bool negative = false;
    if (i < n && (text[i] == u'+' || text[i] == u'-')) {
        negative = text[i] == u'-';
        ++i;
    }
    int base = 10;
    if (i < n && text[i] == u'$') {
        base = 16;
        ++i;
    } else if (i + 1 < n && text[i] == u'0' && (text[i + 1] == u'x' || text[i + 1] == u'X')) {
        base = 16;
        i += 2;
    }
    // Catches empty text and blanks, and also a sign or a hexadecimal prefix with no digit after
    // it, such as "-" or "0x".
    if (i == n)
        return std::nullopt;
    // The magnitude of the most negative value; anything above it is out of
    // range whatever the sign.
    constexpr std::int64_t limit = std::int64_t{1} << 31;
    std::int64_t magnitude = 0;
    for (; i < n; ++i) {
        const int digit = base == 16 ? HexDigitValue(text[i])
                                     : (IsAsciiDigit(text[i]) ? text[i].unicode() - u'0' : -1);
        if (digit < 0)
            return std::nullopt;
        magnitude = magnitude * base + digit;
        // Checking after each digit keeps the magnitude at 2^31 or less before the next
        // multiplication, so the 64-bit value cannot overflow however long the text is.
        if (magnitude > limit)
            return std::nullopt;
    }
    if (negative)
        return static_cast<std::int32_t>(-magnitude);
    // 2147483648 is allowed only with a minus sign, which has returned by now.
    if (magnitude == limit)
        return std::nullopt;
    return static_cast<std::int32_t>(magnitude);
}

std::optional<long double> ParseDecimal(const QString& text, QChar separator) {
    qsizetype begin = 0;
    qsizetype end = text.size();
    while (begin < end && text[begin] == u' ')
        ++begin;
    while (end > begin && text[end - 1] == u' ')
        --end;

    // Checks the form and builds the same number in the "C" notation.
    std::string ascii;
    qsizetype i = begin;
    if (i < end && (text[i] == u'+' || text[i] == u'-'))
        ascii += static_cast<char>(text[i++].unicode());
    int digits = 0;
    bool separatorSeen = false;
    // Stops at the first character that is neither a digit nor the first separator. With "," as
    // the separator, "1.5" stops at the "." and is refused below because text is left over.
    for (; i < end; ++i) {
        if (IsAsciiDigit(text[i])) {
            ascii += static_cast<char>(text[i].unicode());
            ++digits;
        } else if (text[i] == separator && !separatorSeen) {
            ascii += '.';
            separatorSeen = true;
        } else {
            break;
        }
    }
    if (digits == 0)
        return std::nullopt;
    if (i < end && (text[i] == u'e' || text[i] == u'E')) {
        ascii += 'e';
        ++i;
        if (i < end && (text[i] == u'+' || text[i] == u'-'))
            ascii += static_cast<char>(text[i++].unicode());
        int exponentDigits = 0;
        for (; i < end && IsAsciiDigit(text[i]); ++i, ++exponentDigits)
            ascii += static_cast<char>(text[i].unicode());
        if (exponentDigits == 0)
            return std::nullopt;
    }
    if (i != end)
        return std::nullopt;

    const long double value = StrtoldC(ascii.c_str(), nullptr);
    // A number too large for the type comes back from strtold as infinity.
    if (std::isinf(value))
        return std::nullopt;
    return value;
}

QString FormatFixed(long double value, int decimals, QChar separator) {
    // Room for the integer digits of the largest extended value.
    std::vector<char> buffer(4940 + static_cast<std::size_t>(decimals) + 4);
    const auto result = std::to_chars(buffer.data(), buffer.data() + buffer.size(), value,
                                      std::chars_format::fixed, decimals);
    QString text = QString::fromLatin1(buffer.data(), result.ptr - buffer.data());
    // The test for a negative zero such as "-0.00" looks for ".", so it must run before the
    // separator is replaced.
    if (text.startsWith(u'-') &&
        std::all_of(text.cbegin() + 1, text.cend(), [](QChar c) { return c == u'0' || c == u'.'; }))
        text.remove(0, 1);
    text.replace(u'.', separator);
    return text;
}

QString FormatGeneral(long double value, QChar separator) {
    if (std::isnan(value))
        return QStringLiteral("NAN");
    if (std::isinf(value))
        return value < 0 ? QStringLiteral("-INF") : QStringLiteral("INF");
    if (value == 0)
        return QStringLiteral("0");

    // The exact decimal value, "d.ddd...e±x": a binary fraction of k bits
    // after the point has at most k decimal places, and the 64-bit mantissa
    // adds at most 20 digits before them.
    int binaryExponent = 0;
    std::frexp(value, &binaryExponent);
    const int precision = 24 + std::max(0, 64 - binaryExponent);
    std::vector<char> exact(static_cast<std::size_t>(precision) + 16);
    // The absolute value keeps a sign out of the buffer: index 0 is the first digit, index 1 the
    // point, and digit i after that stands at i + 1.
    std::snprintf(exact.data(), exact.size(), "%.*Le", precision, std::fabs(value));
    const char* mark = std::strchr(exact.data(), 'e');
    int exponent = std::atoi(mark + 1);

    // Fifteen significant digits, a tie rounded away from zero.
    std::array<int, 15> digits{};
    digits[0] = exact[0] - '0';
    for (int i = 1; i < 15; ++i)
        digits[i] = exact[static_cast<std::size_t>(i) + 1] - '0';
    // Index 16 holds the sixteenth digit. The precision is at least 24, so it is always there, and
    // 5 or more rounds up.
    if (exact[16] >= '5') {
        int i = 14;
        for (; i >= 0 && digits[static_cast<std::size_t>(i)] == 9; --i)
            digits[static_cast<std::size_t>(i)] = 0;
        if (i >= 0) {
            ++digits[static_cast<std::size_t>(i)];
        } else {
            // All fifteen digits were 9 and are now 0, so the number becomes 1 with the next
            // exponent. This comes before the notation is chosen: 999999999999999.5 goes from
            // exponent 14 to 15 and is written "1E15".
            digits[0] = 1;
            ++exponent;
        }
    }
    int used = 15;
    // Drops trailing zeros but keeps at least one digit.
    while (used > 1 && digits[static_cast<std::size_t>(used) - 1] == 0)
        --used;

    QString text = value < 0 ? QStringLiteral("-") : QString();
    const auto appendDigits = [&](int from, int to) {
        // Positions past the used digits are written as 0, which restores the zeros of whole
        // numbers: 1200 has the digits 1 and 2 and exponent 3, so four positions give "1200".
        for (int i = from; i < to; ++i)
            text += QChar(u'0' + (i < used ? digits[static_cast<std::size_t>(i)] : 0));
    };
    if (exponent >= 15 || exponent < -4) {
        appendDigits(0, 1);
        if (used > 1) {
            text += separator;
            appendDigits(1, used);
        }
        text += QChar(u'E') + QString::number(exponent);
    } else if (exponent >= 0) {
        appendDigits(0, exponent + 1);
        if (used > exponent + 1) {
            text += separator;
            appendDigits(exponent + 1, used);
        }
    } else {
        // The exponent is -4 to -1 here, and one zero fewer than its size follows the separator:
        // 0.00015 has exponent -4, so "0.", three zeros and "15".
        text += QStringLiteral("0") + separator + QString(-exponent - 1, u'0');
        appendDigits(0, used);
    }
    return text;
}
