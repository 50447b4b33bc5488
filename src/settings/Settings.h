// The user's saved options: a staging record in front of the settings file.
// The file is read once, when the store is created, and written only by
// SaveSection; between the two the in-memory copy is the truth. The fields
// hold raw control values (list indexes, numbers, check states, texts) and
// are not range-checked here: the main window moves them to and from its
// controls.
#pragma once

#include <QChar>
#include <QString>
#include <cstdint>
#include <functional>

#include "settings/IniFile.h"

// The settings-file version of this build: every save writes it to
// [Main] IniVersion, and start-up warns about a file of a newer one.
inline constexpr std::int32_t SettingsVersion = 0;

// The stored values with their defaults, which are also what a missing or
// unreadable key reads as.
struct SettingsFields {
    // Keys of the numbered sections.
    std::int32_t Channels = 1; // 0 mono, 1 stereo
    std::int32_t Hz = 3;       // 0 8820, 1 11025, 2 22050, 3 44100
    std::int32_t Bps = 1;      // 0 8 bits, 1 16 bits
    std::int32_t VomitBufferSize = 0;
    std::int32_t SleepTime = 0; // milliseconds
    bool ClearFileList = false;
    std::int32_t Build = 0; // 0 whole tune, 1 loop count, 2 seconds
    std::int32_t BuildLoopTimes = 0;
    long double SpecifySecond = 0.01L;
    std::int32_t Fadeout = 0; // 0 none, 1 before the end, 2 added after
    long double FadeinTime = 0;
    long double FadeoutTime = 0.01L;
    long double FadeoutLater = 0;
    bool UseOutputDir = false;
    QString OutputDir;
    QString ForeColor = QStringLiteral("clWindowText"); // read, never written
    QString BackColor = QStringLiteral("clWindow");     // read, never written
    // [Main], read by LoadMain only.
    std::int32_t AutoLoadSection = -1;
    QString FontName;          // set by LoadMain
    std::int32_t FontSize = 0; // set by LoadMain
    // Numbered sections again.
    bool ChangeVolume = false;
    std::int32_t Volume = 100;
    bool UseSongName = false;
    bool OnlyPtfiles = true;
    bool SaveLog = false;
    // [Main]
    std::int32_t IniVersion = SettingsVersion;
    // Numbered sections.
    bool ShowLog = false;
    bool ShowLogAborted = false;
    // [Main]
    bool ForDebug = false;
    bool CompactMode = false;
    // Numbered sections.
    bool IfNoname = false;
    QString NonameStr = QStringLiteral("no name");
};

class TSettings : public SettingsFields {
public:
    // Reads the file at `iniPath` now when it exists, and starts empty
    // otherwise (also when it cannot be read). Decimals are read and written
    // with `decimalSeparator`, the locale's by default.
    explicit TSettings(const QString& iniPath, QChar decimalSeparator = DefaultSeparator());

    // Name of the section last loaded or saved ("Build" and its number).
    QString SectionName;

    // Reads [Main]'s IniVersion, FontName, FontSize, AutoLoadSection,
    // ForDebug and CompactMode; false, changing nothing, when [Main] is
    // missing.
    bool LoadMain();
    // Reads section "Build<number>" into the fields; false, changing nothing
    // but SectionName, when it is missing.
    bool LoadSection(std::int32_t number);
    // Writes IniVersion into [Main] and the 24 option keys into section
    // "Build<number>" of the in-memory file, then the whole file to disk in
    // one piece. False, with the system's reason in `error`, when the file
    // cannot be written: the old file is then untouched, the in-memory copy
    // keeps the new values.
    bool SaveSection(std::int32_t number, QString& error);
    // Writes one key of [Main] (a value the user chose in the window, such as
    // AutoLoadSection) and the whole file, as SaveSection does.
    bool SaveMainValue(const QString& key, const QString& value, QString& error);
    // Whether section "Build<number>" exists; SectionName stays as it is.
    bool HasSection(std::int32_t number) const;

    const QString& FilePath() const { return Path; }

private:
    static QChar DefaultSeparator();
    // Applies `change` to the file and writes it.
    bool Update(const std::function<void(IniFile&)>& change, QString& error);

    QString Path;
    QChar Separator;
    IniFile Ini;
};
