// "/s" on the command line: the listed tunes are converted before the main
// window shows; "/S" is only a file name.
#include <QCoreApplication>
#include <QFileInfo>
#include <QListWidget>
#include <QTemporaryDir>
#include <gtest/gtest.h>

#include "app/StartUp.h"
#include "support/FakeDialogs.h"
#include "support/WaveReader.h"
#include "tools/TuneWriter.h"
#include "ui/uMain.h"

namespace {

// Runs start-up once per spelling of the switch, placed between two freshly written tunes, and
// inspects the folder from the onModal callback. Waves found at that moment were made before the
// window could do anything itself.
TEST(CommandLineBatch, SlashSConvertsTheListBeforeTheWindowShows) {
    struct Case {
        QString switchArgument;
        bool converted;
    };
    for (const Case& c : {Case{"/s", true}, Case{"/S", false}}) {
        SCOPED_TRACE(c.switchArgument.toStdString());
        // A new folder for each case, so the waves that "/s" leaves behind cannot be found in the
        // "/S" case.
        QTemporaryDir dir;
        ASSERT_TRUE(dir.isValid());
        const QString first = dir.filePath("first.ptcop");
        const QString second = dir.filePath("second.pttune");
        ASSERT_TRUE(TuneWriter().writeTo(first));
        ASSERT_TRUE(TuneWriter().writeTo(second));

        FakeDialogs dialogs;
        int windowsShown = 0;
        dialogs.onModal = [&](QDialog* shown) {
            const auto* window = qobject_cast<TfrmSorvMain*>(shown);
            ASSERT_NE(window, nullptr);
            ++windowsShown;
            for (const QString& wav : {dir.filePath("first.wav"), dir.filePath("second.wav")})
                EXPECT_EQ(ReadWave(wav).has_value(), c.converted) << wav.toStdString();
            // Two in both cases: the tunes on either side of the switch are listed, and the switch
            // itself adds no entry.
            EXPECT_EQ(window->fileList().count(), 2);
        };
        const int exitCode = RunProgram({QCoreApplication::applicationDirPath(),
                                         {first, c.switchArgument, second},
                                         dialogs,
                                         dir.filePath("puchiporo.ini"),
                                         dir.filePath("puchiporo.log")});
        EXPECT_EQ(exitCode, 0);
        // A failed ASSERT_NE leaves only the callback, and a callback that is not called checks
        // nothing; the count of 1 rules out both.
        EXPECT_EQ(windowsShown, 1);
        EXPECT_TRUE(dialogs.messages.empty());
    }
}

} // namespace
