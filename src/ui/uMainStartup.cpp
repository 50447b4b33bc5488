// Start-up of the window: library search and binding, version labels, drop
// target, start page, command line.
#include "ui/uMain.h"

#include <QCheckBox>
#include <QComboBox>
#include <QFileInfo>
#include <QGuiApplication>

#include "common/ResString.h"
#include "common/Translation.h"
#include "synth/ProgramLibrary.h"
#include "ui/SelectDirectory.h"

// While the library is not in the chooser's folder, asks for its folder. A
// library beside the program keeps the bare name, so that the binding finds
// it there; a chosen folder gives the full path into it. A cancel keeps the
// path as it was and leaves the outcome to the load.
void TfrmSorvMain::Initialize(const QString& programFolder, const QStringList& arguments) {
    Initialize(programFolder, arguments, nullptr);
}

void TfrmSorvMain::Initialize(const QString& programFolder, const QStringList& arguments,
                              std::unique_ptr<TPxtoneInterface> loaded) {
    setWindowTitle(QGuiApplication::applicationDisplayName());
    DirChooser = std::make_unique<TSelectDirectory>(Dlg, this);

    const QString fileName = QString::fromLatin1(ResString::DllFileName);
    QString libraryPath = fileName;
    DirChooser->Directory = programFolder;
    while (!QFileInfo(ProgramLibraryFileIn(DirChooser->Directory)).isFile()) {
        DirChooser->Title =
            Translate("TfrmSorvMain",
                      "DLLが見つかりませんでした。ピストンコラージュまたはピストンプレイヤーが\r\n"
                      "インストールされているディレクトリを指定してください。");
        if (!DirChooser->Execute())
            break;
        libraryPath = ProgramLibraryFileIn(DirChooser->Directory);
    }
    if (loaded && libraryPath == fileName) {
        // Loaded beside the program already, for the window as its owner.
        Pxtone = std::move(loaded);
        if (Pxtone->GetLoadStatus() != LoadStatus::NotLoaded) {
            PxtoneOutput output = Pxtone->GetOutput();
            output.OwnerWindow = static_cast<QDialog*>(this);
            Pxtone->SetOutput(output);
        }
    } else {
        Pxtone = OpenProgramLibrary(static_cast<QDialog*>(this), libraryPath, programFolder);
    }

    setAcceptDrops(true);
    EnableControls();
    TreeViewTabIndex(0);

    QStringList paths;
    for (const QString& argument : arguments) {
        if (argument == QLatin1String("/s"))
            AutoStart = true;
        else
            paths << argument;
    }
    const int unreadable = AddFilesToList(paths);
    ShowVersions();
    ShowAutoLoadSection();
    EnableControls();
    ReportUnreadableNames(unreadable);
}

void TfrmSorvMain::ShowAutoLoadSection() {
    const int section = comboSection->currentIndex();
    chkAutoLoad->setChecked(AppSettings && section != -1 &&
                            AppSettings->AutoLoadSection == section);
    chkAutoLoad->setEnabled(AppSettings && section != -1 &&
                            AppSettings->IniVersion <= SettingsVersion);
}

void TfrmSorvMain::chkAutoLoadClick() {
    const int section = chkAutoLoad->isChecked() ? comboSection->currentIndex() : -1;
    AppSettings->AutoLoadSection = section;
    QString message;
    if (!AppSettings->SaveMainValue(QStringLiteral("AutoLoadSection"), QString::number(section),
                                    message))
        Dlg.message(this, message, QString(), MessageIcon::Error);
}
