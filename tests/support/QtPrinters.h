// Readable Qt values (strings, lists of them, points) and conversion options
// in test failure messages.
#pragma once

#include <QPoint>
#include <QString>
#include <limits>
#include <ostream>

#include "convert/ConversionOptions.h"

// Overloads of PrintTo, which GoogleTest picks by argument type when it prints a value in a
// failure message. Strings and points go out on one line; the option structs go through a Fields
// object, which writes the braces, indentation and labels. Printing ConversionOptions calls the
// overloads for its naming and quality structs to nest their blocks, so those must be declared
// before it.
inline void PrintTo(const QString& text, std::ostream* out) {
    *out << '"' << text.toStdString() << '"';
}

inline void PrintTo(const QPoint& point, std::ostream* out) {
    *out << '(' << point.x() << ", " << point.y() << ')';
}

namespace printers {

// Each field of the options on a line of its own, "name value", so that two
// of them can be compared line by line; decimals in full precision.
class Fields {
public:
    // The opening brace comes with construction and the closing one with destruction, so a block
    // closes when the PrintTo that holds the object returns.
    Fields(std::ostream& out, int indent) : Out(out), Indent(indent) { Out << '{'; }
    ~Fields() { Out << '\n' << std::string(static_cast<size_t>(Indent), ' ') << '}'; }

    // Returns the stream just after the label, so the caller can append a value or pass the stream
    // on to a nested PrintTo.
    std::ostream& operator()(const char* name) {
        return Out << '\n' << std::string(static_cast<size_t>(Indent) + 2, ' ') << name << ": ";
    }
    void Text(const char* name, const QString& value) { PrintTo(value, &(*this)(name)); }
    void Flag(const char* name, bool value) { (*this)(name) << (value ? "true" : "false"); }
    // The old precision is put back because the stream belongs to the caller and goes on being
    // used.
    void Decimal(const char* name, long double value) {
        const auto precision = Out.precision(std::numeric_limits<long double>::max_digits10);
        (*this)(name) << value;
        Out.precision(precision);
    }
    // `names` must follow the enumerators' values from 0: for {"Increment", "Skip", "Overwrite"},
    // value 1 prints "1 (Skip)". A value outside the list prints as its number alone.
    template <typename Enum>
    void Mode(const char* name, Enum value, std::initializer_list<const char*> names) {
        const auto index = static_cast<int>(value);
        (*this)(name) << index;
        if (index >= 0 && static_cast<size_t>(index) < names.size())
            Out << " (" << names.begin()[index] << ')';
    }

private:
    std::ostream& Out;
    // Column of the closing brace; fields sit two further in.
    int Indent;
};

} // namespace printers

inline void PrintTo(const NamingOptions& o, std::ostream* out, int indent = 0) {
    printers::Fields f(*out, indent);
    f.Flag("useOutputFolder", o.useOutputFolder);
    f.Text("outputFolder", o.outputFolder);
    f.Flag("useSongName", o.useSongName);
    f.Flag("ifNoname", o.ifNoname);
    f.Text("nonameText", o.nonameText);
    f.Text("outputFile", o.outputFile);
    f.Flag("outputStreamed", o.outputStreamed);
    f.Mode("existing", o.existing, {"Increment", "Skip", "Overwrite"});
    f.Text("extension", o.extension);
}

inline void PrintTo(const FormatQualities& q, std::ostream* out, int indent = 0) {
    printers::Fields f(*out, indent);
    f("flacLevel") << q.flacLevel;
    f("vorbisQuality") << q.vorbisQuality;
    f("opusBitrate") << q.opusBitrate;
    f("mp3Quality") << q.mp3Quality;
}

// A field without a line here stays invisible: options that differ only in it print alike.
inline void PrintTo(const ConversionOptions& o, std::ostream* out) {
    printers::Fields f(*out, 0);
    f("channels") << o.channels;
    f("sampleRate") << o.sampleRate;
    f("bitsPerSample") << o.bitsPerSample;
    f.Flag("changeVolume", o.changeVolume);
    f("volumePosition") << o.volumePosition;
    f.Decimal("fadeInSeconds", o.fadeInSeconds);
    f("chunkFrames") << o.chunkFrames;
    f("waitMs") << o.waitMs;
    f.Mode("fadeMode", o.fadeMode, {"None", "Before", "Later"});
    f.Decimal("fadeSeconds", o.fadeSeconds);
    f.Decimal("laterSeconds", o.laterSeconds);
    f.Mode("lengthMode", o.lengthMode, {"WholeTune", "LoopTimes", "Seconds"});
    f("loopCount") << o.loopCount;
    f.Decimal("seconds", o.seconds);
    // Indent 2 matches this block's field column, so nested fields start at column 4 and their
    // brace closes under "naming".
    PrintTo(o.naming, &f("naming"), 2);
    f.Text("decimalSeparator", QString(o.decimalSeparator));
    f("format") << static_cast<int>(o.format);
    // A negative value becomes a huge size_t, so this one test keeps both ends out of the
    // FormatInfo lookup.
    if (static_cast<size_t>(o.format) < OutputFormats.size())
        *out << " (" << FormatInfo(o.format).cliName << ')';
    PrintTo(o.qualities, &f("qualities"), 2);
    f.Flag("loopPoints", o.loopPoints);
    f.Flag("splitLoop", o.splitLoop);
    f.Flag("waveTags", o.waveTags);
}
