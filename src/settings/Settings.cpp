#include "settings/Settings.h"

#include <QFile>

#include "common/NumberText.h"
#include "common/ProgramFiles.h"
#include "common/TextLines.h"

namespace {

const QString kMain = QStringLiteral("Main");

QString SectionNameOf(std::int32_t number) {
    return QStringLiteral("Build%1").arg(number);
}

// Values of one section of the file, each read as its type with a default
// for a missing key or a value that does not parse.
class SectionReader {
public:
    SectionReader(const IniFile& ini, const QString& section, QChar separator)
        : Ini(ini), Section(section), Separator(separator) {}

    std::int32_t Read(const char* key, std::int32_t fallback) const {
        const auto text = Value(key);
        return text ? parseInteger(*text).value_or(fallback) : fallback;
    }
    // Any non-zero number is true.
    bool Read(const char* key, bool fallback) const { return Read(key, fallback ? 1 : 0) != 0; }
    long double Read(const char* key, long double fallback) const {
        const auto text = Value(key);
        return text ? parseDecimal(*text, Separator).value_or(fallback) : fallback;
    }
    QString Read(const char* key, const QString& fallback) const {
        return Value(key).value_or(fallback);
    }

private:
    std::optional<QString> Value(const char* key) const {
        return Ini.ReadValue(Section, QLatin1String(key));
    }

    const IniFile& Ini;
    QString Section;
    QChar Separator;
};

class SectionWriter {
public:
    SectionWriter(IniFile& ini, const QString& section, QChar separator)
        : Ini(ini), Section(section), Separator(separator) {}

    void Write(const char* key, std::int32_t value) const { Put(key, QString::number(value)); }
    void Write(const char* key, bool value) const {
        Put(key, value ? QStringLiteral("1") : QStringLiteral("0"));
    }
    // Decimals pass through the file as doubles.
    void Write(const char* key, long double value) const {
        Put(key, formatGeneral(static_cast<double>(value), Separator));
    }
    void Write(const char* key, const QString& value) const { Put(key, value); }

private:
    void Put(const char* key, const QString& value) const {
        Ini.WriteValue(Section, QLatin1String(key), value);
    }

    IniFile& Ini;
    QString Section;
    QChar Separator;
};

// The option keys of a numbered section in file order, each with its field.
// `written` is false for the colour keys, which are set by hand only.
template <typename Visit> void ForEachSectionKey(Visit&& visit) {
    using S = SettingsFields;
    visit("Channels", &S::Channels, true);
    visit("Hz", &S::Hz, true);
    visit("Bps", &S::Bps, true);
    visit("VomitBufferSize", &S::VomitBufferSize, true);
    visit("SleepTime", &S::SleepTime, true);
    visit("ClearFileList", &S::ClearFileList, true);
    visit("Build", &S::Build, true);
    visit("BuildLoopTimes", &S::BuildLoopTimes, true);
    visit("SpecifySecond", &S::SpecifySecond, true);
    visit("Fadeout", &S::Fadeout, true);
    visit("FadeoutTime", &S::FadeoutTime, true);
    visit("FadeinTime", &S::FadeinTime, true);
    visit("FadeoutLater", &S::FadeoutLater, true);
    visit("UseOutputDir", &S::UseOutputDir, true);
    visit("OutputDir", &S::OutputDir, true);
    visit("ChangeVolume", &S::ChangeVolume, true);
    visit("Volume", &S::Volume, true);
    visit("UseSongName", &S::UseSongName, true);
    visit("OnlyPtfiles", &S::OnlyPtfiles, true);
    visit("SaveLog", &S::SaveLog, true);
    visit("ShowLog", &S::ShowLog, true);
    visit("ShowLogAborted", &S::ShowLogAborted, true);
    visit("IfNoname", &S::IfNoname, true);
    visit("NonameStr", &S::NonameStr, true);
    visit("ForeColor", &S::ForeColor, false);
    visit("BackColor", &S::BackColor, false);
}

} // namespace

QChar TSettings::DefaultSeparator() {
    return systemDecimalSeparator();
}

TSettings::TSettings(const QString& iniPath, QChar decimalSeparator)
    : Path(iniPath), Separator(decimalSeparator) {
    QFile file(iniPath);
    if (!iniPath.isEmpty() && file.open(QIODevice::ReadOnly))
        Ini = IniFile::Parse(file.readAll());
}

bool TSettings::LoadMain() {
    if (!Ini.SectionExists(kMain))
        return false;
    const SectionReader read(Ini, kMain, Separator);
    IniVersion = read.Read("IniVersion", SettingsVersion);
    FontName = read.Read("FontName", QStringLiteral("ＭＳ ゴシック"));
    FontSize = read.Read("FontSize", std::int32_t{14});
    AutoLoadSection = read.Read("AutoLoadSection", std::int32_t{-1});
    ForDebug = read.Read("ForDebug", false);
    CompactMode = read.Read("CompactMode", false);
    return true;
}

bool TSettings::LoadSection(std::int32_t number) {
    SectionName = SectionNameOf(number);
    if (!Ini.SectionExists(SectionName))
        return false;
    const SettingsFields defaults;
    const SectionReader read(Ini, SectionName, Separator);
    ForEachSectionKey(
        [&](const char* key, auto field, bool) { this->*field = read.Read(key, defaults.*field); });
    return true;
}

bool TSettings::SaveSection(std::int32_t number, QString& error) {
    SectionName = SectionNameOf(number);
    SectionWriter(Ini, kMain, Separator).Write("IniVersion", SettingsVersion);
    const SectionWriter write(Ini, SectionName, Separator);
    ForEachSectionKey([&](const char* key, auto field, bool written) {
        if (written)
            write.Write(key, this->*field);
    });
    // A file in the user's configuration folder may be the first one there.
    MakeFolderFor(Path);
    return WriteCrLfLines(Path, Ini.Lines(), error);
}

bool TSettings::HasSection(std::int32_t number) const {
    return Ini.SectionExists(SectionNameOf(number));
}
