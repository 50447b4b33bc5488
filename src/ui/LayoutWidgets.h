// The pieces from which the main window's layout is built: an event hook,
// fixed-height rows, the file list box, and the builder that gives controls
// the sizes of one set of metrics.
#pragma once

#include <QAction>
#include <QApplication>
#include <QBoxLayout>
#include <QCheckBox>
#include <QComboBox>
#include <QEvent>
#include <QFontMetrics>
#include <QFrame>
#include <QLabel>
#include <QLineEdit>
#include <QListView>
#include <QMenu>
#include <QMouseEvent>
#include <QPainter>
#include <QPushButton>
#include <QRadioButton>
#include <QStackedWidget>
#include <QStyle>
#include <QStyledItemDelegate>
#include <functional>

#include "ui/WindowMetrics.h"

// Runs `action` for every event of the listed types that reaches `target`, then
// lets the target handle the event as usual. Owned by the target.
class EventHook final : public QObject {
public:
    using Action = std::function<void(QEvent*)>;

    EventHook(QObject* target, std::initializer_list<QEvent::Type> types, Action action)
        : QObject(target), Types(types), Run(std::move(action)) {
        target->installEventFilter(this);
    }

    bool eventFilter(QObject*, QEvent* event) override {
        if (Types.contains(event->type()))
            Run(event);
        return false;
    }

private:
    QList<QEvent::Type> Types;
    Action Run;
};

// A one-line label that fits a text too long for its width by leaving out
// the middle ("…"), so that both ends of a path stay readable; text() keeps
// the whole text.
class ElidedLabel final : public QLabel {
public:
    using QLabel::QLabel;

protected:
    void paintEvent(QPaintEvent*) override {
        QPainter painter(this);
        const QRect area = contentsRect();
        style()->drawItemText(&painter, area, int(alignment()), palette(), isEnabled(),
                              fontMetrics().elidedText(text(), Qt::ElideMiddle, area.width()),
                              foregroundRole());
    }
};

// Rows of one height, for the file list and the drop-down lists.
class FixedHeightDelegate final : public QStyledItemDelegate {
public:
    FixedHeightDelegate(int height, QObject* parent)
        : QStyledItemDelegate(parent), Height(height) {}

    // A font taller than the design font (a substitute for it, or a size
    // chosen from the list's menu) makes the rows as tall as its lines.
    QSize sizeHint(const QStyleOptionViewItem& option, const QModelIndex& index) const override {
        return {QStyledItemDelegate::sizeHint(option, index).width(),
                std::max(Height, option.fontMetrics.height())};
    }

private:
    int Height;
};

// The file list, a view of the window's FileList. Only the left button
// selects (a right click opens the menu on the current selection), and
// `userSelectionChanged` runs when a mouse or key action of the user changed
// the selection; changes made from code run nothing.
class FileListBox final : public QListView {
public:
    using QListView::QListView;
    std::function<void()> userSelectionChanged;

protected:
    void mousePressEvent(QMouseEvent* event) override {
        if (event->button() == Qt::LeftButton)
            QListView::mousePressEvent(event);
        else
            event->accept();
    }

    bool viewportEvent(QEvent* event) override {
        switch (event->type()) {
        case QEvent::MouseButtonPress:
        case QEvent::MouseButtonDblClick:
        case QEvent::MouseMove:
        case QEvent::MouseButtonRelease:
            return watchSelection([&] { return QListView::viewportEvent(event); });
        default:
            return QListView::viewportEvent(event);
        }
    }

    void keyPressEvent(QKeyEvent* event) override {
        watchSelection([&] {
            QListView::keyPressEvent(event);
            return true;
        });
    }

private:
    bool watchSelection(const std::function<bool()>& handle) {
        const QItemSelection before = selectionModel()->selection();
        const bool result = handle();
        if (selectionModel()->selection() != before && userSelectionChanged)
            userSelectionChanged();
        return result;
    }
};

// Creates the controls with the sizes of one set of metrics. Texts are
// measured in `windowFont`, the window's font as its layout was built, as a
// control under the window has it, whatever the window's font is by the time
// a page is built.
class LayoutBuilder {
public:
    LayoutBuilder(const WindowMetrics& metrics, const QFont& windowFont)
        : M(metrics), WindowFont(windowFont) {}

    template <typename W> W* named(W* widget, const char* name) const {
        widget->setObjectName(QLatin1String(name));
        return widget;
    }

    // A one-line control of the common height.
    template <typename W> W* line(W* widget, const char* name) const {
        widget->setFixedHeight(M.controlHeight);
        return named(widget, name);
    }

    QPushButton* button(QWidget* parent, const char* name, const QString& caption) const {
        auto* b = line(new QPushButton(caption, parent), name);
        // Enter in an edit box must not press a button, as no button of the
        // window is a default button.
        b->setAutoDefault(false);
        // Where a row is short of room, a button may shrink from the style's
        // preferred width down to its caption, not below.
        b->setMinimumWidth(textWidth(b, QString(caption).remove(u'&')) + M.buttonPadding);
        return b;
    }

    QLabel* label(QWidget* parent, const char* name, const QString& caption) const {
        return line(new QLabel(caption, parent), name);
    }

    QLineEdit* edit(QWidget* parent, const char* name, const QString& text) const {
        return line(new QLineEdit(text, parent), name);
    }

    QLineEdit* numberEdit(QWidget* parent, const char* name, const QString& text) const {
        auto* e = edit(parent, name, text);
        e->setFixedWidth(M.numberFieldWidth);
        return e;
    }

    QCheckBox* check(QWidget* parent, const char* name, const QString& caption,
                     bool checked = false) const {
        auto* c = line(new QCheckBox(caption, parent), name);
        c->setChecked(checked);
        return c;
    }

    QRadioButton* radio(QWidget* parent, const char* name, const QString& caption,
                        bool checked = false) const {
        auto* r = line(new QRadioButton(caption, parent), name);
        r->setChecked(checked);
        return r;
    }

    QComboBox* combo(QWidget* parent, const char* name, const QStringList& items,
                     int current = -1) const {
        auto* c = line(new QComboBox(parent), name);
        c->setItemDelegate(new FixedHeightDelegate(M.itemHeight, c));
        c->addItems(items);
        c->setCurrentIndex(current);
        return c;
    }

    QFrame* panel(QWidget* parent, const char* name, int height) const {
        auto* p = named(new QFrame(parent), name);
        p->setFrameShape(QFrame::NoFrame);
        p->setFixedHeight(height);
        return p;
    }

    QHBoxLayout* row(QBoxLayout* into) const {
        auto* r = new QHBoxLayout;
        r->setSpacing(M.spacing);
        into->addLayout(r);
        return r;
    }

    template <typename L> L* layout(QWidget* on) const {
        auto* l = new L(on);
        l->setContentsMargins(M.margin, M.margin, M.margin, M.margin);
        l->setSpacing(M.spacing);
        return l;
    }

    // A page of the stack, added after the pages before it.
    QWidget* page(QStackedWidget* stack, const char* name, const QString& title) const {
        auto* p = named(new QWidget(stack), name);
        p->setWindowTitle(title);
        stack->addWidget(p);
        return p;
    }

    static QFont font(const QString& name, int pixelHeight) {
        QFont f(name);
        f.setPixelSize(pixelHeight);
        return f;
    }

    // The width of `text` in the font that `control` has under the window.
    int textWidth(const QWidget* control, const QString& text) const {
        return QFontMetrics(WindowFont.resolve(QApplication::font(control)))
            .horizontalAdvance(text);
    }

    const WindowMetrics& M;
    const QFont WindowFont;
};

// Hidden until a rule shows it; its place in the layout stays reserved, so
// that nothing moves when it appears.
inline void HideKeepingPlace(QWidget* widget) {
    QSizePolicy policy = widget->sizePolicy();
    policy.setRetainSizeWhenHidden(true);
    widget->setSizePolicy(policy);
    widget->hide();
}

inline QAction* MenuItem(QMenu* menu, const char* name, const QString& caption, int tag = 0) {
    QAction* item = menu->addAction(caption);
    item->setObjectName(QLatin1String(name));
    item->setData(tag);
    return item;
}

inline QAction* MenuSeparator(QMenu* menu, const char* name) {
    QAction* item = menu->addSeparator();
    item->setObjectName(QLatin1String(name));
    item->setData(0);
    return item;
}
