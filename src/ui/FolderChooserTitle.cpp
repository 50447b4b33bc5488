#include "ui/FolderChooserTitle.h"

#include "common/Translation.h"

QString FolderChooserTitle(int first, int second, int third) {
    const QString openings[] = {Translate("FolderChooserTitle", "さあ、"),
                                Translate("FolderChooserTitle", "もし、"),
                                Translate("FolderChooserTitle", "・・・"), QString()};
    const QString actions[] = {Translate("FolderChooserTitle", "選択"),
                               Translate("FolderChooserTitle", "選択したら [ OK ] ボタン を押")};
    const QString endings[] = {Translate("FolderChooserTitle", "してください"),
                               Translate("FolderChooserTitle", "します"),
                               Translate("FolderChooserTitle", "してみましょう")};
    // The order of the three parts is the language's; a title starts with a
    // capital where the language has them.
    QString title = Translate("FolderChooserTitle", "%1%2%3。")
                        .arg(openings[first], actions[second], endings[third]);
    title[0] = title[0].toUpper();
    return title;
}
