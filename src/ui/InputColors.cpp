#include "ui/InputColors.h"

#include <QAbstractItemView>
#include <QApplication>
#include <QComboBox>
#include <QLineEdit>
#include <QListView>
#include <QTreeView>
#include <QWidget>
#include <iterator>

#include "settings/ColorText.h"

namespace {

struct SystemColorRole {
    QPalette::ColorGroup group;
    QPalette::ColorRole role;
};

// The system colours by index, each on the palette role nearest to its part.
// Index 25 has no system colour.
constexpr SystemColorRole kSystemColors[] = {
    /* 0 scroll bar */ {QPalette::Active, QPalette::Button},
    /* 1 desktop */ {QPalette::Active, QPalette::Window},
    /* 2 active caption */ {QPalette::Active, QPalette::Highlight},
    /* 3 inactive caption */ {QPalette::Inactive, QPalette::Highlight},
    /* 4 menu */ {QPalette::Active, QPalette::Window},
    /* 5 window */ {QPalette::Active, QPalette::Base},
    /* 6 window frame */ {QPalette::Active, QPalette::Shadow},
    /* 7 menu text */ {QPalette::Active, QPalette::WindowText},
    /* 8 window text */ {QPalette::Active, QPalette::Text},
    /* 9 caption text */ {QPalette::Active, QPalette::HighlightedText},
    /* 10 active border */ {QPalette::Active, QPalette::Window},
    /* 11 inactive border */ {QPalette::Inactive, QPalette::Window},
    /* 12 application work space */ {QPalette::Active, QPalette::Dark},
    /* 13 highlight */ {QPalette::Active, QPalette::Highlight},
    /* 14 highlighted text */ {QPalette::Active, QPalette::HighlightedText},
    /* 15 button face */ {QPalette::Active, QPalette::Button},
    /* 16 button shadow */ {QPalette::Active, QPalette::Dark},
    /* 17 grey text */ {QPalette::Disabled, QPalette::Text},
    /* 18 button text */ {QPalette::Active, QPalette::ButtonText},
    /* 19 inactive caption text */ {QPalette::Inactive, QPalette::HighlightedText},
    /* 20 button highlight */ {QPalette::Active, QPalette::Light},
    /* 21 3D dark shadow */ {QPalette::Active, QPalette::Shadow},
    /* 22 3D light */ {QPalette::Active, QPalette::Midlight},
    /* 23 hint text */ {QPalette::Active, QPalette::ToolTipText},
    /* 24 hint background */ {QPalette::Active, QPalette::ToolTipBase},
    /* 25 */ {QPalette::Active, QPalette::NoRole},
    /* 26 hot-tracked item */ {QPalette::Active, QPalette::Link},
    /* 27 gradient of the active caption */ {QPalette::Active, QPalette::Highlight},
    /* 28 gradient of the inactive caption */ {QPalette::Inactive, QPalette::Highlight},
    /* 29 menu highlight */ {QPalette::Active, QPalette::Highlight},
    /* 30 menu bar */ {QPalette::Active, QPalette::Window},
};

bool IsInputControl(const QWidget* widget) {
    return qobject_cast<const QComboBox*>(widget) || qobject_cast<const QLineEdit*>(widget) ||
           qobject_cast<const QListView*>(widget) || qobject_cast<const QTreeView*>(widget);
}

} // namespace

QColor ResolveColor(std::uint32_t value, QPalette::ColorRole defaultRole) {
    const QPalette palette = QApplication::palette();
    if (value == ColorDefault)
        return palette.color(QPalette::Active, defaultRole);
    if (value & SystemColorFlag) {
        // An index without a system colour is black, as the system answers.
        const std::uint32_t index = value & 0xFF;
        if (index >= std::size(kSystemColors) || kSystemColors[index].role == QPalette::NoRole)
            return QColor(Qt::black);
        return palette.color(kSystemColors[index].group, kSystemColors[index].role);
    }
    return QColor(int(value & 0xFF), int(value >> 8 & 0xFF), int(value >> 16 & 0xFF));
}

void SetInputColors(QWidget* window, const QColor& fore, const QColor& back) {
    for (QWidget* widget : window->findChildren<QWidget*>()) {
        if (!IsInputControl(widget))
            continue;
        // A drop-down list draws its face with the button roles.
        QPalette palette = widget->palette();
        for (const QPalette::ColorGroup group : {QPalette::Active, QPalette::Inactive}) {
            palette.setColor(group, QPalette::Text, fore);
            palette.setColor(group, QPalette::ButtonText, fore);
            palette.setColor(group, QPalette::Base, back);
            palette.setColor(group, QPalette::Button, back);
        }
        widget->setPalette(palette);
    }
}

QColor InputForeColor(const QWidget* control) {
    return control->palette().color(QPalette::Active, QPalette::Text);
}

QColor InputBackColor(const QWidget* control) {
    return control->palette().color(QPalette::Active, QPalette::Base);
}
