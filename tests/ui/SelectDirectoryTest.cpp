// The folder chooser over the dialog seam: what it asks and what it keeps.
#include <gtest/gtest.h>

#include "support/FakeDialogs.h"
#include "support/QtPrinters.h"
#include "ui/SelectDirectory.h"

namespace {

// Two rounds on one chooser: "/home/user" goes out as the first start folder, the answer
// "/music/tunes" replaces it in Directory, and the second request must then start from there.
TEST(SelectDirectory, ChoosingAFolderAsksWithTitleAndStartFolderAndKeepsTheChoice) {
    FakeDialogs dialogs;
    dialogs.folderAnswers = {QStringLiteral("/music/tunes"), QStringLiteral("/music")};
    TSelectDirectory chooser(dialogs, nullptr);
    chooser.Directory = QStringLiteral("/home/user");
    // The line break is part of the check: the title has to reach the dialog with its CR LF
    // unchanged.
    chooser.Title = QStringLiteral("一行目\r\n二行目");

    ASSERT_TRUE(chooser.Execute());
    EXPECT_EQ(chooser.Directory, QStringLiteral("/music/tunes"));
    chooser.Title = QStringLiteral("次");
    ASSERT_TRUE(chooser.Execute());
    EXPECT_EQ(chooser.Directory, QStringLiteral("/music"));

    // ASSERT rather than EXPECT, because the lines below index both requests and must not run with
    // fewer.
    ASSERT_EQ(dialogs.folderRequests.size(), 2u);
    EXPECT_EQ(dialogs.folderRequests[0].title, QStringLiteral("一行目\r\n二行目"));
    EXPECT_EQ(dialogs.folderRequests[0].startFolder, QStringLiteral("/home/user"));
    EXPECT_EQ(dialogs.folderRequests[1].title, QStringLiteral("次"));
    EXPECT_EQ(dialogs.folderRequests[1].startFolder, QStringLiteral("/music/tunes"));
}

TEST(SelectDirectory, CancelReturnsFalseAndLeavesTheFolderAsItWas) {
    FakeDialogs dialogs; // no answers: every request is cancelled
    TSelectDirectory chooser(dialogs, nullptr);
    chooser.Directory = QStringLiteral("/home/user");

    EXPECT_FALSE(chooser.Execute());
    EXPECT_EQ(chooser.Directory, QStringLiteral("/home/user"));
    // The dialog was really asked, and asked once: a cancel is not followed by another try.
    EXPECT_EQ(dialogs.folderRequests.size(), 1u);
}

} // namespace
