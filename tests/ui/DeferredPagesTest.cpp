// A window that builds its pages after its first frame ends up as the window
// that builds them at once: every control with every property it shows or
// holds, on every page, and the tab order; whatever ran on the window before
// the pages were there (the controls' rules, a new font).
#include <gtest/gtest.h>

#include <QComboBox>
#include <QMetaProperty>
#include <QPushButton>
#include <QSizePolicy>
#include <QTreeWidget>
#include <functional>

#include "MainWindowFixture.h"
#include "support/QtPrinters.h"
#include "ui/WindowFont.h"
#include "ui/uCalc.h"

namespace {

std::unique_ptr<TfrmSorvMain> MakeWindow(Variant variant, Dialogs& dialogs,
                                         TfrmSorvMain::Pages pages) {
    if (variant == Variant::Compact)
        return std::make_unique<TfrmSorvMainMini>(dialogs, nullptr, pages);
    return std::make_unique<TfrmSorvMain>(dialogs, nullptr, pages);
}

// A property's value in a line; empty for those that say nothing comparable
// (icons, pixmaps, palettes) or differ between two shown windows by nature
// (which one has the focus).
QString PropertyText(const QWidget* widget, const QMetaProperty& property) {
    const char* name = property.name();
    for (const char* skipped : {"focus", "isActiveWindow", "windowIcon", "icon", "pixmap"})
        if (qstrcmp(name, skipped) == 0)
            return QString();
    const QVariant value = property.read(widget);
    switch (value.metaType().id()) {
    case QMetaType::QRect: {
        const QRect r = value.toRect();
        return QStringLiteral("%1,%2 %3x%4").arg(r.x()).arg(r.y()).arg(r.width()).arg(r.height());
    }
    case QMetaType::QSize:
        return QStringLiteral("%1x%2").arg(value.toSize().width()).arg(value.toSize().height());
    case QMetaType::QPoint:
        return QStringLiteral("%1,%2").arg(value.toPoint().x()).arg(value.toPoint().y());
    case QMetaType::QSizePolicy: {
        const auto policy = value.value<QSizePolicy>();
        return QStringLiteral("%1 %2 %3")
            .arg(policy.horizontalPolicy())
            .arg(policy.verticalPolicy())
            .arg(policy.retainSizeWhenHidden());
    }
    case QMetaType::QFont:
        return value.value<QFont>().toString();
    default:
        return value.canConvert<QString>() ? value.toString() : QString();
    }
}

// Every widget of the window by its place in the tree of objects, with its
// class and every property that PropertyText reads.
QStringList Describe(const QWidget& window) {
    QStringList lines;
    const std::function<void(const QWidget*, const QString&)> visit = [&](const QWidget* widget,
                                                                          const QString& path) {
        QStringList line{path, QString::fromLatin1(widget->metaObject()->className())};
        const QMetaObject* meta = widget->metaObject();
        for (int i = 0; i < meta->propertyCount(); ++i)
            if (const QString text = PropertyText(widget, meta->property(i)); !text.isEmpty())
                line << QStringLiteral("%1=%2").arg(QLatin1String(meta->property(i).name()), text);
        lines << line.join(u'|');
        // A list's popup is laid out afresh as it opens: its items stand for it.
        if (const auto* combo = qobject_cast<const QComboBox*>(widget)) {
            for (int i = 0; i < combo->count(); ++i)
                lines << path + QStringLiteral(" item ") + combo->itemText(i);
            return;
        }
        int index = 0;
        for (const QObject* child : widget->children())
            if (child->isWidgetType())
                visit(static_cast<const QWidget*>(child),
                      QStringLiteral("%1/%2.%3").arg(path, child->objectName()).arg(index++));
    };
    visit(&window, window.objectName());
    return lines;
}

// The named controls that Tab reaches, in its order.
QStringList TabOrder(QWidget& window) {
    QStringList chain;
    QWidget* w = &window;
    do {
        w = w->nextInFocusChain();
        if ((w->focusPolicy() & Qt::TabFocus) && !w->objectName().isEmpty() &&
            !w->objectName().startsWith(QLatin1String("qt_")))
            chain << w->objectName();
    } while (w != &window);
    return chain;
}

// Shows every page once, so that each is laid out, and comes back to the first.
void VisitEveryPage(TfrmSorvMain& window) {
    for (int page : {1, 2, 3, 6, 4, 0}) {
        window.TreeViewTabIndex(page);
        QCoreApplication::processEvents();
    }
}

class DeferredPagesTest : public ::testing::TestWithParam<Variant> {};

TEST_P(DeferredPagesTest, OnceBuiltTheWindowIsTheOneBuiltAtOnce) {
    const struct {
        const char* before; // what runs on both windows before they show
        std::function<void(TfrmSorvMain&)> run;
    } cases[] = {
        {"nothing", [](TfrmSorvMain&) {}},
        {"the controls' rules", [](TfrmSorvMain& w) { w.EnableControls(); }},
        {"the rules and a font of the settings file",
         [](TfrmSorvMain& w) {
             w.EnableControls();
             QFont font = w.font();
             font.setFamily(QStringLiteral("ＭＳ ゴシック"));
             font.setPointSize(14);
             w.setFont(WithJapaneseFallback(font));
         }},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.before);
        FakeDialogs dialogs;
        const auto atOnce = MakeWindow(GetParam(), dialogs, TfrmSorvMain::Pages::AtOnce);
        const auto later = MakeWindow(GetParam(), dialogs, TfrmSorvMain::Pages::AfterFirstFrame);
        for (TfrmSorvMain* window : {atOnce.get(), later.get()}) {
            c.run(*window);
            ASSERT_TRUE(ShowActive(*window));
        }
        ASSERT_TRUE(QTest::qWaitFor([&] { return later->PageBuilt(TfrmSorvMain::PageCount - 1); }));
        EXPECT_EQ(TabOrder(*later), TabOrder(*atOnce));
        VisitEveryPage(*atOnce);
        VisitEveryPage(*later);
        const QStringList expected = Describe(*atOnce);
        const QStringList built = Describe(*later);
        ASSERT_EQ(built.size(), expected.size());
        for (qsizetype i = 0; i < expected.size(); ++i)
            EXPECT_EQ(built[i], expected[i]);
    }
}

// The calculator on the length page takes the input colours of the output
// page, which is built after it.
TEST_P(DeferredPagesTest, TheCalculatorOpensBeforeTheOutputPageIsBuilt) {
    FakeDialogs dialogs;
    const auto window = MakeWindow(GetParam(), dialogs, TfrmSorvMain::Pages::AfterFirstFrame);
    window->TreeViewTabIndex(1);
    ASSERT_FALSE(window->PageBuilt(2));
    window->btnCalcMachine->click();
    ASSERT_NE(window->CalcWindow(), nullptr);
    EXPECT_TRUE(window->CalcWindow()->isVisible());
    window->CalcWindow()->close();
}

INSTANTIATE_TEST_SUITE_P(BothWindows, DeferredPagesTest,
                         ::testing::Values(Variant::Normal, Variant::Compact), VariantName);

} // namespace
