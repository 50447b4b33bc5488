#include "app/SingleInstance.h"

#include <QCryptographicHash>
#include <QDataStream>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QLocalServer>
#include <QLocalSocket>
#include <QLockFile>
#include <unistd.h>
#include <utility>

namespace {

// How long a start waits for another start that is deciding at the same
// moment, for an open window to take the connection, and for it to confirm
// the files. A window that does not confirm in time (it is busy) leaves the
// start to run a window of its own.
constexpr int kLockWaitMs = 5000;
constexpr int kConnectWaitMs = 1000;
constexpr int kReplyWaitMs = 5000;
constexpr char kReceived = '+';

// Relative paths mean the starting process's folder, which the open window
// does not share. An empty argument stays empty: it names no file.
QStringList AbsolutePaths(const QStringList& arguments, const QString& workingFolder) {
    const QDir folder(workingFolder);
    QStringList paths;
    for (const QString& argument : arguments)
        paths << (argument.isEmpty() ? argument : folder.absoluteFilePath(argument));
    return paths;
}

bool Send(QLocalSocket& window, const QStringList& paths) {
    QByteArray message;
    QDataStream out(&message, QIODevice::WriteOnly);
    out.setVersion(QDataStream::Qt_6_0);
    out << paths;
    window.write(message);
    char reply = 0;
    return window.waitForReadyRead(kReplyWaitMs) && window.getChar(&reply) && reply == kReceived;
}

} // namespace

SingleInstance::SingleInstance(const QString& settingsPath, const QProcessEnvironment& environment)
    : Name(ServerName(settingsPath, environment)) {}

SingleInstance::~SingleInstance() = default;

QString SingleInstance::ServerName(const QString& settingsPath,
                                   const QProcessEnvironment& environment) {
    QString folder = environment.value(QStringLiteral("XDG_RUNTIME_DIR"));
    if (!QDir::isAbsolutePath(folder))
        folder = QDir::tempPath();
    // A hash keeps the name short: a socket's path has room for 107 bytes.
    const QByteArray hash =
        QCryptographicHash::hash(QFile::encodeName(QFileInfo(settingsPath).absoluteFilePath()),
                                 QCryptographicHash::Sha256)
            .toHex()
            .left(16);
    return QDir(folder).filePath(
        QStringLiteral("puchiporo-%1-%2").arg(::getuid()).arg(QString::fromLatin1(hash)));
}

bool SingleInstance::HandOver(const QStringList& arguments, const QString& workingFolder) {
    // Starts at the same moment (several files opened at once) decide one
    // after the other, so that the first takes the socket and the rest find
    // it. A lock left by a process that died is taken over at once.
    QLockFile lock(Name + QStringLiteral(".lock"));
    lock.tryLock(kLockWaitMs);

    QLocalSocket window;
    window.connectToServer(Name);
    if (window.waitForConnected(kConnectWaitMs))
        return !arguments.contains(QLatin1String("/s")) &&
               Send(window, AbsolutePaths(arguments, workingFolder));

    // Nobody listens: a socket file left by a window that was killed goes.
    QLocalServer::removeServer(Name);
    auto server = std::make_unique<QLocalServer>();
    server->setSocketOptions(QLocalServer::UserAccessOption);
    // Without a socket (no writable folder for it) the window runs alone.
    if (server->listen(Name)) {
        connect(server.get(), &QLocalServer::newConnection, this, &SingleInstance::TakeConnections);
        Server = std::move(server);
    }
    return false;
}

bool SingleInstance::IsServing() const {
    return Server && Server->isListening();
}

void SingleInstance::Serve(Receiver receiver) {
    Deliver = std::move(receiver);
    for (const QStringList& paths : std::exchange(Waiting, {}))
        Deliver(paths);
}

void SingleInstance::TakeConnections() {
    while (QLocalSocket* socket = Server->nextPendingConnection()) {
        connect(socket, &QLocalSocket::readyRead, this, [this, socket] { Read(socket); });
        connect(socket, &QLocalSocket::disconnected, socket, &QObject::deleteLater);
        Read(socket);
    }
}

// The start is told first, so that it ends while the window may still be
// showing a message about the files.
void SingleInstance::Read(QLocalSocket* socket) {
    QDataStream in(socket);
    in.setVersion(QDataStream::Qt_6_0);
    in.startTransaction();
    QStringList paths;
    in >> paths;
    if (!in.commitTransaction())
        return; // the rest of the message is on its way
    socket->putChar(kReceived);
    socket->flush();
    if (Deliver)
        Deliver(paths);
    else
        Waiting << paths;
}
