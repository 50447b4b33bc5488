// The program's own start, whose window builds the pages it does not show
// first after its first frame, does what a start with every page built at
// once does: a section saved from pages never shown, the section loaded at
// start-up and saved again, files from the command line, a "/s" batch, and a
// save made with the keyboard and the mouse on the shown window.
#include <gtest/gtest.h>

#include <QComboBox>
#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QLabel>
#include <QMap>
#include <QPushButton>
#include <QTemporaryDir>
#include <QTest>
#include <QTreeWidget>
#include <functional>

#include "app/StartUp.h"
#include "support/FakeDialogs.h"
#include "support/QtPrinters.h"
#include "tools/TuneWriter.h"
#include "ui/uMain.h"

namespace {

// A section with no value at its default, on every page that has options;
// its batch writes FLAC files into `output`.
QByteArray Section0(const QString& output) {
    return "[Build0]\r\nChannels=0\r\nHz=2\r\nBps=0\r\nVomitBufferSize=4410\r\n"
           "SleepTime=3\r\nJobs=2\r\nClearFileList=1\r\nBuild=1\r\nBuildLoopTimes=3\r\n"
           "SpecifySecond=12.5\r\nFadeout=2\r\nFadeoutTime=4\r\nFadeinTime=1.5\r\n"
           "FadeoutLater=2\r\nUseOutputDir=1\r\nOutputDir=" +
           output.toUtf8() +
           "\r\nChangeVolume=1\r\nVolume=40\r\nUseSongName=1\r\nOnlyPtfiles=1\r\n"
           "SaveLog=1\r\nShowLog=1\r\nShowLogAborted=1\r\nIfNoname=0\r\nNonameStr=(none)\r\n"
           "OutputFormat=1\r\nFlacLevel=3\r\nVorbisQuality=6\r\nOpusBitrate=64\r\n"
           "Mp3Quality=4\r\nLoopPoints=1\r\nSplitLoop=1\r\nWaveTags=1\r\n";
}

// What a start leaves to be seen: its exit code, the messages, the list,
// the About page's texts, the settings file and the files a batch wrote.
struct Outcome {
    int exitCode = -1;
    QStringList messages;
    QStringList files;
    QStringList about;
    QByteArray settings;
    QMap<QString, QByteArray> written;
};

class DeferredPagesStartUpTest : public ::testing::Test {
protected:
    void SetUp() override { ASSERT_TRUE(Folder.isValid()); }

    // A start with the settings file holding `ini` (none for a null array),
    // `whileShown` acting on the window in its modal run.
    Outcome Run(bool pagesAfterFirstFrame, const QByteArray& ini, const QStringList& arguments,
                const std::function<void(TfrmSorvMain&)>& whileShown) {
        const QString settings = Folder.filePath(QStringLiteral("puchiporo.ini"));
        QFile::remove(settings);
        QDir output(Output());
        output.removeRecursively();
        EXPECT_TRUE(output.mkpath(QStringLiteral(".")));
        if (!ini.isNull()) {
            QFile file(settings);
            EXPECT_TRUE(file.open(QIODevice::WriteOnly));
            file.write(ini);
        }
        Outcome outcome;
        FakeDialogs dialogs;
        dialogs.onModal = [&](QDialog* shown) {
            auto* window = qobject_cast<TfrmSorvMain*>(shown);
            if (!window)
                return; // a log window
            whileShown(*window);
            outcome.files = window->fileList().entries();
            // Read as anything reads a page: asking for it first.
            window->EnsurePages();
            for (const QLabel* label : {window->txtVer, window->txtCopyright, window->txtDllVer,
                                        window->txtIniFile, window->txtLogFile})
                outcome.about << label->text() + u'|' + label->toolTip();
            window->hide();
        };
        StartUpContext context{QCoreApplication::applicationDirPath(), arguments, dialogs, settings,
                               Folder.filePath(QStringLiteral("puchiporo.log"))};
        context.pagesAfterFirstFrame = pagesAfterFirstFrame;
        outcome.exitCode = RunProgram(context);
        outcome.messages = dialogs.messageTexts();
        if (QFile file(settings); file.open(QIODevice::ReadOnly))
            outcome.settings = file.readAll();
        for (const QString& name : output.entryList(QDir::Files | QDir::Hidden))
            if (QFile file(output.filePath(name)); file.open(QIODevice::ReadOnly))
                outcome.written[name] = file.readAll();
        return outcome;
    }

    QString Tune() {
        TuneWriter tune; // 4 measures of 4/4 at 120 BPM: 8 seconds
        const QString path = Folder.filePath(QStringLiteral("song.ptcop"));
        EXPECT_TRUE(tune.writeTo(path));
        return path;
    }

    QString Output() const { return Folder.filePath(QStringLiteral("out")); }

    QTemporaryDir Folder;
};

void SaveInto(TfrmSorvMain& window, int section) {
    window.comboSection->setCurrentIndex(section);
    window.btnSave->click();
}

TEST_F(DeferredPagesStartUpTest, DoesWhatTheStartWithEveryPageBuiltAtOnceDoes) {
    const QByteArray section0 = Section0(Output());
    const QByteArray autoLoad = "[Main]\r\nAutoLoadSection=0\r\n" + section0;
    const QString tune = Tune();
    const QString notATune = Folder.filePath(QStringLiteral("notes.txt"));
    ASSERT_TRUE(QFile(notATune).open(QIODevice::WriteOnly));
    const struct {
        const char* name;
        QByteArray ini;
        QStringList arguments;
        std::function<void(TfrmSorvMain&)> whileShown;
        bool converts = false;
    } cases[] = {
        {"a section saved from pages never built",
         QByteArray(),
         {},
         [](TfrmSorvMain& w) { SaveInto(w, 1); }},
        {"the section loaded at start-up, saved into another",
         autoLoad,
         {},
         [](TfrmSorvMain& w) { SaveInto(w, 1); }},
        {"files from the command line",
         section0,
         {tune, notATune, Folder.path()},
         [](TfrmSorvMain&) {}},
        {"a batch with the section loaded at start-up",
         autoLoad,
         {tune, QStringLiteral("/s")},
         [](TfrmSorvMain&) {},
         true},
        {"a save with the keyboard and the mouse",
         autoLoad,
         {},
         [](TfrmSorvMain& w) {
             w.show();
             w.activateWindow();
             ASSERT_TRUE(QTest::qWaitForWindowActive(&w));
             QTest::keyClick(w.tvScreen, Qt::Key_Down);
             ASSERT_TRUE(w.pnlSection->isVisible());
             w.comboSection->setCurrentIndex(2);
             QTest::mouseClick(w.btnSave, Qt::LeftButton);
         }},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const Outcome atOnce = Run(false, c.ini, c.arguments, c.whileShown);
        const Outcome later = Run(true, c.ini, c.arguments, c.whileShown);
        EXPECT_EQ(later.exitCode, 0);
        EXPECT_EQ(later.messages, atOnce.messages);
        EXPECT_EQ(later.files, atOnce.files);
        EXPECT_EQ(later.about, atOnce.about);
        EXPECT_EQ(later.settings, atOnce.settings);
        EXPECT_EQ(later.written, atOnce.written);
        EXPECT_EQ(!later.written.isEmpty(), c.converts);
    }
}

// The section saved from the start-up's load holds what the file held.
TEST_F(DeferredPagesStartUpTest, ASectionLoadedAtStartUpComesBackUnchangedWhenSaved) {
    const Outcome later = Run(true, "[Main]\r\nAutoLoadSection=0\r\n" + Section0(Output()), {},
                              [](TfrmSorvMain& w) { SaveInto(w, 1); });
    QByteArray section1 = Section0(Output());
    section1.replace("[Build0]", "[Build1]");
    EXPECT_TRUE(later.settings.contains(section1)) << later.settings.toStdString();
}

} // namespace
