#include "app/SingleInstance.h"

#include <QCryptographicHash>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <algorithm>
#include <array>
#include <cerrno>
#include <cstring>
#include <fcntl.h>
#include <optional>
#include <poll.h>
#include <sys/eventfd.h>
#include <sys/file.h>
#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/un.h>
#include <thread>
#include <unistd.h>
#include <utility>
#include <vector>

#include "app/HandOverMessage.h"

namespace {

using Clock = std::chrono::steady_clock;
using namespace std::chrono_literals;

// The window's answer to a whole message, and the start's word that it has
// not given up waiting for it: the window adds the files only then, so that a
// start that ran out of time (and runs a window of its own) never has them
// added here as well.
constexpr char kReceived = '+';
constexpr char kTaken = '!';

// How long the window keeps a connection that has not finished.
constexpr auto kConnectionLimit = 10s;

// A descriptor that is closed with its owner.
class Descriptor {
public:
    explicit Descriptor(int fd = -1) : Fd(fd) {}
    Descriptor(Descriptor&& other) noexcept : Fd(std::exchange(other.Fd, -1)) {}
    Descriptor& operator=(Descriptor&& other) noexcept {
        std::swap(Fd, other.Fd);
        return *this;
    }
    ~Descriptor() {
        if (Fd >= 0)
            ::close(Fd);
    }
    int get() const { return Fd; }
    explicit operator bool() const { return Fd >= 0; }

private:
    int Fd;
};

int MillisecondsLeft(Clock::time_point deadline) {
    const auto left = std::chrono::ceil<std::chrono::milliseconds>(deadline - Clock::now());
    return int(std::max<std::chrono::milliseconds::rep>(0, left.count()));
}

// Waits until `fd` is ready for `events`, up to `deadline`.
bool Ready(int fd, short events, Clock::time_point deadline) {
    pollfd entry{fd, events, 0};
    int result = 0;
    do
        result = ::poll(&entry, 1, MillisecondsLeft(deadline));
    while (result < 0 && errno == EINTR);
    return result > 0;
}

// Whether only this user can enter `folder`: a folder (not a link to one) of
// the user's own that gives its group and others no rights.
bool OwnFolder(const QString& folder) {
    struct stat info {};
    return ::lstat(QFile::encodeName(folder).constData(), &info) == 0 && S_ISDIR(info.st_mode) &&
           info.st_uid == ::geteuid() && (info.st_mode & 077) == 0;
}

QString TemporaryFolder(const QProcessEnvironment& environment) {
    const QString folder = environment.value(QStringLiteral("TMPDIR"));
    return QDir(QDir::isAbsolutePath(folder) ? folder : QStringLiteral("/tmp"))
        .filePath(QStringLiteral("puchiporo-%1").arg(::geteuid()));
}

// Whether the process at the other end of the connection `fd` is this user's.
bool PeerIsUser(int fd) {
    ucred peer{};
    socklen_t size = sizeof peer;
    return ::getsockopt(fd, SOL_SOCKET, SO_PEERCRED, &peer, &size) == 0 && size == sizeof peer &&
           peer.uid == ::geteuid();
}

// A socket of this user's that nobody listens on (its window was killed).
bool RemoveStaleSocket(const char* path) {
    struct stat info {};
    return ::lstat(path, &info) == 0 && S_ISSOCK(info.st_mode) && info.st_uid == ::geteuid() &&
           ::unlink(path) == 0;
}

// The lock under which starts at the same moment decide one after the other;
// none when the file there is not this user's, which is never waited on.
Descriptor OpenLock(const QString& path) {
    // Not blocking, should a pipe lie there.
    Descriptor lock(::open(QFile::encodeName(path).constData(),
                           O_RDWR | O_CREAT | O_NOFOLLOW | O_NONBLOCK | O_CLOEXEC, 0600));
    struct stat info {};
    if (!lock || ::fstat(lock.get(), &info) != 0 || !S_ISREG(info.st_mode) ||
        info.st_uid != ::geteuid())
        return Descriptor();
    return lock;
}

// What a start finds at the socket's place: an open window of this user's
// (Open), no socket (Absent), a socket nobody listens on (Stale), one that
// takes no connection in time or fails otherwise (Busy), or one of another
// user (Foreign).
enum class Reach { Open, Absent, Stale, Busy, Foreign };

struct Window {
    Reach reach;
    Descriptor socket; // when Open
};

Window Connect(const sockaddr_un& address, Clock::time_point deadline) {
    Descriptor socket(::socket(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0));
    if (!socket)
        return {Reach::Busy, Descriptor()};
    // A window whose queue of connections is full (it is stopped) makes
    // connect() wait, up to this time.
    const int milliseconds = std::max(1, MillisecondsLeft(deadline));
    const timeval timeout{milliseconds / 1000, (milliseconds % 1000) * 1000};
    ::setsockopt(socket.get(), SOL_SOCKET, SO_SNDTIMEO, &timeout, sizeof timeout);
    if (::connect(socket.get(), reinterpret_cast<const sockaddr*>(&address), sizeof address) != 0)
        return {errno == ENOENT         ? Reach::Absent
                : errno == ECONNREFUSED ? Reach::Stale
                                        : Reach::Busy,
                Descriptor()};
    if (!PeerIsUser(socket.get()))
        return {Reach::Foreign, Descriptor()};
    return {Reach::Open, std::move(socket)};
}

// Sends the message and waits for the window's answer, then gives it the
// word to take the files; false when any of it fails or runs out of time.
bool Send(int socket, const QByteArray& message, Clock::time_point deadline) {
    ::fcntl(socket, F_SETFL, ::fcntl(socket, F_GETFL) | O_NONBLOCK);
    for (qsizetype sent = 0; sent < message.size();) {
        const ssize_t written =
            ::send(socket, message.constData() + sent, size_t(message.size() - sent), MSG_NOSIGNAL);
        if (written > 0)
            sent += written;
        else if (written < 0 && (errno == EAGAIN || errno == EINTR)) {
            if (!Ready(socket, POLLOUT, deadline))
                return false;
        } else
            return false;
    }
    char reply = 0;
    return Ready(socket, POLLIN, deadline) && ::recv(socket, &reply, 1, 0) == 1 &&
           reply == kReceived && ::send(socket, &kTaken, 1, MSG_NOSIGNAL) == 1;
}

std::optional<sockaddr_un> SocketAddress(const QString& path) {
    const QByteArray bytes = QFile::encodeName(path);
    sockaddr_un address{};
    address.sun_family = AF_UNIX;
    if (bytes.size() >= qsizetype(sizeof address.sun_path))
        return std::nullopt;
    std::memcpy(address.sun_path, bytes.constData(), size_t(bytes.size()));
    return address;
}

// Relative paths mean the starting process's folder, which the open window
// does not share. An empty argument stays empty: it names no file.
QStringList AbsolutePaths(const QStringList& arguments, const QString& workingFolder) {
    const QDir folder(workingFolder);
    QStringList paths;
    for (const QString& argument : arguments)
        paths << (argument.isEmpty() ? argument : folder.absoluteFilePath(argument));
    return paths;
}

} // namespace

// The window's end of the socket: a thread of its own that answers every
// start at once, whatever the window is doing, and hands on the files of each
// start that took the answer.
class SingleInstance::Listener {
public:
    using Arrival = std::function<void(const QStringList& paths)>;

    // Takes the socket at `address`, where none may be; null when it cannot.
    static std::unique_ptr<Listener> Listen(const sockaddr_un& address, Arrival arrived) {
        Descriptor socket(::socket(AF_UNIX, SOCK_STREAM | SOCK_NONBLOCK | SOCK_CLOEXEC, 0));
        if (!socket ||
            ::bind(socket.get(), reinterpret_cast<const sockaddr*>(&address), sizeof address) != 0)
            return nullptr;
        struct stat info {};
        Descriptor wake(::eventfd(0, EFD_NONBLOCK | EFD_CLOEXEC));
        if (::lstat(address.sun_path, &info) != 0 || ::listen(socket.get(), SOMAXCONN) != 0 ||
            !wake) {
            ::unlink(address.sun_path);
            return nullptr;
        }
        return std::unique_ptr<Listener>(new Listener(std::move(socket), std::move(wake),
                                                      address.sun_path, info, std::move(arrived)));
    }

    // Stops the thread and removes the socket, unless it is another one by now.
    ~Listener() {
        ::eventfd_write(Wake.get(), 1);
        Thread.join();
        struct stat info {};
        if (::lstat(Path.constData(), &info) == 0 && info.st_dev == Device && info.st_ino == Inode)
            ::unlink(Path.constData());
    }

private:
    struct Connection {
        Descriptor socket;
        Clock::time_point limit;
        HandOverReader reader;
        bool answered = false;
    };

    Listener(Descriptor socket, Descriptor wake, QByteArray path, const struct stat& info,
             Arrival arrived)
        : Socket(std::move(socket)), Wake(std::move(wake)), Path(std::move(path)),
          Device(info.st_dev), Inode(info.st_ino), Arrived(std::move(arrived)),
          Thread([this] { Run(); }) {}

    void Run() {
        std::vector<Connection> connections;
        Clock::time_point acceptAgain; // after running out of descriptors
        for (;;) {
            const Clock::time_point now = Clock::now();
            std::vector<pollfd> entries{{Wake.get(), POLLIN, 0},
                                        {Socket.get(), short(now >= acceptAgain ? POLLIN : 0), 0}};
            // Until the next connection runs out of time, or accepts resume.
            Clock::time_point next = acceptAgain > now ? acceptAgain : Clock::time_point::max();
            for (const Connection& connection : connections) {
                entries.push_back({connection.socket.get(), POLLIN, 0});
                next = std::min(next, connection.limit);
            }
            const int timeout = next == Clock::time_point::max() ? -1 : MillisecondsLeft(next);
            if (::poll(entries.data(), entries.size(), timeout) < 0 && errno != EINTR)
                return;
            if (entries[0].revents != 0)
                return;
            std::vector<Connection> kept;
            for (size_t i = 0; i < connections.size(); ++i) {
                const bool live = Clock::now() < connections[i].limit;
                if (live && (entries[i + 2].revents == 0 || Read(connections[i])))
                    kept.push_back(std::move(connections[i]));
            }
            connections = std::move(kept);
            if ((entries[1].revents & POLLIN) != 0)
                acceptAgain = Accept(connections);
        }
    }

    // Takes every waiting connection of this user's; returns when to take
    // connections again.
    Clock::time_point Accept(std::vector<Connection>& connections) {
        for (;;) {
            Descriptor client(
                ::accept4(Socket.get(), nullptr, nullptr, SOCK_NONBLOCK | SOCK_CLOEXEC));
            if (!client)
                return errno == EMFILE || errno == ENFILE || errno == ENOBUFS || errno == ENOMEM
                           ? Clock::now() + 100ms
                           : Clock::time_point();
            if (PeerIsUser(client.get()))
                connections.push_back({std::move(client), Clock::now() + kConnectionLimit, {}});
        }
    }

    // Reads what came on `connection`; false when it is done with.
    bool Read(Connection& connection) {
        const ssize_t size = ::recv(connection.socket.get(), Buffer.data(), Buffer.size(), 0);
        if (size < 0)
            return errno == EAGAIN || errno == EINTR;
        if (size == 0)
            return false; // the start gave up, or sent nothing
        if (connection.answered) {
            if (size == 1 && Buffer[0] == kTaken)
                Arrived(connection.reader.Paths());
            return false;
        }
        switch (connection.reader.Add(QByteArrayView(Buffer.data(), size))) {
        case HandOverReader::Status::Incomplete:
            return true;
        case HandOverReader::Status::Refused:
            return false;
        case HandOverReader::Status::Complete:
            break;
        }
        connection.answered =
            ::send(connection.socket.get(), &kReceived, 1, MSG_NOSIGNAL | MSG_DONTWAIT) == 1;
        return connection.answered;
    }

    Descriptor Socket;
    Descriptor Wake;
    QByteArray Path;
    dev_t Device;
    ino_t Inode;
    Arrival Arrived;
    std::array<char, 64 * 1024> Buffer{};
    std::thread Thread; // last: it runs over the members above
};

SingleInstance::SingleInstance(const QString& settingsPath, const QProcessEnvironment& environment,
                               std::chrono::milliseconds answerWait)
    : Name(ServerName(settingsPath, environment)), Wait(answerWait) {}

// The listener goes first: its thread hands files to the members below.
SingleInstance::~SingleInstance() {
    Server.reset();
}

QString SingleInstance::ServerName(const QString& settingsPath,
                                   const QProcessEnvironment& environment) {
    const QString runtime = environment.value(QStringLiteral("XDG_RUNTIME_DIR"));
    const QString folder = QDir::isAbsolutePath(runtime) && OwnFolder(runtime)
                               ? runtime
                               : TemporaryFolder(environment);
    // A hash keeps the name short: a socket's path has room for 107 bytes.
    const QByteArray hash =
        QCryptographicHash::hash(QFile::encodeName(QFileInfo(settingsPath).absoluteFilePath()),
                                 QCryptographicHash::Sha256)
            .toHex()
            .left(16);
    return QDir(folder).filePath(
        QStringLiteral("puchiporo-%1-%2").arg(::geteuid()).arg(QString::fromLatin1(hash)));
}

bool SingleInstance::HandOver(const QStringList& arguments, const QString& workingFolder,
                              bool mayServe) {
    const QString folder = QFileInfo(Name).path();
    // The first start makes the folder of the temporary folder; whatever is
    // there already is checked as it is.
    ::mkdir(QFile::encodeName(folder).constData(), 0700);
    const std::optional<sockaddr_un> address = SocketAddress(Name);
    if (!OwnFolder(folder) || !address)
        return false;
    const Clock::time_point deadline = Clock::now() + Wait;
    Window window = Connect(*address, deadline);
    if (window.reach == Reach::Absent || window.reach == Reach::Stale) {
        // Starts at the same moment (several files opened at once) decide one
        // after the other, so that the first takes the socket; the others
        // meanwhile hand over as soon as it answers. The lock of a process
        // that died is gone with it.
        const Descriptor lock = OpenLock(Name + QStringLiteral(".lock"));
        if (!lock)
            return false;
        for (auto pause = 1ms;; pause = std::min(2 * pause, 16ms)) {
            if (::flock(lock.get(), LOCK_EX | LOCK_NB) == 0) {
                window = Connect(*address, deadline);
                if (mayServe &&
                    (window.reach == Reach::Absent ||
                     (window.reach == Reach::Stale && RemoveStaleSocket(address->sun_path))))
                    Server = Listener::Listen(*address,
                                              [this](const QStringList& paths) { Arrived(paths); });
                break;
            }
            window = Connect(*address, deadline);
            if ((window.reach != Reach::Absent && window.reach != Reach::Stale) ||
                Clock::now() >= deadline)
                break;
            std::this_thread::sleep_for(pause);
        }
    }
    if (window.reach != Reach::Open || arguments.contains(QLatin1String("/s")))
        return false;
    const std::optional<QByteArray> message =
        HandOverMessage(AbsolutePaths(arguments, workingFolder));
    return message && Send(window.socket.get(), *message, deadline);
}

bool SingleInstance::IsServing() const {
    return Server != nullptr;
}

void SingleInstance::Serve(Receiver receiver) {
    Deliver = std::move(receiver);
    {
        const std::lock_guard lock(ArrivedLock);
        Delivering = true;
    }
    DeliverArrived();
}

void SingleInstance::Arrived(const QStringList& paths) {
    const std::lock_guard lock(ArrivedLock);
    ArrivedFiles << paths;
    if (Delivering)
        QMetaObject::invokeMethod(this, &SingleInstance::DeliverArrived, Qt::QueuedConnection);
}

void SingleInstance::DeliverArrived() {
    QList<QStringList> arrived;
    {
        const std::lock_guard lock(ArrivedLock);
        arrived = std::exchange(ArrivedFiles, {});
    }
    for (const QStringList& paths : arrived)
        Deliver(paths);
}
