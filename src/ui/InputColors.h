// The input colours of a window: the text and background colours of its combo
// boxes, edit boxes, list boxes and tree views.
#pragma once

#include <QColor>
#include <QPalette>
#include <cstdint>

class QWidget;

// The colour of a colour value (see settings/ColorText.h) under the current
// application palette. System colours take the palette role that plays their
// part here; "default" takes `defaultRole`; other values are their red, green
// and blue bytes.
QColor ResolveColor(std::uint32_t value, QPalette::ColorRole defaultRole);

// Gives every combo box, edit box, list box and tree view inside `window`
// the text colour `fore` on the background `back`. A disabled control keeps
// the look of its state, greyed as the system draws it, whether colours were
// set or not.
void SetInputColors(QWidget* window, const QColor& fore, const QColor& back);

// The text and background colours that SetInputColors gave `control` (those
// of its active state, whatever its state now).
QColor InputForeColor(const QWidget* control);
QColor InputBackColor(const QWidget* control);
