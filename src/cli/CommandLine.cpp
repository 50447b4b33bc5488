#include "cli/CommandLine.h"

#include <QCommandLineParser>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <algorithm>
#include <sys/stat.h>

#include "common/NumberText.h"
#include "common/Translation.h"
#include "settings/OptionTable.h"
#include "settings/Settings.h"

namespace {

// The options of the run itself, after those of a settings section.
struct RunOption {
    const char* name;
    const char* shortName = nullptr; // a one-letter alias, or null
    const char* valueName = nullptr; // null for a flag
    const char* help = nullptr;      // UTF-8, translated as it is shown
    QString (*makeHelp)() = nullptr; // the help where it is made from other tables
};

// The help of --quality: each format that has a quality, by its --format
// word, with its range and its default.
QString QualityHelp();

constexpr RunOption kRunOptions[] = {
    {.name = "section",
     .valueName = "N",
     .help = QT_TRANSLATE_NOOP(
         "CommandLine", "設定ファイルのセクション N の設定を使う\n（ほかのオプションが優先）")},
    {.name = "settings",
     .valueName = "FILE",
     .help = QT_TRANSLATE_NOOP("CommandLine", "--section で読む設定ファイル")},
    {.name = "output",
     .shortName = "o",
     .valueName = "FILE",
     .help = QT_TRANSLATE_NOOP("CommandLine", "曲が 1 つのとき、その出力ファイル（- で標準出力）\n"
                                              "（--output-folder と --song-name は使わない）")},
    {.name = "existing",
     .valueName = "increment|skip|overwrite",
     .help = QT_TRANSLATE_NOOP("CommandLine", "出力ファイルと同じ名前のファイルがあるとき:\n"
                                              "increment 番号を付けた名前にする（既定）\n"
                                              "skip その曲を変換しない\n"
                                              "overwrite 書き終えてから置き換える")},
    {.name = "quality", .valueName = "Q", .makeHelp = QualityHelp},
    {.name = "log",
     .valueName = "FILE",
     .help = QT_TRANSLATE_NOOP("CommandLine", "ログをファイルに書く")},
    {.name = "j",
     .valueName = "N",
     .help = QT_TRANSLATE_NOOP(
         "CommandLine",
         "同時に変換する曲の数（既定 CPU の数。--section ではその並列数、0 なら CPU の数）")},
    {.name = "quiet",
     .shortName = "q",
     .help = QT_TRANSLATE_NOOP("CommandLine", "失敗だけを表示する")},
    {.name = "verbose",
     .shortName = "v",
     .help = QT_TRANSLATE_NOOP("CommandLine", "変換できた曲のログ行も表示する")},
    {.name = "help",
     .shortName = "h",
     .help = QT_TRANSLATE_NOOP("CommandLine", "この説明を表示する")},
    {.name = "version",
     .help = QT_TRANSLATE_NOOP("CommandLine", "プログラムと合成ライブラリのバージョンを表示する")},
};

// What the help says of each format's quality besides its range: what the
// number is, its unit after the range and a note after the default (marked
// for translation).
struct QualityWords {
    OutputFormat format;
    const char* what;
    const char* unit = "";
    const char* note = "";
};
constexpr QualityWords kQualityWords[] = {
    {.format = OutputFormat::Flac, .what = QT_TRANSLATE_NOOP("CommandLine", "圧縮レベル")},
    {.format = OutputFormat::Vorbis, .what = QT_TRANSLATE_NOOP("CommandLine", "品質")},
    {.format = OutputFormat::Opus,
     .what = QT_TRANSLATE_NOOP("CommandLine", "ビットレート"),
     .unit = " kbit/s"},
    {.format = OutputFormat::Mp3,
     .what = QT_TRANSLATE_NOOP("CommandLine", "VBR 品質"),
     .note = QT_TRANSLATE_NOOP("CommandLine", "、0 が最高")},
};

// The words of the quality of `format`; null for a format that the list
// above lacks, whose row's label says what the number is.
const QualityWords* WordsOf(OutputFormat format) {
    for (const QualityWords& words : kQualityWords)
        if (words.format == format)
            return &words;
    return nullptr;
}

QString QualityHelp() {
    QString help = Translate("CommandLine", "出力形式の品質:");
    for (const OutputFormatInfo& info : OutputFormats) {
        const OptionRow* row = QualityRowOf(info.format);
        if (!row)
            continue;
        const QualityWords* words = WordsOf(info.format);
        const auto byDefault = std::get<std::int32_t>(ValueOf(SettingsFields{}, *row));
        help += u'\n' + Translate("CommandLine", "%1 %2 %3〜%4%5（既定 %6%7）")
                            .arg(QLatin1String(info.cliName),
                                 words ? Translate("CommandLine", words->what) : LabelText(*row))
                            .arg(row->low)
                            .arg(row->high)
                            .arg(QString::fromUtf8(words ? words->unit : ""))
                            .arg(byDefault)
                            .arg(words ? Translate("CommandLine", words->note) : QString());
    }
    return help;
}

// The words of --existing, in the order of ExistingFiles.
constexpr const char* kExistingWords[] = {"increment", "skip", "overwrite"};

QString Dashed(const QString& name) {
    return (name.size() == 1 ? QStringLiteral("-") : QStringLiteral("--")) + name;
}

// The option's names as the help shows them: "-o, --output".
QString DashedNames(const RunOption& option) {
    const QString name = Dashed(QString::fromUtf8(option.name));
    return option.shortName
               ? Dashed(QString::fromUtf8(option.shortName)) + QStringLiteral(", ") + name
               : name;
}

// What an option shows after its name in the help: a list's values, or the
// row's own placeholder.
QString ValueName(const OptionRow& row) {
    // A row with a list but no placeholder shows the list's numbers: choices 0, 1 and 2 become
    // "0|1|2".
    if (!row.list.empty() && !row.cli.valueName) {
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
             HelpText(row.cli)});
    }
    for (const RunOption& option : kRunOptions)
        lines.push_back(
            {DashedNames(option) +
                 (option.valueName ? u' ' + QString::fromUtf8(option.valueName) : QString()),
             option.makeHelp ? option.makeHelp() : Translate("CommandLine", option.help)});
    return lines;
}

} // namespace

QStringList RunOptionNames() {
    QStringList names;
    for (const RunOption& option : kRunOptions) {
        if (option.shortName)
            names << Dashed(QString::fromUtf8(option.shortName));
        names << Dashed(QString::fromUtf8(option.name));
    }
    return names;
}

namespace {

QString Bad(const QString& option, const QString& value, const QString& expected) {
    return Translate("CommandLine", "%1 の値「%2」は使えません（%3）。")
        .arg(option, value, expected);
}

CliParse Error(const QString& text) {
    return {std::nullopt, text};
}

} // namespace

std::optional<int> DescriptorNamed(const QString& path) {
    const QString clean = QDir::cleanPath(path);
    static const QString standard[] = {QStringLiteral("/dev/stdin"), QStringLiteral("/dev/stdout"),
                                       QStringLiteral("/dev/stderr")};
    for (int fd = 0; fd < 3; ++fd)
        if (clean == standard[fd])
            return fd;
    for (const QString& prefix : {QStringLiteral("/dev/fd/"), QStringLiteral("/proc/self/fd/")})
        if (clean.startsWith(prefix))
            if (const auto fd = ParseInteger(clean.sliced(prefix.size())); fd && *fd >= 0)
                return *fd;
    return std::nullopt;
}

namespace {

// The options that the command line knows, with the names of those that
// take a value.
struct KnownOptions {
    QCommandLineParser parser;
    QStringList valued;

    KnownOptions() {
        const auto add = [&](const QStringList& names, bool takesValue) {
            parser.addOption(QCommandLineOption(names, QString(),
                                                takesValue ? QStringLiteral("value") : QString()));
            if (takesValue)
                valued << names;
        };
        for (const OptionRow& row : SectionOptionRows())
            if (row.cli.name)
                add({QString::fromUtf8(row.cli.name)}, row.cli.valueName || !row.list.empty());
        for (const RunOption& option : kRunOptions) {
            QStringList names{QString::fromUtf8(option.name)};
            if (option.shortName)
                names << QString::fromUtf8(option.shortName);
            add(names, option.valueName);
        }
    }
    bool IsSet(const char* name) const { return parser.isSet(QLatin1String(name)); }
    // The option's last value: each option's last value counts.
    QString Last(const char* name) const { return parser.values(QLatin1String(name)).last(); }
};

// Reads `arguments`; the message when one is an unknown option, or a value
// is missing or given to a flag, as the parser quotes the option written.
QString ReadArguments(KnownOptions& known, const QStringList& arguments) {
    QCommandLineParser& parser = known.parser;
    if (parser.parse(QStringList{QStringLiteral("puchiporo-cli")} + arguments))
        return {};
    if (const QStringList unknown = parser.unknownOptionNames(); !unknown.isEmpty())
        return Translate("CommandLine", "不明なオプション「%1」です。")
            .arg(Dashed(unknown.front()));
    const QString text = parser.errorText();
    const qsizetype open = text.indexOf(u'\'');
    const QString written = text.mid(open + 1, text.indexOf(u'\'', open + 1) - open - 1);
    QString name = written;
    while (name.startsWith(u'-'))
        name.remove(0, 1);
    return !known.valued.contains(name.section(u'=', 0, 0)) || written.contains(u'=')
               ? Translate("CommandLine", "%1 は値をとりません。").arg(written.section(u'=', 0, 0))
               : Translate("CommandLine", "%1 には値が必要です。").arg(written);
}

// The section that --section names, from --settings or `settingsPath`, into
// `fields`, as the window loads it; the message when it cannot be read.
QString ReadSection(const KnownOptions& known, const QString& settingsPath,
                    SettingsFields& fields) {
    if (!known.IsSet("section"))
        return {};
    const QString text = known.Last("section");
    const auto section = ParseInteger(text);
    if (!section)
        return Bad(QStringLiteral("--section"), text, Translate("CommandLine", "セクション番号"));
    const QString file = known.IsSet("settings") ? known.Last("settings") : settingsPath;
    TSettings settings(file);
    if (!QFileInfo::exists(file))
        return Translate("CommandLine", "--section %1: 設定ファイル「%2」がありません。")
            .arg(*section)
            .arg(file);
    if (!settings.ReadFailure().isEmpty())
        return QStringLiteral("--section %1: %2")
            .arg(*section)
            .arg(QString(settings.ReadFailure())
                     .replace(QLatin1String("\r\n"), QLatin1String("\n")));
    if (!settings.LoadSection(*section))
        return Translate("CommandLine", "--section %1: 「%2」にそのセクションは存在しません。")
            .arg(*section)
            .arg(file);
    fields = LoadedValues(settings, fields);
    return {};
}

// The options of the table, then the format that -o's extension names and
// the format's quality, over the section's values.
QString ApplySectionOptions(const KnownOptions& known, SettingsFields& fields) {
    for (const OptionRow& row : SectionOptionRows()) {
        if (!row.cli.name)
            continue;
        const QString name = QString::fromUtf8(row.cli.name);
        if (!known.parser.isSet(name))
            continue;
        const QString value =
            known.valued.contains(name) ? known.parser.values(name).last() : QString();
        if (const QString expected = row.cli.apply(value, fields); !expected.isEmpty())
            return Bad(Dashed(name), value, expected);
    }
    // Like the audio tools: -o names the format by its extension unless
    // --format says otherwise.
    if (known.IsSet("output") && !known.IsSet("format")) {
        const QString file = known.Last("output");
        for (size_t i = 0; i < OutputFormats.size(); ++i)
            if (file.endsWith(QLatin1String(OutputFormats[i].extension), Qt::CaseInsensitive))
                fields.OutputFormat = static_cast<std::int32_t>(i);
    }
    if (known.IsSet("quality")) {
        const QString text = known.Last("quality");
        const OptionRow* row = QualityRowOf(static_cast<OutputFormat>(fields.OutputFormat));
        if (!row)
            return Translate("CommandLine", "--quality: この出力形式には品質の設定がありません。");
        const auto quality = ParseInteger(text);
        if (!quality || *quality < row->low || *quality > row->high)
            return Bad(QStringLiteral("--quality"), text,
                       Translate("CommandLine", "%1 から %2").arg(row->low).arg(row->high));
        SetValue(fields, *row, *quality);
    }
    return {};
}

// -q and -v; --existing.
QString ApplyReportOptions(const KnownOptions& known, CliRequest& request) {
    if (known.IsSet("quiet") && known.IsSet("verbose"))
        return Translate("CommandLine", "-q と -v は同時に使えません。");
    if (known.IsSet("quiet"))
        request.verbosity = Verbosity::Quiet;
    if (known.IsSet("verbose"))
        request.verbosity = Verbosity::Verbose;
    if (known.IsSet("existing")) {
        const QString text = known.Last("existing");
        const auto* word = std::find(std::begin(kExistingWords), std::end(kExistingWords), text);
        if (word == std::end(kExistingWords))
            return Bad(QStringLiteral("--existing"), text,
                       Translate("CommandLine", "increment, skip, overwrite のどれか"));
        request.options.naming.existing =
            static_cast<ExistingFiles>(word - std::begin(kExistingWords));
    }
    return {};
}

// -o: the file named as given, the folder options having no say, or a
// stream into a device, a pipe or an open descriptor, as sox and flac write
// into one; nothing else but a regular file can take the output.
QString ApplyOutputFile(const KnownOptions& known, NamingOptions& naming) {
    if (!known.IsSet("output"))
        return {};
    naming.outputFile = known.Last("output");
    naming.useOutputFolder = false;
    if (naming.outputFile.isEmpty())
        return Bad(QStringLiteral("-o"), {}, Translate("CommandLine", "ファイル名、または -"));
    if (QFileInfo(naming.outputFile).isDir())
        return Translate("CommandLine", "-o の「%1」はフォルダです（フォルダは --output-folder "
                                        "で指定します）。")
            .arg(naming.outputFile);
    struct stat node {};
    if (DescriptorNamed(naming.outputFile)) {
        naming.outputStreamed = true;
    } else if (naming.outputFile != StandardOutputPath &&
               ::stat(QFile::encodeName(naming.outputFile).constData(), &node) == 0) {
        if (S_ISCHR(node.st_mode) || S_ISFIFO(node.st_mode))
            naming.outputStreamed = true;
        else if (!S_ISREG(node.st_mode))
            return Translate("CommandLine", "-o の「%1」はファイル、デバイス、パイプのどれでもない"
                                            "ため、出力できません。")
                .arg(naming.outputFile);
    }
    return {};
}

// -j, over the section's 並列数 where it names one, else one job a core.
QString ApplyJobs(const KnownOptions& known, int sectionJobs, int cores, int& jobs) {
    jobs = sectionJobs > 0 ? std::min(sectionJobs, MaxJobs) : std::max(1, cores);
    if (!known.IsSet("j"))
        return {};
    const QString text = known.Last("j");
    const auto given = ParseInteger(text);
    if (!given || *given < 1 || *given > 1024)
        return Bad(QStringLiteral("-j"), text, Translate("CommandLine", "1 以上のジョブ数"));
    jobs = *given;
    return {};
}

// What the window checks before a batch starts, in its words (a missing
// folder named on a line of its own), and that there is something to convert.
QString RefusedBatch(const CliRequest& request) {
    const BatchRefusal refusal = RefuseBatch(request.options);
    const QString& folder = request.options.naming.outputFolder;
    if (refusal == BatchRefusal::OutputFolderMissing && QFileInfo::exists(folder))
        return Translate("CommandLine", "出力先の「%1」はフォルダではありません。続行できません。")
            .arg(folder);
    if (refusal != BatchRefusal::None)
        return BatchRefusalMessage(refusal) +
               (refusal == BatchRefusal::OutputFolderMissing ? u'\n' + folder : QString());
    if (request.inputs.isEmpty())
        return Translate("CommandLine", "変換する曲ファイルまたはフォルダを指定してください。");
    return {};
}

} // namespace

CliParse ParseCommandLine(const QStringList& arguments, const QString& settingsPath, int cores,
                          QChar decimalSeparator) {
    KnownOptions known;
    if (const QString error = ReadArguments(known, arguments); !error.isEmpty())
        return Error(error);
    CliRequest request;
    request.inputs = known.parser.positionalArguments();
    request.help = known.IsSet("help");
    request.version = known.IsSet("version");

    // The section first, so that every explicit option overrides it.
    SettingsFields fields;
    if (const QString error = ReadSection(known, settingsPath, fields); !error.isEmpty())
        return Error(error);
    if (const QString error = ApplySectionOptions(known, fields); !error.isEmpty())
        return Error(error);
    // Only a section can hold a value that the options do not take.
    if (const QStringList held = HeldValueNotes(fields); !held.isEmpty())
        request.warning =
            Translate("CommandLine", "--section %1: 範囲外の値は範囲内の最も近い値で変換します"
                                     "（%2）。")
                .arg(known.Last("section"), held.join(Translate("CommandLine", "、")));
    request.onlyPtfiles = fields.OnlyPtfiles;
    request.options.decimalSeparator = decimalSeparator;
    ApplyOptionValues(fields, request.options);
    if (known.IsSet("log"))
        request.logPath = known.Last("log");
    if (const QString error = ApplyReportOptions(known, request); !error.isEmpty())
        return Error(error);
    if (const QString error = ApplyOutputFile(known, request.options.naming); !error.isEmpty())
        return Error(error);
    if (const QString error = ApplyJobs(known, fields.Jobs, cores, request.jobs); !error.isEmpty())
        return Error(error);
    if (request.help || request.version)
        return {request, {}};
    if (const QString error = RefusedBatch(request); !error.isEmpty())
        return Error(error);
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
    QStringList formats;
    for (const OutputFormatInfo& info : OutputFormats)
        formats << QString::fromUtf8(info.label);
    return Translate(
               "CommandLine",
               "使い方: puchiporo-cli [オプション] 曲ファイルまたはフォルダ ...\n"
               "        puchiporo-cli [オプション] -o 出力ファイル 曲ファイル\n"
               "\n"
               "曲 (*.ptcop, *.pttune) を %1 ファイルに変換します。\n"
               "フォルダはその下の曲をすべて変換します。ウィンドウは開きません。標準出力には\n"
               "-o - のファイルだけを出し、進み具合、警告、失敗（システムの理由つき）は\n"
               "標準エラー出力に出します。\n"
               "\n")
               .arg(formats.join(Translate("CommandLine", "、"))) +
           options +
           Translate("CommandLine",
                     "\n"
                     "終了ステータス:\n"
                     "  0    すべて変換した（--existing skip で残した曲も含む）\n"
                     "  1    変換できなかった曲、曲でないファイル、ないパスがある、"
                     "または曲がない\n"
                     "  2    使い方の誤り\n"
                     "  130  Ctrl+C で中止した（SIGTERM では 143、SIGHUP では 129）\n");
}
