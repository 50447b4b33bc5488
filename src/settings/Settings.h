// The user's saved options: a staging record in front of the settings file.
// The file is read when the store is created, which Load reads from, and
// again by every save, which changes only its own keys in what is on disk
// then and takes the result as the new in-memory copy. The fields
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

// The number of tunes a batch converts at once where none is given: one for
// each core. At most MaxJobs.
int DefaultJobs();
inline constexpr std::int32_t MaxJobs = 256;

// The stored values with their defaults, which are also what a missing or
// unreadable key reads as.
struct SettingsFields {
    // Keys of the numbered sections.
    std::int32_t Channels = 1; // 0 mono, 1 stereo
    std::int32_t Hz = 3;       // 0 8820, 1 11025, 2 22050, 3 44100, 4 48000
    std::int32_t Bps = 1;      // 0 8 bits, 1 16 bits
    std::int32_t VomitBufferSize = 0;
    std::int32_t SleepTime = 0; // milliseconds
    std::int32_t Jobs = 0;      // tunes converted at once, each by a worker process; 0: DefaultJobs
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
    // The output format, by its index in OutputFormats, and each format's
    // quality: a file without these keys writes WAVE as it always did.
    std::int32_t OutputFormat = 0;
    std::int32_t FlacLevel = 5;
    std::int32_t VorbisQuality = 5;
    std::int32_t OpusBitrate = 128;
    std::int32_t Mp3Quality = 2;
    bool LoopPoints = false;
    bool SplitLoop = false; // the intro and the loop as two files
    bool WaveTags = false;
};

class TSettings : public SettingsFields {
public:
    // Reads the file at `iniPath` now when it exists, and starts empty
    // otherwise (also when it cannot be read: see ReadFailure). Decimals are read and written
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
    // Writes IniVersion into [Main] and the option keys into section
    // "Build<number>" of the file as it is on disk now: every other section,
    // key and line there stays, hand edits and saves of another running copy
    // included; then the whole file in one piece. False, with the message to
    // show in `message`, when the file cannot be read (nothing is written) or
    // written (the old file is untouched; the in-memory copy keeps the new
    // values).
    bool SaveSection(std::int32_t number, QString& message);
    // Writes one key of [Main] (a value the user chose in the window, such as
    // AutoLoadSection), as SaveSection writes its keys.
    bool SaveMainValue(const QString& key, const QString& value, QString& message);
    // Whether section "Build<number>" exists; SectionName stays as it is.
    bool HasSection(std::int32_t number) const;

    const QString& FilePath() const { return Path; }
    // The message about a file that is there but could not be read when the
    // store was made (then the store starts empty); empty otherwise.
    const QString& ReadFailure() const { return ReadFailureText; }

private:
    static QChar DefaultSeparator();
    // Applies `change` to the file on disk and writes it, under a lock.
    bool Update(const std::function<void(IniFile&)>& change, QString& message);
    QString ReadFailureMessage(const QString& reason) const;

    QString Path;
    QChar Separator;
    QString ReadFailureText;
    IniFile Ini;
};
