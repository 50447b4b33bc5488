#include "cli/CommandLine.h"

#include <algorithm>
#include <array>
#include <utility>
#include <vector>

#include "common/NumberText.h"
#include "convert/SectionOptions.h"
#include "settings/Settings.h"

namespace {

// Options that take a value, and the ones that stand alone.
const QStringList kValued = {"--channels",      "--rate",     "--bits",    "--length",
                             "--fade-in",       "--fade-out", "--volume",  "--no-name-text",
                             "--output-folder", "--chunk",    "--section", "--settings",
                             "--log",           "-j"};
const QStringList kFlags = {"--song-name", "--help", "--version"};

QString Bad(const QString& option, const QString& value, const QString& expected) {
    return QStringLiteral("%1 の値「%2」は使えません（%3）。").arg(option, value, expected);
}

template <size_t N>
std::optional<int32_t> Choice(const QString& text, const std::array<int32_t, N>& choices) {
    const auto value = parseInteger(text);
    if (!value || std::find(choices.begin(), choices.end(), *value) == choices.end())
        return std::nullopt;
    return value;
}

std::optional<int32_t> IntegerIn(const QString& text, int32_t low, int32_t high) {
    const auto value = parseInteger(text);
    if (!value || *value < low || *value > high)
        return std::nullopt;
    return value;
}

// Seconds written with ".", at least `low`.
std::optional<long double> Seconds(const QString& text, long double low) {
    const auto value = parseDecimal(text, u'.');
    if (!value || !(*value >= low) || *value > 1e9L)
        return std::nullopt;
    return value;
}

} // namespace

CliParse ParseCommandLine(const QStringList& arguments, const QString& settingsPath, int cores,
                          QChar decimalSeparator) {
    CliRequest request;
    request.jobs = std::max(1, cores);
    request.options.decimalSeparator = decimalSeparator;
    std::vector<std::pair<QString, QString>> given;
    bool optionsEnded = false;
    for (qsizetype i = 0; i < arguments.size(); ++i) {
        const QString& argument = arguments[i];
        if (optionsEnded || !argument.startsWith(u'-') || argument == QLatin1String("-")) {
            request.inputs << argument;
            continue;
        }
        if (argument == QLatin1String("--")) {
            optionsEnded = true;
            continue;
        }
        QString name = argument;
        std::optional<QString> value;
        if (const qsizetype eq = argument.indexOf(u'=');
            argument.startsWith(QLatin1String("--")) && eq > 0) {
            name = argument.left(eq);
            value = argument.mid(eq + 1);
        } else if (argument.startsWith(QLatin1String("-j")) && argument.size() > 2) {
            name = QStringLiteral("-j");
            value = argument.mid(2);
        }
        if (kFlags.contains(name)) {
            if (value)
                return {std::nullopt, QStringLiteral("%1 は値をとりません。").arg(name)};
            given.emplace_back(name, QString());
        } else if (kValued.contains(name)) {
            if (!value) {
                if (i + 1 >= arguments.size())
                    return {std::nullopt, QStringLiteral("%1 には値が必要です。").arg(name)};
                value = arguments[++i];
            }
            given.emplace_back(name, *value);
        } else {
            return {std::nullopt, QStringLiteral("不明なオプション「%1」です。").arg(argument)};
        }
    }

    // The section first, so that every explicit option overrides it.
    QString settingsFile = settingsPath;
    std::optional<int32_t> section;
    for (const auto& [name, value] : given) {
        if (name == QLatin1String("--settings"))
            settingsFile = value;
        if (name == QLatin1String("--section")) {
            section = parseInteger(value);
            if (!section)
                return {std::nullopt, Bad(name, value, QStringLiteral("セクション番号"))};
        }
    }
    if (section) {
        TSettings settings(settingsFile);
        if (!settings.LoadSection(*section))
            return {std::nullopt,
                    QStringLiteral("--section %1: 「%2」にそのセクションは存在しません。")
                        .arg(*section)
                        .arg(settingsFile)};
        ApplySection(settings, request.options);
        request.onlyPtfiles = settings.OnlyPtfiles;
    }

    ConversionOptions& o = request.options;
    for (const auto& [name, value] : given) {
        if (name == QLatin1String("--help")) {
            request.help = true;
        } else if (name == QLatin1String("--version")) {
            request.version = true;
        } else if (name == QLatin1String("--song-name")) {
            o.naming.useSongName = true;
        } else if (name == QLatin1String("--channels")) {
            const auto n = Choice(value, ChannelChoices);
            if (!n)
                return {std::nullopt, Bad(name, value, QStringLiteral("1 または 2"))};
            o.channels = *n;
        } else if (name == QLatin1String("--rate")) {
            const auto n = Choice(value, SampleRateChoices);
            if (!n)
                return {std::nullopt,
                        Bad(name, value, QStringLiteral("8820, 11025, 22050, 44100"))};
            o.sampleRate = *n;
        } else if (name == QLatin1String("--bits")) {
            const auto n = Choice(value, BitsChoices);
            if (!n)
                return {std::nullopt, Bad(name, value, QStringLiteral("8 または 16"))};
            o.bitsPerSample = *n;
        } else if (name == QLatin1String("--length")) {
            const QString expected = QStringLiteral("whole, loops:回数, seconds:秒");
            if (value == QLatin1String("whole")) {
                o.lengthMode = LengthMode::WholeTune;
            } else if (value.startsWith(QLatin1String("loops:"))) {
                const auto n = IntegerIn(value.mid(6), 0, INT32_MAX);
                if (!n)
                    return {std::nullopt, Bad(name, value, expected)};
                o.lengthMode = LengthMode::LoopTimes;
                o.loopCount = *n;
            } else if (value.startsWith(QLatin1String("seconds:"))) {
                const auto s = Seconds(value.mid(8), 0.01L);
                if (!s)
                    return {std::nullopt, Bad(name, value, expected)};
                o.lengthMode = LengthMode::Seconds;
                o.seconds = *s;
            } else {
                return {std::nullopt, Bad(name, value, expected)};
            }
        } else if (name == QLatin1String("--fade-in")) {
            const auto s = Seconds(value, 0.0L);
            if (!s)
                return {std::nullopt, Bad(name, value, QStringLiteral("0 以上の秒数"))};
            o.fadeInSeconds = *s;
        } else if (name == QLatin1String("--fade-out")) {
            const QString expected = QStringLiteral("none, before:秒, after:待ち秒:秒");
            const QStringList parts = value.split(u':');
            if (parts == QStringList{"none"}) {
                o.fadeMode = FadeMode::None;
            } else if (parts.size() == 2 && parts[0] == QLatin1String("before")) {
                const auto s = Seconds(parts[1], 0.01L);
                if (!s)
                    return {std::nullopt, Bad(name, value, expected)};
                o.fadeMode = FadeMode::Before;
                o.fadeSeconds = static_cast<float>(*s);
            } else if (parts.size() == 3 && parts[0] == QLatin1String("after")) {
                const auto delay = Seconds(parts[1], 0.0L);
                const auto s = Seconds(parts[2], 0.01L);
                if (!delay || !s)
                    return {std::nullopt, Bad(name, value, expected)};
                o.fadeMode = FadeMode::Later;
                o.laterSeconds = *delay;
                o.fadeSeconds = static_cast<float>(*s);
            } else {
                return {std::nullopt, Bad(name, value, expected)};
            }
        } else if (name == QLatin1String("--volume")) {
            const auto n = IntegerIn(value, 1, 100);
            if (!n)
                return {std::nullopt, Bad(name, value, QStringLiteral("1 から 100"))};
            o.changeVolume = true;
            o.volumePosition = *n;
        } else if (name == QLatin1String("--no-name-text")) {
            o.naming.ifNoname = true;
            o.naming.nonameText = value;
        } else if (name == QLatin1String("--output-folder")) {
            o.naming.useOutputFolder = true;
            o.naming.outputFolder = value;
        } else if (name == QLatin1String("--chunk")) {
            const auto n = IntegerIn(value, 1, INT32_MAX);
            if (!n)
                return {std::nullopt, Bad(name, value, QStringLiteral("1 以上のフレーム数"))};
            o.chunkFrames = *n;
        } else if (name == QLatin1String("--log")) {
            request.logPath = value;
        } else if (name == QLatin1String("-j")) {
            const auto n = IntegerIn(value, 1, 1024);
            if (!n)
                return {std::nullopt, Bad(name, value, QStringLiteral("1 以上のジョブ数"))};
            request.jobs = *n;
        }
    }
    if (request.help || request.version)
        return {request, {}};

    // What the window checks before a batch starts.
    switch (RefuseBatch(o)) {
    case BatchRefusal::OutputFolderMissing:
        return {std::nullopt, QStringLiteral("出力先「%1」が見つかりませんでした。続行できません。")
                                  .arg(o.naming.outputFolder)};
    case BatchRefusal::FormatNotChosen:
        return {std::nullopt, QStringLiteral("出力形式が選ばれていません。続行できません。")};
    case BatchRefusal::None:
        break;
    }
    if (request.inputs.isEmpty())
        return {std::nullopt,
                QStringLiteral("変換する曲ファイルまたはフォルダを指定してください。")};
    return {request, {}};
}

QString CommandLineHelp() {
    return QStringLiteral(
        "使い方: puchiporo-cli [オプション] 曲ファイルまたはフォルダ ...\n"
        "\n"
        "曲 (*.ptcop, *.pttune) を WAVE ファイルに変換します。フォルダはその下の曲をすべて\n"
        "変換します。ウィンドウは開きません。\n"
        "\n"
        "  --channels 1|2                  チャンネル数（既定 2）\n"
        "  --rate 8820|11025|22050|44100   サンプリング周波数（既定 44100）\n"
        "  --bits 8|16                     量子化ビット数（既定 16）\n"
        "  --length whole|loops:N|seconds:S  演奏の長さ: 曲全体 / N 回ループ / S 秒\n"
        "  --fade-in S                     フェードイン時間（秒）\n"
        "  --fade-out none|before:S|after:DELAY:S\n"
        "                                  最後の S 秒でフェードアウト / DELAY 秒後に S 秒追加\n"
        "  --volume 1..100                 音量（%）\n"
        "  --song-name                     曲名をファイル名にする\n"
        "  --no-name-text TEXT             曲名が TEXT のときは曲ファイル名にする\n"
        "  --output-folder DIR             出力先（既定は曲と同じフォルダ）\n"
        "  --chunk FRAMES                  一度に合成するフレーム数（既定 1 秒分）\n"
        "  --section N                     設定ファイルのセクション N の設定を使う\n"
        "                                  （ほかのオプションが優先）\n"
        "  --settings FILE                 --section で読む設定ファイル\n"
        "  --log FILE                      ログをファイルに書く\n"
        "  -j N                            同時に変換する曲の数（既定 CPU の数）\n"
        "  --help                          この説明を表示する\n"
        "  --version                       プログラムと合成ライブラリのバージョンを表示する\n"
        "\n"
        "終了ステータス: 0 すべて変換した / 1 変換できなかった曲がある、または曲がない / 2 "
        "使い方の誤り\n");
}
