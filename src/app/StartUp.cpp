#include "app/StartUp.h"

#include <QApplication>
#include <QComboBox>
#include <QEvent>
#include <QFileInfo>
#include <QProxyStyle>
#include <QPushButton>
#include <QSocketNotifier>
#include <QWidget>
#include <memory>

#include "common/ProcessSetup.h"
#include "common/Random.h"
#include "common/ResString.h"
#include "common/Translation.h"
#include "convert/ConversionHost.h"
#include "settings/Settings.h"
#include "synth/ProgramLibrary.h"
#include "ui/MiniMain.h"
#include "ui/QtTranslations.h"
#include "ui/WindowFont.h"
#include "ui/uMain.h"

namespace {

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

// The program-wide settings: the notice about a newer settings file (which
// then stays unsaved), the window's font, and the section to load.
void ApplyMainSection(TfrmSorvMain& window, TSettings& settings, bool compact, Dialogs& dialogs) {
    if (settings.IniVersion > SettingsVersion) {
        dialogs.message(nullptr,
                        Translate("StartUp", "新しいバージョンの設定ファイルを読み込みました。\r\n"
                                             "正常に動作しない可能性があります。"),
                        Translate("StartUp", "お知らせ"), MessageIcon::None);
        window.btnSave->setEnabled(false);
    }
    if (compact) {
        settings.FontName = QStringLiteral("MS UI Gothic");
        settings.FontSize = 9;
    }
    QFont font = window.font();
    font.setFamily(settings.FontName);
    // A size the font system cannot take leaves the size as it was.
    if (settings.FontSize > 0)
        font.setPointSize(settings.FontSize);
    window.setFont(WithJapaneseFallback(font));
    if (settings.AutoLoadSection != -1) {
        window.comboSection->setCurrentIndex(settings.AutoLoadSection);
        window.btnLoadClick();
    }
}

// A stop signal (SIGTERM at a logout, SIGHUP, SIGINT) closes the window as
// its close box does: a batch under way is aborted first.
void CloseOnStopSignal(QDialog& window) {
    if (StopNotifier() < 0)
        return;
    auto* notifier = new QSocketNotifier(StopNotifier(), QSocketNotifier::Read, &window);
    QObject::connect(notifier, &QSocketNotifier::activated, &window, [notifier, &window] {
        notifier->setEnabled(false);
        window.close();
    });
}

// The library beside the program, loaded (its trial in a child waited for)
// while the font database still fills on its thread, before the window's
// first texts wait for that; none when it is not there, and the window asks
// for its folder.
std::unique_ptr<TPxtoneInterface> LibraryBeside(const QString& programFolder) {
    if (!QFileInfo(ProgramLibraryFileIn(programFolder)).isFile())
        return nullptr;
    return OpenProgramLibrary(nullptr, QString::fromLatin1(ResString::DllFileName), programFolder);
}

} // namespace

int RunProgram(const StartUpContext& context) {
    // Qt's own texts in Japanese, as the program's, unless the program
    // speaks another language.
    if (const QString language = InstallProgramTranslation();
        language.isEmpty() || language == QLatin1String("ja"))
        InstallJapaneseQtTranslations();
    // The name alone, without a display name, which Qt would append to the
    // caption of every other window and dialog.
    QApplication::setApplicationName(Translate("StartUp", "ぷちぽろ"));
    SetUpHintTiming();
    SeedProgramRandom(SystemClock().Milliseconds());

    std::unique_ptr<TPxtoneInterface> library = LibraryBeside(context.programFolder);
    TSettings settings(context.settingsPath);
    const bool mainSection = settings.LoadMain();
    const bool compact = mainSection && settings.CompactMode;
    const auto pages = context.pagesAfterFirstFrame ? TfrmSorvMain::Pages::AfterFirstFrame
                                                    : TfrmSorvMain::Pages::AtOnce;
    const std::unique_ptr<TfrmSorvMain> window =
        compact ? std::make_unique<TfrmSorvMainMini>(context.dialogs, nullptr, pages)
                : std::make_unique<TfrmSorvMain>(context.dialogs, nullptr, pages);
    window->UseSettings(&settings);
    window->UseLogFile(context.logPath);
    window->Initialize(context.programFolder, context.arguments, std::move(library));

    TPxtoneInterface& pxtone = *window->Binding();
    if (const QString failure = LibraryStatusMessage(pxtone); !failure.isEmpty()) {
        context.dialogs.message(nullptr, failure, QString(), MessageIcon::Exclamation);
        return 1;
    }

    // A settings file that is there but cannot be read: the window works on
    // with the defaults, and a save is refused until the file reads.
    if (!settings.ReadFailure().isEmpty())
        context.dialogs.message(nullptr, settings.ReadFailure(), QString(),
                                MessageIcon::Exclamation);
    if (mainSection)
        ApplyMainSection(*window, settings, compact, context.dialogs);
    window->comboSectionChange();
    pxtone.Ready();
    CloseOnStopSignal(*window);
    if (window->autoStart() && !StopRequested()) {
        window->btnGoClick(window->btnGo);
        window->FinishBatch();
    }
    if (StopRequested())
        return 1;
    if (context.windowReady)
        context.windowReady(*window);
    context.dialogs.runModal(window.get());
    return StopRequested() ? 1 : 0;
}

bool DisplayAvailable() {
    return !qEnvironmentVariableIsEmpty("DISPLAY") ||
           !qEnvironmentVariableIsEmpty("WAYLAND_DISPLAY") ||
           !qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM");
}
