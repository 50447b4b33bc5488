/*
 * Turns the bytes of a settings file into sections of lines, answers lookups on them and turns
 * them back into bytes. Parse trims names and values once, so that the lookups need not trim
 * again. Reading, writing and the existence test all go through FindSection, which searches from
 * the end, so they agree on which of several like-named sections counts. A line carries bytes of
 * its own only when its text could not be decoded, and Serialize prefers those bytes to the text.
 */
#include "settings/IniFile.h"

#include <QStringBuilder>

#include "common/TextLines.h"

namespace {

// Blanks and control characters at either end go, as the file's readers have
// always trimmed them.
QStringView Trimmed(QStringView text) {
    qsizetype begin = 0;
    qsizetype end = text.size();
    while (begin < end && text[begin].unicode() <= u' ')
        ++begin;
    while (end > begin && text[end - 1].unicode() <= u' ')
        --end;
    return text.sliced(begin, end - begin);
}

bool SameName(const QString& a, const QString& b) {
    return a.compare(b, Qt::CaseInsensitive) == 0;
}

// The key of a "key=value" line, or nothing for a line without "=".
std::optional<QString> KeyOf(const QString& line) {
    const qsizetype equals = line.indexOf(u'=');
    if (equals < 0)
        return std::nullopt;
    return line.left(equals);
}

} // namespace

IniFile IniFile::Parse(const QByteArray& bytes) {
    IniFile file;
    Section* current = nullptr;
    for (const DecodedLine& decoded : DecodeLinesKeepingBytes(bytes)) {
        const QStringView line = Trimmed(decoded.text);
        if (line.isEmpty() || line.startsWith(u';'))
            continue;
        if (line.startsWith(u'[') && line.endsWith(u']') && line.size() >= 2) {
            file.Sections.push_back({Trimmed(line.sliced(1, line.size() - 2)).toString(), {}});
            // Taken anew after every push_back, since a growing vector moves its sections and
            // leaves older pointers dangling.
            current = &file.Sections.back();
            continue;
        }
        if (!current)
            continue;
        const qsizetype equals = line.indexOf(u'=');
        // The first "=" divides the line, so "a = b = c" is kept as "a=b = c".
        current->lines.push_back(
            {equals < 0 ? line.toString()
                        : Trimmed(line.first(equals)) % u'=' % Trimmed(line.sliced(equals + 1)),
             decoded.undecodedBytes});
    }
    return file;
}

QByteArray IniFile::Serialize() const {
    QByteArray bytes;
    for (const Section& section : Sections) {
        bytes += FormatCrLfLines({u'[' + section.name + u']'});
        for (const Line& line : section.lines)
            bytes += line.bytes.isEmpty() ? FormatCrLfLines({line.text}) : line.bytes + "\r\n";
        bytes += "\r\n";
    }
    return bytes;
}

const IniFile::Section* IniFile::FindSection(const QString& name) const {
    for (auto it = Sections.rbegin(); it != Sections.rend(); ++it)
        if (SameName(it->name, name))
            return &*it;
    return nullptr;
}

IniFile::Section* IniFile::FindSection(const QString& name) {
    return const_cast<Section*>(std::as_const(*this).FindSection(name));
}

bool IniFile::SectionExists(const QString& section) const {
    const Section* found = FindSection(section);
    // Only the last section of that name is looked at: a bare repeat of the header hides an
    // earlier section that has lines.
    return found && !found->lines.empty();
}

std::optional<QString> IniFile::ReadValue(const QString& section, const QString& key) const {
    const Section* found = FindSection(section);
    if (!found)
        return std::nullopt;
    // A line without "=" never matches. "key=" gives an empty string, which differs from the
    // nothing of a missing key.
    for (auto it = found->lines.crbegin(); it != found->lines.crend(); ++it)
        if (const auto lineKey = KeyOf(it->text); lineKey && SameName(*lineKey, key))
            return it->text.mid(lineKey->size() + 1);
    return std::nullopt;
}

void IniFile::WriteValue(const QString& section, const QString& key, const QString& value) {
    Section* found = FindSection(section);
    if (!found) {
        Sections.push_back({section, {}});
        found = &Sections.back();
    }
    // The empty bytes make Serialize write the text, even where the replaced line had undecoded
    // bytes.
    const Line line{key + u'=' + value, {}};
    for (auto it = found->lines.rbegin(); it != found->lines.rend(); ++it) {
        if (const auto lineKey = KeyOf(it->text); lineKey && SameName(*lineKey, key)) {
            *it = line;
            return;
        }
    }
    found->lines.push_back(line);
}
