// The words of puchiporo-cli that are written out by hand again outside the
// program: every option of the command line (the option table's and the
// run's) and every output format's --format word, in the help, in the bash
// and zsh completion and in the option list of the manual page. Each word
// missing from one of them, and each option that one of them offers but the
// command line does not take, is named.
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <QRegularExpression>
#include <QSet>
#include <QStringList>
#include <gtest/gtest.h>

#include "cli/CommandLine.h"
#include "encode/OutputFormats.h"
#include "settings/OptionTable.h"

namespace {

// Every option that the command line takes, as it is written: the table's
// rows with a command-line option, then the run's.
QStringList OptionNames() {
    QStringList names;
    for (const OptionRow& row : SectionOptionRows())
        if (row.cli.name)
            names << QStringLiteral("--") + QString::fromUtf8(row.cli.name);
    return names + RunOptionNames();
}

QStringList FormatWords() {
    QStringList words;
    for (const OutputFormatInfo& info : OutputFormats)
        words << QString::fromLatin1(info.cliName);
    return words;
}

// A file of the source tree, found from this test's own path (CMake gives the
// compiler each source by its absolute path).
QString SourceFile(const QString& relative) {
    return QDir(QFileInfo(QStringLiteral(__FILE__)).absolutePath())
        .absoluteFilePath(QStringLiteral("../../") + relative);
}

QString ReadSource(const QString& relative) {
    QFile file(SourceFile(relative));
    if (!file.open(QIODevice::ReadOnly))
        ADD_FAILURE() << "cannot read " << file.fileName().toStdString();
    return QString::fromUtf8(file.readAll());
}

// Fails for each of `expected` that `found` lacks, and for each of `found`
// that `expected` lacks.
void ExpectWords(const QString& where, const QStringList& expected, const QStringList& found,
                 const char* what) {
    for (const QString& word : expected)
        if (!found.contains(word))
            ADD_FAILURE() << where.toStdString() << " lacks the " << what << ' '
                          << word.toStdString();
    for (const QString& word : found)
        if (!expected.contains(word))
            ADD_FAILURE() << where.toStdString() << " has the " << what << ' ' << word.toStdString()
                          << ", which puchiporo-cli does not have";
}

TEST(OptionNames, TheTableAndTheRunGiveEveryOptionOnce) {
    const QStringList names = OptionNames();
    EXPECT_EQ(QSet<QString>(names.begin(), names.end()).size(), names.size())
        << names.join(u' ').toStdString();
    EXPECT_TRUE(names.contains(QStringLiteral("--loop-points")));
    EXPECT_TRUE(names.contains(QStringLiteral("-o")));
}

// Each option line of the help starts with its names ("  -o, --output FILE");
// the --format line shows the format words.
TEST(OptionNames, HelpShowsEveryOptionAndFormat) {
    const QString help = CommandLineHelp();
    QStringList options;
    QStringList formats;
    static const QRegularExpression line(
        QStringLiteral("^  (-[-a-z0-9]+)(?:, (-[-a-z0-9]+))?(?: (\\S+))?"),
        QRegularExpression::MultilineOption);
    for (const QRegularExpressionMatch& m : line.globalMatch(help)) {
        options << m.captured(1);
        if (m.hasCaptured(2))
            options << m.captured(2);
        if (m.captured(1) == QLatin1String("--format"))
            formats = m.captured(3).split(u'|');
    }
    ExpectWords(QStringLiteral("puchiporo-cli --help"), OptionNames(), options, "option");
    ExpectWords(QStringLiteral("the --format line of puchiporo-cli --help"), FormatWords(), formats,
                "format");
}

// What bash offers, from the completion itself: after "-", and after
// "--format ".
QStringList BashCompletes(const QString& file, const QStringList& words) {
    const QStringList arguments =
        QStringList{
            QStringLiteral("-c"),
            QStringLiteral("compopt() { :; }\n"
                           "source \"$1\"\n"
                           "shift\n"
                           "COMP_WORDS=(puchiporo-cli \"$@\") COMP_CWORD=$#\n"
                           "$(complete -p puchiporo-cli | sed 's/.*-F \\([^ ]*\\).*/\\1/')\n"
                           "printf '%s\\n' \"${COMPREPLY[@]}\""),
            QStringLiteral("_"), file} +
        words;
    QProcess bash;
    bash.start(QStringLiteral("bash"), arguments);
    EXPECT_TRUE(bash.waitForFinished(30000)) << "bash did not end";
    EXPECT_EQ(bash.exitCode(), 0) << bash.readAllStandardError().toStdString();
    return QString::fromUtf8(bash.readAllStandardOutput()).split(u'\n', Qt::SkipEmptyParts);
}

TEST(OptionNames, BashCompletionOffersEveryOptionAndFormat) {
    const QString where = QStringLiteral("resources/completion/puchiporo-cli.bash");
    const QString file = SourceFile(where);
    ASSERT_TRUE(QFileInfo::exists(file)) << file.toStdString();
    ExpectWords(where, OptionNames(), BashCompletes(file, {QStringLiteral("-")}), "option");
    ExpectWords(where + QStringLiteral(", after --format,"), FormatWords(),
                BashCompletes(file, {QStringLiteral("--format"), QString()}), "format");
}

// Each option of the zsh completion is an argument of _arguments of its own:
// "'--format=[output format]:format:(wav flac ...)'", "'(- *)-h[...]'".
TEST(OptionNames, ZshCompletionOffersEveryOptionAndFormat) {
    const QString where = QStringLiteral("resources/completion/_puchiporo-cli");
    const QString text = ReadSource(where);
    QStringList options;
    QStringList formats;
    static const QRegularExpression optionArgument(
        QStringLiteral("^\\s*'(?:\\([^)]*\\))?(-[-a-z0-9]+)[=+\\[]([^']*)'"),
        QRegularExpression::MultilineOption);
    static const QRegularExpression values(QStringLiteral(":\\(([^)]*)\\)$"));
    for (const QRegularExpressionMatch& m : optionArgument.globalMatch(text)) {
        options << m.captured(1);
        if (m.captured(1) == QLatin1String("--format"))
            formats = values.match(m.captured(2)).captured(1).split(u' ', Qt::SkipEmptyParts);
    }
    ExpectWords(where, OptionNames(), options, "option");
    ExpectWords(where + QStringLiteral(", after --format,"), FormatWords(), formats, "format");
}

// The option list of each manual page, English and Japanese: the line after
// each .TP of its options names the option (".BR \-o \", \" \-\-output \"
// \fIfile\fR\"", ".BR \-\-format \" wav|flac|...\"").
TEST(OptionNames, ManualPageListsEveryOptionAndFormat) {
    const struct {
        const char* page;
        const char* options; // the heading of its option list
    } pages[] = {
        {"docs/man/puchiporo-cli.1", ".SH OPTIONS"},
        {"docs/man/ja/puchiporo-cli.1", ".SH オプション"},
    };
    static const QRegularExpression font(QStringLiteral("\\\\f[BIRP]"));
    static const QRegularExpression separators(QStringLiteral("[\\s\",]+"));
    for (const auto& manual : pages) {
        const QString page = QString::fromUtf8(manual.page);
        const QStringList lines = ReadSource(page).split(u'\n');
        const qsizetype start = lines.indexOf(QString::fromUtf8(manual.options));
        if (start < 0) {
            ADD_FAILURE() << manual.page << " has no " << manual.options;
            continue;
        }
        QStringList options;
        QStringList formats;
        for (qsizetype i = start + 1; i + 1 < lines.size() && !lines[i].startsWith(".SH "); ++i) {
            if (lines[i] != QLatin1String(".TP"))
                continue;
            QString heading = lines[i + 1];
            heading.remove(font).replace(QLatin1String("\\-"), QLatin1String("-"));
            const QStringList words = heading.split(separators, Qt::SkipEmptyParts);
            for (qsizetype w = 1; w < words.size(); ++w) {
                if (!words[w].startsWith(u'-'))
                    continue;
                options << words[w];
                if (words[w] == QLatin1String("--format") && w + 1 < words.size())
                    formats = words[w + 1].split(u'|');
            }
        }
        const QString where = QStringLiteral("the option list of ") + page;
        ExpectWords(where, OptionNames(), options, "option");
        ExpectWords(where + QStringLiteral(", at --format,"), FormatWords(), formats, "format");
    }
}

} // namespace
