// The About page: the version labels, the web address handed to the browser,
// and the sound check behind the title picture, whose library calls the
// recording library shows.
#include <gtest/gtest.h>

#include <QAction>
#include <QComboBox>
#include <QImage>
#include <QLabel>
#include <QPushButton>
#include <QTemporaryDir>
#include <dlfcn.h>

#include "MainWindowFixture.h"
#include "common/VersionResource.h"
#include "support/QtPrinters.h"
#include "support/RecordingLibrary.h"
#include "synth/PxtoneUnit.h"
#include "tools/TuneWriter.h"
#include "ui/TitlePicture.h"

namespace {

class AboutPageTest : public ::testing::Test {
protected:
    void SetUp() override { ASSERT_TRUE(Folder.isValid()); }

    // Opens the window on a copy of the recording library `name`.
    void Open(const QString& name) {
        LibraryPath = CopyTestLibrary(name, Folder.path());
        ASSERT_FALSE(LibraryPath.isEmpty());
        Window->Initialize(Folder.path(), {});
        ASSERT_EQ(Window->Binding()->GetLoadStatus(), LoadStatus::Ready);
    }

    QTemporaryDir Folder;
    QString LibraryPath;
    FakeDialogs Dialogs;
    std::unique_ptr<TfrmSorvMain> Window = MakeMainWindow(Variant::Normal, Dialogs);
};

TEST_F(AboutPageTest, VersionLabelsTellTheProgramAndTheLibrary) {
    const struct {
        const char* library;
        QString label;
    } cases[] = {
        {"recording", "DLL Version: 0.9.1.8"},
        {"recording_no_note", "DLL Version: 0.0.0.0"},
        {"recording_malformed_note", "DLL Version: 4294967.2.9.5"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.library);
        Window = MakeMainWindow(Variant::Normal, Dialogs);
        QFile::remove(Folder.filePath(QStringLiteral("pxtone.dll")));
        Open(QString::fromLatin1(c.library));
        EXPECT_EQ(Window->txtDllVer->text(), c.label);
        EXPECT_EQ(Window->txtVer->text(), QStringLiteral("Ver.1.3.0.0"));
        EXPECT_EQ(Window->txtCopyright->text(),
                  ProgramVersionResource()
                      .Query(VersionResource::JapanesePath(QStringLiteral("LegalCopyright")))
                      .value_or(QString()));
    }
}

TEST_F(AboutPageTest, AMissingResourceOrStringLeavesItsLabel) {
    Window->UpdateVersionInfo(nullptr);
    EXPECT_EQ(Window->txtVer->text(), QStringLiteral("Beta Version"));
    EXPECT_EQ(Window->txtCopyright->text(), QStringLiteral("---"));
    const VersionResource onlyVersion(
        {{VersionResource::JapanesePath(QStringLiteral("FileVersion")), QStringLiteral("2.0")},
         {QStringLiteral("StringFileInfo\\040904B0\\LegalCopyright"), QStringLiteral("other")}});
    Window->UpdateVersionInfo(&onlyVersion);
    EXPECT_EQ(Window->txtVer->text(), QStringLiteral("Ver.2.0"));
    EXPECT_EQ(Window->txtCopyright->text(), QStringLiteral("---"));
}

// The title picture is drawn in the pixels of a screen at twice the scale,
// not a picture of the page's size blown up pixel by pixel; the address
// looks like a link, not like a selection.
TEST_F(AboutPageTest, TitleIsSharpAtTwiceTheScaleAndTheAddressIsNotSelected) {
    QImage drawn(TitlePicture::Width * 2, TitlePicture::Height * 2, QImage::Format_RGB32);
    drawn.setDevicePixelRatio(2);
    Window->imgAppName->render(&drawn);
    int blocks = 0;
    int uniform = 0;
    for (int y = 0; y + 1 < drawn.height(); y += 2)
        for (int x = 0; x + 1 < drawn.width(); x += 2) {
            const QRgb first = drawn.pixel(x, y);
            ++blocks;
            uniform += drawn.pixel(x + 1, y) == first && drawn.pixel(x, y + 1) == first &&
                       drawn.pixel(x + 1, y + 1) == first;
        }
    // Blown up, every block of 2 x 2 pixels would be of one colour; drawn,
    // the edges of the letters and the steps of the gradient fall inside many.
    EXPECT_LT(uniform, blocks * 9 / 10);

    Window->TreeViewTabIndex(4);
    ASSERT_TRUE(ShowActive(*Window));
    const QImage address = Window->txtUrl->grab().toImage();
    const QRgb selection =
        Window->txtUrl->palette().color(QPalette::Active, QPalette::Highlight).rgb();
    for (int y = 0; y < address.height(); ++y)
        for (int x = 0; x < address.width(); ++x)
            ASSERT_NE(address.pixel(x, y), selection) << x << "," << y;
}

TEST_F(AboutPageTest, ClickingTheAddressOpensItInTheBrowser) {
    Open(QStringLiteral("recording"));
    ASSERT_TRUE(ShowActive(*Window));
    Window->TreeViewTabIndex(4);
    QTest::mouseClick(Window->txtUrl, Qt::LeftButton);
    EXPECT_EQ(Dialogs.openedUrls, QStringList{Window->txtUrl->text()});
    EXPECT_TRUE(Window->txtUrl->text().startsWith(QLatin1String("https://")));
}

// The sound check resets the library with its own 0.1-second buffer and the
// format that the last conversion left in the binding, plays the program's
// own test tune and puts the buffer length back; any mouse button does it,
// and each press shows or hides the random pick of the list's menu.
TEST_F(AboutPageTest, SoundCheckPlaysTheBuiltInTuneWithTheLastFormat) {
    Open(QStringLiteral("recording"));
    RecordingLibrary library(LibraryPath);
    ASSERT_TRUE(library.isLoaded());
    void* program = dlopen(nullptr, RTLD_NOW);
    const QString owner = RecordedHandle(Window->Binding()->GetOutput().OwnerWindow);
    const auto soundCheck = [&](const QString& format) {
        return QStringList{
            QStringLiteral("pxtone_Reset(%1,%2,0.1,%3)")
                .arg(owner, format.section(u'|', 0, 0), format.section(u'|', 1, 1)),
            QStringLiteral("pxtone_Tune_Load(%1,\"PTFILE\",\"TEST\")").arg(RecordedHandle(program)),
            QStringLiteral("pxtone_Tune_Start(0,0,100.0)"),
            QStringLiteral("pxtone_Tune_Stop()"),
            QStringLiteral("pxtone_Tune_Release()"),
        };
    };

    library.clear();
    QTest::mousePress(Window->imgAppName, Qt::LeftButton);
    EXPECT_EQ(library.log(), soundCheck(QStringLiteral("2,44100,16|-1,0x0")));
    EXPECT_EQ(Window->Binding()->GetOutput().BufferSeconds, 0.1f);
    EXPECT_TRUE(Window->pmiRandomSelect->isVisible());

    // A conversion in mono at 8820 Hz and 8 bits leaves its format behind.
    TuneWriter tune;
    const QString path = Folder.filePath(QStringLiteral("a.ptcop"));
    ASSERT_TRUE(tune.writeTo(path));
    Window->comboChannels->setCurrentIndex(0);
    Window->comboHz->setCurrentIndex(0);
    Window->comboBps->setCurrentIndex(0);
    Window->AddFileToList(path);
    Window->EnableControls();
    Window->btnGoClick(Window->btnGo);
    Window->FinishBatch();
    const float conversionBuffer = Window->Binding()->GetOutput().BufferSeconds;

    const Qt::MouseButton buttons[] = {Qt::RightButton, Qt::MiddleButton};
    bool shown = true;
    for (Qt::MouseButton button : buttons) {
        SCOPED_TRACE(button);
        library.clear();
        QTest::mousePress(Window->imgAppName, button);
        EXPECT_EQ(library.log(), soundCheck(QStringLiteral("1,8820,8|0,0x0")));
        EXPECT_EQ(Window->Binding()->GetOutput().BufferSeconds, conversionBuffer);
        shown = !shown;
        EXPECT_EQ(Window->pmiRandomSelect->isVisible(), shown);
    }
    dlclose(program);
}

} // namespace
