// Fonts named by the settings file or by the layout, which name Windows
// fonts that a Linux desktop seldom has.
#pragma once

#include <QFont>

// `font` with an installed font that has Japanese glyphs behind its own
// family: used where the family is missing, and for every glyph it lacks.
QFont WithJapaneseFallback(QFont font);
