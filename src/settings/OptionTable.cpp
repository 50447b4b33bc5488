#include "settings/OptionTable.h"

#include <QStringList>
#include <algorithm>
#include <array>
#include <climits>
#include <cstring>
#include <vector>

#include "common/NumberText.h"

namespace {

using S = SettingsFields;
using Options = ConversionOptions;

std::int32_t Int(const OptionValue& v) {
    return std::get<std::int32_t>(v);
}
bool Flag(const OptionValue& v) {
    return std::get<bool>(v);
}
long double Decimal(const OptionValue& v) {
    return std::get<long double>(v);
}
QString Text(const OptionValue& v) {
    return std::get<QString>(v);
}

// Command-line values: whole numbers in any form the fields take, seconds
// written with ".", whatever the locale, and at most a billion.
std::optional<std::int32_t> CliInteger(const QString& text, std::int32_t low, std::int32_t high) {
    const auto value = ParseInteger(text);
    if (!value || *value < low || *value > high)
        return std::nullopt;
    return value;
}
std::optional<long double> CliSeconds(const QString& text, long double low) {
    const auto value = ParseDecimal(text, u'.');
    if (!value || !(*value >= low) || *value > 1e9L)
        return std::nullopt;
    return value;
}

template <std::int32_t S::*Field, const auto& List>
QString CliChoice(const QString& text, SettingsFields& fields) {
    const auto value = ParseInteger(text);
    const std::int32_t index = value ? ChoiceIndex(List, *value) : -1;
    if (index < 0)
        return ChoiceValuesText(List);
    fields.*Field = index;
    return {};
}

QString CliLength(const QString& text, SettingsFields& fields) {
    const QString expected =
        QStringLiteral("whole, loops:回数, seconds:秒（秒は 0.01 以上 1000000000 以下）");
    if (text == QLatin1String("whole")) {
        fields.Build = 0;
    } else if (text.startsWith(QLatin1String("loops:"))) {
        const auto n = CliInteger(text.mid(6), 0, INT32_MAX);
        if (!n)
            return expected;
        fields.Build = 1;
        fields.BuildLoopTimes = *n;
    } else if (text.startsWith(QLatin1String("seconds:"))) {
        const auto s = CliSeconds(text.mid(8), 0.01L);
        if (!s)
            return expected;
        fields.Build = 2;
        fields.SpecifySecond = *s;
    } else {
        return expected;
    }
    return {};
}

QString CliFadeOut(const QString& text, SettingsFields& fields) {
    const QString expected = QStringLiteral("none, before:秒, after:待ち秒:秒（秒は 0.01 以上、"
                                            "待ち秒は 0 以上、どちらも 1000000000 以下）");
    const QStringList parts = text.split(u':');
    if (parts == QStringList{QStringLiteral("none")}) {
        fields.Fadeout = 0;
    } else if (parts.size() == 2 && parts[0] == QLatin1String("before")) {
        const auto s = CliSeconds(parts[1], 0.01L);
        if (!s)
            return expected;
        fields.Fadeout = 1;
        fields.FadeoutTime = *s;
    } else if (parts.size() == 3 && parts[0] == QLatin1String("after")) {
        const auto delay = CliSeconds(parts[1], 0.0L);
        const auto s = CliSeconds(parts[2], 0.01L);
        if (!delay || !s)
            return expected;
        fields.Fadeout = 2;
        fields.FadeoutLater = *delay;
        fields.FadeoutTime = *s;
    } else {
        return expected;
    }
    return {};
}

QString CliFormat(const QString& text, SettingsFields& fields) {
    for (size_t i = 0; i < OutputFormats.size(); ++i)
        if (text == QLatin1String(OutputFormats[i].cliName)) {
            fields.OutputFormat = static_cast<std::int32_t>(i);
            return {};
        }
    return QStringLiteral("wav, flac, ogg, opus, mp3 のどれか");
}

// The settings key of each format's quality, in the order of OutputFormats.
constexpr std::array<const char*, OutputFormats.size()> QualityKeys{
    nullptr, "FlacLevel", "VorbisQuality", "OpusBitrate", "Mp3Quality"};

// The quality of one format: a whole-number field with the format's range,
// set from the command line by --quality for the chosen format.
template <std::int32_t S::*Field, std::int32_t FormatQualities::*Quality, OutputFormat Format>
constexpr OptionRow QualityRow(const char* control, const char* label) {
    const OutputFormatInfo& info = OutputFormats[static_cast<size_t>(Format)];
    return {QualityKeys[static_cast<size_t>(Format)],
            Field,
            OptionKind::Integer,
            control,
            label,
            info.qualityLow,
            info.qualityHigh,
            SecondsField::None,
            {},
            [](const OptionValue& v, Options& o) { o.qualities.*Quality = Int(v); }};
}

constexpr std::array<LengthMode, 3> kLengthModes{LengthMode::WholeTune, LengthMode::LoopTimes,
                                                 LengthMode::Seconds};
constexpr std::array<FadeMode, 3> kFadeModes{FadeMode::None, FadeMode::Before, FadeMode::Later};

// The rows, in the order of the settings file's keys.
const std::array<OptionRow, 33> kRows{{
    {"Channels",
     &S::Channels,
     OptionKind::ListIndex,
     "comboChannels",
     nullptr,
     0,
     0,
     SecondsField::None,
     ChannelChoices,
     [](const OptionValue& v, Options& o) { o.channels = ChoiceValue(ChannelChoices, Int(v)); },
     {"channels", nullptr, "チャンネル数（既定 2）", CliChoice<&S::Channels, ChannelChoices>}},
    {"Hz",
     &S::Hz,
     OptionKind::ListIndex,
     "comboHz",
     nullptr,
     0,
     0,
     SecondsField::None,
     SampleRateChoices,
     [](const OptionValue& v, Options& o) {
         o.sampleRate = ChoiceValue(SampleRateChoices, Int(v));
     },
     {"rate", nullptr, "サンプリング周波数（既定 44100）", CliChoice<&S::Hz, SampleRateChoices>}},
    {"Bps",
     &S::Bps,
     OptionKind::ListIndex,
     "comboBps",
     nullptr,
     0,
     0,
     SecondsField::None,
     BitsChoices,
     [](const OptionValue& v, Options& o) { o.bitsPerSample = ChoiceValue(BitsChoices, Int(v)); },
     {"bits", nullptr, "量子化ビット数（既定 16）", CliChoice<&S::Bps, BitsChoices>}},
    {"VomitBufferSize",
     &S::VomitBufferSize,
     OptionKind::Integer,
     "tfVomitbuf",
     "最大バッファサイズ",
     0,
     MaxChunkFrames,
     SecondsField::None,
     {},
     [](const OptionValue& v, Options& o) { o.chunkFrames = Int(v); },
     {"chunk", "FRAMES", "一度に合成するフレーム数（既定 1 秒分）",
      [](const QString& text, S& f) {
          const auto n = CliInteger(text, 1, MaxChunkFrames);
          if (!n)
              return QStringLiteral("1 以上 %1 以下のフレーム数").arg(MaxChunkFrames);
          f.VomitBufferSize = *n;
          return QString();
      }}},
    {"SleepTime",
     &S::SleepTime,
     OptionKind::Integer,
     "tfSleep",
     "ウェイト",
     0,
     60000,
     SecondsField::None,
     {},
     [](const OptionValue& v, Options& o) { o.waitMs = Int(v); }},
    {"Jobs", &S::Jobs, OptionKind::Integer, "tfJobs", "並列数", 0, MaxJobs},
    {"ClearFileList", &S::ClearFileList, OptionKind::Check, "chkClearDone", nullptr},
    {"Build",
     &S::Build,
     OptionKind::Radio,
     "gbLength",
     nullptr,
     0,
     3,
     SecondsField::None,
     {},
     [](const OptionValue& v, Options& o) {
         if (Int(v) >= 0 && Int(v) < 3)
             o.lengthMode = kLengthModes[static_cast<size_t>(Int(v))];
     },
     {"length", "whole|loops:N|seconds:S", "演奏の長さ: 曲全体 / N 回ループ / S 秒", CliLength}},
    {"BuildLoopTimes",
     &S::BuildLoopTimes,
     OptionKind::Integer,
     "tfLoopTimes",
     "ループ回数",
     0,
     INT32_MAX,
     SecondsField::None,
     {},
     [](const OptionValue& v, Options& o) { o.loopCount = Int(v); }},
    {"SpecifySecond",
     &S::SpecifySecond,
     OptionKind::Seconds,
     "tfSecond",
     "演奏時間（秒）",
     0,
     0,
     SecondsField::PlayTime,
     {},
     [](const OptionValue& v, Options& o) { o.seconds = Decimal(v); }},
    {"Fadeout",
     &S::Fadeout,
     OptionKind::Radio,
     "gbFadeout",
     nullptr,
     0,
     3,
     SecondsField::None,
     {},
     [](const OptionValue& v, Options& o) {
         if (Int(v) >= 0 && Int(v) < 3)
             o.fadeMode = kFadeModes[static_cast<size_t>(Int(v))];
     },
     {"fade-out", "none|before:S|after:DELAY:S",
      "最後の S 秒でフェードアウト / DELAY 秒後に S 秒追加", CliFadeOut}},
    {"FadeoutTime",
     &S::FadeoutTime,
     OptionKind::Seconds,
     "tfFadeoutTime",
     "フェードアウト時間",
     0,
     0,
     SecondsField::FadeOut,
     {},
     [](const OptionValue& v, Options& o) { o.fadeSeconds = static_cast<float>(Decimal(v)); }},
    {"FadeinTime",
     &S::FadeinTime,
     OptionKind::Seconds,
     "tfFadeInTime",
     "フェードイン時間",
     0,
     0,
     SecondsField::FadeIn,
     {},
     [](const OptionValue& v, Options& o) { o.fadeInSeconds = Decimal(v); },
     {"fade-in", "S", "フェードイン時間（秒）",
      [](const QString& text, S& f) {
          const auto s = CliSeconds(text, 0.0L);
          if (!s)
              return QStringLiteral("0 以上 1000000000 以下の秒数");
          f.FadeinTime = *s;
          return QString();
      }}},
    {"FadeoutLater",
     &S::FadeoutLater,
     OptionKind::Seconds,
     "tfFadeoutLater",
     "フェードアウトまでの時間",
     0,
     0,
     SecondsField::FadeOutDelay,
     {},
     [](const OptionValue& v, Options& o) { o.laterSeconds = Decimal(v); }},
    {"UseOutputDir",
     &S::UseOutputDir,
     OptionKind::Check,
     "chkOutdir",
     nullptr,
     0,
     0,
     SecondsField::None,
     {},
     [](const OptionValue& v, Options& o) { o.naming.useOutputFolder = Flag(v); }},
    {"OutputDir",
     &S::OutputDir,
     OptionKind::Text,
     "tfOutdir",
     nullptr,
     0,
     0,
     SecondsField::None,
     {},
     [](const OptionValue& v, Options& o) { o.naming.outputFolder = Text(v); },
     {"output-folder", "DIR", "出力先（既定は曲と同じフォルダ）",
      [](const QString& text, S& f) {
          f.UseOutputDir = true;
          f.OutputDir = text;
          return QString();
      }}},
    {"ChangeVolume",
     &S::ChangeVolume,
     OptionKind::Check,
     "chkChangeVolume",
     nullptr,
     0,
     0,
     SecondsField::None,
     {},
     [](const OptionValue& v, Options& o) { o.changeVolume = Flag(v); }},
    {"Volume",
     &S::Volume,
     OptionKind::Percent,
     "scrollVolume",
     nullptr,
     1,
     100,
     SecondsField::None,
     {},
     [](const OptionValue& v, Options& o) { o.volumePosition = Int(v); },
     {"volume", "1..100", "音量（%）",
      [](const QString& text, S& f) {
          const auto n = CliInteger(text, 1, 100);
          if (!n)
              return QStringLiteral("1 から 100");
          f.ChangeVolume = true;
          f.Volume = *n;
          return QString();
      }}},
    {"UseSongName",
     &S::UseSongName,
     OptionKind::Check,
     "chkSongName",
     nullptr,
     0,
     0,
     SecondsField::None,
     {},
     [](const OptionValue& v, Options& o) { o.naming.useSongName = Flag(v); },
     {"song-name", nullptr, "曲名をファイル名にする",
      [](const QString&, S& f) {
          f.UseSongName = true;
          return QString();
      }}},
    {"OnlyPtfiles", &S::OnlyPtfiles, OptionKind::Check, "chkOnlyPtfiles", nullptr},
    {"SaveLog", &S::SaveLog, OptionKind::Check, "chkLog", nullptr},
    {"ShowLog", &S::ShowLog, OptionKind::Check, "chkShowLog", nullptr},
    {"ShowLogAborted", &S::ShowLogAborted, OptionKind::Check, "chkShowLogAborted", nullptr},
    {"IfNoname",
     &S::IfNoname,
     OptionKind::Check,
     "chkIfNoname",
     nullptr,
     0,
     0,
     SecondsField::None,
     {},
     [](const OptionValue& v, Options& o) { o.naming.ifNoname = Flag(v); }},
    {"NonameStr",
     &S::NonameStr,
     OptionKind::Text,
     "tfIfNoname",
     nullptr,
     0,
     0,
     SecondsField::None,
     {},
     [](const OptionValue& v, Options& o) { o.naming.nonameText = Text(v); },
     {"no-name-text", "TEXT", "曲名が TEXT のときは曲ファイル名にする",
      [](const QString& text, S& f) {
          f.IfNoname = true;
          f.NonameStr = text;
          return QString();
      }}},
    {"OutputFormat",
     &S::OutputFormat,
     OptionKind::ListIndex,
     "comboFormat",
     nullptr,
     0,
     0,
     SecondsField::None,
     OutputFormatChoices,
     [](const OptionValue& v, Options& o) {
         // An index outside the list stays one, so that no format is chosen.
         o.format = static_cast<OutputFormat>(Int(v));
         if (ChoiceIndex(OutputFormatChoices, Int(v)) >= 0)
             o.naming.extension = QString::fromLatin1(FormatInfo(o.format).extension);
     },
     {"format", "wav|flac|ogg|opus|mp3", "出力形式（既定 wav）", CliFormat}},
    QualityRow<&S::FlacLevel, &FormatQualities::flacLevel, OutputFormat::Flac>("tfFlacLevel",
                                                                               "圧縮レベル"),
    QualityRow<&S::VorbisQuality, &FormatQualities::vorbisQuality, OutputFormat::Vorbis>(
        "tfVorbisQuality", "品質"),
    QualityRow<&S::OpusBitrate, &FormatQualities::opusBitrate, OutputFormat::Opus>("tfOpusBitrate",
                                                                                   "ビットレート"),
    QualityRow<&S::Mp3Quality, &FormatQualities::mp3Quality, OutputFormat::Mp3>("tfMp3Quality",
                                                                                "VBR品質"),
    {"LoopPoints",
     &S::LoopPoints,
     OptionKind::Check,
     "chkLoopPoints",
     nullptr,
     0,
     0,
     SecondsField::None,
     {},
     [](const OptionValue& v, Options& o) { o.loopPoints = Flag(v); },
     {"loop-points", nullptr, "ループ位置をファイルに書き込む（MP3 を除く）",
      [](const QString&, S& f) {
          f.LoopPoints = true;
          return QString();
      }}},
    {"SplitLoop",
     &S::SplitLoop,
     OptionKind::Check,
     "chkSplitLoop",
     nullptr,
     0,
     0,
     SecondsField::None,
     {},
     [](const OptionValue& v, Options& o) { o.splitLoop = Flag(v); },
     {"split-loop", nullptr, "イントロとループを別々のファイルに書き出す",
      [](const QString&, S& f) {
          f.SplitLoop = true;
          return QString();
      }}},
    {"WaveTags",
     &S::WaveTags,
     OptionKind::Check,
     "chkWaveTags",
     nullptr,
     0,
     0,
     SecondsField::None,
     {},
     [](const OptionValue& v, Options& o) { o.waveTags = Flag(v); },
     {"tags", nullptr, "WAVE にも曲名とソフト名を書き込む（ほかの形式には常に書く）",
      [](const QString&, S& f) {
          f.WaveTags = true;
          return QString();
      }}},
}};

// The keys in the orders in which the window has always copied the values:
// setting a check box or a radio group runs its handler, so the order shows.
constexpr const char* kLoadOrder =
    "Channels Hz Bps VomitBufferSize SleepTime ClearFileList BuildLoopTimes "
    "SpecifySecond FadeinTime FadeoutTime FadeoutLater Build Fadeout "
    "UseOutputDir OutputDir ChangeVolume Volume UseSongName OnlyPtfiles "
    "SaveLog ShowLog ShowLogAborted IfNoname NonameStr ";

constexpr const char* kSaveOrder =
    "Channels Hz Bps VomitBufferSize SleepTime BuildLoopTimes ClearFileList "
    "SpecifySecond FadeoutTime FadeinTime FadeoutLater Build Fadeout "
    "UseOutputDir OutputDir ChangeVolume Volume UseSongName OnlyPtfiles "
    "SaveLog ShowLog ShowLogAborted IfNoname NonameStr ";

constexpr const char* kInitOrder =
    "Channels Hz Bps ChangeVolume Volume UseOutputDir OutputDir Build "
    "Fadeout SpecifySecond BuildLoopTimes FadeinTime FadeoutTime "
    "FadeoutLater VomitBufferSize SleepTime ClearFileList UseSongName "
    "OnlyPtfiles SaveLog ShowLog ShowLogAborted IfNoname NonameStr ";

} // namespace

std::span<const OptionRow> SectionOptionRows() {
    return kRows;
}

const OptionRow& OptionRowOf(const char* key) {
    for (const OptionRow& row : kRows)
        if (std::strcmp(row.key, key) == 0)
            return row;
    qFatal("no option row %s", key);
}

namespace {

// The rows of the keys in `keys` (separated by blanks), then the others.
std::vector<const OptionRow*> OrderOf(const char* keys) {
    std::vector<const OptionRow*> rows;
    for (const QString& key : QString::fromLatin1(keys).split(u' ', Qt::SkipEmptyParts))
        rows.push_back(&OptionRowOf(key.toLatin1().constData()));
    for (const OptionRow& row : kRows)
        if (std::find(rows.begin(), rows.end(), &row) == rows.end())
            rows.push_back(&row);
    return rows;
}

} // namespace

const OptionRow* QualityRowOf(OutputFormat format) {
    const auto index = static_cast<size_t>(format);
    return index < QualityKeys.size() && QualityKeys[index] ? &OptionRowOf(QualityKeys[index])
                                                            : nullptr;
}

OptionOrder LoadOrder() {
    static const std::vector<const OptionRow*> order = OrderOf(kLoadOrder);
    return order;
}
OptionOrder SaveOrder() {
    static const std::vector<const OptionRow*> order = OrderOf(kSaveOrder);
    return order;
}
OptionOrder InitOrder() {
    static const std::vector<const OptionRow*> order = OrderOf(kInitOrder);
    return order;
}

OptionValue ValueOf(const SettingsFields& fields, const OptionRow& row) {
    return std::visit([&](auto member) { return OptionValue(fields.*member); }, row.field);
}

void SetValue(SettingsFields& fields, const OptionRow& row, const OptionValue& value) {
    std::visit(
        [&](auto member) {
            using T = std::remove_reference_t<decltype(fields.*member)>;
            fields.*member = std::get<T>(value);
        },
        row.field);
}

// The bound is compared in the precision of the reading, so that a typed 0.01
// is not below 0.01.
QString LeftSecondsText(const QString& text, SecondsField field) {
    long double value = ReadFieldDecimal(text).value_or(0.0L);
    switch (field) {
    case SecondsField::PlayTime:
    case SecondsField::FadeOut:
        value = std::max(value, 0.01L);
        break;
    case SecondsField::FadeOutDelay:
        value = std::max(value, 0.0L);
        break;
    case SecondsField::FadeIn:
    case SecondsField::None:
        break;
    }
    return FieldDecimalText(value);
}

QString LeftIntegerText(const QString& text, const OptionRow& row) {
    return QString::number(Int(HeldValue(row, ParseInteger(text).value_or(0))));
}

OptionValue HeldValue(const OptionRow& row, const OptionValue& value) {
    if (row.kind != OptionKind::Integer && row.kind != OptionKind::Percent)
        return value;
    return std::clamp(Int(value), row.low, row.high);
}

QStringList HeldValueNotes(const SettingsFields& values) {
    QStringList notes;
    for (const OptionRow& row : kRows) {
        const OptionValue value = ValueOf(values, row);
        if (const OptionValue held = HeldValue(row, value); held != value)
            notes << QStringLiteral("%1 %2 → %3")
                         .arg(QLatin1String(row.key))
                         .arg(Int(value))
                         .arg(Int(held));
    }
    return notes;
}

SettingsFields LoadedValues(const SettingsFields& stored, const SettingsFields& before) {
    SettingsFields values = stored;
    for (const OptionRow& row : kRows) {
        const OptionValue value = ValueOf(stored, row);
        switch (row.kind) {
        case OptionKind::ListIndex:
            if (Int(value) < 0 || static_cast<size_t>(Int(value)) >= row.list.size())
                SetValue(values, row, std::int32_t{-1});
            break;
        case OptionKind::Radio:
            if (Int(value) < row.low || Int(value) >= row.high)
                SetValue(values, row, ValueOf(before, row));
            break;
        case OptionKind::Percent:
            SetValue(values, row, HeldValue(row, value));
            break;
        case OptionKind::Seconds: {
            // Shown in general form, then left.
            const QString shown = FormatGeneral(Decimal(value), SystemDecimalSeparator());
            SetValue(values, row,
                     ReadFieldDecimal(LeftSecondsText(shown, row.seconds)).value_or(0.0L));
            break;
        }
        case OptionKind::Integer:
        case OptionKind::Check:
        case OptionKind::Text:
            break;
        }
    }
    return values;
}

void ApplyOptionValues(const SettingsFields& values, ConversionOptions& options) {
    for (const OptionRow& row : kRows)
        if (row.toOptions)
            row.toOptions(HeldValue(row, ValueOf(values, row)), options);
}

ConversionOptions SectionConversionOptions(const SettingsFields& stored, QChar decimalSeparator) {
    ConversionOptions options;
    options.decimalSeparator = decimalSeparator;
    ApplyOptionValues(LoadedValues(stored, SettingsFields{}), options);
    return options;
}
