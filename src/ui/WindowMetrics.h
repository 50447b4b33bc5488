// Sizes and fonts of the main window's layout. The normal and the compact
// window are built by one construction path from two sets of metrics.
#pragma once

#include <QString>

struct WindowMetrics {
    int clientWidth;
    int clientHeight;
    QString fontName;
    int fontPixelHeight;

    static WindowMetrics normal();
    static WindowMetrics compact();
};
