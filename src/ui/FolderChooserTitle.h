// The instruction text of the folder chooser for the output folder and for
// adding a folder: three pieces, each picked at random from its own table.
#pragma once

#include <QString>

// Sizes of the three tables, in the order the pieces are drawn.
inline constexpr int FolderTitleChoices[3] = {4, 2, 3};

// "%s%s%s。" from the pieces at the three indices (each within its table).
QString FolderChooserTitle(int first, int second, int third);
