// Start-up with a settings file: the normal or the compact window, the notice
// about a newer file, the window's font, the section loaded before the window
// shows, and a "/s" batch that converts with that section's options.
#include <gtest/gtest.h>

#include <QComboBox>
#include <QCoreApplication>
#include <QFile>
#include <QFontDatabase>
#include <QPushButton>
#include <QTemporaryDir>

#include "app/StartUp.h"
#include "support/FakeDialogs.h"
#include "support/QtPrinters.h"
#include "support/WaveReader.h"
#include "tools/TuneWriter.h"
#include "ui/MiniMain.h"

namespace {

const QString kNotice = QStringLiteral("新しいバージョンの設定ファイルを読み込みました。\r\n"
                                       "正常に動作しない可能性があります。");

// What the window looked like when it was shown.
struct Shown {
    bool compact = false;
    QFont font;
    bool saveEnabled = false;
    bool loadEnabled = false;
    int section = -2;
    int channels = -2;
    int rate = -2;
    int bits = -2;
};

class StartUpSettingsTest : public ::testing::Test {
protected:
    void SetUp() override { ASSERT_TRUE(Dir.isValid()); }

    // Runs the program on the stand-in library beside the tests, with a
    // settings file holding `ini` (none for a null array).
    int Run(const QByteArray& ini, const QStringList& arguments = {}) {
        if (!ini.isNull()) {
            QFile file(IniPath());
            EXPECT_TRUE(file.open(QIODevice::WriteOnly));
            file.write(ini);
        }
        Dialogs.onModal = [this](QDialog* dialog) {
            auto* window = qobject_cast<TfrmSorvMain*>(dialog);
            if (!window)
                return; // a log window
            Window.compact = qobject_cast<TfrmSorvMainMini*>(window) != nullptr;
            Window.font = window->font();
            Window.saveEnabled = window->btnSave->isEnabled();
            Window.loadEnabled = window->btnLoad->isEnabled();
            Window.section = window->comboSection->currentIndex();
            Window.channels = window->comboChannels->currentIndex();
            Window.rate = window->comboHz->currentIndex();
            Window.bits = window->comboBps->currentIndex();
            MessagesBeforeShow = Dialogs.messages.size();
            window->btnLoadClick();
        };
        return RunProgram({QCoreApplication::applicationDirPath(), arguments, Dialogs, IniPath(),
                           Dir.filePath(QStringLiteral("puchiporo.log"))});
    }

    QString IniPath() const { return Dir.filePath(QStringLiteral("puchiporo.ini")); }

    QTemporaryDir Dir;
    FakeDialogs Dialogs;
    Shown Window;
    size_t MessagesBeforeShow = 0;
};

TEST_F(StartUpSettingsTest, WithoutMainTheNormalWindowKeepsItsFontAndLoadsNothing) {
    for (const QByteArray& ini : {QByteArray(), QByteArray("[Build0]\r\nHz=0\r\n")}) {
        SCOPED_TRACE(ini.isNull() ? "no file" : "no [Main]");
        Dialogs.messages.clear();
        ASSERT_EQ(Run(ini), 0);
        EXPECT_FALSE(Window.compact);
        EXPECT_EQ(Window.font.pixelSize(), 19) << "the layout's font";
        EXPECT_TRUE(Window.saveEnabled);
        EXPECT_EQ(Window.rate, 3) << "nothing loaded";
        EXPECT_EQ(Window.section, 0);
        EXPECT_EQ(Window.loadEnabled, !ini.isNull()) << "the Load button follows the file";
        EXPECT_EQ(MessagesBeforeShow, 0u);
    }
}

TEST_F(StartUpSettingsTest, CompactModeOpensTheCompactWindowInItsOwnFont) {
    ASSERT_EQ(Run("[Main]\r\nCompactMode=1\r\nFontName=IPAGothic\r\nFontSize=20\r\n"), 0);
    EXPECT_TRUE(Window.compact);
    EXPECT_EQ(Window.font.family(), QStringLiteral("MS UI Gothic"));
    EXPECT_EQ(Window.font.pointSize(), 9);
}

// The named family comes first; an installed font with Japanese glyphs stands
// behind it, so that a missing family or one without them shows no boxes.
TEST_F(StartUpSettingsTest, TheFontOfMainFallsBackToAnInstalledJapaneseFont) {
    ASSERT_EQ(Run("[Main]\r\nFontName=No Such Font\r\nFontSize=12\r\n"), 0);
    EXPECT_FALSE(Window.compact);
    EXPECT_EQ(Window.font.pointSize(), 12);
    const QStringList families = Window.font.families();
    ASSERT_FALSE(families.isEmpty());
    EXPECT_EQ(families.front(), QStringLiteral("No Such Font"));
    bool japanese = false;
    for (const QString& family : families)
        japanese =
            japanese || QFontDatabase::writingSystems(family).contains(QFontDatabase::Japanese);
    EXPECT_TRUE(japanese) << families.join(u',').toStdString();
}

TEST_F(StartUpSettingsTest, ANewerSettingsFileIsNoticedAndSavingStaysOff) {
    const struct {
        const char* version;
        bool notice;
    } cases[] = {{"1", true}, {"0", false}, {"-1", false}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.version);
        Dialogs.messages.clear();
        ASSERT_EQ(Run(QByteArray("[Main]\r\nIniVersion=") + c.version + "\r\n"), 0);
        EXPECT_EQ(Window.saveEnabled, !c.notice);
        if (c.notice) {
            ASSERT_EQ(Dialogs.messages.size(), 2u); // the notice, then our Load
            EXPECT_EQ(Dialogs.messages[0].text, kNotice);
            EXPECT_EQ(Dialogs.messages[0].caption, QStringLiteral("お知らせ"));
            EXPECT_EQ(Dialogs.messages[0].icon, MessageIcon::None);
            EXPECT_EQ(Dialogs.messages[0].owner, nullptr);
        } else {
            EXPECT_EQ(MessagesBeforeShow, 0u);
        }
    }
}

// The auto-loaded section is in the controls before the window shows, and a
// "/s" batch converts with it: mono, 22050 Hz, 8 bits, the tune played once
// more from its repeat point, and two seconds of fade-out added after it.
TEST_F(StartUpSettingsTest, TheAutoLoadedSectionIsWhatSlashSConvertsWith) {
    TuneWriter tune; // 4 measures of 4/4 at 120 BPM: 8 seconds
    tune.repeat = 2 * 4 * 480;
    const QString path = Dir.filePath(QStringLiteral("song.ptcop"));
    ASSERT_TRUE(tune.writeTo(path));
    const QByteArray ini = "[Main]\r\nAutoLoadSection=1\r\n[Build1]\r\nChannels=0\r\nHz=2\r\n"
                           "Bps=0\r\nBuild=1\r\nBuildLoopTimes=1\r\nFadeout=2\r\nFadeoutTime=2\r\n"
                           "FadeoutLater=0\r\n";
    ASSERT_EQ(Run(ini, {path, QStringLiteral("/s")}), 0);
    EXPECT_EQ(Window.section, 1);
    EXPECT_EQ(Window.channels, 0);
    EXPECT_EQ(Window.rate, 2);
    EXPECT_EQ(Window.bits, 0);
    EXPECT_EQ(MessagesBeforeShow, 0u);

    const auto wave = ReadWave(Dir.filePath(QStringLiteral("song.wav")));
    ASSERT_TRUE(wave.has_value());
    EXPECT_EQ(wave->channels, 1);
    EXPECT_EQ(wave->sampleRate, 22050);
    EXPECT_EQ(wave->bitsPerSample, 8);
    // 8 seconds, 4 more from measure 2 on, 2 seconds of fade-out.
    EXPECT_EQ(wave->frames(), 14 * 22050);
}

TEST_F(StartUpSettingsTest, AnAutoLoadSectionOutsideTheListChoosesNone) {
    ASSERT_EQ(Run("[Main]\r\nAutoLoadSection=7\r\n[Build1]\r\nHz=0\r\n"), 0);
    EXPECT_EQ(Window.section, -1);
    EXPECT_FALSE(Window.loadEnabled);
    EXPECT_EQ(Window.rate, 3);
    // Once at start-up, once from our own Load in the shown window.
    EXPECT_EQ(Dialogs.messageTexts(),
              QStringList(2, QStringLiteral("そのセクションは存在しません。")));
}

} // namespace
