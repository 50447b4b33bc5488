#include "app/StartUp.h"

#include <QApplication>
#include <QEvent>
#include <QProxyStyle>
#include <QPushButton>
#include <QWidget>
#include <chrono>
#include <memory>

#include "app/ResString.h"
#include "common/Random.h"
#include "settings/Settings.h"
#include "synth/PxtoneUnit.h"
#include "ui/QtTranslations.h"
#include "ui/uMain.h"

namespace {

const QString kApplicationTitle = QStringLiteral("ぷちぽろ");

// A hint shows 200 ms after the pointer rests on a control, at once when the
// pointer moves on to a neighbour while one is showing.
class HintTimingStyle : public QProxyStyle {
public:
    int styleHint(StyleHint hint, const QStyleOption* option, const QWidget* widget,
                  QStyleHintReturn* returnData) const override {
        switch (hint) {
        case SH_ToolTip_WakeUpDelay:
            return 200;
        case SH_ToolTip_FallAsleepDelay:
            return 0;
        default:
            return QProxyStyle::styleHint(hint, option, widget, returnData);
        }
    }
};

// Gives every control whose hint is about to show a display time of 10000 ms,
// unless it has one of its own.
class HintDurationFilter : public QObject {
public:
    explicit HintDurationFilter(QObject* parent) : QObject(parent) { setObjectName(Name); }
    static constexpr const char* Name = "HintDurationFilter";

protected:
    bool eventFilter(QObject* watched, QEvent* event) override {
        if (event->type() == QEvent::ToolTip && watched->isWidgetType()) {
            auto* widget = static_cast<QWidget*>(watched);
            if (widget->toolTipDuration() < 0)
                widget->setToolTipDuration(10000);
        }
        return false;
    }
};

// Once per application object.
void SetUpHintTiming() {
    if (!dynamic_cast<HintTimingStyle*>(QApplication::style()))
        QApplication::setStyle(new HintTimingStyle);
    if (!qApp->findChild<QObject*>(QLatin1String(HintDurationFilter::Name),
                                   Qt::FindDirectChildrenOnly))
        qApp->installEventFilter(new HintDurationFilter(qApp));
}

uint32_t MillisecondTick() {
    using namespace std::chrono;
    return uint32_t(duration_cast<milliseconds>(steady_clock::now().time_since_epoch()).count());
}

} // namespace

int RunProgram(const StartUpContext& context) {
    QApplication::setApplicationName(kApplicationTitle);
    QApplication::setApplicationDisplayName(kApplicationTitle);
    SetUpHintTiming();
    InstallJapaneseQtTranslations();
    SeedProgramRandom(MillisecondTick());

    TSettings settings(context.settingsPath);
    const auto window = std::make_unique<TfrmSorvMain>(context.dialogs);
    window->UseSettings(&settings);
    window->Initialize(context.programFolder, context.arguments);

    TPxtoneInterface& pxtone = *window->binding();
    switch (pxtone.GetLoadStatus()) {
    case 1:
        context.dialogs.message(nullptr, ResString::DllNotFoundMessage(), QString(),
                                MessageIcon::Exclamation);
        return 1;
    case 2:
        context.dialogs.message(nullptr, ResString::DllUnsupportedMessage(), QString(),
                                MessageIcon::Exclamation);
        return 1;
    default:
        break;
    }

    window->comboSectionChange();
    pxtone.pxtone_Ready(pxtone.OwnerWindow, pxtone.ChannelCount, pxtone.SampleRate,
                        pxtone.BitsPerSample, pxtone.BufferSeconds, pxtone.ExtraFlag,
                        pxtone.ExtraPointer);
    if (window->autoStart())
        window->btnGoClick(window->btnGo);
    context.dialogs.runModal(window.get());
    return 0;
}

bool DisplayAvailable() {
    return !qEnvironmentVariableIsEmpty("DISPLAY") ||
           !qEnvironmentVariableIsEmpty("WAYLAND_DISPLAY") ||
           !qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM");
}
