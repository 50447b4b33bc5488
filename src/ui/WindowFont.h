// Fonts named by the settings file or by the layout, which name Windows
// fonts that a Linux desktop seldom has, and the font database behind them.
#pragma once

#include <QFont>
#include <thread>

// `font` with an installed font that has Japanese glyphs behind its own
// family: used where the family is missing, and for every glyph it lacks.
// A point size above the largest that font choosers offer (72) is held to
// it: far larger glyphs no longer draw, and the window would show blank.
QFont WithJapaneseFallback(QFont font);

// Fills Qt's font database on a thread of its own (fontconfig reads its
// configuration and lists the installed fonts: some milliseconds) while the
// program goes on with what needs no font; the first text to need one waits
// for it. For the life of a QGuiApplication; waits for the thread to end.
class FontDatabaseFill {
public:
    FontDatabaseFill();
    ~FontDatabaseFill();
    FontDatabaseFill(const FontDatabaseFill&) = delete;
    FontDatabaseFill& operator=(const FontDatabaseFill&) = delete;

private:
    std::thread Thread;
};
