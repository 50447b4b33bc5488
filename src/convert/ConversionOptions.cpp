/*
 * Decides whether a batch's options let it start, and maps between the indexes, values and labels
 * of the format lists. RefuseBatch tests the output folder first and leaves the rest to
 * RefuseFormat, which looks the output format up through ChoiceIndex. ChoiceValue returns 0 when
 * nothing is chosen, the same 0 that RefuseFormat rejects as a channel count, rate or bit depth.
 */
#include "convert/ConversionOptions.h"

#include <QFileInfo>
#include <algorithm>

#include "common/Translation.h"

BatchRefusal RefuseBatch(const ConversionOptions& options) {
    // A path that names a plain file is refused as well, since isDir is false for it.
    if (options.naming.useOutputFolder && !QFileInfo(options.naming.outputFolder).isDir())
        return BatchRefusal::OutputFolderMissing;
    return RefuseFormat(options);
}

BatchRefusal RefuseFormat(const ConversionOptions& options) {
    if (options.channels == 0 || options.sampleRate == 0 || options.bitsPerSample == 0 ||
        ChoiceIndex(OutputFormatChoices, static_cast<int32_t>(options.format)) < 0)
        return BatchRefusal::FormatNotChosen;
    return BatchRefusal::None;
}

QString BatchRefusalMessage(BatchRefusal refusal) {
    switch (refusal) {
    case BatchRefusal::OutputFolderMissing:
        return Translate("ConversionOptions", "出力先が見つかりませんでした。続行できません。");
    case BatchRefusal::FormatNotChosen:
        return Translate("ConversionOptions", "出力形式が選ばれていません。続行できません。");
    case BatchRefusal::None:
        break;
    }
    return {};
}

int32_t ChoiceValue(FormatList list, int32_t index) {
    // The sign is tested before the cast, which would turn -1 into a huge index. In BitsChoices,
    // index 1 gives 16 and index 2 gives 0.
    return index >= 0 && static_cast<size_t>(index) < list.size()
               ? list[static_cast<size_t>(index)].value
               : 0;
}

int32_t ChoiceIndex(FormatList list, int32_t value) {
    const auto found = std::find_if(list.begin(), list.end(),
                                    [value](const FormatChoice& c) { return c.value == value; });
    return found == list.end() ? -1 : static_cast<int32_t>(found - list.begin());
}

QString ChoiceLabel(const FormatChoice& choice) {
    return Translate("ConversionOptions", choice.label);
}

QStringList ChoiceLabels(FormatList list) {
    QStringList labels;
    for (const FormatChoice& choice : list)
        labels << ChoiceLabel(choice);
    return labels;
}

QString ChoiceValuesText(FormatList list, const QString& separator) {
    QStringList values;
    for (const FormatChoice& choice : list)
        values << QString::number(choice.value);
    // Exactly two values take the translated phrase and ignore `separator`.
    if (values.size() == 2)
        return Translate("ConversionOptions", "%1 または %2").arg(values[0], values[1]);
    return values.join(separator);
}

int32_t QualityOf(const FormatQualities& qualities, OutputFormat format) {
    switch (format) {
    case OutputFormat::Wave:
        return 0;
    case OutputFormat::Flac:
        return qualities.flacLevel;
    case OutputFormat::Vorbis:
        return qualities.vorbisQuality;
    case OutputFormat::Opus:
        return qualities.opusBitrate;
    case OutputFormat::Mp3:
        return qualities.mp3Quality;
    }
    return 0;
}
