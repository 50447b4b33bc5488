// The number texts of the settings file and the option fields, and the
// settings store's readers over them, with either decimal separator:
//
// - a whole number that reads, written in decimal, reads back the same;
// - a decimal that reads, written by FormatGeneral, reads back to its 15
//   digits, and written with two decimals, to the nearest hundredth;
// - the text as the value of every key of a section and of [Main]: what the
//   store reads, saved into another section, reads back the same (decimals
//   to the 15 digits and the range of the doubles the file keeps), and saved
//   once more, is written the same.
//
// The input: the first bit of the first byte chooses the separator; the rest
// is the text, UTF-8.
#include <QByteArray>
#include <QFile>
#include <QString>
#include <QTemporaryDir>
#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <limits>
#include <variant>

#include "common/NumberText.h"
#include "settings/ColorText.h"
#include "settings/OptionTable.h"
#include "settings/Settings.h"

namespace {

QString IniPath;

void Fail(const char* what, const QString& text) {
    std::fprintf(stderr, "%s: \"%s\"\n", what, text.toUtf8().constData());
    std::abort();
}

bool Near(long double a, long double b, long double relative, long double absolute) {
    return std::fabs(a - b) <= relative * std::fabs(a) + absolute;
}

void CheckNumbers(const QString& text, QChar separator) {
    if (const auto value = ParseInteger(text);
        value && ParseInteger(QString::number(*value)) != value)
        Fail("a whole number does not read back", text);
    ColorFromText(text);
    const auto value = ParseDecimal(text, separator);
    if (!value)
        return;
    const auto general = ParseDecimal(FormatGeneral(*value, separator), separator);
    if (!general || !Near(*value, *general, 1e-14L, 0))
        Fail("FormatGeneral does not read back", text);
    if (std::fabs(*value) < 1e15L) {
        const auto fixed = ParseDecimal(FormatFixed2(*value, separator), separator);
        if (!fixed || !Near(*value, *fixed, 1e-17L, 0.005L))
            Fail("FormatFixed2 does not read back", text);
    }
}

// The keys of a section's rows and of [Main], each holding `value`.
QByteArray SettingsFile(const QByteArray& value) {
    QByteArray file = "[Main]\r\n";
    for (const char* key :
         {"IniVersion", "FontName", "FontSize", "AutoLoadSection", "ForDebug", "CompactMode"})
        file += QByteArray(key) + '=' + value + "\r\n";
    file += "[Build0]\r\n";
    for (const OptionRow& row : SectionOptionRows())
        file += QByteArray(row.key) + '=' + value + "\r\n";
    for (const char* key : {"ForeColor", "BackColor"})
        file += QByteArray(key) + '=' + value + "\r\n";
    return file;
}

QByteArray FileBytes() {
    QFile file(IniPath);
    if (!file.open(QIODevice::ReadOnly))
        std::abort();
    return file.readAll();
}

void CheckStore(const QByteArray& value, QChar separator) {
    {
        QFile file(IniPath);
        if (!file.open(QIODevice::WriteOnly | QIODevice::Truncate))
            std::abort();
        file.write(SettingsFile(value));
    }
    const QString text = QString::fromUtf8(value);
    TSettings first(IniPath, separator);
    first.LoadMain();
    first.LoadSection(0);
    QString message;
    if (!first.SaveSection(1, message))
        Fail("the section was not saved", message);
    TSettings second(IniPath, separator);
    if (!second.LoadSection(1))
        Fail("the saved section is missing", text);
    for (const OptionRow& row : SectionOptionRows()) {
        const OptionValue a = ValueOf(first, row);
        const OptionValue b = ValueOf(second, row);
        const long double largest = std::numeric_limits<double>::max();
        const bool same = std::holds_alternative<long double>(a)
                              ? Near(std::clamp(std::get<long double>(a), -largest, largest),
                                     std::get<long double>(b), 1e-14L, 1e-300L)
                              : a == b;
        if (!same)
            Fail(row.key, text);
    }
    const QByteArray saved = FileBytes();
    if (!second.SaveSection(1, message) || FileBytes() != saved)
        Fail("saved again differently", text);
}

} // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
    static QTemporaryDir folder;
    if (!folder.isValid())
        std::abort();
    IniPath = folder.filePath(QStringLiteral("puchiporo.ini"));
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    if (size < 1)
        return 0;
    const QChar separator = data[0] & 1 ? QChar(u',') : QChar(u'.');
    const QByteArray value(reinterpret_cast<const char*>(data + 1), qsizetype(size - 1));
    CheckNumbers(QString::fromUtf8(value), separator);
    CheckStore(value, separator);
    return 0;
}
