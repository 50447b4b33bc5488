// Files that a later start of the program hands to the open window: added as a
// drop adds them, at once while the window is idle, and after the batch while
// one runs, when the list is closed and a batch that clears its list must not
// take them along.
#include <QCheckBox>
#include <QComboBox>
#include <QCoreApplication>
#include <QPushButton>
#include <QTemporaryDir>
#include <QTimer>
#include <gtest/gtest.h>

#include "support/FakeDialogs.h"
#include "support/QtPrinters.h"
#include "tools/TuneWriter.h"
#include "ui/uMain.h"

namespace {

TEST(AnotherStart, FilesThatArriveDuringABatchWaitForItsEnd) {
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    QStringList tunes;
    for (const char* name : {"a.ptcop", "b.ptcop", "late.ptcop", "idle.ptcop"}) {
        tunes << dir.filePath(QLatin1String(name));
        ASSERT_TRUE(TuneWriter().writeTo(tunes.back()));
    }
    FakeDialogs dialogs;
    TfrmSorvMain window(dialogs);
    window.Initialize(QCoreApplication::applicationDirPath(), {tunes[0], tunes[1]});
    window.comboHz->setCurrentIndex(0);
    window.comboBps->setCurrentIndex(0);
    window.chkClearDone->setChecked(true);

    QStringList listedDuringTheBatch;
    QTimer::singleShot(0, &window, [&] {
        window.OpenFromAnotherStart({tunes[2]});
        listedDuringTheBatch = window.fileList().entries();
    });
    window.btnGoClick(window.btnGo);
    window.FinishBatch();
    EXPECT_EQ(listedDuringTheBatch, tunes.mid(0, 2)) << "the batch ran without the late tune";
    EXPECT_EQ(window.fileList().entries(), QStringList{tunes[2]});

    window.OpenFromAnotherStart({tunes[3], tunes[2]});
    EXPECT_EQ(window.fileList().entries(), tunes.mid(2, 2));
    EXPECT_TRUE(dialogs.messages.empty());
}

} // namespace
