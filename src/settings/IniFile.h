// The settings file held whole in memory: sections of lines, read once and
// written back in one piece. Section and key names match without regard to
// letter case; where a name occurs twice, the last occurrence is the one read
// and written. Sections and their lines keep the order in which they first
// appeared; comments and blank lines are not kept. A line that neither UTF-8
// nor CP932 reads (one added by hand in Latin-1, say) is written back byte for
// byte, unless the program writes its key.
#pragma once

#include <QByteArray>
#include <QString>
#include <QStringList>
#include <optional>
#include <vector>

class IniFile {
public:
    // Reads the text of a settings file, each line decoded on its own (UTF-8,
    // or CP932 where a line is not UTF-8): every line trimmed; blank lines,
    // lines beginning with ";" and lines before the first "[section]" header
    // dropped; "key = value" kept as "key=value", other lines as they stand.
    static IniFile Parse(const QByteArray& bytes);

    // The file as it is written: each section's "[name]", its lines, then an
    // empty line, each line in UTF-8 (or its own bytes) followed by CR LF.
    QByteArray Serialize() const;

    // A section exists when it holds at least one line; a bare header counts
    // as missing.
    bool SectionExists(const QString& section) const;
    // The text after "=" of the key's line, or nothing when the section or
    // the key is missing.
    std::optional<QString> ReadValue(const QString& section, const QString& key) const;
    // Replaces the key's line in place, or appends it to the section, which is
    // itself appended to the file when missing.
    void WriteValue(const QString& section, const QString& key, const QString& value);

private:
    struct Line {
        QString text;
        QByteArray bytes; // what is written instead of the text, when not empty
    };
    struct Section {
        QString name;
        std::vector<Line> lines;
    };

    const Section* FindSection(const QString& name) const;
    Section* FindSection(const QString& name);

    std::vector<Section> Sections;
};
