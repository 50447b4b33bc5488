// Start-up with a broken "pxtone.dll" beside the program: the program ends
// with the message of a missing library, without a signal, a wait or a window.
#include <gtest/gtest.h>

#include <QFile>
#include <QTemporaryDir>

#include "app/StartUp.h"
#include "support/BrokenLibraries.h"
#include "support/FakeDialogs.h"
#include "support/QtPrinters.h"
#include "support/RecordingLibrary.h"

namespace {

TEST(BrokenLibraryStartUp, EndsWithTheMessageOfALibraryThatCannotBeLoaded) {
    const QString notLoaded =
        QStringLiteral("このソフトを使用するには \"pxtone.dll\" が必要です。\r\n"
                       "（ピストンコラージュまたはピストンプレイヤーに入っています）");
    const std::vector<BrokenLibrary> table = BrokenLibraries();
    ASSERT_FALSE(table.empty());
    for (const BrokenLibrary& broken : table) {
        SCOPED_TRACE(broken.name.toStdString());
        QTemporaryDir program;
        ASSERT_TRUE(broken.make(program.filePath(QStringLiteral("pxtone.dll"))));
        FakeDialogs dialogs; // the folder dialog, when asked, is cancelled
        const QString logPath = program.filePath(QStringLiteral("puchiporo.log"));

        EXPECT_EQ(RunProgram({program.path(), {}, dialogs, QString(), logPath}), 1);

        ASSERT_EQ(dialogs.messages.size(), 1u);
        EXPECT_EQ(dialogs.messages[0].text, notLoaded);
        EXPECT_TRUE(dialogs.modalWindows.empty());
    }
}

// A library whose constructor crashes is tried in a child process first: the
// program lives on to give the message with the reason.
TEST(BrokenLibraryStartUp, ConstructorThatCrashesGivesTheMessageWithTheReason) {
    QTemporaryDir program;
    ASSERT_TRUE(QFile::copy(TestLibraryPath("recording_crashing_constructor"),
                            program.filePath(QStringLiteral("pxtone.dll"))));
    FakeDialogs dialogs;

    EXPECT_EQ(RunProgram({program.path(),
                          {},
                          dialogs,
                          QString(),
                          program.filePath(QStringLiteral("puchiporo.log"))}),
              1);

    ASSERT_EQ(dialogs.messages.size(), 1u);
    EXPECT_EQ(dialogs.messages[0].text,
              QStringLiteral("このソフトを使用するには \"pxtone.dll\" が必要です。\r\n"
                             "（ピストンコラージュまたはピストンプレイヤーに入っています）\r\n\r\n"
                             "読み込みの途中で異常終了しました（SIGSEGV）。"));
    EXPECT_TRUE(dialogs.modalWindows.empty());
}

} // namespace
