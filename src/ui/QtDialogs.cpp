/*
 * Shows messages, questions and file choices as Qt widget dialogs. A Make function builds and
 * configures each dialog without showing it; the matching override runs it with exec() and turns
 * the outcome into a plain value. The override holds the dialog in a unique_ptr, so the selection
 * has to be read before it returns. Both ways of making a file dialog first redirect the user
 * scope of QSettings, a setting shared by the whole process.
 */
#include "ui/QtDialogs.h"

#include <QDesktopServices>
#include <QDir>
#include <QFileInfo>
#include <QGuiApplication>
#include <QScreen>
#include <QSettings>
#include <QTemporaryDir>
#include <QUrl>

namespace {

QMessageBox::Icon BoxIcon(MessageIcon icon) {
    switch (icon) {
    case MessageIcon::Information:
        return QMessageBox::Information;
    case MessageIcon::Exclamation:
        return QMessageBox::Warning;
    case MessageIcon::Error:
        return QMessageBox::Critical;
    case MessageIcon::None:
        // Leaves the switch for the shared return, which also gives a value outside the
        // enumeration no icon.
        break;
    }
    return QMessageBox::NoIcon;
}

// An empty caption becomes the application's display name. Only CRLF pairs are replaced; a lone
// carriage return stays in the text.
std::unique_ptr<QMessageBox> MakeBox(QWidget* owner, const QString& text, const QString& caption,
                                     QMessageBox::Icon icon, QMessageBox::StandardButtons buttons) {
    // The hints are given in full, so that a window manager shows the close
    // box alone.
    auto box = std::make_unique<QMessageBox>(
        icon, caption.isEmpty() ? QGuiApplication::applicationDisplayName() : caption,
        QString(text).replace(QStringLiteral("\r\n"), QStringLiteral("\n")), buttons, owner,
        Qt::Dialog | Qt::MSWindowsFixedSizeDialogHint | Qt::CustomizeWindowHint |
            Qt::WindowTitleHint | Qt::WindowSystemMenuHint | Qt::WindowCloseButtonHint);
    // Qt would otherwise guess the format and render a text that looks like HTML as markup.
    box->setTextFormat(Qt::PlainText);
    return box;
}

// Qt's file dialog reads and writes its history, last folder and view in
// QtProject.conf of the user's settings folder, through QSettings, as it
// opens and closes. The program opens its dialogs where it wants them and
// keeps no such file: the user scope of QSettings, which nothing else here
// uses, is a folder of the run's own, removed when the program ends.
void KeepDialogStateInTheRun() {
    static const QTemporaryDir folder;
    // The initializer runs on the first call only; later calls change nothing. If the temporary
    // folder could not be created, the settings path stays as it was.
    static const bool moved = [] {
        if (folder.isValid())
            QSettings::setPath(QSettings::NativeFormat, QSettings::UserScope, folder.path());
        return folder.isValid();
    }();
    Q_UNUSED(moved);
}

std::unique_ptr<QFileDialog> MakeFileDialog(QWidget* owner, const FileDialogRequest& request) {
    KeepDialogStateInTheRun();
    auto dialog = std::make_unique<QFileDialog>(owner);
    // Set before the other properties, as it decides which kind of dialog they apply to.
    // HideNameFilterDetails hides the pattern list that NameFilters appends to each description.
    dialog->setOptions(QFileDialog::DontUseNativeDialog | QFileDialog::HideNameFilterDetails);
    dialog->setNameFilters(QtDialogs::NameFilters(request.filter));
    if (!request.directory.isEmpty())
        dialog->setDirectory(request.directory);
    return dialog;
}

// Moves the window, keeping its size, so that it is centred on the primary
// screen; halves are truncated toward zero.
void CentreOnPrimaryScreen(QWidget* window) {
    // On a 1920 by 1080 screen at the origin, a 641 by 480 window moves to (639, 300), as 1279 / 2
    // gives 639. A window larger than the screen gets a negative offset.
    const QRect screen = QGuiApplication::primaryScreen()->geometry();
    window->move(screen.x() + (screen.width() - window->width()) / 2,
                 screen.y() + (screen.height() - window->height()) / 2);
}

} // namespace

std::unique_ptr<QMessageBox> QtDialogs::MakeMessageBox(QWidget* owner, const QString& text,
                                                       const QString& caption, MessageIcon icon) {
    return MakeBox(owner, text, caption, BoxIcon(icon), QMessageBox::Ok);
}

std::unique_ptr<QMessageBox> QtDialogs::MakeQuestionBox(QWidget* owner, const QString& text,
                                                        const QString& caption) {
    auto box =
        MakeBox(owner, text, caption, QMessageBox::NoIcon, QMessageBox::Yes | QMessageBox::No);
    // Enter therefore answers Yes.
    box->setDefaultButton(QMessageBox::Yes);
    return box;
}

std::unique_ptr<QFileDialog> QtDialogs::MakeOpenDialog(QWidget* owner,
                                                       const FileDialogRequest& request) {
    auto dialog = MakeFileDialog(owner, request);
    dialog->setAcceptMode(QFileDialog::AcceptOpen);
    dialog->setFileMode(request.multiSelect ? QFileDialog::ExistingFiles
                                            : QFileDialog::ExistingFile);
    return dialog;
}

std::unique_ptr<QFileDialog> QtDialogs::MakeSaveDialog(QWidget* owner,
                                                       const FileDialogRequest& request) {
    auto dialog = MakeFileDialog(owner, request);
    // Qt asks before replacing a file in this mode, as MakeFileDialog does not turn the
    // confirmation off.
    dialog->setAcceptMode(QFileDialog::AcceptSave);
    dialog->setFileMode(QFileDialog::AnyFile);
    // Added to a typed name that has no suffix: "song" with "wav" gives "song.wav". An empty
    // extension adds nothing.
    dialog->setDefaultSuffix(request.defaultExtension);
    return dialog;
}

std::unique_ptr<QFileDialog> QtDialogs::MakeFolderDialog(QWidget* owner, const QString& title,
                                                         const QString& startFolder) {
    KeepDialogStateInTheRun();
    auto dialog = std::make_unique<QFileDialog>(owner);
    dialog->setOptions(QFileDialog::DontUseNativeDialog | QFileDialog::ShowDirsOnly);
    dialog->setFileMode(QFileDialog::Directory);
    // The title tells the user to press "[ OK ]".
    dialog->setLabelText(QFileDialog::Accept, QStringLiteral("OK"));
    // Line breaks and runs of spaces become single spaces, which suits a one-line title bar.
    dialog->setWindowTitle(title.simplified());
    // A start folder that no longer exists, or is a file, leaves the dialog in the folder Qt
    // chose.
    if (!startFolder.isEmpty() && QFileInfo(startFolder).isDir())
        dialog->setDirectory(startFolder);
    // Centring reads the width and height, so the size must be settled first.
    dialog->adjustSize();
    CentreOnPrimaryScreen(dialog.get());
    return dialog;
}

// "Music|*.a;*.b|All|*" becomes "Music (*.a *.b)" and "All (*)". A last part without a partner is
// dropped, so an empty filter gives an empty list.
QStringList QtDialogs::NameFilters(const QString& filter) {
    const QStringList parts = filter.split(QLatin1Char('|'));
    QStringList filters;
    for (qsizetype i = 0; i + 1 < parts.size(); i += 2) {
        const QStringList patterns = parts[i + 1].split(QLatin1Char(';'), Qt::SkipEmptyParts);
        filters << parts[i] + QStringLiteral(" (") + patterns.join(QLatin1Char(' ')) +
                       QLatin1Char(')');
    }
    return filters;
}

void QtDialogs::message(QWidget* owner, const QString& text, const QString& caption,
                        MessageIcon icon) {
    MakeMessageBox(owner, text, caption, icon)->exec();
}

bool QtDialogs::askYesNo(QWidget* owner, const QString& text, const QString& caption) {
    // Escape or the close box counts as No, the button with the reject meaning here.
    return MakeQuestionBox(owner, text, caption)->exec() == QMessageBox::Yes;
}

QStringList QtDialogs::openFiles(QWidget* owner, const FileDialogRequest& request) {
    const auto dialog = MakeOpenDialog(owner, request);
    return dialog->exec() == QDialog::Accepted ? dialog->selectedFiles() : QStringList();
}

std::optional<QString> QtDialogs::saveFile(QWidget* owner, const FileDialogRequest& request) {
    const auto dialog = MakeSaveDialog(owner, request);
    // The emptiness check guards constFirst(), which needs at least one element.
    if (dialog->exec() != QDialog::Accepted || dialog->selectedFiles().isEmpty())
        return std::nullopt;
    return dialog->selectedFiles().constFirst();
}

std::optional<QString> QtDialogs::chooseFolder(QWidget* owner, const QString& title,
                                               const QString& startFolder) {
    const auto dialog = MakeFolderDialog(owner, title, startFolder);
    if (dialog->exec() != QDialog::Accepted || dialog->selectedFiles().isEmpty())
        return std::nullopt;
    // Removes doubled separators and resolves dots: "/a//b/../c" becomes "/a/c".
    return QDir::cleanPath(dialog->selectedFiles().constFirst());
}

// The window stays the caller's, and its result code is dropped; a caller that needs it must ask
// the window.
void QtDialogs::runModal(QDialog* window) {
    window->exec();
}

void QtDialogs::openUrl(const QString& address) {
    QDesktopServices::openUrl(QUrl(address));
}
