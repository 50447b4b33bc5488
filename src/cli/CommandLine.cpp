#include "cli/CommandLine.h"

#include <QCommandLineParser>
#include <algorithm>

#include "common/NumberText.h"
#include "settings/OptionTable.h"
#include "settings/Settings.h"

namespace {

// The options of the run itself, after those of a settings section.
struct RunOption {
    const char* name;
    const char* valueName; // null for a flag
    const char* help;
};
constexpr RunOption kRunOptions[] = {
    {"section", "N", "設定ファイルのセクション N の設定を使う\n（ほかのオプションが優先）"},
    {"settings", "FILE", "--section で読む設定ファイル"},
    {"log", "FILE", "ログをファイルに書く"},
    {"j", "N", "同時に変換する曲の数（既定 CPU の数）"},
    {"help", nullptr, "この説明を表示する"},
    {"version", nullptr, "プログラムと合成ライブラリのバージョンを表示する"},
};

QString Dashed(const QString& name) {
    return (name.size() == 1 ? QStringLiteral("-") : QStringLiteral("--")) + name;
}

// What an option shows after its name in the help: a list's values, or the
// row's own placeholder.
QString ValueName(const OptionRow& row) {
    if (!row.list.empty()) {
        QStringList values;
        for (const FormatChoice& choice : row.list)
            values << QString::number(choice.value);
        return values.join(u'|');
    }
    return QString::fromUtf8(row.cli.valueName ? row.cli.valueName : "");
}

struct HelpLine {
    QString option; // with its value name
    QString help;
};

std::vector<HelpLine> HelpLines() {
    std::vector<HelpLine> lines;
    for (const OptionRow& row : SectionOptionRows()) {
        if (!row.cli.name)
            continue;
        const QString value = ValueName(row);
        lines.push_back(
            {Dashed(QString::fromUtf8(row.cli.name)) + (value.isEmpty() ? QString() : u' ' + value),
             QString::fromUtf8(row.cli.help)});
    }
    for (const RunOption& option : kRunOptions)
        lines.push_back(
            {Dashed(QString::fromUtf8(option.name)) +
                 (option.valueName ? u' ' + QString::fromUtf8(option.valueName) : QString()),
             QString::fromUtf8(option.help)});
    return lines;
}

QString Bad(const QString& option, const QString& value, const QString& expected) {
    return QStringLiteral("%1 の値「%2」は使えません（%3）。").arg(option, value, expected);
}

CliParse Error(const QString& text) {
    return {std::nullopt, text};
}

} // namespace

CliParse ParseCommandLine(const QStringList& arguments, const QString& settingsPath, int cores,
                          QChar decimalSeparator) {
    QCommandLineParser parser;
    QStringList valued; // the options that take a value
    const auto add = [&](const char* name, bool takesValue) {
        parser.addOption(QCommandLineOption(QString::fromUtf8(name), QString(),
                                            takesValue ? QStringLiteral("value") : QString()));
        if (takesValue)
            valued << QString::fromUtf8(name);
    };
    for (const OptionRow& row : SectionOptionRows())
        if (row.cli.name)
            add(row.cli.name, row.cli.valueName || !row.list.empty());
    for (const RunOption& option : kRunOptions)
        add(option.name, option.valueName);
    if (!parser.parse(QStringList{QStringLiteral("puchiporo-cli")} + arguments)) {
        if (const QStringList unknown = parser.unknownOptionNames(); !unknown.isEmpty())
            return Error(
                QStringLiteral("不明なオプション「%1」です。").arg(Dashed(unknown.front())));
        // A value missing after an option, or given to a flag: the parser
        // quotes the option as it was written.
        const QString text = parser.errorText();
        const qsizetype open = text.indexOf(u'\'');
        const QString written = text.mid(open + 1, text.indexOf(u'\'', open + 1) - open - 1);
        QString name = written;
        while (name.startsWith(u'-'))
            name.remove(0, 1);
        return Error(!valued.contains(name.section(u'=', 0, 0)) || written.contains(u'=')
                         ? QStringLiteral("%1 は値をとりません。").arg(written.section(u'=', 0, 0))
                         : QStringLiteral("%1 には値が必要です。").arg(written));
    }

    CliRequest request;
    request.inputs = parser.positionalArguments();
    request.help = parser.isSet(QStringLiteral("help"));
    request.version = parser.isSet(QStringLiteral("version"));

    // The section first, so that every explicit option overrides it; each
    // option's last value counts.
    SettingsFields fields;
    if (parser.isSet(QStringLiteral("section"))) {
        const QString text = parser.values(QStringLiteral("section")).last();
        const auto section = ParseInteger(text);
        if (!section)
            return Error(Bad(QStringLiteral("--section"), text, QStringLiteral("セクション番号")));
        const QString file = parser.isSet(QStringLiteral("settings"))
                                 ? parser.values(QStringLiteral("settings")).last()
                                 : settingsPath;
        TSettings settings(file);
        if (!settings.ReadFailure().isEmpty())
            return Error(QStringLiteral("--section %1: %2")
                             .arg(*section)
                             .arg(QString(settings.ReadFailure())
                                      .replace(QLatin1String("\r\n"), QLatin1String("\n"))));
        if (!settings.LoadSection(*section))
            return Error(QStringLiteral("--section %1: 「%2」にそのセクションは存在しません。")
                             .arg(*section)
                             .arg(file));
        fields = LoadedValues(settings, fields);
    }
    for (const OptionRow& row : SectionOptionRows()) {
        if (!row.cli.name)
            continue;
        const QString name = QString::fromUtf8(row.cli.name);
        if (!parser.isSet(name))
            continue;
        const QString value = valued.contains(name) ? parser.values(name).last() : QString();
        if (const QString expected = row.cli.apply(value, fields); !expected.isEmpty())
            return Error(Bad(Dashed(name), value, expected));
    }
    request.onlyPtfiles = fields.OnlyPtfiles;
    request.options.decimalSeparator = decimalSeparator;
    ApplyOptionValues(fields, request.options);
    if (parser.isSet(QStringLiteral("log")))
        request.logPath = parser.values(QStringLiteral("log")).last();
    request.jobs = std::max(1, cores);
    if (parser.isSet(QStringLiteral("j"))) {
        const QString text = parser.values(QStringLiteral("j")).last();
        const auto jobs = ParseInteger(text);
        if (!jobs || *jobs < 1 || *jobs > 1024)
            return Error(Bad(QStringLiteral("-j"), text, QStringLiteral("1 以上のジョブ数")));
        request.jobs = *jobs;
    }
    if (request.help || request.version)
        return {request, {}};

    // What the window checks before a batch starts, in its words; a missing
    // folder is named on a line of its own.
    if (const BatchRefusal refusal = RefuseBatch(request.options); refusal != BatchRefusal::None)
        return Error(BatchRefusalMessage(refusal) +
                     (refusal == BatchRefusal::OutputFolderMissing
                          ? u'\n' + request.options.naming.outputFolder
                          : QString()));
    if (request.inputs.isEmpty())
        return Error(QStringLiteral("変換する曲ファイルまたはフォルダを指定してください。"));
    return {request, {}};
}

QString CommandLineHelp() {
    // The help of each option starts in one column; an option too long for
    // the space before it gets a line of its own.
    constexpr qsizetype kColumn = 34;
    QString options;
    for (const HelpLine& line : HelpLines()) {
        QString left = QStringLiteral("  ") + line.option;
        left = left.size() < kColumn - 1 ? left.leftJustified(kColumn)
                                         : left + u'\n' + QString(kColumn, u' ');
        options += left + QString(line.help).replace(u'\n', u'\n' + QString(kColumn, u' ')) + u'\n';
    }
    return QStringLiteral(
               "使い方: puchiporo-cli [オプション] 曲ファイルまたはフォルダ ...\n"
               "\n"
               "曲 (*.ptcop, *.pttune) を WAVE ファイルに変換します。フォルダはその下の曲をすべて\n"
               "変換します。ウィンドウは開きません。\n"
               "\n") +
           options +
           QStringLiteral("\n"
                          "終了ステータス: 0 すべて変換した / 1 変換できなかった曲がある、"
                          "曲がない、または中止した / 2 使い方の誤り\n");
}
