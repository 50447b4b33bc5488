// The settings store and its file: the layout a save writes, the reading
// rules of hand-edited files, and saves that fail without harming the file.
#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QTemporaryDir>

#include "settings/Settings.h"
#include "support/QtPrinters.h"
#include "support/SmallFileSystem.h"

namespace {

// A file that cannot be opened yields the marker "<missing>", so a comparison tells it apart from
// a file that exists but is empty.
QByteArray ReadAll(const QString& path) {
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray("<missing>");
}

// Opening with WriteOnly truncates, so the bytes replace what the file held. The file closes when
// the function returns, which puts the bytes on disk before a store is built on them. A failed
// ASSERT leaves this helper but not the test that called it.
void WriteAll(const QString& path, const QByteArray& bytes) {
    QFile file(path);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.write(bytes);
}

// Lines joined with CR LF, each line ended.
QByteArray CrLf(std::initializer_list<const char*> lines) {
    // An empty string in the list becomes a blank line, and the last line gets its CR LF too.
    // CrLf({"[Build0]", ""}) gives "[Build0]\r\n\r\n".
    QByteArray bytes;
    for (const char* line : lines)
        bytes += QByteArray(line) + "\r\n";
    return bytes;
}

// The exact bytes expected from saving untouched defaults to section 0 when no file exists. Key
// order, the 0/1 form of the switches and the blank line after each section are all part of the
// comparison, so a new key or a changed default has to be entered here at its place.
const QByteArray kNewFileAfterInitSave = CrLf({"[Main]",
                                               "IniVersion=0",
                                               "",
                                               "[Build0]",
                                               "Channels=1",
                                               "Hz=3",
                                               "Bps=1",
                                               "VomitBufferSize=0",
                                               "SleepTime=0",
                                               "Jobs=0",
                                               "ClearFileList=0",
                                               "Build=0",
                                               "BuildLoopTimes=0",
                                               "SpecifySecond=0.01",
                                               "Fadeout=0",
                                               "FadeoutTime=0.01",
                                               "FadeinTime=0",
                                               "FadeoutLater=0",
                                               "UseOutputDir=0",
                                               "OutputDir=",
                                               "ChangeVolume=0",
                                               "Volume=100",
                                               "UseSongName=0",
                                               "OnlyPtfiles=1",
                                               "SaveLog=0",
                                               "ShowLog=0",
                                               "ShowLogAborted=0",
                                               "IfNoname=0",
                                               "NonameStr=no name",
                                               "OutputFormat=0",
                                               "FlacLevel=5",
                                               "VorbisQuality=5",
                                               "OpusBitrate=128",
                                               "Mp3Quality=2",
                                               "LoopPoints=0",
                                               "SplitLoop=0",
                                               "WaveTags=0",
                                               ""});

// GoogleTest builds a new fixture object for each test, so each one starts with its own empty
// folder and no settings file until it writes or saves one.
class SettingsFileTest : public ::testing::Test {
protected:
    // A fatal failure in SetUp keeps the test body from running, so no test goes on without a
    // usable folder.
    void SetUp() override { ASSERT_TRUE(Dir.isValid()); }

    // Builds the name without creating the file, which lets tests start from a missing file.
    QString Path() const { return Dir.filePath(QStringLiteral("puchiporo.ini")); }

    // Saves `section` of a store on the current file and returns the file.
    QByteArray SaveInto(std::int32_t section, QChar separator = u'.') {
        // The store is new and loads no section first, so its fields hold the defaults and the
        // save writes those over the section's own keys. A Volume of 50 in the file comes back as
        // 100. The check below is an EXPECT because ASSERT cannot be used in a function that
        // returns a value.
        TSettings store(Path(), separator);
        QString error;
        EXPECT_TRUE(store.SaveSection(section, error)) << error.toStdString();
        return ReadAll(Path());
    }

    // Removes the folder and what the test left in it when the fixture is destroyed.
    QTemporaryDir Dir;
};

TEST_F(SettingsFileTest, FirstSaveOfTheDefaultsWritesTheWholeLayoutAndASecondChangesNothing) {
    TSettings store(Path(), u'.');
    EXPECT_FALSE(store.HasSection(0));
    QString error;
    ASSERT_TRUE(store.SaveSection(0, error));
    EXPECT_EQ(ReadAll(Path()), kNewFileAfterInitSave);
    EXPECT_EQ(store.SectionName, QStringLiteral("Build0"));
    // Saving again through the same store must find its keys and replace them instead of appending
    // a second set. SaveInto below repeats this with a store that has to read the layout back from
    // disk.
    ASSERT_TRUE(store.SaveSection(0, error));
    EXPECT_EQ(ReadAll(Path()), kNewFileAfterInitSave);
    EXPECT_EQ(SaveInto(0), kNewFileAfterInitSave) << "a new store on the saved file";
}

// The values differ from the defaults the new-file layout shows, so a key that was not written or
// not read would turn up as its default.
TEST_F(SettingsFileTest, ValuesRoundTripThroughTheFile) {
    TSettings saved(Path(), u'.');
    saved.Channels = 0;
    saved.Hz = 7; // out of range: stored and handed on unchanged
    saved.VomitBufferSize = -12;
    saved.ClearFileList = true;
    // 12.5 and -0.25 are exact in binary, so the comparisons after loading can use plain equality
    // without a tolerance.
    saved.SpecifySecond = 12.5L;
    saved.FadeinTime = -0.25L;
    saved.FadeoutLater = 30;
    // The value contains " = " itself, so the line has to be split at its first equals sign for
    // the folder name to survive.
    saved.OutputDir = QStringLiteral("/home/user/曲 = 出力");
    saved.NonameStr = QStringLiteral("  名無し ");
    QString error;
    ASSERT_TRUE(saved.SaveSection(2, error));

    // A second store is needed here: loading through the first one could be answered from its
    // memory and would prove nothing about the file.
    TSettings loaded(Path(), u'.');
    ASSERT_TRUE(loaded.LoadSection(2));
    EXPECT_EQ(loaded.Channels, 0);
    EXPECT_EQ(loaded.Hz, 7);
    EXPECT_EQ(loaded.VomitBufferSize, -12);
    EXPECT_TRUE(loaded.ClearFileList);
    EXPECT_EQ(loaded.SpecifySecond, 12.5L);
    EXPECT_EQ(loaded.FadeinTime, -0.25L);
    EXPECT_EQ(loaded.FadeoutLater, 30.0L);
    EXPECT_EQ(loaded.OutputDir, QStringLiteral("/home/user/曲 = 出力"));
    EXPECT_EQ(loaded.NonameStr, QStringLiteral("名無し")) << "values are trimmed on reading";
    // Searching for two neighbouring lines checks the order of the keys as well as the number's
    // text. In the next check 30 appears without a decimal part.
    EXPECT_TRUE(ReadAll(Path()).contains("SpecifySecond=12.5\r\nFadeout=0\r\n"));
    EXPECT_TRUE(ReadAll(Path()).contains("FadeinTime=-0.25\r\nFadeoutLater=30\r\n"));
}

// How single values of a hand-edited section read.
TEST_F(SettingsFileTest, ValueReadingRules) {
    // Each case is the content of one section and a condition on the loaded store. A rejected
    // value shows as the key's default, such as 100 for Volume. 4294967296 is 2^32, which would
    // become 0 if cut to 32 bits, so the 100 shows that it is refused. The two "yes" cases belong
    // together: the word is no number, so OnlyPtfiles stays true and SaveLog stays false, each at
    // its default.
    const struct {
        const char* what;
        QByteArray line;
        QChar separator;
        std::function<bool(const TSettings&)> holds;
    } cases[] = {
        {"blanks around =", "  Hz  =  2  ", u'.', [](auto& s) { return s.Hz == 2; }},
        {"hex after 0x", "Hz=0x2", u'.', [](auto& s) { return s.Hz == 2; }},
        {"hex after $", "Volume=$1F", u'.', [](auto& s) { return s.Volume == 31; }},
        {"beyond 32 bits", "Volume=4294967296", u'.', [](auto& s) { return s.Volume == 100; }},
        {"not a number", "Volume=loud", u'.', [](auto& s) { return s.Volume == 100; }},
        {"empty value", "Volume=", u'.', [](auto& s) { return s.Volume == 100; }},
        {"key case", "vOlUmE=50", u'.', [](auto& s) { return s.Volume == 50; }},
        {"bool yes", "OnlyPtfiles=yes", u'.', [](auto& s) { return s.OnlyPtfiles; }},
        {"bool yes, default false", "SaveLog=yes", u'.', [](auto& s) { return !s.SaveLog; }},
        {"bool 0", "OnlyPtfiles=0", u'.', [](auto& s) { return !s.OnlyPtfiles; }},
        {"bool non-zero", "SaveLog=-3", u'.', [](auto& s) { return s.SaveLog; }},
        {"float with the locale's .", "SpecifySecond=2.5", u'.',
         [](auto& s) { return s.SpecifySecond == 2.5L; }},
        // A section saved under another locale keeps its values.
        {"float with , where . is the locale's", "SpecifySecond=2,5", u'.',
         [](auto& s) { return s.SpecifySecond == 2.5L; }},
        {"float with , under a German locale", "SpecifySecond=2,5", u',',
         [](auto& s) { return s.SpecifySecond == 2.5L; }},
        {"float with . under a German locale", "FadeinTime=1.5", u',',
         [](auto& s) { return s.FadeinTime == 1.5L; }},
        {"float with both separators", "SpecifySecond=1.2,5", u'.',
         [](auto& s) { return s.SpecifySecond == 0.01L; }},
        {"float in exponent form", "FadeoutTime=1.5E2", u'.',
         [](auto& s) { return s.FadeoutTime == 150.0L; }},
        {"string keeps its inner blanks and =", "OutputDir = /a b=c ", u'.',
         [](auto& s) { return s.OutputDir == QStringLiteral("/a b=c"); }},
        {"last duplicate wins", "Hz=1\r\nHz=2", u'.', [](auto& s) { return s.Hz == 2; }},
        {"colour keys read", "ForeColor=clRed", u'.',
         [](auto& s) { return s.ForeColor == QStringLiteral("clRed"); }},
        {"missing colour keys default", "Hz=1", u'.',
         [](auto& s) {
             // The colours have defaults on loading although a save of a new file writes no colour
             // keys.
             return s.ForeColor == QStringLiteral("clWindowText") &&
                    s.BackColor == QStringLiteral("clWindow");
         }},
    };
    // The file is rewritten and a new store is built for each case, so no value carries over from
    // the case before.
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        WriteAll(Path(), "[Build1]\r\n" + c.line + "\r\n");
        TSettings store(Path(), c.separator);
        ASSERT_TRUE(store.LoadSection(1));
        EXPECT_TRUE(c.holds(store));
    }
}

// A key that is missing reads as its default, not as what an earlier load
// left in the field.
TEST_F(SettingsFileTest, MissingKeysReadAsTheirDefaults) {
    // The first section's Hz and Volume differ from their defaults of 3 and 100, so values left
    // over from it would be seen after the second load. Bps=0 shows that the second section was
    // really read.
    WriteAll(Path(), CrLf({"[Build0]", "Hz=0", "Volume=20", "[Build1]", "Bps=0"}));
    TSettings store(Path(), u'.');
    ASSERT_TRUE(store.LoadSection(0));
    ASSERT_TRUE(store.LoadSection(1));
    EXPECT_EQ(store.Hz, 3);
    EXPECT_EQ(store.Volume, 100);
    EXPECT_EQ(store.Bps, 0);
}

// The output keys load back as saved; a section written before they existed
// reads as WAVE in one file without loop points or tags, also after a FLAC
// section.
TEST_F(SettingsFileTest, OutputFormatKeysLoadBackAndAnOldSectionIsWave) {
    WriteAll(Path(), CrLf({"[Build2]", "Channels=0", "Hz=1", "Bps=0", "Build=1", "BuildLoopTimes=2",
                           "UseSongName=1"}));
    // Each of the eight output fields gets a value other than its default, so a key that is lost
    // on the way shows up. The save goes to section 1 and has to leave the hand-written section 2
    // in the file.
    TSettings saved(Path(), u'.');
    saved.OutputFormat = 1;
    saved.FlacLevel = 8;
    saved.VorbisQuality = -1;
    saved.OpusBitrate = 64;
    saved.Mp3Quality = 0;
    saved.LoopPoints = true;
    saved.SplitLoop = true;
    saved.WaveTags = true;
    QString error;
    ASSERT_TRUE(saved.SaveSection(1, error)) << error.toStdString();

    TSettings store(Path(), u'.');
    ASSERT_TRUE(store.LoadSection(1));
    EXPECT_EQ(store.OutputFormat, 1);
    EXPECT_EQ(store.FlacLevel, 8);
    EXPECT_EQ(store.VorbisQuality, -1);
    EXPECT_EQ(store.OpusBitrate, 64);
    EXPECT_EQ(store.Mp3Quality, 0);
    EXPECT_TRUE(store.LoopPoints);
    EXPECT_TRUE(store.SplitLoop);
    EXPECT_TRUE(store.WaveTags);

    // The same store loads the old section right after the FLAC one, so each missing output key
    // has to be reset to its default and not left as it was.
    ASSERT_TRUE(store.LoadSection(2));
    EXPECT_EQ(store.OutputFormat, 0);
    EXPECT_EQ(store.FlacLevel, 5);
    EXPECT_EQ(store.VorbisQuality, 5);
    EXPECT_EQ(store.OpusBitrate, 128);
    EXPECT_EQ(store.Mp3Quality, 2);
    EXPECT_FALSE(store.LoopPoints);
    EXPECT_FALSE(store.SplitLoop);
    EXPECT_FALSE(store.WaveTags);
    // This value stands in the old section, so it shows that the defaults above come from a
    // section that was read.
    EXPECT_EQ(store.BuildLoopTimes, 2);
}

TEST_F(SettingsFileTest, WhichSectionsExist) {
    // Build0 has a header and nothing below it, Build2 holds a comment and a blank line, and the
    // first line belongs to no section. Of the three numbered sections, just " build1 " has a line
    // that counts.
    WriteAll(Path(), CrLf({"Stray=line before any section", "[Build0]", "[ build1 ]", "Hz=1",
                           "[Build2]", "; only a comment", "", "[Main]", "FontSize=9"}));
    TSettings store(Path(), u'.');
    EXPECT_FALSE(store.HasSection(0)) << "a bare header is a missing section";
    EXPECT_TRUE(store.HasSection(1)) << "names match without regard to case, trimmed";
    EXPECT_FALSE(store.HasSection(2)) << "a comment is no line";
    // Asking for a section leaves SectionName alone, while LoadSection below sets it even when it
    // finds nothing to load.
    store.SectionName = QStringLiteral("kept");
    EXPECT_FALSE(store.HasSection(-1));
    EXPECT_EQ(store.SectionName, QStringLiteral("kept"));

    // 0 is not the default of Hz, so a failed load that reset the fields to their defaults would
    // be noticed as a 3.
    store.Hz = 0;
    EXPECT_FALSE(store.LoadSection(0));
    EXPECT_EQ(store.SectionName, QStringLiteral("Build0"));
    EXPECT_EQ(store.Hz, 0) << "a failed load changes no field";
    EXPECT_TRUE(store.LoadMain());
    // FontSize is the one key in this Main section. The two checks after it show the defaults that
    // the missing keys take.
    EXPECT_EQ(store.FontSize, 9);
    EXPECT_EQ(store.FontName, QStringLiteral("ＭＳ ゴシック"));
    EXPECT_EQ(store.AutoLoadSection, -1);
}

TEST_F(SettingsFileTest, LoadMainReadsItsKeysOnlyWhenMainExists) {
    // No file exists yet, so LoadMain has to fail and leave the 5 in place. Resetting the field to
    // its default would give -1.
    TSettings empty(Path(), u'.');
    empty.AutoLoadSection = 5;
    EXPECT_FALSE(empty.LoadMain());
    EXPECT_EQ(empty.AutoLoadSection, 5);

    // The header is in capitals to show that Main is matched without regard to case, and $10 is
    // hexadecimal, so FontSize reads as 16.
    WriteAll(Path(), CrLf({"[MAIN]", "IniVersion=1", "FontName=IPAGothic", "FontSize=$10",
                           "AutoLoadSection=2", "ForDebug=1", "CompactMode=1"}));
    TSettings store(Path(), u'.');
    ASSERT_TRUE(store.LoadMain());
    EXPECT_EQ(store.IniVersion, 1);
    EXPECT_EQ(store.FontName, QStringLiteral("IPAGothic"));
    EXPECT_EQ(store.FontSize, 16);
    EXPECT_EQ(store.AutoLoadSection, 2);
    EXPECT_TRUE(store.ForDebug);
    EXPECT_TRUE(store.CompactMode);
}

// A save replaces or appends its own keys and keeps everything else of a
// hand-edited file in its order; comments and blanks are gone.
TEST_F(SettingsFileTest, SaveKeepsOtherKeysAndOrderAndDropsComments) {
    WriteAll(Path(),
             CrLf({"; my settings", "[Build1]", "BackColor = clYellow", "Hz=0", "Unknown=kept", "",
                   "[Build0]", "Volume =  50", "ForeColor=clRed", "a line without equals"}));
    // Saves defaults into the second section. Volume keeps its place and goes from 50 to 100, keys
    // that were missing follow after the existing lines in layout order, and Hz=0 in Build1 stays
    // because that section is not being saved.
    const QByteArray saved = SaveInto(0);
    const QList<QByteArray> lines = saved.split('\n');
    EXPECT_FALSE(saved.contains("; my settings"));
    // ForeColor and the line without an equals sign are not among the keys a save writes, so they
    // stay where they were. BackColor keeps its value but loses the blanks around the equals sign.
    EXPECT_TRUE(saved.startsWith(
        CrLf({"[Build1]", "BackColor=clYellow", "Hz=0", "Unknown=kept", "", "[Build0]",
              "Volume=100", "ForeColor=clRed", "a line without equals", "Channels=1", "Hz=3"})))
        << saved.toStdString();
    EXPECT_TRUE(saved.endsWith(
        CrLf({"LoopPoints=0", "SplitLoop=0", "WaveTags=0", "", "[Main]", "IniVersion=0", ""})))
        << "Main is appended after the existing sections";
    EXPECT_EQ(SaveInto(0), saved) << "a second save changes nothing";
}

TEST_F(SettingsFileTest, HandSetMainKeysSurviveSaves) {
    WriteAll(Path(), CrLf({"[Main]", "FontName=IPAGothic", "CompactMode=1", "IniVersion=3"}));
    // The saving store never called LoadMain, so its IniVersion is still the default 0 and
    // replaces the 3 in the file. The other Main keys are left as they stand.
    const QByteArray saved = SaveInto(1);
    EXPECT_TRUE(saved.startsWith(
        CrLf({"[Main]", "FontName=IPAGothic", "CompactMode=1", "IniVersion=0", "", "[Build1]"})))
        << saved.toStdString();
}

TEST_F(SettingsFileTest, SectionNumbersOutsideTheListMakeTheirOwnNames) {
    const QByteArray saved = SaveInto(-1);
    // The number is put after "Build" as it is, minus sign included. The line break in front of
    // the header is there because Main comes first in a new file.
    EXPECT_TRUE(saved.contains("\r\n[Build-1]\r\nChannels=1\r\n"));
    TSettings store(Path(), u'.');
    EXPECT_TRUE(store.HasSection(-1));
    EXPECT_TRUE(store.LoadSection(-1));
    EXPECT_EQ(store.SectionName, QStringLiteral("Build-1"));
}

TEST_F(SettingsFileTest, DecimalsAreWrittenWithTheLocalesSeparator) {
    // The separator given to the store decides how decimals are written, while reading accepts
    // either one. The untouched default of 0.01 follows the same rule and becomes 0,01.
    TSettings store(Path(), u',');
    store.SpecifySecond = 12.75L;
    QString error;
    ASSERT_TRUE(store.SaveSection(0, error));
    EXPECT_TRUE(ReadAll(Path()).contains("SpecifySecond=12,75\r\n"));
    EXPECT_TRUE(ReadAll(Path()).contains("FadeoutTime=0,01\r\n"));
}

// A decimal beyond what a double holds (typed or hand-edited) is written as
// the largest double, which reads back, never as an infinity that does not.
TEST_F(SettingsFileTest, DecimalsBeyondTheDoublesAreWrittenAsTheLargest) {
    // The largest double is about 1.8E308, so both values lie outside its range, one in each
    // direction. The 80-bit long double of x86 still holds 1E4000, so such a value can reach a
    // save as a finite number.
    WriteAll(Path(), CrLf({"[Build0]", "SpecifySecond=1E4000", "FadeinTime=-1e309"}));
    TSettings store(Path(), u'.');
    ASSERT_TRUE(store.LoadSection(0));
    QString error;
    ASSERT_TRUE(store.SaveSection(1, error));
    EXPECT_TRUE(ReadAll(Path()).contains("SpecifySecond=1.79769313486232E308\r\n"));
    EXPECT_TRUE(ReadAll(Path()).contains("FadeinTime=-1.79769313486232E308\r\n"));
    TSettings loaded(Path(), u'.');
    ASSERT_TRUE(loaded.LoadSection(1));
    // Rounded to 15 digits, the text is slightly above the largest double, 1.7976931348623157E308.
    // Parsing it as a double would overflow to infinity, so reading needs the wider type, and the
    // expected literals carry the L suffix for the same reason.
    EXPECT_EQ(loaded.SpecifySecond, 1.79769313486232E308L);
    EXPECT_EQ(loaded.FadeinTime, -1.79769313486232E308L);
}

// A save that cannot be written leaves the old file as it was and says why;
// the store keeps the new values for the rest of the run.
TEST(SettingsSaveFailure, OldFileStaysWholeAndTheReasonIsGiven) {
    const QByteArray old = CrLf({"[Build0]", "Hz=0"});
    const struct {
        const char* what;
        bool readOnly;
        const char* reason;
    } cases[] = {
        {"read-only file system", true, "Read-only file system"},
        {"full file system", false, "No space left on device"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        SmallFileSystem fs(64);
        // Mounting may not be possible on the machine or for the user running the tests. The skip
        // returns from the whole test, not just from this case.
        if (!fs.mounted())
            GTEST_SKIP() << "no tmpfs can be mounted here";
        const QString path = fs.path(QStringLiteral("puchiporo.ini"));
        // The old file has to be in place before the file system is made read-only or filled,
        // since afterwards it could not be written.
        WriteAll(path, old);
        if (c.readOnly)
            ASSERT_TRUE(fs.makeReadOnly());
        else
            fs.fill();

        TSettings store(path, u'.');
        // 1 differs both from the 0 in the old file and from the default 3, so the checks below
        // can tell which source a value came from.
        store.Hz = 1;
        QString error;
        EXPECT_FALSE(store.SaveSection(0, error));
        EXPECT_TRUE(error.contains(QLatin1String(c.reason))) << error.toStdString();
        EXPECT_EQ(ReadAll(path), old);
        // Hidden files are listed so that a leftover temporary file with a leading dot would be
        // found. The filler exists in the full case alone; for the read-only case mid(1) drops it
        // from the expected names.
        EXPECT_EQ(QDir(QFileInfo(path).path()).entryList(QDir::Files | QDir::Hidden),
                  QStringList({QStringLiteral(".filler"), QStringLiteral("puchiporo.ini")})
                      .mid(c.readOnly ? 1 : 0))
            << "no temporary file is left";
        // At this point the disk holds 0, the failed save tried to write 1 and the field is set to
        // 3. Loading must bring back 1, so it reads the store's memory and not the disk.
        store.Hz = 3;
        ASSERT_TRUE(store.LoadSection(0));
        EXPECT_EQ(store.Hz, 1) << "the in-memory file has the new values";
    }
}

// Two running copies, or a hand edit, change the file between the reading
// at start and a save: the save changes only its own keys in what is there.
TEST_F(SettingsFileTest, SaveKeepsWhatOthersWroteMeanwhile) {
    WriteAll(Path(), CrLf({"[Main]", "FontName=Noto Sans", "[Build1]", "Hz=0"}));
    // Both stores are built before either one saves, so the first knows nothing of the section
    // that the second writes.
    TSettings first(Path(), u'.');
    TSettings second(Path(), u'.');
    QString message;
    second.Hz = 2;
    ASSERT_TRUE(second.SaveSection(2, message)) << message.toStdString();
    // A section added by hand while both run.
    QFile file(Path());
    ASSERT_TRUE(file.open(QIODevice::Append));
    file.write("; kept apart\r\n[Build9]\r\nHz=1\r\n");
    // Closing flushes the appended lines to disk, where the next save has to find them.
    file.close();
    first.Hz = 1;
    ASSERT_TRUE(first.SaveSection(0, message)) << message.toStdString();

    TSettings after(Path(), u'.');
    ASSERT_TRUE(after.LoadMain());
    EXPECT_EQ(after.FontName, "Noto Sans");
    // Pairs of section number and expected Hz, each from another writer: 0 from the first store, 1
    // from the original file, 2 from the second store and 9 from the hand edit.
    for (const auto& [section, hz] : {std::pair{0, 1}, {1, 0}, {2, 2}, {9, 1}}) {
        ASSERT_TRUE(after.LoadSection(section)) << section;
        EXPECT_EQ(after.Hz, hz) << section;
    }
    EXPECT_TRUE(first.HasSection(2)) << "the saving store sees what it merged";
}

// Lines written by different programs: UTF-8 ones and one in the Japanese
// code page. Each keeps its characters through a load and a save.
TEST_F(SettingsFileTest, EachLineIsDecodedOnItsOwn) {
    const QByteArray cp932Name("\x96\xBC\x96\xB3\x82\xB5"); // 名無し
    // Build1 mixes both encodings, so no single choice for the file or the section would read it.
    // The é in Build2 is the bytes C3 A9, which CP932 would accept as two half-width katakana, so
    // UTF-8 has to take precedence for that line.
    WriteAll(Path(), "[Build1]\r\nOutputDir=/home/u/音楽\r\nNonameStr=" + cp932Name +
                         "\r\n[Build2]\r\nOutputDir=/home/u/é\r\n");
    TSettings store(Path(), u'.');
    ASSERT_TRUE(store.LoadSection(1));
    EXPECT_EQ(store.OutputDir, "/home/u/音楽");
    EXPECT_EQ(store.NonameStr, "名無し");
    QString message;
    // Saves a section other than the two under test, so their lines go back to the file as kept
    // content and not as values the save sets.
    ASSERT_TRUE(store.SaveSection(0, message)) << message.toStdString();

    TSettings after(Path(), u'.');
    ASSERT_TRUE(after.LoadSection(1));
    EXPECT_EQ(after.OutputDir, "/home/u/音楽");
    EXPECT_EQ(after.NonameStr, "名無し");
    ASSERT_TRUE(after.LoadSection(2));
    EXPECT_EQ(after.OutputDir, "/home/u/é");
}

// A line added by hand in Latin-1, which neither UTF-8 nor CP932 reads, is
// written back byte for byte by a save, in a section saved and in one left
// alone; a key of its section that the save writes gets the program's value.
TEST_F(SettingsFileTest, ALineNoEncodingReadsSurvivesASave) {
    // E9 starts a multi-byte character in both encodings, but the blank after it cannot continue
    // one in either, so the line has no valid reading.
    const QByteArray latin1("Latin1Key=caf\xE9 cr\xE8me");
    WriteAll(Path(),
             "[Build0]\r\n" + latin1 + "\r\nNonameStr=caf\xE9\r\n[Build1]\r\n  " + latin1 + "\r\n");
    // Both copies of the line have to survive, the one in the section being saved and the one in
    // Build1. NonameStr cannot be decoded either, but it is one of the save's own keys and so gets
    // the default.
    const QByteArray saved = SaveInto(0);
    EXPECT_TRUE(saved.startsWith("[Build0]\r\n" + latin1 + "\r\nNonameStr=no name\r\n"))
        << saved.toStdString();
    // The two leading blanks are still there, so the line was kept as raw bytes and not trimmed
    // like a readable one. The blank line after it is the one a save puts behind each section.
    EXPECT_TRUE(saved.contains("[Build1]\r\n  " + latin1 + "\r\n\r\n")) << saved.toStdString();
    EXPECT_EQ(SaveInto(0), saved) << "a second save changes nothing";
}

TEST(SettingsStore, AMissingOrUnreadableFileIsAnEmptyStore) {
    // The last path names an existing folder, which cannot be opened as a file. In each case the
    // constructor has to succeed and the queries have to answer false.
    for (const QString& path :
         {QStringLiteral("/nonexistent/folder/puchiporo.ini"), QString(), QDir::tempPath()}) {
        SCOPED_TRACE(path.toStdString());
        TSettings store(path, u'.');
        EXPECT_FALSE(store.LoadMain());
        EXPECT_FALSE(store.HasSection(0));
        EXPECT_FALSE(store.LoadSection(0));
    }
}

} // namespace
