// One window per user and settings file. A start while such a window is open
// hands its files to that window and ends; the window adds them to its list.
// The window is reached through a local socket whose name stands for the
// user and the settings file, so a start with another settings file (another
// copy of the program) runs a window of its own.
#pragma once

#include <QObject>
#include <QProcessEnvironment>
#include <QStringList>
#include <functional>
#include <memory>

class QLocalServer;
class QLocalSocket;

class SingleInstance : public QObject {
    Q_OBJECT

public:
    using Receiver = std::function<void(const QStringList& paths)>;

    explicit SingleInstance(
        const QString& settingsPath,
        const QProcessEnvironment& environment = QProcessEnvironment::systemEnvironment());
    ~SingleInstance() override;

    // The socket of the window for `settingsPath`: in $XDG_RUNTIME_DIR (the
    // temporary folder without it), named after the user's id and a hash of
    // the settings file's absolute path.
    static QString ServerName(const QString& settingsPath, const QProcessEnvironment& environment);

    // Decides what this start does with its command line (without the
    // program's name). True: an open window took the files, made absolute
    // against `workingFolder`, and this process should end. False: this
    // process runs a window of its own, and serves later starts unless an
    // open window already does. A start with "/s" never hands over. A socket
    // left behind by a window that did not end normally is replaced.
    bool HandOver(const QStringList& arguments, const QString& workingFolder);

    // Whether this process took the socket and serves later starts.
    bool IsServing() const;

    // Hands the files of every later start to `receiver`, first those that
    // arrived before this call.
    void Serve(Receiver receiver);

private:
    void TakeConnections();
    void Read(QLocalSocket* socket);

    QString Name;
    std::unique_ptr<QLocalServer> Server;
    Receiver Deliver;
    QList<QStringList> Waiting; // files that arrived before Serve
};
