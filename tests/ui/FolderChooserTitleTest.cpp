/*
 * Builds the folder chooser's title from three independent choices and checks the wording in
 * Japanese and in English. Collecting the titles in a set makes two equal ones lower the count, so
 * the size alone proves them distinct.
 */
#include "ui/FolderChooserTitle.h"

#include <QSet>
#include <gtest/gtest.h>

#include "common/Translation.h"

namespace {

// Each title the chooser can take, once.
QSet<QString> EveryTitle() {
    QSet<QString> titles;
    for (int first = 0; first < FolderTitleChoices[0]; ++first)
        for (int second = 0; second < FolderTitleChoices[1]; ++second)
            for (int third = 0; third < FolderTitleChoices[2]; ++third)
                titles.insert(FolderChooserTitle(first, second, third));
    return titles;
}

} // namespace

TEST(FolderChooserTitle, TwentyFourDistinctTitles) {
    // The highest indexes used below are 3, 1 and 2, which gives 4 × 2 × 3 = 24.
    EXPECT_EQ(EveryTitle().size(), 24);
    EXPECT_EQ(FolderChooserTitle(0, 0, 0), QStringLiteral("さあ、選択してください。"));
    EXPECT_EQ(FolderChooserTitle(3, 1, 2),
              QStringLiteral("選択したら [ OK ] ボタン を押してみましょう。"));
    EXPECT_EQ(FolderChooserTitle(2, 0, 1), QStringLiteral("・・・選択します。"));
    EXPECT_EQ(FolderChooserTitle(1, 1, 0),
              QStringLiteral("もし、選択したら [ OK ] ボタン を押してください。"));
}

// English puts the ending before the action and starts with a capital.
TEST(FolderChooserTitle, EnglishOrderAndCapital) {
    InstallProgramTranslation(QLocale(QStringLiteral("en_US")));
    EXPECT_EQ(EveryTitle().size(), 24);
    EXPECT_EQ(FolderChooserTitle(0, 0, 0), QStringLiteral("Now, please choose a folder."));
    EXPECT_EQ(FolderChooserTitle(3, 1, 2),
              QStringLiteral("Let's choose a folder and press [ OK ]."));
    // The translation holds for the whole program, so it is put back for the tests that expect
    // Japanese.
    InstallProgramTranslation(QLocale::c());
}
