/*
 * Carries a saved settings section over into conversion options, passing its values through the
 * limits that the controls would set. ApplySection looks up the list indexes with ListEntry and
 * sends the seconds through FieldDecimal, which formats each number, applies LeftSecondsText and
 * parses the text again. The options thus get the two-decimal value that the field would show, not
 * the stored one.
 */
#include "convert/SectionOptions.h"

#include <algorithm>
#include <array>

#include "common/NumberText.h"

namespace {

// A stored decimal as its field shows it once loaded: written in general form,
// then left.
long double FieldDecimal(long double stored, SecondsField field) {
    // One fixed separator serves both writing and reading, so the round trip does not depend on
    // the locale. A stored play time of 0.004 becomes "0.01" and comes back as 0.01.
    const QChar separator = u'.';
    return parseDecimal(LeftSecondsText(formatGeneral(stored, separator), field, separator),
                        separator)
        .value_or(0.0L);
}

template <size_t N> int32_t ListEntry(const std::array<int32_t, N>& list, int32_t index) {
    return index >= 0 && index < static_cast<int32_t>(N) ? list[static_cast<size_t>(index)] : 0;
}

} // namespace

QString LeftSecondsText(const QString& text, SecondsField field, QChar separator) {
    long double value = parseDecimal(text, separator).value_or(0.0L);
    switch (field) {
    case SecondsField::PlayTime:
    case SecondsField::FadeOut:
        value = std::max(value, 0.01L);
        break;
    case SecondsField::FadeOutDelay:
        value = std::max(value, 0.0L);
        break;
    // No lower bound applies here, so a negative fade-in keeps its sign.
    case SecondsField::FadeIn:
        break;
    }
    return formatFixed2(value, separator);
}

// The output format, the output path and the extension are not set here and keep what the caller
// put in `options`.
void ApplySection(const SettingsFields& s, ConversionOptions& options) {
    options.channels = ListEntry(ChannelChoices, s.Channels);
    options.sampleRate = ListEntry(SampleRateChoices, s.Hz);
    options.bitsPerSample = ListEntry(BitsChoices, s.Bps);
    options.chunkFrames = s.VomitBufferSize;
    options.waitMs = s.SleepTime;
    constexpr std::array<LengthMode, 3> lengths{LengthMode::WholeTune, LengthMode::LoopTimes,
                                                LengthMode::Seconds};
    if (s.Build >= 0 && s.Build < 3)
        options.lengthMode = lengths[static_cast<size_t>(s.Build)];
    options.loopCount = s.BuildLoopTimes;
    options.seconds = FieldDecimal(s.SpecifySecond, SecondsField::PlayTime);
    constexpr std::array<FadeMode, 3> fades{FadeMode::None, FadeMode::Before, FadeMode::Later};
    if (s.Fadeout >= 0 && s.Fadeout < 3)
        options.fadeMode = fades[static_cast<size_t>(s.Fadeout)];
    options.fadeInSeconds = FieldDecimal(s.FadeinTime, SecondsField::FadeIn);
    options.fadeSeconds = static_cast<float>(FieldDecimal(s.FadeoutTime, SecondsField::FadeOut));
    options.laterSeconds = FieldDecimal(s.FadeoutLater, SecondsField::FadeOutDelay);
    options.changeVolume = s.ChangeVolume;
    options.volumePosition = std::clamp(s.Volume, 1, 100);
    options.naming.useOutputFolder = s.UseOutputDir;
    options.naming.outputFolder = s.OutputDir;
    options.naming.useSongName = s.UseSongName;
    options.naming.ifNoname = s.IfNoname;
    options.naming.nonameText = s.NonameStr;
}
