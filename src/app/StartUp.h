// The program's start-up and life, apart from main() so that tests can run it
// with their own program folder, arguments and dialogs.
#pragma once

#include <QString>
#include <QStringList>
#include <functional>

#include "ui/Dialogs.h"

class TfrmSorvMain;

struct StartUpContext {
    QString programFolder; // where the library is looked for first
    QStringList arguments; // the command line without the program's name
    Dialogs& dialogs;      // every message and modal run goes through it
    QString settingsPath;  // the settings file; empty for none
    QString logPath;       // the file a batch logs into when asked
    // Runs once the window is ready for files from elsewhere, right before
    // its modal run; nothing when empty.
    std::function<void(TfrmSorvMain&)> windowReady = {};
    // Whether the window builds the pages it does not show first after its
    // first frame (TfrmSorvMain::Pages): for a modal run that shows the
    // window, as the program's does, where everything reads the controls
    // through the window.
    bool pagesAfterFirstFrame = false;
};

// Sets up the application (title, hint timing, random seed), creates and
// initialises the main window, reports a missing or unsupported library,
// readies the library, runs an automatic batch when asked, runs the window
// modally and frees it. Needs a QApplication. Returns the exit code: 0, or 1
// when the library could not be used or a stop signal ended the program.
int RunProgram(const StartUpContext& context);

// Whether the program can open a window: a display is named, or Qt is told
// which platform to use.
bool DisplayAvailable();
