// The compact main window: the same controls, captions, values and events as
// the normal one, built with smaller sizes and fonts.
#pragma once

#include "ui/uMain.h"

class TfrmSorvMainMini : public TfrmSorvMain {
    Q_OBJECT

public:
    // `dialogs` must outlive the window.
    explicit TfrmSorvMainMini(Dialogs& dialogs, QWidget* parent = nullptr,
                              Pages pages = Pages::AtOnce);
};
