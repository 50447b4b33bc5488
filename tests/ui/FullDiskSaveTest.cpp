// Saving the playlist, the conversion log and a settings section onto a file
// system that is full or read-only, through the window's own handlers: the
// old file stays byte for byte, nothing is left behind, and the message names
// the file and the system's reason.
#include <QCheckBox>
#include <QComboBox>
#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QProgressBar>
#include <QPushButton>
#include <QTemporaryDir>
#include <functional>
#include <gtest/gtest.h>

#include "common/TextLines.h"
#include "settings/Settings.h"
#include "support/FakeDialogs.h"
#include "support/QtPrinters.h"
#include "support/SmallFileSystem.h"
#include "synth/PxtoneUnit.h"
#include "tools/TuneWriter.h"
#include "ui/uMain.h"

namespace {

// An unreadable file gives a marker instead of an empty array, so it cannot be mistaken for a file
// that was emptied.
QByteArray ReadAll(const QString& path) {
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray("<unreadable>");
}

// Hidden files are listed too, so a leftover with a dot name is found; sorting by name makes two
// listings comparable with ==.
QStringList FilesIn(const QString& folder) {
    return QDir(folder).entryList(QDir::Files | QDir::Hidden, QDir::Name);
}

class FullDiskSave : public ::testing::Test {
public:
    void SetUp() override {
        window = std::make_unique<TfrmSorvMain>(dialogs);
        window->Initialize(QCoreApplication::applicationDirPath(), {});
        ASSERT_EQ(window->Binding()->GetLoadStatus(), LoadStatus::Ready);
        ASSERT_TRUE(tunes.isValid());
        TuneWriter tune;
        tune.last = 480 * 4; // one measure
        const QString listed = tunes.filePath(QStringLiteral("tune.ptcop"));
        ASSERT_TRUE(tune.writeTo(listed));
        window->AddFileToList(listed);
        window->EnableControls();
    }

    // Declared before the window that is built on it, and so destroyed after it.
    FakeDialogs dialogs;
    std::unique_ptr<TfrmSorvMain> window;
    QTemporaryDir tunes;
};

// The two ways a file system refuses a write, with the system's reason.
const struct {
    const char* what;
    bool readOnly; // else full
    const char* reason;
} troubles[] = {
    {"full", false, "No space left on device"},
    {"read-only", true, "Read-only file system"},
};

// One of the saves: `save` saves onto `target` and gives the path that the
// message must name.
struct Save {
    const char* what;
    const char* firstLine;
    std::function<QString(FullDiskSave& test, const QString& target)> save;
};

TEST_F(FullDiskSave, OldFileStaysAndTheMessageNamesTheFileAndTheReason) {
    QStringList oldLines;
    for (int i = 0; i < 3000; ++i)
        oldLines << QStringLiteral("/tunes/%1.ptcop").arg(i);
    const QByteArray old = FormatCrLfLines(oldLines);

    std::unique_ptr<TSettings> store;
    const Save saves[] = {
        {"playlist", "プレイリストを保存できませんでした。",
         [](FullDiskSave& test, const QString& target) {
             test.dialogs.saveAnswers.push_back(target);
             test.window->btnSaveTxtClick();
             return target;
         }},
        {"log", "ログを出力できませんでした。",
         [](FullDiskSave& test, const QString& target) {
             test.window->UseLogFile(target);
             test.window->chkLog->setChecked(true);
             test.window->btnGo->click();
             test.window->FinishBatch();
             test.window->chkLog->setChecked(false);
             return target;
         }},
        {"settings", "設定ファイルに書き込めませんでした。",
         [&store](FullDiskSave& test, const QString& target) {
             store = std::make_unique<TSettings>(target);
             test.window->UseSettings(store.get());
             test.window->comboSection->setCurrentIndex(1);
             test.window->btnSave->click();
             return target;
         }},
    };
    for (const Save& save : saves) {
        for (const auto& trouble : troubles) {
            SCOPED_TRACE(std::string(save.what) + ", " + trouble.what);
            SmallFileSystem fs(256);
            if (!fs.mounted())
                GTEST_SKIP() << "no tmpfs can be mounted here";
            const QString target = fs.path(QStringLiteral("old.txt"));
            {
                QFile file(target);
                ASSERT_TRUE(file.open(QIODevice::WriteOnly));
                ASSERT_EQ(file.write(old), old.size());
            }
            if (trouble.readOnly)
                ASSERT_TRUE(fs.makeReadOnly());
            else
                fs.fill();
            const QStringList before = FilesIn(fs.path(QString()));
            dialogs.messages.clear();

            const QString named = save.save(*this, target);

            EXPECT_EQ(ReadAll(target), old);
            EXPECT_EQ(FilesIn(fs.path(QString())), before) << "no temporary file is left";
            ASSERT_EQ(dialogs.messages.size(), 1u);
            const QString message = dialogs.messages[0].text;
            EXPECT_TRUE(message.startsWith(QString::fromUtf8(save.firstLine)))
                << message.toStdString();
            EXPECT_TRUE(message.contains(named)) << message.toStdString();
            EXPECT_TRUE(message.contains(QLatin1String(trouble.reason))) << message.toStdString();
            window->UseSettings(nullptr);
        }
    }
}

// A conversion whose output cannot be written: the message names the file
// and the system's reason, as the command line's does, and the progress
// panel, still shown beside the summary, says the batch is over.
TEST_F(FullDiskSave, ConversionMessageNamesTheOutputAndTheReason) {
    for (const auto& trouble : troubles) {
        SCOPED_TRACE(trouble.what);
        SmallFileSystem fs(256);
        if (!fs.mounted())
            GTEST_SKIP() << "no tmpfs can be mounted here";
        if (trouble.readOnly)
            ASSERT_TRUE(fs.makeReadOnly());
        else
            fs.fill();
        window->chkOutdir->setChecked(true);
        window->tfOutdir->setText(fs.path(QString()));
        dialogs.messages.clear();

        window->btnGo->click();
        window->FinishBatch();

        ASSERT_EQ(dialogs.messages.size(), 2u); // the failure, then the summary
        const QString message = dialogs.messages[0].text;
        EXPECT_TRUE(message.startsWith("「" + fs.path(QString()))) << message.toStdString();
        EXPECT_TRUE(message.endsWith(
            QStringLiteral("」に出力できませんでした。（%1）").arg(QLatin1String(trouble.reason))))
            << message.toStdString();
        EXPECT_TRUE(dialogs.messages[1].text.startsWith("変換 0 曲、スキップ 0 曲、失敗 1 曲"));
        EXPECT_EQ(window->txtPfn->text(), "変換しなかった曲があります。");
        EXPECT_EQ(window->gaugeFile->value(), 100);
        EXPECT_EQ(window->gaugeProgress->value(), 100);
        EXPECT_FALSE(window->txtCompleted->isHidden());
    }
}

} // namespace
