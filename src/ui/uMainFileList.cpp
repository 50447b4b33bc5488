// The file list: adding, removing, moving, playlists, keys, tooltip, popup
// menu; the folder buttons; the tune properties view.
#include "ui/uMain.h"

#include <QAction>
#include <QCheckBox>
#include <QFileInfo>
#include <QGuiApplication>
#include <QLineEdit>
#include <QListView>
#include <QPushButton>
#include <QToolTip>
#include <utility>

#include "common/Common.h"
#include "common/NumberText.h"
#include "common/Random.h"
#include "common/TextLines.h"
#include "common/Translation.h"
#include "filelist/TuneHeader.h"
#include "ui/FolderChooserTitle.h"
#include "ui/SelectDirectory.h"

namespace {

// Suspends the list's redrawing for the life of the object.
class UpdatesSuspended {
public:
    explicit UpdatesSuspended(QWidget* widget) : Widget(widget) {
        Widget->setUpdatesEnabled(false);
    }
    ~UpdatesSuspended() { Widget->setUpdatesEnabled(true); }
    UpdatesSuspended(const UpdatesSuspended&) = delete;
    UpdatesSuspended& operator=(const UpdatesSuspended&) = delete;

private:
    QWidget* Widget;
};

QString ApplicationTitle() {
    return QGuiApplication::applicationDisplayName();
}

} // namespace

int TfrmSorvMain::AddFileToList(const QString& path) {
    EnsurePages(3); // chkOnlyPtfiles
    return Files.add(path, chkOnlyPtfiles->isChecked());
}

int TfrmSorvMain::AddFilesToList(const QStringList& paths) {
    const UpdatesSuspended suspended(lbFiles);
    int unreadable = 0;
    for (const QString& path : paths)
        unreadable += AddFileToList(path);
    return unreadable;
}

void TfrmSorvMain::ReportUnreadableNames(int count) {
    if (count > 0)
        Dlg.message(this,
                    Translate("TfrmSorvMain", "名前を読み取れないファイルが%1個あったため、"
                                              "一覧に追加しませんでした。")
                        .arg(count),
                    QString(), MessageIcon::None);
}

void TfrmSorvMain::SelectFileIndex(int row) {
    lbFiles->setCurrentIndex(Files.index(row));
}

void TfrmSorvMain::DropFilesProc(const QStringList& paths) {
    const int unreadable = AddFilesToList(paths);
    TreeViewTabIndex(0);
    raise();
    activateWindow();
    EnableControls();
    ReportUnreadableNames(unreadable);
}

void TfrmSorvMain::OpenFromAnotherStart(const QStringList& paths) {
    WaitingFiles << paths;
    if (WaitingFiles.isEmpty() || !lbFiles->isEnabled())
        return;
    setWindowState(windowState() & ~Qt::WindowMinimized);
    DropFilesProc(std::exchange(WaitingFiles, {}));
}

void TfrmSorvMain::btnAddClick() {
    OpenDialog.filter = Translate(
        "TfrmSorvMain", "ピストンコラージュ ファイル (*.ptcop/*.pttune)|*.ptcop;*.pttune;");
    OpenDialog.multiSelect = true;
    const QStringList chosen = Dlg.openFiles(this, OpenDialog);
    if (chosen.isEmpty())
        return;
    RememberDialogFolder(chosen.front());
    const int unreadable = AddFilesToList(chosen);
    EnableControls();
    ReportUnreadableNames(unreadable);
}

void TfrmSorvMain::btnRemClick() {
    SelectFileIndex(Files.removeAt(SelectedFileIndex()));
    EnableControls();
}

void TfrmSorvMain::btnClearClick() {
    Files.clear();
    EnableControls();
}

// The selection follows the moved entry.
void TfrmSorvMain::btnMoveUpClick() {
    SelectFileIndex(Files.moveUp(SelectedFileIndex()));
    EnableControls();
}

void TfrmSorvMain::btnMoveDownClick() {
    SelectFileIndex(Files.moveDown(SelectedFileIndex()));
    EnableControls();
}

void TfrmSorvMain::btnSaveTxtClick() {
    const std::optional<QString> path = Dlg.saveFile(this, SaveDialog);
    if (!path)
        return;
    RememberDialogFolder(*path);
    QString error;
    if (!WriteCrLfLines(*path, Files.entries(), error))
        Dlg.message(
            this,
            Translate("TfrmSorvMain", "プレイリストを保存できませんでした。\r\n%1\r\n\r\n%2")
                .arg(*path, error),
            ApplicationTitle(), MessageIcon::Error);
}

// A playlist replaces the list as it is, without the rules of AddFileToList,
// but for lines too long to be a path. When it cannot be read the list keeps
// its entries.
void TfrmSorvMain::btnFromTxtClick() {
    OpenDialog.filter = PlaylistDialogFilter();
    OpenDialog.multiSelect = false;
    const QStringList chosen = Dlg.openFiles(this, OpenDialog);
    if (chosen.isEmpty())
        return;
    RememberDialogFolder(chosen.front());
    if (Files.count() > 0 &&
        !Dlg.askYesNo(this, Translate("TfrmSorvMain", "ファイル一覧をクリアしてもよろしいですか？"),
                      Translate("TfrmSorvMain", "確認")))
        return;
    QString error;
    std::optional<QStringList> entries = ReadPlaylist(chosen.front(), error);
    if (!entries) {
        Dlg.message(this, error, ApplicationTitle(), MessageIcon::Error);
        return;
    }
    const int overlong = RemoveOverlongPaths(*entries);
    {
        const UpdatesSuspended suspended(lbFiles);
        Files.assign(*entries);
    }
    EnableControls();
    if (overlong > 0)
        Dlg.message(this,
                    Translate("TfrmSorvMain",
                              "パスとして長すぎる行が%1行あったため、一覧に追加しませんでした。")
                        .arg(overlong),
                    ApplicationTitle(), MessageIcon::None);
}

void TfrmSorvMain::RememberDialogFolder(const QString& chosenFile) {
    OpenDialog.directory = SaveDialog.directory = QFileInfo(chosenFile).absolutePath();
}

void TfrmSorvMain::lbFilesClick() {
    EnableControls();
}

// Insert and Delete with any modifiers; Enter, Up and Down with Alt alone.
bool TfrmSorvMain::lbFilesKeyDown(int key, Qt::KeyboardModifiers modifiers) {
    const bool altOnly =
        (modifiers & (Qt::ShiftModifier | Qt::ControlModifier | Qt::AltModifier)) ==
        Qt::AltModifier;
    if (key == Qt::Key_Insert)
        btnAddClick();
    else if (key == Qt::Key_Delete)
        btnRemClick();
    else if ((key == Qt::Key_Return || key == Qt::Key_Enter) && altOnly)
        pmiPropClick();
    else if (key == Qt::Key_Up && altOnly)
        btnMoveUpClick();
    else if (key == Qt::Key_Down && altOnly)
        btnMoveDownClick();
    else
        return false;
    return true;
}

// The list's tool tip is on exactly while the entry under the mouse is wider,
// in the window's font, than the list's client area; it shows at once when
// the mouse comes onto another such entry.
void TfrmSorvMain::lbFilesMouseMove(const QPoint& clientPoint) {
    const int index = lbFiles->indexAt(clientPoint).row();
    const QString text = index >= 0 ? Files.entries().at(index) : QString();
    const bool tooWide =
        index >= 0 && fontMetrics().horizontalAdvance(text) > lbFiles->viewport()->width();
    if (!tooWide) {
        lbFiles->setToolTip(QString());
    } else if (index != LastHintIndex) {
        lbFiles->setToolTip(text);
        QToolTip::showText(lbFiles->viewport()->mapToGlobal(clientPoint), text, lbFiles, QRect(),
                           lbFiles->toolTipDuration());
    }
    LastHintIndex = index;
}

void TfrmSorvMain::pmFilesListPopup() {
    pmiAdd->setVisible(btnAdd->isEnabled());
    pmiAddDir->setVisible(true);
    pmiRem->setVisible(btnRem->isEnabled());
    pmiClear->setVisible(btnClear->isEnabled());
    pmiOnlySelected->setVisible(btnOnlySelected->isEnabled());
    pmiRandomSelect->setEnabled(btnRem->isEnabled());
    pmiProp->setVisible(btnRem->isEnabled());
    const int index = SelectedFileIndex();
    if (index < 0)
        return;
    const QString name = FileNamePart(Files.entries().at(index));
    pmiRem->setText(Translate("TfrmSorvMain", "「%1」を削除(&R)").arg(name));
    pmiOnlySelected->setText(Translate("TfrmSorvMain", "「%1」を変換(&O)").arg(name));
}

void TfrmSorvMain::pmiRandomSelectClick() {
    SelectFileIndex(RandomIndex(Files.count()));
    EnableControls();
}

// The item's tag: a size in points when above 0, else a character height of
// minus the tag in pixels.
void TfrmSorvMain::pmiFs14Click(QObject* sender) {
    const int tag = qobject_cast<QAction*>(sender)->data().toInt();
    QFont font = lbFiles->font();
    if (tag > 0)
        font.setPointSize(tag);
    else
        font.setPixelSize(-tag);
    lbFiles->setFont(font);
}

// Shows what the header of the selected entry's file says; any failure shows
// nothing.
void TfrmSorvMain::pmiPropClick() {
    const int index = SelectedFileIndex();
    if (index < 0)
        return;
    const QString path = Files.entries().at(index);
    const std::optional<QByteArray> header = ReadTuneHeaderBytes(path);
    if (!header)
        return;
    Dlg.message(this, TunePropertiesText(path, ReadTuneHeader(*header), SystemDecimalSeparator()),
                ApplicationTitle(), MessageIcon::None);
}

// btnDir chooses the output folder, starting at the one typed in tfOutdir;
// pmiAddDir adds a folder's tunes, starting where the chooser was left.
void TfrmSorvMain::btnDirClick(QObject* sender) {
    const int first = RandomIndex(FolderTitleChoices[0]);
    const int second = RandomIndex(FolderTitleChoices[1]);
    const int third = RandomIndex(FolderTitleChoices[2]);
    DirChooser->Title = FolderChooserTitle(first, second, third);
    if (sender == btnDir)
        DirChooser->Directory = tfOutdir->text().left(260);
    if (!DirChooser->Execute())
        return;
    if (sender == pmiAddDir) {
        const int unreadable = AddFileToList(DirChooser->Directory);
        EnableControls();
        ReportUnreadableNames(unreadable);
    } else {
        tfOutdir->setText(DirChooser->Directory);
        tfOutdir->setFocus();
    }
}

void TfrmSorvMain::chkOutdirClick() {
    EnableControls();
}
