// The window's start: the program `puchiporo` from its exec to the first idle
// of its event loop with its window shown, against the same for a bare
// QDialog of the same Qt (bare_dialog), the lower bound of any window.
// Both run as processes of their own, taking turns, on a display of the
// benchmark's own (Xvfb, with the openbox window manager when it is
// installed), each run in a folder that the benchmark made for it: the
// program's settings file, which goes beside the program, the home folder and
// the XDG folders, so that no run touches the user's.
//
// Neither program is told that it is timed. The benchmark watches the
// display: when the program's window is first exposed, it pings the window
// (_NET_WM_PING, which window managers send and Qt answers from its event
// loop), and pings it again once the answer is in. The window paints its
// first frame in the turn of the event loop that takes the expose; the second
// answer comes from a later turn, once that frame is drawn and what the loop
// runs ahead of input in that turn is done. The time of that answer is taken,
// and the process is killed: neither program ends by itself.
//
//     bench_window_start                   the comparison, on a display of its own
//     bench_window_start --once program|bare|text
//                                          one start on $DISPLAY, its time printed
//
// Prints the best and the median of each and the ratio of the medians; exits
// with 1 when it is above 1.5, with 2 when it cannot run. For information it
// also times the bare dialog with one line of Japanese text in it, the floor
// of any window that shows text (the font database read, a Japanese font
// loaded), and sets both beside it.
#include <QByteArray>
#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstring>
#include <fcntl.h>
#include <optional>
#include <poll.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>
#include <vector>
#include <xcb/xcb.h>

#include "BenchSupport.h"

namespace {

constexpr int Runs = 15;
constexpr int WarmUps = 2;
constexpr double Bound = 1.5;
constexpr int TimeoutMs = 20000;

using Clock = std::chrono::steady_clock;

double Milliseconds(Clock::duration duration) {
    return std::chrono::duration<double, std::milli>(duration).count();
}

// A process of the benchmark's, killed and reaped by its id.
class Child {
public:
    // `ends`: the signal that ends it; SIGTERM lets a display server remove
    // its socket and lock.
    explicit Child(int ends = SIGKILL) : Ends(ends) {}
    Child(const Child&) = delete;
    Child& operator=(const Child&) = delete;
    ~Child() { stop(); }

    // Starts `argv` (searched in PATH) in `folder` with `environment` alone,
    // its output discarded; `keepOpen` is a descriptor it inherits.
    bool start(const QList<QByteArray>& argv, const QList<QByteArray>& environment,
               const QByteArray& folder, int keepOpen = -1) {
        std::vector<char*> words, variables;
        for (const QByteArray& word : argv)
            words.push_back(const_cast<char*>(word.constData()));
        words.push_back(nullptr);
        for (const QByteArray& variable : environment)
            variables.push_back(const_cast<char*>(variable.constData()));
        variables.push_back(nullptr);
        std::fflush(stdout);
        std::fflush(stderr);
        Pid = ::fork();
        if (Pid < 0)
            return false;
        if (Pid == 0) {
            const int null = ::open("/dev/null", O_RDWR);
            ::dup2(null, STDIN_FILENO);
            ::dup2(null, STDOUT_FILENO);
            ::dup2(null, STDERR_FILENO);
            if (keepOpen >= 0)
                ::fcntl(keepOpen, F_SETFD, 0);
            if (::chdir(folder.constData()) == 0)
                ::execvpe(words[0], words.data(), variables.data());
            ::_exit(127);
        }
        return true;
    }

    pid_t pid() const { return Pid; }

    // Whether it has ended (it is reaped then).
    bool ended() {
        if (Pid <= 0 || ::waitpid(Pid, nullptr, WNOHANG) == Pid) {
            Pid = -1;
            return true;
        }
        return false;
    }

    void stop() {
        if (Pid > 0) {
            ::kill(Pid, Ends);
            ::waitpid(Pid, nullptr, 0);
            Pid = -1;
        }
    }

private:
    pid_t Pid = -1;
    int Ends;
};

// The folders of one run: the home and XDG folders, and the folder the
// program runs in.
struct RunFolders {
    // Beside the benchmark, where the program's files can be linked.
    QTemporaryDir root{QCoreApplication::applicationDirPath() +
                       QStringLiteral("/window-start-XXXXXX")};
    // In memory where the system has a tmpfs, as a desktop session's
    // /run/user/<uid> is: the program syncs its lock file there.
    QTemporaryDir runtime{QDir(QStringLiteral("/dev/shm")).exists()
                              ? QStringLiteral("/dev/shm/window-start-XXXXXX")
                              : root.filePath(QStringLiteral("runtime-XXXXXX"))};

    bool make() {
        if (!root.isValid() || !runtime.isValid())
            return false;
        for (const char* name : {"home", "config", "state", "cache", "data", "work"})
            if (!QDir(root.path()).mkpath(QLatin1String(name)))
                return false;
        return QFile::setPermissions(runtime.path(),
                                     QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
    }

    QByteArray path(const char* name) const {
        return QFile::encodeName(root.filePath(QLatin1String(name)));
    }

    // What every process of the run sees: nothing of the benchmark's own
    // environment but the command search path, and no session bus, so that
    // nothing reaches the user's desktop.
    QList<QByteArray> environment(const QByteArray& display) const {
        const QByteArray runtimePath = QFile::encodeName(runtime.path());
        return {"PATH=" + qgetenv("PATH"),
                "LANG=C.UTF-8",
                "DISPLAY=" + display,
                "HOME=" + path("home"),
                "XDG_CONFIG_HOME=" + path("config"),
                "XDG_STATE_HOME=" + path("state"),
                "XDG_CACHE_HOME=" + path("cache"),
                "XDG_DATA_HOME=" + path("data"),
                "XDG_RUNTIME_DIR=" + runtimePath,
                "DBUS_SESSION_BUS_ADDRESS=unix:path=" + runtimePath + "/no-bus"};
    }
};

// What a run starts: the program, from a folder of the run that holds links
// to it and its library (its settings file goes beside it), or the bare
// dialog from where it was built.
struct Subject {
    const char* name;
    QStringList files; // the first is the executable
    bool ownFolder;
    QList<QByteArray> arguments = {};
};

const Subject Program{
    "puchiporo", {QStringLiteral("puchiporo"), QStringLiteral("pxtone.dll")}, true};
const Subject Bare{"bare QDialog", {QStringLiteral("bare_dialog")}, false};
// Shown for information: the floor of any window that shows text.
const Subject Text{"one-line QDialog", {QStringLiteral("bare_dialog")}, false, {"--text"}};

// The subject's executable for the run: linked (copied where links fail) into
// the run's folder when it needs a folder of its own.
QByteArray PlaceSubject(const Subject& subject, const RunFolders& folders) {
    const QString built = QCoreApplication::applicationDirPath();
    if (!subject.ownFolder)
        return QFile::encodeName(built + u'/' + subject.files.front());
    const QString work = QFile::decodeName(folders.path("work"));
    for (const QString& file : subject.files) {
        const QByteArray from = QFile::encodeName(built + u'/' + file);
        const QByteArray to = QFile::encodeName(work + u'/' + file);
        if (::link(from.constData(), to.constData()) != 0 &&
            !QFile::copy(built + u'/' + file, work + u'/' + file))
            return {};
    }
    return QFile::encodeName(work + u'/' + subject.files.front());
}

// The benchmark's own connection to the display.
class Watcher {
public:
    explicit Watcher(const QByteArray& display) {
        Connection = xcb_connect(display.constData(), nullptr);
        if (xcb_connection_has_error(Connection))
            return;
        Root = xcb_setup_roots_iterator(xcb_get_setup(Connection)).data->root;
        Protocols = atom("WM_PROTOCOLS");
        Ping = atom("_NET_WM_PING");
        WindowPid = atom("_NET_WM_PID");
        ManagerCheck = atom("_NET_SUPPORTING_WM_CHECK");
        // New top-level windows, and the answers to pings, which Qt sends to
        // the root window for its structure notifications.
        const uint32_t mask = XCB_EVENT_MASK_SUBSTRUCTURE_NOTIFY | XCB_EVENT_MASK_STRUCTURE_NOTIFY;
        xcb_change_window_attributes(Connection, Root, XCB_CW_EVENT_MASK, &mask);
        xcb_flush(Connection);
    }
    ~Watcher() { xcb_disconnect(Connection); }

    bool usable() const { return !xcb_connection_has_error(Connection) && Root; }

    // Whether a window manager has announced itself on the root window.
    bool managed() { return property(Root, ManagerCheck, XCB_ATOM_WINDOW).has_value(); }

    // The milliseconds from `started` to the second answer of the window of
    // `child` (see above); nothing when the child ends or the time runs out.
    std::optional<double> timeFirstIdle(Child& child, Clock::time_point started) {
        xcb_window_t window = 0;
        int answers = 0;
        std::vector<xcb_window_t> others;
        while (Milliseconds(Clock::now() - started) < TimeoutMs) {
            xcb_generic_event_t* event = xcb_poll_for_event(Connection);
            if (!event) {
                if (xcb_connection_has_error(Connection) || child.ended())
                    return std::nullopt;
                pollfd wait{xcb_get_file_descriptor(Connection), POLLIN, 0};
                ::poll(&wait, 1, 10);
                continue;
            }
            const uint8_t type = event->response_type & 0x7f;
            xcb_window_t exposed = 0;
            if (type == XCB_CREATE_NOTIFY && !window) {
                const auto* created = reinterpret_cast<xcb_create_notify_event_t*>(event);
                const uint32_t mask = XCB_EVENT_MASK_EXPOSURE;
                xcb_change_window_attributes(Connection, created->window, XCB_CW_EVENT_MASK, &mask);
                // Shown before the mask took: it is not exposed again.
                if (viewable(created->window))
                    exposed = created->window;
            } else if (type == XCB_EXPOSE && !window) {
                exposed = reinterpret_cast<xcb_expose_event_t*>(event)->window;
            } else if (type == XCB_CLIENT_MESSAGE && window) {
                const auto* message = reinterpret_cast<xcb_client_message_event_t*>(event);
                if (message->type == Protocols && message->data.data32[0] == Ping &&
                    message->data.data32[2] == window) {
                    if (++answers == 2) {
                        std::free(event);
                        return Milliseconds(Clock::now() - started);
                    }
                    ping(window);
                }
            }
            std::free(event);
            if (exposed && std::find(others.begin(), others.end(), exposed) == others.end()) {
                const auto owner = property(exposed, WindowPid, XCB_ATOM_CARDINAL);
                if (owner && pid_t(*owner) == child.pid()) {
                    window = exposed;
                    ping(window);
                } else {
                    others.push_back(exposed);
                }
            }
        }
        return std::nullopt;
    }

    // Waits until the display has handled everything sent so far.
    void sync() {
        std::free(xcb_get_input_focus_reply(Connection, xcb_get_input_focus(Connection), nullptr));
    }

private:
    xcb_atom_t atom(const char* name) {
        xcb_intern_atom_reply_t* reply = xcb_intern_atom_reply(
            Connection, xcb_intern_atom(Connection, 0, uint16_t(std::strlen(name)), name), nullptr);
        const xcb_atom_t atom = reply ? reply->atom : xcb_atom_t(XCB_ATOM_NONE);
        std::free(reply);
        return atom;
    }

    // The first 32-bit value of the window's property, if it has one.
    std::optional<uint32_t> property(xcb_window_t window, xcb_atom_t name, xcb_atom_t type) {
        xcb_get_property_reply_t* reply = xcb_get_property_reply(
            Connection, xcb_get_property(Connection, 0, window, name, type, 0, 1), nullptr);
        std::optional<uint32_t> value;
        if (reply && reply->format == 32 && xcb_get_property_value_length(reply) >= 4)
            value = *static_cast<uint32_t*>(xcb_get_property_value(reply));
        std::free(reply);
        return value;
    }

    bool viewable(xcb_window_t window) {
        xcb_get_window_attributes_reply_t* reply = xcb_get_window_attributes_reply(
            Connection, xcb_get_window_attributes(Connection, window), nullptr);
        const bool shown = reply && reply->map_state == XCB_MAP_STATE_VIEWABLE;
        std::free(reply);
        return shown;
    }

    void ping(xcb_window_t window) {
        xcb_client_message_event_t message{};
        message.response_type = XCB_CLIENT_MESSAGE;
        message.format = 32;
        message.window = window;
        message.type = Protocols;
        message.data.data32[0] = Ping;
        message.data.data32[1] = XCB_CURRENT_TIME;
        message.data.data32[2] = window;
        xcb_send_event(Connection, 0, window, XCB_EVENT_MASK_NO_EVENT,
                       reinterpret_cast<const char*>(&message));
        xcb_flush(Connection);
    }

    xcb_connection_t* Connection = nullptr;
    xcb_window_t Root = 0;
    xcb_atom_t Protocols = 0, Ping = 0, WindowPid = 0, ManagerCheck = 0;
};

// One start of `subject` on `display`: its milliseconds to the first idle.
std::optional<double> TimeStart(const Subject& subject, Watcher& watcher,
                                const QByteArray& display) {
    RunFolders folders;
    if (!folders.make())
        return std::nullopt;
    const QByteArray executable = PlaceSubject(subject, folders);
    if (executable.isEmpty())
        return std::nullopt;
    watcher.sync();
    Child child;
    const Clock::time_point started = Clock::now();
    if (!child.start(QList<QByteArray>{executable} + subject.arguments,
                     folders.environment(display), folders.path("work")))
        return std::nullopt;
    const std::optional<double> time = watcher.timeFirstIdle(child, started);
    child.stop();
    return time;
}

// A display of the benchmark's own: Xvfb, and openbox on it when installed.
class PrivateDisplay {
public:
    bool start(const RunFolders& folders) {
        int pipe[2];
        if (::pipe2(pipe, O_CLOEXEC) != 0)
            return false;
        const bool started = Server.start({"Xvfb", "-displayfd", QByteArray::number(pipe[1]),
                                           "-screen", "0", "1024x768x24", "-nolisten", "tcp"},
                                          {"PATH=" + qgetenv("PATH")}, "/", pipe[1]);
        ::close(pipe[1]);
        QByteArray number;
        char c = 0;
        pollfd wait{pipe[0], POLLIN, 0};
        while (started && ::poll(&wait, 1, 10000) == 1 && ::read(pipe[0], &c, 1) == 1 && c != '\n')
            number += c;
        ::close(pipe[0]);
        if (number.isEmpty())
            return false;
        Name = ':' + number;
        Manager.start({"openbox"}, folders.environment(Name), folders.path("work"));
        return true;
    }

    const QByteArray& name() const { return Name; }

private:
    Child Server{SIGTERM};
    Child Manager{SIGTERM};
    QByteArray Name;
};

double Median(std::vector<double> values) {
    std::sort(values.begin(), values.end());
    const size_t n = values.size();
    return n % 2 ? values[n / 2] : (values[n / 2 - 1] + values[n / 2]) / 2;
}

int Once(const char* which) {
    const QByteArray display = qgetenv("DISPLAY");
    Watcher watcher(display);
    if (display.isEmpty() || !watcher.usable()) {
        std::fprintf(stderr, "window start: no display\n");
        return 2;
    }
    const Subject& subject = std::strcmp(which, "bare") == 0   ? Bare
                             : std::strcmp(which, "text") == 0 ? Text
                                                               : Program;
    const std::optional<double> time = TimeStart(subject, watcher, display);
    if (!time)
        return 2;
    std::printf("%s: %.1f ms\n", subject.name, *time);
    return 0;
}

} // namespace

int main(int argc, char** argv) {
    QCoreApplication app(argc, argv);
    if (argc == 3 && std::strcmp(argv[1], "--once") == 0)
        return Once(argv[2]);

    RunFolders desktop;
    PrivateDisplay display;
    if (!desktop.make() || !display.start(desktop)) {
        std::fprintf(stderr, "window start: cannot start Xvfb\n");
        return 2;
    }
    Watcher watcher(display.name());
    if (!watcher.usable()) {
        std::fprintf(stderr, "window start: cannot reach the display %s\n",
                     display.name().constData());
        return 2;
    }
    // openbox takes a moment to announce itself; without it the windows are
    // unmanaged.
    for (int i = 0; i < 100 && !watcher.managed(); ++i)
        ::usleep(20000);
    const bool managed = watcher.managed();
    std::printf("window start: from exec to the first idle with the window shown, under Xvfb "
                "%s; load %s\n",
                managed ? "with openbox" : "without a window manager", qPrintable(LoadAverage()));

    std::vector<double> times[3];
    const Subject* subjects[3] = {&Program, &Bare, &Text};
    for (int run = 0; run < WarmUps + Runs; ++run) {
        for (int s = 0; s < 3; ++s) {
            const std::optional<double> time = TimeStart(*subjects[s], watcher, display.name());
            if (!time) {
                std::fprintf(stderr, "window start: %s did not show its window\n",
                             subjects[s]->name);
                return 2;
            }
            if (run >= WarmUps)
                times[s].push_back(*time);
        }
    }
    for (int s = 0; s < 3; ++s)
        std::printf("  %-16s best %6.1f ms, median %6.1f ms\n", subjects[s]->name,
                    *std::min_element(times[s].begin(), times[s].end()), Median(times[s]));
    const double ratio = Median(times[0]) / Median(times[1]);
    std::printf("  ratio of the medians %.2f (bound %.1f); the one-line dialog's to the bare "
                "one %.2f, the program's to the one-line dialog's %.2f (shown only)\n",
                ratio, Bound, Median(times[2]) / Median(times[1]),
                Median(times[0]) / Median(times[2]));
    return ratio <= Bound ? 0 : 1;
}
