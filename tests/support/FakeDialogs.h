// A scripted stand-in for every modal dialog: it records what was asked and
// answers from queues that a test fills beforehand. An empty queue answers
// "cancel" (or "No").
#pragma once

#include <QDialog>
#include <QStringList>
#include <deque>
#include <functional>
#include <optional>
#include <vector>

#include "ui/Dialogs.h"

// Each override records its request first; those that return a value then take it from the front
// of their own queue through `pop`. Tests fill the queues before the code under test runs and read
// the records afterwards. No window is shown, so modal calls return at once unless `onModal` does
// work.
class FakeDialogs : public Dialogs {
public:
    struct Message {
        QString text;
        QString caption;
        MessageIcon icon;
        QWidget* owner;
    };
    struct FolderRequest {
        QString title;
        QString startFolder;
    };

    std::vector<Message> messages;
    std::vector<Message> questions;
    std::vector<FileDialogRequest> openRequests;
    std::vector<FileDialogRequest> saveRequests;
    std::vector<FolderRequest> folderRequests;
    // Borrowed pointers: a window may be destroyed once its caller is done, so inspect it inside
    // `onModal`.
    std::vector<QDialog*> modalWindows;
    QStringList openedUrls;

    std::deque<bool> yesNoAnswers;
    std::deque<QStringList> openAnswers;
    // A queued nullopt cancels one request without ending the script: {nullopt, "a.wav"} cancels
    // first, then returns a.wav.
    std::deque<std::optional<QString>> saveAnswers;
    std::deque<std::optional<QString>> folderAnswers;
    // Runs while a window is "shown" modally, before runModal returns.
    std::function<void(QDialog*)> onModal;

    void message(QWidget* owner, const QString& text, const QString& caption,
                 MessageIcon icon) override {
        messages.push_back({text, caption, icon, owner});
    }
    bool askYesNo(QWidget* owner, const QString& text, const QString& caption) override {
        // The call carries no icon, so None fills that field.
        questions.push_back({text, caption, MessageIcon::None, owner});
        return pop(yesNoAnswers, false);
    }
    QStringList openFiles(QWidget*, const FileDialogRequest& request) override {
        openRequests.push_back(request);
        return pop(openAnswers, QStringList());
    }
    std::optional<QString> saveFile(QWidget*, const FileDialogRequest& request) override {
        saveRequests.push_back(request);
        return pop(saveAnswers, std::optional<QString>());
    }
    std::optional<QString> chooseFolder(QWidget*, const QString& title,
                                        const QString& startFolder) override {
        folderRequests.push_back({title, startFolder});
        return pop(folderAnswers, std::optional<QString>());
    }
    void runModal(QDialog* window) override {
        // Recorded before the callback, so `onModal` finds the window already listed and windows
        // opened from within it follow in order.
        modalWindows.push_back(window);
        if (onModal)
            onModal(window);
    }
    void openUrl(const QString& address) override { openedUrls << address; }

    // The texts of the messages shown so far, in order.
    QStringList messageTexts() const {
        QStringList texts;
        for (const Message& m : messages)
            texts << m.text;
        return texts;
    }

private:
    template <typename T> static T pop(std::deque<T>& queue, T fallback) {
        // Calling front() on an empty deque is undefined, so the fallback comes first. With {true}
        // queued, askYesNo answers true once, then false.
        if (queue.empty())
            return fallback;
        T value = std::move(queue.front());
        queue.pop_front();
        return value;
    }
};
