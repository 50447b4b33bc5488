/*
 * Supplies the two sets of pixel sizes and fonts for the window's layout. The compact set starts
 * as a copy of the normal one and overwrites what differs, so a change to a normal value also
 * reaches the compact window wherever compact() sets none of its own.
 */
#include "ui/WindowMetrics.h"

namespace {
// The design font of the normal window; the About page keeps it in both.
const QString designFont = QStringLiteral("ＭＳ ゴシック");
} // namespace

WindowMetrics WindowMetrics::normal() {
    // The braces zero the numbers, so a field added to the struct but not set here reads 0 instead
    // of an indeterminate value.
    WindowMetrics m{};
    m.clientWidth = 640;
    m.clientHeight = 350;
    m.fontName = designFont;
    m.fontPixelHeight = 19;
    m.treeWidth = 191;
    m.treeIndent = 19;
    m.sectionBarHeight = 41;
    m.sectionButtonHeight = 27;
    m.itemHeight = 19;
    m.controlHeight = 25;
    m.buttonPadding = 12;
    m.margin = 6;
    m.spacing = 5;
    m.menuBarHeight = 36;
    m.outputBarHeight = 38;
    m.progressPanelHeight = 66;
    m.narrowButtonWidth = 30;
    m.numberFieldWidth = 90;
    m.volumeLabelWidth = 60;
    m.qualityRows = 3;
    m.calcAlignment = Qt::AlignLeft | Qt::AlignVCenter;
    m.helpButtonWidth = 28;
    m.indent = 24;
    m.aboutFontName = designFont;
    m.aboutFontPixelHeight = 19;
    m.versionFontPixelHeight = 19;
    m.filePathFontPixelHeight = 13;
    return m;
}

WindowMetrics WindowMetrics::compact() {
    // Three fields keep their normal values: the tree indent of 19, the About page's font name and
    // the version font height of 19.
    WindowMetrics m = normal();
    m.clientWidth = 430;
    m.clientHeight = 220;
    m.fontName = QStringLiteral("MS UI Gothic");
    m.fontPixelHeight = 13;
    m.treeWidth = 121;
    m.sectionBarHeight = 30;
    m.sectionButtonHeight = 20;
    m.itemHeight = 13;
    m.controlHeight = 18;
    m.buttonPadding = 8;
    m.margin = 2;
    m.spacing = 2;
    m.menuBarHeight = 25;
    m.outputBarHeight = 25;
    m.progressPanelHeight = 42;
    m.narrowButtonWidth = 20;
    m.numberFieldWidth = 60;
    m.volumeLabelWidth = 40;
    m.qualityRows = 2;
    m.calcAlignment = Qt::AlignRight | Qt::AlignVCenter;
    m.helpButtonWidth = 20;
    m.indent = 16;
    m.aboutFontPixelHeight = 12;
    m.filePathFontPixelHeight = 10;
    return m;
}
