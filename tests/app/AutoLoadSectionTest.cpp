// The section that start-up loads, chosen on the section bar: a user saves a
// section, chooses it for start-up and finds it loaded after a restart,
// without editing the settings file, which keeps the choice as
// [Main] AutoLoadSection.
#include <gtest/gtest.h>

#include <QCheckBox>
#include <QComboBox>
#include <QCoreApplication>
#include <QFile>
#include <QLineEdit>
#include <QPushButton>
#include <QTemporaryDir>
#include <QTest>
#include <functional>

#include "app/StartUp.h"
#include "support/FakeDialogs.h"
#include "support/QtPrinters.h"
#include "ui/uMain.h"

namespace {

class AutoLoadSectionTest : public ::testing::Test {
protected:
    void SetUp() override { ASSERT_TRUE(Folder.isValid()); }

    QString SettingsPath() const { return Folder.filePath(QStringLiteral("puchiporo.ini")); }

    // One run of the program on the settings file, with `whileShown` acting
    // on its window, shown and active, on the output page (which has the
    // section bar).
    void Run(const std::function<void(TfrmSorvMain&)>& whileShown) {
        FakeDialogs dialogs;
        dialogs.onModal = [&](QDialog* shown) {
            auto& window = *static_cast<TfrmSorvMain*>(shown);
            window.show();
            window.activateWindow();
            ASSERT_TRUE(QTest::qWaitForWindowActive(&window));
            window.TreeViewTabIndex(2);
            whileShown(window);
            window.hide();
        };
        ASSERT_EQ(RunProgram({QCoreApplication::applicationDirPath(),
                              {},
                              dialogs,
                              SettingsPath(),
                              Folder.filePath(QStringLiteral("puchiporo.log"))}),
                  0);
        EXPECT_EQ(dialogs.messageTexts(), QStringList());
    }

    QByteArray SettingsFile() const {
        QFile file(SettingsPath());
        return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
    }

    QTemporaryDir Folder;
};

TEST_F(AutoLoadSectionTest, TheSectionChosenForStartUpIsLoadedAfterARestart) {
    const QString outputFolder = Folder.path();
    Run([&](TfrmSorvMain& window) {
        EXPECT_EQ(window.comboSection->currentText(), QStringLiteral("0"));
        EXPECT_FALSE(window.chkAutoLoad->isChecked());
        window.comboHz->setCurrentIndex(2); // 22050 Hz
        window.chkOutdir->setChecked(true);
        window.tfOutdir->setText(outputFolder);
        QTest::mouseClick(window.btnSave, Qt::LeftButton);
        QTest::keyClick(window.chkAutoLoad, Qt::Key_Space);
    });
    EXPECT_TRUE(SettingsFile().contains("[Main]\r\nIniVersion=0\r\nAutoLoadSection=0\r\n"))
        << SettingsFile().toStdString();

    Run([&](TfrmSorvMain& window) {
        EXPECT_TRUE(window.chkAutoLoad->isChecked());
        EXPECT_EQ(window.comboHz->currentText(), QStringLiteral("22050"));
        EXPECT_TRUE(window.chkOutdir->isChecked());
        EXPECT_EQ(window.tfOutdir->text(), outputFolder);
        // The box tells about the section shown; unchecked for section 0,
        // the next start keeps the window's initial options.
        QTest::keyClick(window.comboSection, Qt::Key_Down);
        EXPECT_FALSE(window.chkAutoLoad->isChecked());
        QTest::keyClick(window.comboSection, Qt::Key_Up);
        EXPECT_TRUE(window.chkAutoLoad->isChecked());
        QTest::keyClick(window.chkAutoLoad, Qt::Key_Space);
    });
    EXPECT_TRUE(SettingsFile().contains("AutoLoadSection=-1\r\n")) << SettingsFile().toStdString();

    Run([&](TfrmSorvMain& window) {
        EXPECT_FALSE(window.chkAutoLoad->isChecked());
        EXPECT_EQ(window.comboHz->currentText(), QStringLiteral("44100"));
        EXPECT_FALSE(window.chkOutdir->isChecked());
    });
}

// A number that names no section chooses none, and the box has nothing to
// tell; a settings file of a newer version, which this program never writes,
// closes it.
TEST_F(AutoLoadSectionTest, TheBoxShowsTheSettingsFile) {
    const struct {
        const char* main;
        bool checked;
        bool enabled;
    } cases[] = {
        {"AutoLoadSection=2", true, true},
        {"AutoLoadSection=7", false, false},
        {"IniVersion=1\r\nAutoLoadSection=1", true, false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.main);
        QFile file(SettingsPath());
        ASSERT_TRUE(file.open(QIODevice::WriteOnly | QIODevice::Truncate));
        file.write(QByteArray("[Main]\r\n") + c.main + "\r\n[Build2]\r\n[Build1]\r\n");
        file.close();
        FakeDialogs dialogs;
        dialogs.onModal = [&](QDialog* shown) {
            const auto& window = *static_cast<TfrmSorvMain*>(shown);
            EXPECT_EQ(window.chkAutoLoad->isChecked(), c.checked);
            EXPECT_EQ(window.chkAutoLoad->isEnabled(), c.enabled);
        };
        ASSERT_EQ(
            RunProgram(
                {QCoreApplication::applicationDirPath(), {}, dialogs, SettingsPath(), QString()}),
            0);
    }
}

} // namespace
