// The program's own icon, for its windows and dialogs.
#pragma once

#include <QIcon>

// The icon named "puchiporo" in the desktop's icon theme (the package installs
// it into hicolor), or else the copy built into the program, in every size of
// the theme.
QIcon ProgramIcon();
