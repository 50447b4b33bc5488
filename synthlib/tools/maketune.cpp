// puchiporo-maketune: writes a tune of a given tempo, beat, length and name in
// the format that the stand-in synthesizer library reads, to try the program
// with tunes of any length:
//     puchiporo-maketune --tempo 150 --beats 3 --measures 8 --repeat 2 waltz.ptcop
// The file's extension picks the kind: ".pttune" a tune, anything else a
// project. The library plays it as a beat grid.
#include <QCommandLineParser>
#include <QCoreApplication>
#include <QFileInfo>
#include <cstdio>
#include <limits>

#include "common/Translation.h"
#include "tools/TuneWriter.h"

namespace {

constexpr uint16_t kResolution = 480; // clocks per beat

// Qt's own words of the help and of the parser's messages, which
// QCommandLineParser translates in its context through the translation
// installed: listed here so that the translation has them.
[[maybe_unused]] constexpr const char* kParserTexts[] = {
    QT_TRANSLATE_NOOP("QCommandLineParser", "Usage: %1"),
    QT_TRANSLATE_NOOP("QCommandLineParser", "[options]"),
    QT_TRANSLATE_NOOP("QCommandLineParser", "Options:"),
    QT_TRANSLATE_NOOP("QCommandLineParser", "Arguments:"),
    QT_TRANSLATE_NOOP("QCommandLineParser", "Displays help on commandline options."),
    QT_TRANSLATE_NOOP("QCommandLineParser", "Displays help including Qt specific options."),
    QT_TRANSLATE_NOOP("QCommandLineParser", "Displays version information."),
    QT_TRANSLATE_NOOP("QCommandLineParser", "Unknown option '%1'."),
    QT_TRANSLATE_NOOP("QCommandLineParser", "Unknown options: %1."),
    QT_TRANSLATE_NOOP("QCommandLineParser", "Missing value after '%1'."),
    QT_TRANSLATE_NOOP("QCommandLineParser", "Unexpected value after '%1'."),
};

// An option whose help (marked for translation) ends with its default value.
QCommandLineOption Option(const char* name, const char* help, const char* valueName,
                          const char* defaultValue) {
    const QString value = QString::fromLatin1(defaultValue);
    return QCommandLineOption(QString::fromLatin1(name),
                              Translate("puchiporo-maketune", "%1 (default: %2).")
                                  .arg(Translate("puchiporo-maketune", help), value),
                              QString::fromLatin1(valueName), value);
}

int Fail(const QString& message) {
    std::fprintf(stderr, "puchiporo-maketune: %s\n", qUtf8Printable(message));
    return 2;
}

} // namespace

int main(int argc, char** argv) {
    QCoreApplication app(argc, argv);
    InstallProgramTranslation();
    QCoreApplication::setApplicationVersion(QStringLiteral(PUCHIPORO_VERSION));
    QCommandLineParser parser;
    parser.setApplicationDescription(Translate(
        "puchiporo-maketune",
        "Writes a tune for the stand-in synthesizer library: a beat grid of the given tempo,\n"
        "beats per measure and length, looping from the repeat measure."));
    parser.addHelpOption();
    parser.addVersionOption();
    const QCommandLineOption tempo =
        Option("tempo", QT_TRANSLATE_NOOP("puchiporo-maketune", "Beats per minute"), "bpm", "120");
    const QCommandLineOption beats =
        Option("beats", QT_TRANSLATE_NOOP("puchiporo-maketune", "Beats per measure, 1 to 255"),
               "count", "4");
    const QCommandLineOption measures =
        Option("measures", QT_TRANSLATE_NOOP("puchiporo-maketune", "Measures to play, at least 1"),
               "count", "4");
    const QCommandLineOption repeat =
        Option("repeat",
               QT_TRANSLATE_NOOP("puchiporo-maketune",
                                 "Measure where a loop resumes, from 0, below the measure count"),
               "measure", "0");
    const QCommandLineOption name = Option(
        "name", QT_TRANSLATE_NOOP("puchiporo-maketune", "The tune's name"), "text", "Test Tune");
    parser.addOptions({tempo, beats, measures, repeat, name});
    parser.addPositionalArgument(
        QStringLiteral("file"),
        Translate("puchiporo-maketune", "The tune file to write (*.ptcop or *.pttune)."));
    parser.process(app);

    const QStringList files = parser.positionalArguments();
    if (files.size() != 1)
        return Fail(Translate("puchiporo-maketune", "give one file to write (see --help)"));
    bool ok = false;
    const float bpm = parser.value(tempo).toFloat(&ok);
    if (!ok || !(bpm > 0) || bpm > 10000)
        return Fail(
            Translate("puchiporo-maketune", "the tempo must be a number above 0, up to 10000"));
    const uint beatCount = parser.value(beats).toUInt(&ok);
    if (!ok || beatCount < 1 || beatCount > 255)
        return Fail(Translate("puchiporo-maketune", "the beats per measure must be 1 to 255"));
    // The last point, in clocks, is a 32-bit number.
    const uint64_t maxMeasures = std::numeric_limits<uint32_t>::max() / (beatCount * kResolution);
    const uint measureCount = parser.value(measures).toUInt(&ok);
    if (!ok || measureCount < 1 || measureCount > maxMeasures)
        return Fail(
            Translate("puchiporo-maketune", "the measure count must be 1 to %1 at this beat")
                .arg(maxMeasures));
    const uint repeatMeasure = parser.value(repeat).toUInt(&ok);
    if (!ok || repeatMeasure >= measureCount)
        return Fail(Translate("puchiporo-maketune", "the repeat measure must be 0 to %1")
                        .arg(measureCount - 1));

    TuneWriter tune;
    const bool project =
        QFileInfo(files.front()).suffix().compare(QLatin1String("pttune"), Qt::CaseInsensitive) !=
        0;
    tune.tag = project ? "PTCOLLAGE-071119" : "PTTUNE--20071119";
    tune.version = project ? 918 : 915;
    tune.resolution = kResolution;
    tune.beats = static_cast<uint8_t>(beatCount);
    tune.tempo = bpm;
    tune.repeat = repeatMeasure * beatCount * kResolution;
    tune.last = measureCount * beatCount * kResolution;
    tune.name = parser.value(name).toUtf8();
    if (!tune.writeTo(files.front()))
        return Fail(Translate("puchiporo-maketune", "cannot write %1").arg(files.front()));
    // English counts its measures and beats in the singular or the plural;
    // a translation names them in one text.
    static const char* const kWritten = QT_TRANSLATE_NOOP(
        "puchiporo-maketune", "%1: %2 measures of %3 beats at %4 BPM, %5 seconds");
    const QString seconds = QString::number(measureCount * beatCount * 60.0 / bpm, 'f', 2);
    const QString translated = Translate("puchiporo-maketune", kWritten);
    if (translated != QLatin1String(kWritten))
        std::printf("%s\n", qUtf8Printable(translated.arg(files.front())
                                               .arg(measureCount)
                                               .arg(beatCount)
                                               .arg(double(bpm))
                                               .arg(seconds)));
    else
        std::printf("%s: %u measure%s of %u beat%s at %g BPM, %s seconds\n",
                    qUtf8Printable(files.front()), measureCount, measureCount == 1 ? "" : "s",
                    beatCount, beatCount == 1 ? "" : "s", double(bpm), qUtf8Printable(seconds));
    return 0;
}
