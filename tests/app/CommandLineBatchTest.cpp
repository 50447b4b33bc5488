// "/s" on the command line: the listed tunes are converted before the main
// window shows; "/S" is only a file name.
#include <QCoreApplication>
#include <QFile>
#include <QFileInfo>
#include <QLineEdit>
#include <QListWidget>
#include <QTemporaryDir>
#include <gtest/gtest.h>
#include <string>

#include "app/StartUp.h"
#include "support/FakeDialogs.h"
#include "support/WaveReader.h"
#include "tools/TuneWriter.h"
#include "ui/uMain.h"

namespace {

// With several jobs (the section's 並列数) the files, and the log's lines in
// the order of the list, are those of one job.
TEST(CommandLineBatch, SlashSConvertsTheListBeforeTheWindowShows) {
    // `converted` is whether the wave files must already exist when the main window appears.
    struct Case {
        QString switchArgument;
        int jobs;
        bool converted;
    };
    for (const Case& c : {Case{"/s", 1, true}, Case{"/s", 3, true}, Case{"/S", 3, false}}) {
        SCOPED_TRACE(c.switchArgument.toStdString() + " with " + std::to_string(c.jobs));
        // A new folder for each case, so waves and logs left by one case cannot satisfy the next.
        QTemporaryDir dir;
        ASSERT_TRUE(dir.isValid());
        QStringList tunes;
        for (const char* name : {"1.ptcop", "2.pttune", "3.ptcop", "4.ptcop", "5.ptcop"}) {
            tunes << dir.filePath(name);
            ASSERT_TRUE(TuneWriter().writeTo(tunes.back()));
        }
        QFile settings(dir.filePath("puchiporo.ini"));
        ASSERT_TRUE(settings.open(QIODevice::WriteOnly));
        settings.write("[Main]\r\nIniVersion=0\r\nAutoLoadSection=0\r\n[Build0]\r\nSaveLog=1\r\n"
                       "Jobs=" +
                       QByteArray::number(c.jobs) + "\r\n");
        // Closed before the run, so the bytes are on disk when the program opens the file by its
        // name.
        settings.close();

        FakeDialogs dialogs;
        int windowsShown = 0;
        dialogs.onModal = [&](QDialog* shown) {
            const auto* window = qobject_cast<TfrmSorvMain*>(shown);
            // A failed assertion here leaves only this lambda; `windowsShown` then stays 0, and
            // the check after the run fails too.
            ASSERT_NE(window, nullptr);
            ++windowsShown;
            for (const QString& tune : tunes) {
                const QString wav =
                    QFileInfo(tune).path() + u'/' + QFileInfo(tune).completeBaseName() + ".wav";
                // Checked in both directions: with "/S" a wave that exists is a failure as well.
                EXPECT_EQ(ReadWave(wav).has_value(), c.converted) << wav.toStdString();
            }
            // Five in every case: neither "/s" nor "/S" adds an entry of its own.
            EXPECT_EQ(window->fileList().count(), 5);
            EXPECT_EQ(window->tfJobs->text(), QString::number(c.jobs));
        };
        QStringList arguments = tunes;
        // The switch lands between the second and the third tune, so the tunes on both sides of it
        // must be converted.
        arguments.insert(2, c.switchArgument);
        const int exitCode = RunProgram({QCoreApplication::applicationDirPath(), arguments, dialogs,
                                         settings.fileName(), dir.filePath("puchiporo.log")});
        EXPECT_EQ(exitCode, 0);
        EXPECT_EQ(windowsShown, 1);
        EXPECT_TRUE(dialogs.messages.empty());
        if (c.converted) {
            QFile log(dir.filePath("puchiporo.log"));
            ASSERT_TRUE(log.open(QIODevice::ReadOnly));
            const QString logged = QString::fromUtf8(log.readAll());
            qsizetype at = 0;
            for (const QString& tune : tunes) {
                // The search starts where the previous tune was found, so a tune logged only
                // earlier is not found. For the first tune `at` is 0: a missing name gives -1,
                // which is not greater than -1, and the check fails.
                const qsizetype found = logged.indexOf(tune, at);
                EXPECT_GT(found, at - 1) << "the log names the tunes in the list's order";
                at = found;
            }
        }
    }
}

} // namespace
