// Where the program keeps the files it owns: its settings file and its
// conversion log. One rule decides both, for the window and for anything else
// that reads or writes them.
#pragma once

#include <QProcessEnvironment>
#include <QString>

struct ProgramFiles {
    QString settingsPath;
    QString logPath;
};

// The folder that the install rules put the programs in: lib/puchiporo under
// the install prefix that the build was configured with.
QString InstalledProgramFolder();

// The files of the program whose executable is `executablePath` (absolute):
// - in the user's folders of the XDG base directory rules when the
//   executable's folder is `installedFolder`, whoever runs it (root too, who
//   may write anywhere): $XDG_CONFIG_HOME/puchiporo/puchiporo.ini and
//   $XDG_STATE_HOME/puchiporo/puchiporo.log, where an unset, empty or relative
//   variable stands for $HOME/.config or $HOME/.local/state;
// - beside the executable, as its path with the extension ".ini" or ".log",
//   when its folder is another one that this process may write to: a build
//   tree or a copy unpacked into a folder of its own keeps its files with it;
// - in the XDG folders otherwise.
// Nothing is created here; a write makes its folder first (MakeFolderFor).
ProgramFiles ProgramFileLocations(
    const QString& executablePath,
    const QProcessEnvironment& environment = QProcessEnvironment::systemEnvironment(),
    const QString& installedFolder = InstalledProgramFolder());

// The files of the program installed in `programFolder`: those of its window,
// "puchiporo", whichever of the programs there asks, so that the window and
// the command line share one settings file and one log file.
ProgramFiles
ProgramFilesIn(const QString& programFolder,
               const QProcessEnvironment& environment = QProcessEnvironment::systemEnvironment());

// Creates the folder that holds `filePath`, with any missing parents, so that
// the file can be written there. A folder that cannot be made shows in the
// write that follows, which fails with the system's reason.
void MakeFolderFor(const QString& filePath);
