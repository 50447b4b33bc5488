// The window's batch against puchiporo-cli's with the same number of jobs:
// 40 one-minute tunes (44100 Hz, stereo, 16-bit) into FLAC, converted by
// 全曲変換 in the main window of this process (its 並列数 set to the jobs) and
// by puchiporo-cli -q -j N, for N = 1, 2 and 4, taking turns, the best of
// three of each. The window's CPU is this process's during the batch and
// that of its worker processes; the command line's is what wait4 reports of
// it and its jobs, its start-up included. The window is drawn on the
// platform QT_QPA_PLATFORM names (offscreen unless set: run it under
// xvfb-run for a real X server).
//
// Prints the CPU and wall time of each, their ratios, the memory of the
// window before and after its batches and the largest peak of a worker.
// Exits with 1 when a CPU ratio is above 1.10 or a wall-time ratio outside
// 0.90 to 1.10, with 2 when it cannot run.
#include <QApplication>
#include <QComboBox>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QLineEdit>
#include <QPushButton>
#include <QTemporaryDir>
#include <QTimer>
#include <algorithm>
#include <cmath>
#include <cstdio>
#include <limits>

#include "BenchSupport.h"
#include "encode/AudioEncoder.h"
#include "ui/QtDialogs.h"
#include "ui/uMain.h"

namespace {

constexpr int Tunes = 40;
constexpr int Runs = 3;
constexpr double CpuBound = 1.10;
constexpr double WallBound = 0.10;

struct Run {
    double cpu = std::numeric_limits<double>::infinity();
    double wall = std::numeric_limits<double>::infinity();
    void Keep(double cpuSeconds, double wallSeconds) {
        cpu = std::min(cpu, cpuSeconds);
        wall = std::min(wall, wallSeconds);
    }
};

// Removes the FLAC files in `folder`; false unless there was one per tune.
bool RemoveOutputs(const QString& folder) {
    const QStringList outputs = QDir(folder).entryList({QStringLiteral("*.flac")}, QDir::Files);
    for (const QString& name : outputs)
        QFile::remove(folder + u'/' + name);
    return outputs.size() == Tunes;
}

// A memory figure of process `pid` ("self" for this one), in KiB, as its
// status in /proc gives it under `field` ("VmRSS:"); -1 when it is gone.
long StatusKiB(const QString& pid, const QByteArray& field) {
    QFile status(QStringLiteral("/proc/%1/status").arg(pid));
    if (!status.open(QIODevice::ReadOnly))
        return -1;
    for (const QByteArray& line : status.readAll().split('\n'))
        if (line.startsWith(field))
            return line.mid(field.size()).trimmed().split(' ').first().toLong();
    return -1;
}

// The highest peak of this process's children that run now (the window's
// workers), in KiB. A worker's own peak is read while it runs: one started
// by vfork counts the window's memory as its own once it has ended.
long ChildrenPeakKiB() {
    const QString self = QString::number(QCoreApplication::applicationPid());
    QFile children(QStringLiteral("/proc/%1/task/%1/children").arg(self));
    long peak = -1;
    if (children.open(QIODevice::ReadOnly))
        for (const QByteArray& pid : children.readAll().split(' '))
            if (!pid.trimmed().isEmpty())
                peak = std::max(peak, StatusKiB(QString::fromLatin1(pid.trimmed()), "VmHWM:"));
    return peak;
}

// The window's dialogs: none is shown, as a batch that converts every tune
// shows none.
class NoDialogs : public Dialogs {
public:
    void message(QWidget*, const QString&, const QString&, MessageIcon) override { ++messages; }
    bool askYesNo(QWidget*, const QString&, const QString&) override { return false; }
    QStringList openFiles(QWidget*, const FileDialogRequest&) override { return {}; }
    std::optional<QString> saveFile(QWidget*, const FileDialogRequest&) override { return {}; }
    std::optional<QString> chooseFolder(QWidget*, const QString&, const QString&) override {
        return {};
    }
    void runModal(QDialog*) override {}
    void openUrl(const QString&) override {}
    int messages = 0;
};

// The window's batch with `jobs` jobs; false when a tune was not converted.
bool WindowBatch(TfrmSorvMain& window, const NoDialogs& dialogs, const QStringList& tunes, int jobs,
                 Run& best, long& workerPeakKiB) {
    window.fileList().assign(tunes);
    window.EnableControls();
    window.tfJobs->setText(QString::number(jobs));
    QCoreApplication::processEvents();
    QElapsedTimer wall;
    const double start = ProcessCpuSeconds();
    const double childrenStart = ChildrenCpuSeconds();
    QTimer look;
    QObject::connect(&look, &QTimer::timeout,
                     [&] { workerPeakKiB = std::max(workerPeakKiB, ChildrenPeakKiB()); });
    look.start(100);
    wall.start();
    window.btnGoClick(window.btnGo);
    window.FinishBatch();
    const double seconds = wall.nsecsElapsed() / 1e9;
    look.stop();
    best.Keep(ProcessCpuSeconds() - start + ChildrenCpuSeconds() - childrenStart, seconds);
    return dialogs.messages == 0 && RemoveOutputs(QFileInfo(tunes.first()).path());
}

// puchiporo-cli's batch with `jobs` jobs; false when it failed.
bool CliBatch(const QString& folder, int jobs, Run& best) {
    QElapsedTimer wall;
    wall.start();
    const Usage usage =
        RunProcess(CliPath(), {QStringLiteral("-q"), QStringLiteral("-j"), QString::number(jobs),
                               QStringLiteral("--format"), QStringLiteral("flac"), folder});
    const double seconds = wall.nsecsElapsed() / 1e9;
    if (usage.cpuSeconds < 0 || !RemoveOutputs(folder))
        return false;
    best.Keep(usage.cpuSeconds, seconds);
    return true;
}

} // namespace

int main(int argc, char** argv) {
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    QTemporaryDir dir;
    if (!dir.isValid())
        return 2;
    QStringList tunes;
    for (int i = 0; i < Tunes; ++i) {
        QTemporaryDir one;
        const QString written = WriteTune(one, 1);
        const QString path =
            dir.filePath(QStringLiteral("tune%1.pttune").arg(i, 2, 10, QChar(u'0')));
        if (written.isEmpty() || !QFile::copy(written, path))
            return 2;
        tunes << path;
    }

    NoDialogs dialogs;
    TfrmSorvMain window(dialogs);
    window.Initialize(QCoreApplication::applicationDirPath(), {});
    window.comboFormat->setCurrentIndex(static_cast<int>(OutputFormat::Flac));
    window.show();
    QCoreApplication::processEvents();
    const long idleBefore = StatusKiB(QStringLiteral("self"), "VmRSS:");

    const int jobCounts[] = {1, 2, 4};
    Run windowRuns[3];
    Run cliRuns[3];
    long workerPeakKiB = -1;
    for (int run = 0; run < Runs; ++run) {
        for (size_t i = 0; i < std::size(jobCounts); ++i) {
            if (!WindowBatch(window, dialogs, tunes, jobCounts[i], windowRuns[i], workerPeakKiB))
                return 2;
            if (!CliBatch(dir.path(), jobCounts[i], cliRuns[i]))
                return 2;
        }
    }
    QCoreApplication::processEvents();
    const long idleAfter = StatusKiB(QStringLiteral("self"), "VmRSS:");

    std::printf("%d one-minute tunes into FLAC, the window (%s) against puchiporo-cli, best of "
                "%d\n",
                Tunes, qgetenv("QT_QPA_PLATFORM").constData(), Runs);
    bool met = true;
    for (size_t i = 0; i < std::size(jobCounts); ++i) {
        const double cpuRatio = windowRuns[i].cpu / cliRuns[i].cpu;
        const double wallRatio = windowRuns[i].wall / cliRuns[i].wall;
        const bool ok = cpuRatio <= CpuBound && std::abs(wallRatio - 1) <= WallBound;
        std::printf("  %d job%s: CPU s window %.3f, cli %.3f, ratio %.3f; wall s window %.3f, "
                    "cli %.3f, ratio %.3f%s\n",
                    jobCounts[i], jobCounts[i] == 1 ? " " : "s", windowRuns[i].cpu, cliRuns[i].cpu,
                    cpuRatio, windowRuns[i].wall, cliRuns[i].wall, wallRatio, ok ? "" : "  OVER");
        met = met && ok;
    }
    std::printf("  allowed: CPU up to %.2f, wall time within %.0f %%\n", CpuBound, WallBound * 100);
    std::printf("  the window's resident memory: %.1f MiB before its batches, %.1f MiB after; "
                "a worker's peak: %.1f MiB\n",
                idleBefore / 1024.0, idleAfter / 1024.0, workerPeakKiB / 1024.0);
    std::printf("  load average: %s\n", LoadAverage().toUtf8().constData());
    return met ? 0 : 1;
}
