// Sizes and fonts of the main window's layout. The normal and the compact
// window are built by one construction path from two sets of metrics.
// All sizes are in pixels.
#pragma once

#include <QString>
#include <Qt>

struct WindowMetrics {
    // The window: fixed client size and design font (character height).
    int clientWidth;
    int clientHeight;
    QString fontName;
    int fontPixelHeight;

    int treeWidth;
    int treeIndent;
    int sectionBarHeight;
    int sectionButtonHeight;
    // Rows of the file list and of every drop-down list.
    int itemHeight;
    // Height of buttons, edit boxes, drop-down lists and one-line labels.
    int controlHeight;
    // Room beside a button's caption when its row is short of width.
    int buttonPadding;
    // Outer margin of the pages and panels, and the gap between controls.
    int margin;
    int spacing;

    // Page 0: the docked bars.
    int menuBarHeight;
    int outputBarHeight;
    int progressPanelHeight;
    int narrowButtonWidth;

    // Page 1: width of the number fields.
    int numberFieldWidth;

    // Page 2: width of the fixed volume label; rows of the three quality
    // lists (three rows, or two with the bits beside the channels).
    int volumeLabelWidth;
    int qualityRows;
    Qt::Alignment calcAlignment;

    // Page 3: width of the "？" buttons; indent of dependent check boxes and
    // fields (also on page 6).
    int helpButtonWidth;
    int indent;

    // Page 4: its own font, that of txtUrl, and the bold one of txtVer; the
    // smaller one of the files in use, whose paths are long.
    QString aboutFontName;
    int aboutFontPixelHeight;
    int versionFontPixelHeight;
    int filePathFontPixelHeight;

    static WindowMetrics normal();
    static WindowMetrics compact();
};
