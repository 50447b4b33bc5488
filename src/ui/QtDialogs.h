// The dialog seam on Qt's own dialogs. Each dialog is built by a function of
// its own and only then run, so that tests can look at a dialog without
// running it. File dialogs are Qt's widget-based ones everywhere: they honour
// the filter descriptions as given, and the folder chooser can be placed.
#pragma once

#include <QFileDialog>
#include <QMessageBox>
#include <memory>

#include "ui/Dialogs.h"

class QtDialogs : public Dialogs {
public:
    void message(QWidget* owner, const QString& text, const QString& caption,
                 MessageIcon icon) override;
    bool askYesNo(QWidget* owner, const QString& text, const QString& caption) override;
    QStringList openFiles(QWidget* owner, const FileDialogRequest& request) override;
    std::optional<QString> saveFile(QWidget* owner, const FileDialogRequest& request) override;
    std::optional<QString> chooseFolder(QWidget* owner, const QString& title,
                                        const QString& startFolder) override;
    void runModal(QDialog* window) override;
    void openUrl(const QString& address) override;

    // A message with an OK button; an empty caption gives the application's
    // title. Text is shown as plain text, CR LF as a line break. The box has
    // a close box and no minimise or maximise button.
    static std::unique_ptr<QMessageBox> MakeMessageBox(QWidget* owner, const QString& text,
                                                       const QString& caption, MessageIcon icon);
    // Yes and No, no icon, Yes the default.
    static std::unique_ptr<QMessageBox> MakeQuestionBox(QWidget* owner, const QString& text,
                                                        const QString& caption);
    // Existing files only, one or several as the request says.
    static std::unique_ptr<QFileDialog> MakeOpenDialog(QWidget* owner,
                                                       const FileDialogRequest& request);
    // Asks before replacing a file; the default extension is added to a name
    // typed without one.
    static std::unique_ptr<QFileDialog> MakeSaveDialog(QWidget* owner,
                                                       const FileDialogRequest& request);
    // Folders only, opening on `startFolder` when it names a folder, centred
    // on the primary screen, accepted with "OK". The title becomes one line.
    static std::unique_ptr<QFileDialog> MakeFolderDialog(QWidget* owner, const QString& title,
                                                         const QString& startFolder);

    // "description|patterns|description|patterns" with patterns separated by
    // ";" as Qt's name filters "description (pattern pattern)"; empty
    // patterns are dropped.
    static QStringList NameFilters(const QString& filter);
};
