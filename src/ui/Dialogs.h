// The one seam for everything modal: message boxes, the Yes/No question, the
// file dialogs, the folder chooser and modal windows; and the web browser.
// The program runs on the Qt implementation (ui/QtDialogs); tests inject a
// fake that records each call and answers as scripted, so that no test ever
// blocks on a real dialog.
#pragma once

#include <QString>
#include <QStringList>
#include <optional>

class QWidget;
class QDialog;

enum class MessageIcon { None, Information, Exclamation, Error };

struct FileDialogRequest {
    QString filter;           // "説明 (*.a;*.b)|*.a;*.b" pairs separated by "|"
    QString defaultExtension; // without the dot; empty for none
    QString directory;        // folder to open in; empty for the dialog's own choice
    bool multiSelect = false; // open dialogs only
};

class Dialogs {
public:
    virtual ~Dialogs() = default;

    // A modal message with one OK button. An empty caption means the
    // application title.
    virtual void message(QWidget* owner, const QString& text, const QString& caption,
                         MessageIcon icon) = 0;
    // A modal Yes/No question; true only for Yes.
    virtual bool askYesNo(QWidget* owner, const QString& text, const QString& caption) = 0;
    // Open dialog for existing files: the chosen paths, empty when cancelled.
    virtual QStringList openFiles(QWidget* owner, const FileDialogRequest& request) = 0;
    // Save dialog that asks before replacing a file: the path, or nothing.
    virtual std::optional<QString> saveFile(QWidget* owner, const FileDialogRequest& request) = 0;
    // Folder chooser opening on startFolder, centred on the primary screen:
    // the chosen folder's absolute path, or nothing when cancelled.
    virtual std::optional<QString> chooseFolder(QWidget* owner, const QString& title,
                                                const QString& startFolder) = 0;
    // Runs a window modally until it closes.
    virtual void runModal(QDialog* window) = 0;
    // Hands a web address to the desktop's default browser; failures are
    // not reported.
    virtual void openUrl(const QString& address) = 0;
};
