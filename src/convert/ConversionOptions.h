// The options of one tune's conversion, as the window's controls hold them at
// the start of its render. A plain value: the engine never reads a control.
#pragma once

#include <QChar>
#include <QString>
#include <QStringList>
#include <QStringView>
#include <array>
#include <cstdint>
#include <span>

#include "encode/OutputFormats.h"

// The formats a conversion can write. Each list is the one source of its
// choices: the window's drop-down shows the labels in this order and stores
// the chosen index, the presets and the command line name the values.
struct FormatChoice {
    int32_t value;
    const char* label; // UTF-8 source text; ChoiceLabel gives it as the drop-down shows it
};
inline constexpr auto ChannelChoices =
    std::to_array<FormatChoice>({{1, QT_TRANSLATE_NOOP("ConversionOptions", "モノラル")},
                                 {2, QT_TRANSLATE_NOOP("ConversionOptions", "ステレオ")}});
// 48000 comes last, so that the stored indexes of the others keep their rates.
inline constexpr auto SampleRateChoices = std::to_array<FormatChoice>(
    {{8820, "8820"}, {11025, "11025"}, {22050, "22050"}, {44100, "44100"}, {48000, "48000"}});
inline constexpr auto BitsChoices = std::to_array<FormatChoice>({{8, "8"}, {16, "16"}});
// The output formats by their index in OutputFormats.
inline constexpr std::array<FormatChoice, OutputFormats.size()> OutputFormatChoices = [] {
    std::array<FormatChoice, OutputFormats.size()> choices{};
    for (size_t i = 0; i < OutputFormats.size(); ++i)
        choices[i] = {static_cast<int32_t>(i), OutputFormats[i].label};
    return choices;
}();

using FormatList = std::span<const FormatChoice>;

// The value at `index`, or 0 for an index outside the list (no entry chosen).
int32_t ChoiceValue(FormatList list, int32_t index);
// The index of `value` in the list, or -1 when it is not there.
int32_t ChoiceIndex(FormatList list, int32_t value);
// The choice's label in the process's language.
QString ChoiceLabel(const FormatChoice& choice);
// The labels in the process's language, in order.
QStringList ChoiceLabels(FormatList list);
// The values written out for a message or a help text: "8 または 16" for two,
// else joined by `separator` ("8820, 11025, ...").
QString ChoiceValuesText(FormatList list, const QString& separator = QStringLiteral(", "));

// The largest chunk a render takes from the library at once: ten seconds at
// 44100 Hz, a buffer of at most 1.7 MB. A larger chunk makes no other
// file, only a larger buffer.
inline constexpr int32_t MaxChunkFrames = 441000;

enum class FadeMode {
    None,   // no fade-out
    Before, // the fade-out ends the planned length
    Later,  // the fade-out is added after the planned length and a delay
};

enum class LengthMode {
    WholeTune, // from the start to the play measure
    LoopTimes, // and `loopCount` more times from the repeat measure
    Seconds,   // `seconds` long
};

// What becomes of a file that already has an output's name.
enum class ExistingFiles {
    Increment, // it stays; the output takes the first free name "base (n).wav"
    Skip,      // it stays, and the tune is not converted
    Overwrite, // the complete output replaces it in one rename
};

// The output path that stands for standard output.
inline constexpr QStringView StandardOutputPath = u"-";

struct NamingOptions {
    bool useOutputFolder = false; // otherwise beside the source file
    QString outputFolder;         // with or without a trailing "/"
    bool useSongName = false;     // name the file after the tune when its name can serve
    bool ifNoname = false;        // but not when the tune's name equals `nonameText`
    QString nonameText;
    // Set: the path of the output itself, which the folder and naming options
    // above then do not change; StandardOutputPath streams it to standard
    // output.
    QString outputFile;
    // The output is streamed to standard output, which holds `outputFile`
    // open: a device or a pipe named as the output, which is written in
    // order and never renamed, numbered or replaced.
    bool outputStreamed = false;
    ExistingFiles existing = ExistingFiles::Increment;
    QString extension = QStringLiteral(".wav"); // of the output format

    bool operator==(const NamingOptions&) const = default;
};

// Whether the output goes out as a stream (standard output, or a device or
// pipe that holds it) rather than into a file of its own.
inline bool OutputIsStreamed(const NamingOptions& naming) {
    return naming.outputFile == StandardOutputPath || naming.outputStreamed;
}

// Each format's quality, kept apart so that switching formats loses none.
struct FormatQualities {
    int32_t flacLevel = 5;     // 0 fastest .. 8 smallest
    int32_t vorbisQuality = 5; // -1 .. 10
    int32_t opusBitrate = 128; // kbit/s
    int32_t mp3Quality = 2;    // VBR 0 best .. 9

    bool operator==(const FormatQualities&) const = default;
};
// The quality of `format` in the encoder's terms (0 for WAVE).
int32_t QualityOf(const FormatQualities& qualities, OutputFormat format);

struct ConversionOptions {
    int32_t channels = 2;       // 1 or 2
    int32_t sampleRate = 44100; // frames per second
    int32_t bitsPerSample = 16; // 8 or 16
    bool changeVolume = false;
    int32_t volumePosition = 100; // 1 .. 100; the volume is position / 100 when changeVolume
    long double fadeInSeconds = 0.0L;
    int32_t chunkFrames = 0; // frames per library call; 0 (or less) means the sample rate;
                             // at most MaxChunkFrames are taken
    int32_t waitMs = 0;      // pause after each chunk, 0 .. 60000
    FadeMode fadeMode = FadeMode::None;
    float fadeSeconds = 0.0f;        // fade-out length, kept in single precision
    long double laterSeconds = 0.0L; // play before an added fade-out
    LengthMode lengthMode = LengthMode::WholeTune;
    int32_t loopCount = 0;
    long double seconds = 0.0L;
    NamingOptions naming;
    QChar decimalSeparator = u'.'; // of the seconds in the log
    OutputFormat format = OutputFormat::Wave;
    FormatQualities qualities;
    bool loopPoints = false; // say in the file where its loop is, when it has one
    bool splitLoop = false;  // write the intro and the loop as two files, when it has one
    bool waveTags = false;   // a WAVE file holds the title and program too

    // Every member, so that two front ends' options compare whole.
    bool operator==(const ConversionOptions&) const = default;
};

// What keeps a batch with these options from starting, checked in this order.
enum class BatchRefusal {
    None,
    OutputFolderMissing, // an output folder is asked for and is not there
    FormatNotChosen,     // a channel count, rate or bit depth of 0, or no output format
};
BatchRefusal RefuseBatch(const ConversionOptions& options);
// The format part of RefuseBatch alone, which each tune checks again.
BatchRefusal RefuseFormat(const ConversionOptions& options);
// The message of a refusal, for every front end; empty for None.
QString BatchRefusalMessage(BatchRefusal refusal);
