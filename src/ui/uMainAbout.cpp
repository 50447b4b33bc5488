// The About page: the program's and the library's versions, the web address,
// and the sound check behind the title picture.
#include "ui/uMain.h"

#include <QAction>
#include <QLabel>
#include <QThread>
#include <dlfcn.h>

#include "common/Translation.h"
#include "common/VersionResource.h"
#include "settings/Settings.h"
#include "synth/PxtoneUnit.h"
#include "synth/VersionNoteReader.h"

namespace {

// "<caption>: <path>", with the whole path as the hint.
void ShowFile(QLabel* label, const QString& caption, const QString& path) {
    label->setText(caption + QStringLiteral(": ") +
                   (path.isEmpty() ? Translate("TfrmSorvMain", "なし") : path));
    label->setToolTip(path);
}

} // namespace

void TfrmSorvMain::UpdateVersionInfo(const VersionResource* resource) {
    ShowFile(txtIniFile, Translate("TfrmSorvMain", "設定ファイル"),
             AppSettings ? AppSettings->FilePath() : QString());
    ShowFile(txtLogFile, Translate("TfrmSorvMain", "ログファイル"), logPath);
    if (!resource)
        return;
    if (const auto version =
            resource->Query(VersionResource::JapanesePath(QStringLiteral("FileVersion"))))
        txtVer->setText(QStringLiteral("Ver.") + *version);
    if (const auto copyright =
            resource->Query(VersionResource::JapanesePath(QStringLiteral("LegalCopyright"))))
        txtCopyright->setText(*copyright);
}

void TfrmSorvMain::ShowVersions() {
    if (!tabAbout || !Pxtone)
        return;
    UpdateLibraryVersionLabel();
    UpdateVersionInfo(&ProgramVersionResource());
}

void TfrmSorvMain::UpdateLibraryVersionLabel() {
    txtDllVer->setText(QStringLiteral("DLL Version: ") + VersionNumberText(Pxtone->GetVersion()));
}

void TfrmSorvMain::txtUrlClick() {
    Dlg.openUrl(txtUrl->text());
}

// Plays the program's built-in test tune for three quarters of a second with
// a short buffer, then restores the buffer length of the conversions. The
// library's results are not looked at. Also shows or hides the random pick
// of the file list's menu.
void TfrmSorvMain::imgAppNameMouseDown() {
    TPxtoneInterface& pxtone = *Pxtone;
    const PxtoneOutput conversion = pxtone.GetOutput();
    PxtoneOutput check = conversion;
    check.BufferSeconds = 0.1f;
    pxtone.SetOutput(check);
    pxtone.Reset();
    // The program's own module: the library finds the tune among its symbols.
    void* program = dlopen(nullptr, RTLD_NOW);
    pxtone.pxtone_Tune_Load(program, "PTFILE", "TEST");
    pxtone.TuneStart(0, 0);
    QThread::msleep(750);
    pxtone.pxtone_Tune_Stop();
    pxtone.pxtone_Tune_Release();
    if (program)
        dlclose(program);
    pxtone.SetOutput(conversion);
    pmiRandomSelect->setVisible(!pmiRandomSelect->isVisible());
}
