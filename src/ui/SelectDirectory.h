// The folder chooser: a caller may put a folder into Directory before Execute,
// and the dialog opens with it selected; Execute returns false on cancel and
// leaves Directory as it was, true with the chosen folder in Directory.
#pragma once

#include <QString>

#include "ui/Dialogs.h"

class TSelectDirectory {
public:
    // `dialogs` must outlive the chooser; `owner` may be null.
    TSelectDirectory(Dialogs& dialogs, QWidget* owner);

    bool Execute();

    QString Directory; // the start folder before Execute, the chosen folder after
    QString Title;

private:
    Dialogs& Dlg;
    QWidget* Owner;
};
