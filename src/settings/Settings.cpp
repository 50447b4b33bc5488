#include "settings/Settings.h"

#include <QFileInfo>
#include <QThread>
#include <algorithm>
#include <array>
#include <fcntl.h>
#include <limits>
#include <sys/file.h>
#include <unistd.h>
#include <variant>

#include "common/NumberText.h"
#include "common/ProgramFiles.h"
#include "common/RegularFile.h"
#include "common/SystemCall.h"
#include "common/TextLines.h"
#include "common/Translation.h"
#include "settings/OptionTable.h"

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
        return text ? ParseInteger(*text).value_or(fallback) : fallback;
    }
    // Any non-zero number is true.
    bool Read(const char* key, bool fallback) const { return Read(key, fallback ? 1 : 0) != 0; }
    // With the locale's separator, else with the other of "." and ",": a
    // section saved under another locale keeps its values.
    long double Read(const char* key, long double fallback) const {
        const auto text = Value(key);
        if (!text)
            return fallback;
        if (const auto value = ParseDecimal(*text, Separator))
            return *value;
        return ParseDecimal(*text, Separator == u'.' ? u',' : u'.').value_or(fallback);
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
    // Decimals pass through the file as doubles; one beyond their range as
    // the largest, so that the file never holds an infinity it cannot read.
    void Write(const char* key, long double value) const {
        const long double largest = std::numeric_limits<double>::max();
        Put(key,
            FormatGeneral(static_cast<double>(std::clamp(value, -largest, largest)), Separator));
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

// The keys that a save never writes: the colours, set by hand only.
constexpr std::array<QString SettingsFields::*, 2> kColourKeys{&SettingsFields::ForeColor,
                                                               &SettingsFields::BackColor};
constexpr std::array<const char*, 2> kColourKeyNames{"ForeColor", "BackColor"};

// An advisory lock on a folder, held while the object lives. The folder
// itself is locked, so that no lock file is left beside the settings file; a
// folder that cannot be opened is not locked, and the save that follows
// reports why it fails.
class FolderLock {
public:
    explicit FolderLock(const QString& folder)
        : fd(::open(QFile::encodeName(folder).constData(), O_RDONLY | O_DIRECTORY | O_CLOEXEC)) {
        if (fd >= 0)
            RetryOnInterrupt([&] { return ::flock(fd, LOCK_EX); });
    }
    ~FolderLock() {
        if (fd >= 0)
            ::close(fd);
    }
    FolderLock(const FolderLock&) = delete;
    FolderLock& operator=(const FolderLock&) = delete;

private:
    int fd;
};

} // namespace

QChar TSettings::DefaultSeparator() {
    return SystemDecimalSeparator();
}

TSettings::TSettings(const QString& iniPath, QChar decimalSeparator)
    : Path(iniPath), Separator(decimalSeparator) {
    const FileBytes file = ReadRegularFile(iniPath);
    if (file.status == FileBytes::Status::Read)
        Ini = IniFile::Parse(file.bytes);
    else if (file.status == FileBytes::Status::Failed)
        ReadFailureText = ReadFailureMessage(file.error);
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
    for (const OptionRow& row : SectionOptionRows())
        std::visit([&](auto field) { this->*field = read.Read(row.key, defaults.*field); },
                   row.field);
    for (size_t i = 0; i < kColourKeys.size(); ++i)
        this->*kColourKeys[i] = read.Read(kColourKeyNames[i], defaults.*kColourKeys[i]);
    return true;
}

bool TSettings::SaveSection(std::int32_t number, QString& message) {
    SectionName = SectionNameOf(number);
    return Update(
        [&](IniFile& ini) {
            SectionWriter(ini, kMain, Separator).Write("IniVersion", SettingsVersion);
            const SectionWriter write(ini, SectionName, Separator);
            for (const OptionRow& row : SectionOptionRows())
                std::visit([&](auto field) { write.Write(row.key, this->*field); }, row.field);
        },
        message);
}

bool TSettings::SaveMainValue(const QString& key, const QString& value, QString& message) {
    return Update([&](IniFile& ini) { ini.WriteValue(kMain, key, value); }, message);
}

QString TSettings::ReadFailureMessage(const QString& reason) const {
    return Translate("Settings",
                     "設定ファイルを読み込めませんでした。セーブはできません。\r\n%1\r\n\r\n%2")
        .arg(Path, reason);
}

bool TSettings::Update(const std::function<void(IniFile&)>& change, QString& message) {
    // A file in the user's configuration folder may be the first one there.
    MakeFolderFor(Path);
    // Another copy of the program may save into the same file: the file is
    // read, changed and written while no other save runs.
    const FolderLock lock(QFileInfo(Path).absolutePath());
    const FileBytes current = ReadRegularFile(Path);
    if (current.status == FileBytes::Status::Failed) {
        message = ReadFailureMessage(current.error);
        return false;
    }
    // What is in the file now stays, but for what this save changes.
    IniFile merged =
        current.status == FileBytes::Status::Read ? IniFile::Parse(current.bytes) : IniFile();
    change(merged);
    QString error;
    if (!WriteWholeFile(Path, merged.Serialize(), error)) {
        // The values stay in memory, so that a Load in this run returns them.
        change(Ini);
        message = Translate("Settings", "設定ファイルに書き込めませんでした。\r\n%1\r\n\r\n%2")
                      .arg(Path, error);
        return false;
    }
    Ini = std::move(merged);
    return true;
}

bool TSettings::HasSection(std::int32_t number) const {
    return Ini.SectionExists(SectionNameOf(number));
}

int DefaultJobs() {
    return std::clamp(QThread::idealThreadCount(), 1, MaxJobs);
}
