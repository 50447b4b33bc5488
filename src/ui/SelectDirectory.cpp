/*
 * Runs the folder chooser through the dialog seam and overwrites Directory only with an accepted
 * choice.
 */
#include "ui/SelectDirectory.h"

TSelectDirectory::TSelectDirectory(Dialogs& dialogs, QWidget* owner) : Dlg(dialogs), Owner(owner) {}

bool TSelectDirectory::Execute() {
    const std::optional<QString> chosen = Dlg.chooseFolder(Owner, Title, Directory);
    if (!chosen)
        return false;
    Directory = *chosen;
    return true;
}
