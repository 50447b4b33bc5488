// One window per user and settings file. A start while such a window is open
// hands its files to that window and ends; the window adds them to its list.
// The window is reached through a local socket in a folder that only the user
// can enter, named after the settings file, so that a start with another
// settings file (another copy of the program) runs a window of its own. Both
// ends make sure that the other one is the same user before anything passes.
// The hand-over needs no application object: a start decides it before it
// connects to the display.
#pragma once

#include <QObject>
#include <QProcessEnvironment>
#include <QStringList>
#include <chrono>
#include <functional>
#include <memory>
#include <mutex>

class SingleInstance : public QObject {
    Q_OBJECT

public:
    using Receiver = std::function<void(const QStringList& paths)>;

    // How long a start waits for the open window to answer (and for another
    // start that decides at the same moment): a window that does not answer
    // in time (it is stopped) is left alone, and the start runs its own.
    static constexpr std::chrono::milliseconds AnswerWait{3000};

    explicit SingleInstance(
        const QString& settingsPath,
        const QProcessEnvironment& environment = QProcessEnvironment::systemEnvironment(),
        std::chrono::milliseconds answerWait = AnswerWait);
    ~SingleInstance() override;

    // The socket of the window for `settingsPath`, named after the user's id
    // and a hash of the settings file's absolute path: in $XDG_RUNTIME_DIR
    // when only the user can enter it, else in the folder "puchiporo-<uid>"
    // of the temporary folder ($TMPDIR, else /tmp), which HandOver makes.
    static QString ServerName(const QString& settingsPath, const QProcessEnvironment& environment);

    // Decides what this start does with its command line (without the
    // program's name). True: an open window took the files, made absolute
    // against `workingFolder`, and this process should end. False: this
    // process runs a window of its own, and serves later starts unless an
    // open window already does. A start with "/s" never hands over. A socket
    // left behind by a window that did not end normally (this user's, and
    // nobody answers) is replaced. A folder, socket or lock that is not the
    // user's is never used, waited on or removed: the start runs its window
    // without serving. A start that cannot open a window (`mayServe` false:
    // there is no display) never serves, lest the files of later starts go
    // with it.
    bool HandOver(const QStringList& arguments, const QString& workingFolder, bool mayServe = true);

    // Whether this process took the socket and serves later starts.
    bool IsServing() const;

    // Hands the files of every later start to `receiver`, in this object's
    // thread, first those that arrived before this call. Files arrive from
    // the moment HandOver took the socket: a start is answered at once, also
    // while the window is still being built.
    void Serve(Receiver receiver);

private:
    class Listener;

    void Arrived(const QStringList& paths); // on the listener's thread
    void DeliverArrived();

    QString Name;
    std::chrono::milliseconds Wait;
    std::unique_ptr<Listener> Server;
    Receiver Deliver;
    std::mutex ArrivedLock;
    QList<QStringList> ArrivedFiles; // not yet delivered
    bool Delivering = false;         // Serve was called
};
