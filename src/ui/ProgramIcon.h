// The program's own icon, for its windows and dialogs.
#pragma once

#include <QIcon>

// The icon named "puchiporo" in the desktop's icon theme (the package installs
// it into hicolor), or else the copy built into the program, in every size of
// the theme.
QIcon ProgramIcon();

// The built-in copy in the sizes that window frames and panels show, up to 48
// pixels: what a window's first frame needs, without the theme's lookup or
// the large sizes' decoding. ProgramIcon replaces it once the frame is shown.
QIcon FrameIcon();
