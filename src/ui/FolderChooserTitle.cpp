/*
 * Joins an opening, an action and an ending into one sentence closed by "。"; indices 0, 0, 0 give
 * "さあ、選択してください。".
 */
#include "ui/FolderChooserTitle.h"

QString FolderChooserTitle(int first, int second, int third) {
    static const QString Openings[] = {QStringLiteral("さあ、"), QStringLiteral("もし、"),
                                       QStringLiteral("・・・"), QString()};
    static const QString Actions[] = {QStringLiteral("選択"),
                                      QStringLiteral("選択したら [ OK ] ボタン を押")};
    static const QString Endings[] = {QStringLiteral("してください"), QStringLiteral("します"),
                                      QStringLiteral("してみましょう")};
    // The indices are used unchecked, so the caller must keep them within FolderTitleChoices.
    return Openings[first] + Actions[second] + Endings[third] + QStringLiteral("。");
}
