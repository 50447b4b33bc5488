// The About page names the settings file that start-up gave the program, in
// the normal and in the compact window.
#include <gtest/gtest.h>

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QLabel>
#include <QTemporaryDir>

#include "app/StartUp.h"
#include "support/FakeDialogs.h"
#include "support/QtPrinters.h"
#include "ui/uMain.h"

namespace {

// Starts the program once per case and compares the label text, taken while the window is up, with
// the path handed to RunProgram. The cases share one folder and depend on their order.
TEST(SettingsFileLabel, TheAboutPageNamesTheSettingsFileInUse) {
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    // The subfolder does not exist until the second case makes it, so the first case names a file
    // whose folder is missing too.
    const QString path = dir.filePath(QStringLiteral("設定/puchiporo.ini"));
    const QString logPath = dir.filePath(QStringLiteral("puchiporo.log"));
    const struct {
        const char* what;
        QString settingsPath;
        QByteArray ini;
        QString label;
    } cases[] = {
        {"no settings file yet", path, {}, QStringLiteral("設定ファイル: ") + path},
        {"the compact window", path, "[Main]\r\nCompactMode=1\r\n",
         QStringLiteral("設定ファイル: ") + path},
        {"no settings file at all", QString(), {}, QStringLiteral("設定ファイル: なし")},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        // An empty ini writes nothing. The file from the second case is still there in the third,
        // where only the empty path leads to "なし".
        if (!c.ini.isEmpty()) {
            ASSERT_TRUE(QDir(dir.path()).mkpath(QStringLiteral("設定")));
            // Closed at the end of this block, so the contents are on disk before RunProgram reads
            // them.
            QFile file(path);
            ASSERT_TRUE(file.open(QIODevice::WriteOnly));
            file.write(c.ini);
        }
        FakeDialogs dialogs;
        QString shown;
        dialogs.onModal = [&](QDialog* dialog) {
            // The compact window passes this cast as well. Without a main window the text stays
            // empty and matches no case.
            if (auto* window = qobject_cast<TfrmSorvMain*>(dialog))
                shown = window->txtIniFile->text();
        };
        ASSERT_EQ(
            RunProgram(
                {QCoreApplication::applicationDirPath(), {}, dialogs, c.settingsPath, logPath}),
            0);
        EXPECT_EQ(shown, c.label);
    }
}

} // namespace
