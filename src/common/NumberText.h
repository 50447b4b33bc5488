// Number texts of the option fields, the settings file and the labels:
// reading and writing integers and decimals with a given decimal separator.
// Pure functions; the separator is passed in so that every caller (and every
// test) decides which one applies.
#pragma once

#include <QChar>
#include <QString>
#include <cstdint>
#include <optional>

// Whether `c` is one of the ASCII digits 0 to 9.
bool IsAsciiDigit(QChar c);
// The value of an ASCII hexadecimal digit (either case); -1 for any other
// character.
int HexDigitValue(QChar c);

// The decimal separator of the user's locale (QLocale(): the system's unless
// the program set another default).
QChar SystemDecimalSeparator();

// Reads a whole number: optional leading blanks, an optional sign, then
// decimal digits, or hexadecimal digits after "$", "0x" or "0X". Nothing may
// follow. Empty text, any other text and values outside the signed 32-bit
// range give no value; the option fields take that as 0.
std::optional<std::int32_t> ParseInteger(const QString& text);

// Reads a decimal number written with `separator`: blanks around it allowed,
// an optional sign, digits with at most one separator (at least one digit in
// all), then an optional exponent ("e" or "E", optional sign, digits). The
// value is the nearest extended-precision number. Empty text, any other text
// and values beyond the extended range give no value; values too small for
// it become 0 or a subnormal.
std::optional<long double> ParseDecimal(const QString& text, QChar separator);

// Writes a finite `value` in fixed notation with `decimals` digits after
// `separator`, without thousands separators. The exact binary value is
// rounded to the nearest such text, an exact tie to the even last digit
// (0.125 → "0.12", 0.375 → "0.38"). A result that rounds to zero has no minus
// sign ("-0.001" → "0.00").
QString FormatFixed(long double value, int decimals, QChar separator);

// Writes the exact value of `value` rounded to 15 significant digits (a tie
// away from zero), without trailing zeros, in fixed notation unless the
// magnitude is 1e15 or more or below 1e-4: then one digit, the separator, the
// rest and "E" with the exponent ("1.5E-5", "2E15"). Zero is "0"; NaN and the
// infinities print as "NAN", "INF" and "-INF". The settings file's decimals
// and the tempo of the properties view are written so.
QString FormatGeneral(long double value, QChar separator);

// The two-decimal form of the decimal option fields.
inline QString FormatFixed2(long double value, QChar separator) {
    return FormatFixed(value, 2, separator);
}

// The decimal texts that the user reads and types (the option fields, the
// calculator): written and read with the locale's separator, so that a text
// the program wrote always reads back.
inline QString FieldDecimalText(long double value) {
    return FormatFixed2(value, SystemDecimalSeparator());
}
inline std::optional<long double> ReadFieldDecimal(const QString& text) {
    return ParseDecimal(text, SystemDecimalSeparator());
}
