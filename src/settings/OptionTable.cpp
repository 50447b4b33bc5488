/*
 * Ties each settings key, in the table kRows, to its field of SettingsFields, its control, its
 * limits, its effect on ConversionOptions and its command-line option. Generic code walks the
 * rows: ValueOf and SetValue reach a field through the row's member pointer, and HeldValue brings
 * whole numbers into range. Stored settings pass through LoadedValues, which settles them as the
 * window would, and then through ApplyOptionValues, which holds each value and hands it to the
 * row's toOptions. The command-line functions write the same fields and return an empty string on
 * success, or the accepted forms on failure.
 */
#include "settings/OptionTable.h"

#include <QStringList>
#include <algorithm>
#include <array>
#include <climits>
#include <cstring>
#include <string>
#include <vector>

#include "common/NumberText.h"
#include "common/Translation.h"

namespace {

using S = SettingsFields;
using Options = ConversionOptions;

// This and the three readers below throw std::bad_variant_access when the value holds another
// type, so a caller must go by the row's kind: Integer, Percent, ListIndex and Radio rows hold a
// 32-bit integer.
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
    // Both bounds are inclusive. Text that is no number and a number out of range give the same
    // empty result, so the caller has one failure to report.
    const auto value = ParseInteger(text);
    if (!value || *value < low || *value > high)
        return std::nullopt;
    return value;
}
std::optional<long double> CliSeconds(const QString& text, long double low) {
    const auto value = ParseDecimal(text, u'.');
    // Written as "not at least low" rather than "below low" so that a NaN is refused too: every
    // ordered comparison with NaN is false.
    if (!value || !(*value >= low) || *value > 1e9L)
        return std::nullopt;
    return value;
}

// The user types the choice itself, such as 44100 for the rate, while the field receives its index
// in List. Unreadable text and a value outside the list both end as a negative index; the field
// then stays untouched and the accepted values are returned as the message.
template <std::int32_t S::*Field, const auto& List>
QString CliChoice(const QString& text, SettingsFields& fields) {
    const auto value = ParseInteger(text);
    const std::int32_t index = value ? ChoiceIndex(List, *value) : -1;
    if (index < 0)
        return ChoiceValuesText(List);
    fields.*Field = index;
    return {};
}

// Each form sets the radio button together with the number belonging to it: "loops:3" stores 1 in
// Build and 3 in BuildLoopTimes, "seconds:90" stores 2 and 90. "whole" leaves both numbers as they
// were. The fields are written only after the number has been accepted, so a refused text changes
// nothing.
QString CliLength(const QString& text, SettingsFields& fields) {
    const QString expected =
        Translate("OptionTable", "whole, loops:回数, seconds:秒（秒は 0.01 以上 1000000000 以下）");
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

// The number of parts decides along with the first word, so "before:3:4" and "none:" are refused.
// "after:5:10" stores 2 in Fadeout, 5 in FadeoutLater and 10 in FadeoutTime.
QString CliFadeOut(const QString& text, SettingsFields& fields) {
    const QString expected =
        Translate("OptionTable", "none, before:秒, after:待ち秒:秒（秒は 0.01 以上、"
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
        // Both numbers are read before either is stored, so a bad second one cannot leave half a
        // setting behind. The delay may be 0, but the fade itself lasts at least 0.01 seconds.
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
    QStringList words;
    // The position in OutputFormats is what gets stored and later cast to OutputFormat, so
    // reordering that array would change the meaning of settings already saved. Names must match
    // in letter case; the names passed over are gathered for the error message.
    for (size_t i = 0; i < OutputFormats.size(); ++i) {
        if (text == QLatin1String(OutputFormats[i].cliName)) {
            fields.OutputFormat = static_cast<std::int32_t>(i);
            return {};
        }
        words << QLatin1String(OutputFormats[i].cliName);
    }
    return Translate("OptionTable", "%1 のどれか").arg(words.join(QStringLiteral(", ")));
}

// The words of --format as the help shows them, "wav|flac|ogg|opus|mp3", in
// the order of OutputFormats.
constexpr size_t kFormatWordsSize = [] {
    size_t size = 0; // each word with the "|" or the final null after it
    for (const OutputFormatInfo& info : OutputFormats)
        size += std::char_traits<char>::length(info.cliName) + 1;
    return size;
}();
// The array starts zeroed and the loop leaves its last element alone, which ends the text. Two
// words of 3 and 4 letters, for example, reserve 4 + 5 = 9 characters and fill 8: the letters and
// one "|". It is a named constant because the row of OutputFormat keeps a pointer into it.
constexpr std::array<char, kFormatWordsSize> kFormatWords = [] {
    std::array<char, kFormatWordsSize> text{};
    size_t at = 0;
    for (const OutputFormatInfo& info : OutputFormats) {
        if (at > 0)
            text[at++] = '|';
        for (const char* c = info.cliName; *c; ++c)
            text[at++] = *c;
    }
    return text;
}();

// The settings key of each format's quality, in the order of OutputFormats.
constexpr std::array<const char*, OutputFormats.size()> QualityKeys{
    nullptr, "FlacLevel", "VorbisQuality", "OpusBitrate", "Mp3Quality"};

// The quality of one format: a whole-number field with the format's range,
// set from the command line by --quality for the chosen format.
template <std::int32_t S::*Field, std::int32_t FormatQualities::*Quality, OutputFormat Format>
constexpr OptionRow QualityRow(const char* control, const char* label) {
    // The enumerator serves as index into both OutputFormats and QualityKeys, so the enumeration
    // and the two arrays must keep one order. Taking the range from the format's entry leaves a
    // single place where it is set.
    const OutputFormatInfo& info = OutputFormats[static_cast<size_t>(Format)];
    return {.key = QualityKeys[static_cast<size_t>(Format)],
            .field = Field,
            .kind = OptionKind::Integer,
            .control = control,
            .label = label,
            .low = info.qualityLow,
            .high = info.qualityHigh,
            .toOptions = [](const OptionValue& v, Options& o) { o.qualities.*Quality = Int(v); }};
}

// The modes of the radio groups, by button.
constexpr auto kLengthModes =
    std::to_array({LengthMode::WholeTune, LengthMode::LoopTimes, LengthMode::Seconds});
// The position is the number stored in Fadeout, the same 0, 1 and 2 that CliFadeOut writes. The
// row takes the array's size, 3, as its high, which for a radio group is the first number no
// longer valid.
constexpr auto kFadeModes = std::to_array({FadeMode::None, FadeMode::Before, FadeMode::Later});

// The mode of a radio group's button; none for an index outside the group.
template <typename Mode, size_t N>
std::optional<Mode> ModeOf(const std::array<Mode, N>& modes, std::int32_t button) {
    // The sign is tested before the cast to an unsigned type, so a negative button is refused in
    // its own right and not through the large number it would become.
    if (button < 0 || static_cast<size_t>(button) >= N)
        return std::nullopt;
    return modes[static_cast<size_t>(button)];
}

// A flag of the command line that sets a check box.
template <bool S::*Field> QString CliFlag(const QString&, SettingsFields& fields) {
    // The text is ignored. A flag turns its box on and has no form that turns it off.
    fields.*Field = true;
    return {};
}

// The rows, in the order of the settings file's keys. A member left out keeps
// its default: no label, no range, no list, nothing for the conversion
// options, no command-line option.
constexpr OptionRow kRows[] = {
    {.key = "Channels",
     .field = &S::Channels,
     .kind = OptionKind::ListIndex,
     .control = "comboChannels",
     .list = ChannelChoices,
     .toOptions = [](const OptionValue& v,
                     Options& o) { o.channels = ChoiceValue(ChannelChoices, Int(v)); },
     .cli = {.name = "channels",
             .help = QT_TRANSLATE_NOOP("OptionTable", "チャンネル数（既定 2）"),
             .apply = CliChoice<&S::Channels, ChannelChoices>}},
    {.key = "Hz",
     .field = &S::Hz,
     .kind = OptionKind::ListIndex,
     .control = "comboHz",
     .list = SampleRateChoices,
     .toOptions = [](const OptionValue& v,
                     Options& o) { o.sampleRate = ChoiceValue(SampleRateChoices, Int(v)); },
     .cli = {.name = "rate",
             .help = QT_TRANSLATE_NOOP("OptionTable", "サンプリング周波数（既定 44100）"),
             .apply = CliChoice<&S::Hz, SampleRateChoices>}},
    {.key = "Bps",
     .field = &S::Bps,
     .kind = OptionKind::ListIndex,
     .control = "comboBps",
     .list = BitsChoices,
     .toOptions = [](const OptionValue& v,
                     Options& o) { o.bitsPerSample = ChoiceValue(BitsChoices, Int(v)); },
     .cli = {.name = "bits",
             .help = QT_TRANSLATE_NOOP("OptionTable", "量子化ビット数（既定 16）"),
             .apply = CliChoice<&S::Bps, BitsChoices>}},
    {.key = "VomitBufferSize",
     .field = &S::VomitBufferSize,
     .kind = OptionKind::Integer,
     .control = "tfVomitbuf",
     .label = QT_TRANSLATE_NOOP("OptionTable", "最大バッファサイズ"),
     .high = MaxChunkFrames,
     .toOptions = [](const OptionValue& v, Options& o) { o.chunkFrames = Int(v); },
     .cli = {.name = "chunk",
             .valueName = "FRAMES",
             .help = QT_TRANSLATE_NOOP("OptionTable", "一度に合成するフレーム数（既定 1 秒分）"),
             .apply =
                 [](const QString& text, S& f) {
                     // The upper limit is the constant that also bounds the row, and the message
                     // below names it, so the three cannot drift apart. Unlike a stored number,
                     // one out of range is refused here and not moved to the nearest limit.
                     const auto n = CliInteger(text, 1, MaxChunkFrames);
                     if (!n)
                         return Translate("OptionTable", "1 以上 %1 以下のフレーム数")
                             .arg(MaxChunkFrames);
                     f.VomitBufferSize = *n;
                     // Spelled QString() because the lambda's return type is deduced from its
                     // return statements; a bare {} has no type to deduce.
                     return QString();
                 }}},
    {.key = "SleepTime",
     .field = &S::SleepTime,
     .kind = OptionKind::Integer,
     .control = "tfSleep",
     .label = QT_TRANSLATE_NOOP("OptionTable", "ウェイト"),
     .high = 60000,
     .toOptions = [](const OptionValue& v, Options& o) { o.waitMs = Int(v); }},
    {.key = "Jobs",
     .field = &S::Jobs,
     .kind = OptionKind::Integer,
     .control = "tfJobs",
     .label = QT_TRANSLATE_NOOP("OptionTable", "並列数"),
     .high = MaxJobs},
    {.key = "ClearFileList",
     .field = &S::ClearFileList,
     .kind = OptionKind::Check,
     .control = "chkClearDone"},
    {.key = "Build",
     .field = &S::Build,
     .kind = OptionKind::Radio,
     .control = "gbLength",
     .high = static_cast<std::int32_t>(kLengthModes.size()),
     .toOptions =
         [](const OptionValue& v, Options& o) {
             // A button outside the group leaves the length mode that the options already had.
             if (const auto mode = ModeOf(kLengthModes, Int(v)))
                 o.lengthMode = *mode;
         },
     .cli = {.name = "length",
             .valueName = "whole|loops:N|seconds:S",
             .help = QT_TRANSLATE_NOOP("OptionTable", "演奏の長さ: 曲全体 / N 回ループ / S 秒"),
             .apply = CliLength}},
    {.key = "BuildLoopTimes",
     .field = &S::BuildLoopTimes,
     .kind = OptionKind::Integer,
     .control = "tfLoopTimes",
     .label = QT_TRANSLATE_NOOP("OptionTable", "ループ回数"),
     .high = INT32_MAX,
     .toOptions = [](const OptionValue& v, Options& o) { o.loopCount = Int(v); }},
    {.key = "SpecifySecond",
     .field = &S::SpecifySecond,
     .kind = OptionKind::Seconds,
     .control = "tfSecond",
     .label = QT_TRANSLATE_NOOP("OptionTable", "演奏時間（秒）"),
     .seconds = SecondsField::PlayTime,
     .toOptions = [](const OptionValue& v, Options& o) { o.seconds = Decimal(v); }},
    {.key = "Fadeout",
     .field = &S::Fadeout,
     .kind = OptionKind::Radio,
     .control = "gbFadeout",
     .high = static_cast<std::int32_t>(kFadeModes.size()),
     .toOptions =
         [](const OptionValue& v, Options& o) {
             // As with the length, an unknown button leaves the fade mode unchanged.
             if (const auto mode = ModeOf(kFadeModes, Int(v)))
                 o.fadeMode = *mode;
         },
     .cli = {.name = "fade-out",
             .valueName = "none|before:S|after:DELAY:S",
             .help = QT_TRANSLATE_NOOP("OptionTable",
                                       "最後の S 秒でフェードアウト / DELAY 秒後に S 秒追加"),
             .apply = CliFadeOut}},
    {.key = "FadeoutTime",
     .field = &S::FadeoutTime,
     .kind = OptionKind::Seconds,
     .control = "tfFadeoutTime",
     .label = QT_TRANSLATE_NOOP("OptionTable", "フェードアウト時間"),
     .seconds = SecondsField::FadeOut,
     .toOptions = [](const OptionValue& v,
                     Options& o) { o.fadeSeconds = static_cast<float>(Decimal(v)); }},
    {.key = "FadeinTime",
     .field = &S::FadeinTime,
     .kind = OptionKind::Seconds,
     .control = "tfFadeInTime",
     .label = QT_TRANSLATE_NOOP("OptionTable", "フェードイン時間"),
     .seconds = SecondsField::FadeIn,
     .toOptions = [](const OptionValue& v, Options& o) { o.fadeInSeconds = Decimal(v); },
     .cli = {.name = "fade-in",
             .valueName = "S",
             .help = QT_TRANSLATE_NOOP("OptionTable", "フェードイン時間（秒）"),
             .apply =
                 [](const QString& text, S& f) {
                     // 0 is accepted here, while the lengths of a fade-out and of the playing time
                     // start at 0.01.
                     const auto s = CliSeconds(text, 0.0L);
                     if (!s)
                         return Translate("OptionTable", "0 以上 1000000000 以下の秒数");
                     f.FadeinTime = *s;
                     return QString();
                 }}},
    {.key = "FadeoutLater",
     .field = &S::FadeoutLater,
     .kind = OptionKind::Seconds,
     .control = "tfFadeoutLater",
     .label = QT_TRANSLATE_NOOP("OptionTable", "フェードアウトまでの時間"),
     .seconds = SecondsField::FadeOutDelay,
     .toOptions = [](const OptionValue& v, Options& o) { o.laterSeconds = Decimal(v); }},
    {.key = "UseOutputDir",
     .field = &S::UseOutputDir,
     .kind = OptionKind::Check,
     .control = "chkOutdir",
     .toOptions = [](const OptionValue& v, Options& o) { o.naming.useOutputFolder = Flag(v); }},
    {.key = "OutputDir",
     .field = &S::OutputDir,
     .kind = OptionKind::Text,
     .control = "tfOutdir",
     .toOptions = [](const OptionValue& v, Options& o) { o.naming.outputFolder = Text(v); },
     .cli = {.name = "output-folder",
             .valueName = "DIR",
             .help = QT_TRANSLATE_NOOP("OptionTable", "出力先（既定は曲と同じフォルダ）"),
             .apply =
                 [](const QString& text, S& f) {
                     // Naming a folder also checks the box. The two fields reach the options
                     // separately, so the folder alone would leave useOutputFolder as it was.
                     f.UseOutputDir = true;
                     f.OutputDir = text;
                     return QString();
                 }}},
    {.key = "ChangeVolume",
     .field = &S::ChangeVolume,
     .kind = OptionKind::Check,
     .control = "chkChangeVolume",
     .toOptions = [](const OptionValue& v, Options& o) { o.changeVolume = Flag(v); }},
    {.key = "Volume",
     .field = &S::Volume,
     .kind = OptionKind::Percent,
     .control = "scrollVolume",
     .low = 1,
     .high = 100,
     .toOptions = [](const OptionValue& v, Options& o) { o.volumePosition = Int(v); },
     .cli = {.name = "volume",
             .valueName = "1..100",
             .help = QT_TRANSLATE_NOOP("OptionTable", "音量（%）"),
             .apply =
                 [](const QString& text, S& f) {
                     // "150" is an error on the command line, whereas a stored 150 is held to 100
                     // by HeldValue. The box is checked along with the volume because changeVolume
                     // comes from a field of its own.
                     const auto n = CliInteger(text, 1, 100);
                     if (!n)
                         return Translate("OptionTable", "1 から 100");
                     f.ChangeVolume = true;
                     f.Volume = *n;
                     return QString();
                 }}},
    {.key = "UseSongName",
     .field = &S::UseSongName,
     .kind = OptionKind::Check,
     .control = "chkSongName",
     .toOptions = [](const OptionValue& v, Options& o) { o.naming.useSongName = Flag(v); },
     .cli = {.name = "song-name",
             .help = QT_TRANSLATE_NOOP("OptionTable", "曲名をファイル名にする"),
             .apply = CliFlag<&S::UseSongName>}},
    {.key = "OnlyPtfiles",
     .field = &S::OnlyPtfiles,
     .kind = OptionKind::Check,
     .control = "chkOnlyPtfiles"},
    {.key = "SaveLog", .field = &S::SaveLog, .kind = OptionKind::Check, .control = "chkLog"},
    {.key = "ShowLog", .field = &S::ShowLog, .kind = OptionKind::Check, .control = "chkShowLog"},
    {.key = "ShowLogAborted",
     .field = &S::ShowLogAborted,
     .kind = OptionKind::Check,
     .control = "chkShowLogAborted"},
    {.key = "IfNoname",
     .field = &S::IfNoname,
     .kind = OptionKind::Check,
     .control = "chkIfNoname",
     .toOptions = [](const OptionValue& v, Options& o) { o.naming.ifNoname = Flag(v); }},
    {.key = "NonameStr",
     .field = &S::NonameStr,
     .kind = OptionKind::Text,
     .control = "tfIfNoname",
     .toOptions = [](const OptionValue& v, Options& o) { o.naming.nonameText = Text(v); },
     .cli = {.name = "no-name-text",
             .valueName = "TEXT",
             .help = QT_TRANSLATE_NOOP("OptionTable", "曲名が TEXT のときは曲ファイル名にする"),
             .apply =
                 [](const QString& text, S& f) {
                     // The box and the text are separate fields, so the option has to set both for
                     // the text to come with its switch.
                     f.IfNoname = true;
                     f.NonameStr = text;
                     return QString();
                 }}},
    {.key = "OutputFormat",
     .field = &S::OutputFormat,
     .kind = OptionKind::ListIndex,
     .control = "comboFormat",
     .list = OutputFormatChoices,
     .toOptions =
         [](const OptionValue& v, Options& o) {
             // An index outside the list stays one, so that no format is chosen.
             o.format = static_cast<OutputFormat>(Int(v));
             // The extension follows the format only for a listed index; otherwise the options
             // keep the extension they had. This row therefore writes two options, and a change of
             // format elsewhere has to keep them together as well.
             if (ChoiceIndex(OutputFormatChoices, Int(v)) >= 0)
                 o.naming.extension = QString::fromLatin1(FormatInfo(o.format).extension);
         },
     .cli = {.name = "format",
             .valueName = kFormatWords.data(),
             .help = QT_TRANSLATE_NOOP("OptionTable", "出力形式（既定 wav）"),
             .apply = CliFormat}},
    QualityRow<&S::FlacLevel, &FormatQualities::flacLevel, OutputFormat::Flac>(
        "tfFlacLevel", QT_TRANSLATE_NOOP("OptionTable", "圧縮レベル")),
    QualityRow<&S::VorbisQuality, &FormatQualities::vorbisQuality, OutputFormat::Vorbis>(
        "tfVorbisQuality", QT_TRANSLATE_NOOP("OptionTable", "品質")),
    QualityRow<&S::OpusBitrate, &FormatQualities::opusBitrate, OutputFormat::Opus>(
        "tfOpusBitrate", QT_TRANSLATE_NOOP("OptionTable", "ビットレート")),
    QualityRow<&S::Mp3Quality, &FormatQualities::mp3Quality, OutputFormat::Mp3>(
        "tfMp3Quality", QT_TRANSLATE_NOOP("OptionTable", "VBR品質")),
    {.key = "LoopPoints",
     .field = &S::LoopPoints,
     .kind = OptionKind::Check,
     .control = "chkLoopPoints",
     .toOptions = [](const OptionValue& v, Options& o) { o.loopPoints = Flag(v); },
     .cli = {.name = "loop-points",
             .help =
                 QT_TRANSLATE_NOOP("OptionTable", "ループ位置をファイルに書き込む（MP3 を除く）"),
             .apply = CliFlag<&S::LoopPoints>}},
    {.key = "SplitLoop",
     .field = &S::SplitLoop,
     .kind = OptionKind::Check,
     .control = "chkSplitLoop",
     .toOptions = [](const OptionValue& v, Options& o) { o.splitLoop = Flag(v); },
     .cli = {.name = "split-loop",
             .help = QT_TRANSLATE_NOOP("OptionTable", "イントロとループを別々のファイルに書き出す"),
             .apply = CliFlag<&S::SplitLoop>}},
    {.key = "WaveTags",
     .field = &S::WaveTags,
     .kind = OptionKind::Check,
     .control = "chkWaveTags",
     .toOptions = [](const OptionValue& v, Options& o) { o.waveTags = Flag(v); },
     .cli = {.name = "tags",
             .help = QT_TRANSLATE_NOOP(
                 "OptionTable", "WAVE にも曲名とソフト名を書き込む（ほかの形式には常に書く）"),
             .apply = CliFlag<&S::WaveTags>}},
};

// The keys in the orders in which the window has always copied the values:
// setting a check box or a radio group runs its handler, so the order shows.
constexpr const char* kLoadOrder =
    "Channels Hz Bps VomitBufferSize SleepTime ClearFileList BuildLoopTimes "
    "SpecifySecond FadeinTime FadeoutTime FadeoutLater Build Fadeout "
    "UseOutputDir OutputDir ChangeVolume Volume UseSongName OnlyPtfiles "
    "SaveLog ShowLog ShowLogAborted IfNoname NonameStr ";

// Differs from kLoadOrder in two places: BuildLoopTimes comes before ClearFileList, and
// FadeoutTime before FadeinTime. Keys named in none of the three strings, such as Jobs and
// OutputFormat, are appended by OrderOf in table order.
constexpr const char* kSaveOrder =
    "Channels Hz Bps VomitBufferSize SleepTime BuildLoopTimes ClearFileList "
    "SpecifySecond FadeoutTime FadeinTime FadeoutLater Build Fadeout "
    "UseOutputDir OutputDir ChangeVolume Volume UseSongName OnlyPtfiles "
    "SaveLog ShowLog ShowLogAborted IfNoname NonameStr ";

// Here the radio groups Build and Fadeout come before the numbers that belong to them; in the two
// orders above they come after. A key misspelt in any of these strings ends the program when its
// order is first built, through OptionRowOf.
constexpr const char* kInitOrder =
    "Channels Hz Bps ChangeVolume Volume UseOutputDir OutputDir Build "
    "Fadeout SpecifySecond BuildLoopTimes FadeinTime FadeoutTime "
    "FadeoutLater VomitBufferSize SleepTime ClearFileList UseSongName "
    "OnlyPtfiles SaveLog ShowLog ShowLogAborted IfNoname NonameStr ";

} // namespace

// The table is a constant with static lifetime, so pointers to its rows stay valid for the whole
// run and a row can be told from another by its address, as OrderOf does.
std::span<const OptionRow> SectionOptionRows() {
    return kRows;
}

// QT_TRANSLATE_NOOP only marks a text for the translation tools. The table is fixed at compile
// time, so the translation has to be looked up here, on each call.
QString LabelText(const OptionRow& row) {
    return row.label ? Translate("OptionTable", row.label) : QString();
}

QString HelpText(const CliOption& option) {
    return option.help ? Translate("OptionTable", option.help) : QString();
}

// Finds the row by exact, case-sensitive comparison. A key without a row is a mistake in the
// program and not in the user's input, so qFatal ends the run and callers need no check for a
// missing row.
const OptionRow& OptionRowOf(const char* key) {
    for (const OptionRow& row : kRows)
        if (std::strcmp(row.key, key) == 0)
            return row;
    qFatal("no option row %s", key);
}

namespace {

// The rows of the keys in `keys` (separated by blanks), then the others.
std::vector<const OptionRow*> OrderOf(const char* keys) {
    // The first loop takes the named keys in their order, the second adds each row not yet
    // present. A row added to kRows thus appears in all three orders without an edit to the
    // strings; it needs a place there only when its position matters.
    std::vector<const OptionRow*> rows;
    // The temporary byte array lives until the end of this statement, which covers the search;
    // OptionRowOf returns a row of the table and keeps nothing of the key.
    for (const QString& key : QString::fromLatin1(keys).split(u' ', Qt::SkipEmptyParts))
        rows.push_back(&OptionRowOf(key.toLatin1().constData()));
    for (const OptionRow& row : kRows)
        if (std::find(rows.begin(), rows.end(), &row) == rows.end())
            rows.push_back(&row);
    return rows;
}

} // namespace

// Gives null for a format without a quality, whose entry in QualityKeys is null, and for a value
// outside the enumeration. The bound is tested first: a format made from the index -1 turns into
// an index far beyond the array.
const OptionRow* QualityRowOf(OutputFormat format) {
    const auto index = static_cast<size_t>(format);
    return index < QualityKeys.size() && QualityKeys[index] ? &OptionRowOf(QualityKeys[index])
                                                            : nullptr;
}

// The list is built on the first call and reused afterwards. C++ runs the initialisation of a
// local static once even if several threads arrive together; the two functions below work the same
// way.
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

// The row's field is a variant of member pointers, one type for each type of field. The visit
// picks the pointer the row holds, and the type of the field decides which alternative the
// resulting OptionValue has.
OptionValue ValueOf(const SettingsFields& fields, const OptionRow& row) {
    return std::visit([&](auto member) { return OptionValue(fields.*member); }, row.field);
}

void SetValue(SettingsFields& fields, const OptionRow& row, const OptionValue& value) {
    std::visit(
        [&](auto member) {
            using T = std::remove_reference_t<decltype(fields.*member)>;
            // No conversion takes place: std::get throws unless the value holds exactly the
            // field's type. That is why callers write std::int32_t{-1} for an index and 0.0L for
            // seconds.
            fields.*member = std::get<T>(value);
        },
        row.field);
}

// The bound is compared in the precision of the reading, so that a typed 0.01
// is not below 0.01.
QString LeftSecondsText(const QString& text, SecondsField field) {
    // Text that cannot be read counts as 0. An emptied play time therefore becomes 0.01, and a
    // delay of -3 becomes 0.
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
    // Unreadable text counts as 0 and is then held to the row's range like any other number: 70000
    // typed for SleepTime, whose high is 60000, comes back as "60000".
    return QString::number(Int(HeldValue(row, ParseInteger(text).value_or(0))));
}

OptionValue HeldValue(const OptionRow& row, const OptionValue& value) {
    // Only these two kinds treat low and high as inclusive limits. For a radio group high is one
    // past the last button, so clamping would let an invalid 3 through, and a list index is
    // bounded by its list; LoadedValues deals with both.
    if (row.kind != OptionKind::Integer && row.kind != OptionKind::Percent)
        return value;
    return std::clamp(Int(value), row.low, row.high);
}

QStringList HeldValueNotes(const SettingsFields& values) {
    QStringList notes;
    for (const OptionRow& row : kRows) {
        const OptionValue value = ValueOf(values, row);
        // Nothing is changed here, only reported: a SleepTime of 70000 gives the note "SleepTime
        // 70000 → 60000".
        if (const OptionValue held = HeldValue(row, value); held != value)
            notes << QStringLiteral("%1 %2 → %3")
                         .arg(QLatin1String(row.key))
                         .arg(Int(value))
                         .arg(Int(held));
    }
    return notes;
}

SettingsFields LoadedValues(const SettingsFields& stored, const SettingsFields& before) {
    // Starting from a copy lets the kinds that need no settling pass through as stored. `before`
    // is consulted for radio groups alone.
    SettingsFields values = stored;
    for (const OptionRow& row : kRows) {
        const OptionValue value = ValueOf(stored, row);
        switch (row.kind) {
        case OptionKind::ListIndex:
            // Every index outside the list becomes the single value -1, which a Qt combo box uses
            // for "nothing selected".
            if (Int(value) < 0 || static_cast<size_t>(Int(value)) >= row.list.size())
                SetValue(values, row, std::int32_t{-1});
            break;
        case OptionKind::Radio:
            // An unknown button selects nothing new, so the earlier choice stays. With a high of 3
            // the valid buttons end at 2, hence ">=" here.
            if (Int(value) < row.low || Int(value) >= row.high)
                SetValue(values, row, ValueOf(before, row));
            break;
        case OptionKind::Percent:
            // A stored 0 becomes 1 and 150 becomes 100, the ends of the volume's range.
            SetValue(values, row, HeldValue(row, value));
            break;
        case OptionKind::Seconds: {
            // Shown in general form, then left.
            const QString shown = FormatGeneral(Decimal(value), SystemDecimalSeparator());
            // The value goes through text and back, so the result is what the field would show and
            // not the digits its text drops. A stored play time of 0 is shown as "0", raised to
            // 0.01 by LeftSecondsText and read back as 0.01.
            SetValue(values, row,
                     ReadFieldDecimal(LeftSecondsText(shown, row.seconds)).value_or(0.0L));
            break;
        }
        // A whole number out of range stays as stored at this stage. ApplyOptionValues holds it
        // later, and HeldValueNotes can still report it until then.
        case OptionKind::Integer:
        case OptionKind::Check:
        case OptionKind::Text:
            break;
        }
    }
    return values;
}

void ApplyOptionValues(const SettingsFields& values, ConversionOptions& options) {
    // Rows without toOptions, such as Jobs and SaveLog, do not bear on the conversion and are
    // skipped. HeldValue corrects only whole numbers and percentages, so list indexes and seconds
    // should have gone through LoadedValues beforehand.
    for (const OptionRow& row : kRows)
        if (row.toOptions)
            row.toOptions(HeldValue(row, ValueOf(values, row)), options);
}

ConversionOptions SectionConversionOptions(const SettingsFields& stored, QChar decimalSeparator) {
    // No window is involved here, so a default SettingsFields stands in for the earlier values: a
    // stored Build of 7 falls back to the default button. The decimal separator is set by hand
    // because no row carries it.
    ConversionOptions options;
    options.decimalSeparator = decimalSeparator;
    ApplyOptionValues(LoadedValues(stored, SettingsFields{}), options);
    return options;
}
