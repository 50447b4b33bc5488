// The two main windows for the window tests, built on scripted dialogs.
#pragma once

#include <QApplication>
#include <QTest>
#include <memory>

#include "common/NumberText.h"
#include "support/FakeDialogs.h"
#include "ui/MiniMain.h"
#include "ui/uMain.h"

enum class Variant { Normal, Compact };

inline std::unique_ptr<TfrmSorvMain> MakeMainWindow(Variant variant, Dialogs& dialogs) {
    if (variant == Variant::Compact)
        return std::make_unique<TfrmSorvMainMini>(dialogs);
    return std::make_unique<TfrmSorvMain>(dialogs);
}

inline std::string VariantName(const ::testing::TestParamInfo<Variant>& info) {
    return info.param == Variant::Compact ? "Compact" : "Normal";
}

// Shows the window without blocking and makes it the active window, so that
// focus changes and keyboard accelerators act as they do for a user.
inline bool ShowActive(QWidget& window) {
    window.show();
    window.activateWindow();
    return QTest::qWaitForWindowActive(&window);
}

// A decimal text as the locale writes it: "." stands for its separator.
inline QString Local(const char* text) {
    return QString::fromUtf8(text).replace(u'.', SystemDecimalSeparator());
}
