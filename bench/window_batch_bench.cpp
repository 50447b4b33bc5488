// The window's batch over a long list of entries whose files are not there
// (a playlist of tunes since moved away): 全曲変換 in the main window, the log
// written into a file, against the lower bound of the same work done without
// a window: each entry looked up once and its skip line written into the log
// file. Then the same with the log shown in the log window, against that
// bound and Qt's plain text view (the log window's) filled with the log. The window runs on the
// offscreen platform with dialogs that answer at once, its summary box drawn as the user would see
// it.
//
//     bench_window_batch [entries]     200,000 unless given
//
// Prints the CPU time of each (best of the runs), their ratios, the longest
// time the window's event loop waited during the batch with its log file
// (how long a click of 中止 could wait for an answer) and the memory the batch
// took. Exits with 1 when a ratio is above 3 or that wait above a second,
// with 2 when it cannot run.
#include <QApplication>
#include <QCheckBox>
#include <QDialog>
#include <QElapsedTimer>
#include <QFileInfo>
#include <QMessageBox>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTemporaryDir>
#include <QTimer>
#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <limits>
#include <sys/resource.h>

#include "BenchSupport.h"
#include "common/TextLines.h"
#include "convert/ConversionLog.h"
#include "ui/QtDialogs.h"
#include "ui/uMain.h"

namespace {

constexpr int Runs = 3;
constexpr double Bound = 3.0;
constexpr qint64 WaitBoundMs = 1000;

long PeakKiB() {
    rusage usage{};
    getrusage(RUSAGE_SELF, &usage);
    return usage.ru_maxrss;
}

// Qt's message box and the log window, built, laid out and drawn as for the
// user, then closed at once; every other dialog answers "cancel".
class PromptDialogs : public Dialogs {
public:
    void message(QWidget* owner, const QString& text, const QString& caption,
                 MessageIcon icon) override {
        const auto box = QtDialogs::MakeMessageBox(owner, text, caption, icon);
        box->show();
        QCoreApplication::processEvents();
        box->close();
    }
    bool askYesNo(QWidget*, const QString&, const QString&) override { return false; }
    QStringList openFiles(QWidget*, const FileDialogRequest&) override { return {}; }
    std::optional<QString> saveFile(QWidget*, const FileDialogRequest&) override { return {}; }
    std::optional<QString> chooseFolder(QWidget*, const QString&, const QString&) override {
        return {};
    }
    void runModal(QDialog* window) override {
        window->show();
        QCoreApplication::processEvents();
        window->close();
    }
    void openUrl(const QString&) override {}
};

QStringList MissingEntries(const QTemporaryDir& dir, int count) {
    QStringList paths;
    paths.reserve(count);
    for (int i = 0; i < count; ++i)
        paths << dir.filePath(QStringLiteral("gone/tune%1.ptcop").arg(i, 6, 10, QChar(u'0')));
    return paths;
}

// The lower bound: each entry looked up and its line written into the log.
// With `showLog`, the log also shown in Qt's plain text view.
double LowerBound(const QStringList& paths, const QString& logPath, bool showLog) {
    const double start = ProcessCpuSeconds();
    LogLineList log;
    for (const QString& path : paths)
        if (!QFileInfo(path).isFile())
            AppendLog(&log, LogKind::Missing,
                      QStringLiteral("「%1」が見つからなかったため、"
                                     "このファイルをスキップしました。")
                          .arg(path));
    const QStringList texts = LogTexts(log);
    QString error;
    WriteCrLfLines(logPath, texts, error);
    if (showLog) {
        QPlainTextEdit view;
        view.setPlainText(texts.join(u'\n'));
        view.show();
        QCoreApplication::processEvents();
    }
    return ProcessCpuSeconds() - start;
}

struct WindowRun {
    double cpu = 0;
    qint64 longestWaitMs = 0;
    long peakGrowthKiB = 0;
};

WindowRun WindowBatch(const QStringList& paths, const QString& logPath, bool showLog) {
    PromptDialogs dialogs;
    TfrmSorvMain window(dialogs);
    window.Initialize(QCoreApplication::applicationDirPath(), {});
    window.UseLogFile(logPath);
    window.chkLog->setChecked(true);
    window.chkShowLog->setChecked(showLog);
    window.fileList().assign(paths);
    window.EnableControls();
    window.show();
    QCoreApplication::processEvents();

    // A timer due every 10 ms: the gaps between its runs are the waits of
    // the event loop.
    WindowRun run;
    QElapsedTimer sinceLast;
    QTimer tick;
    tick.setInterval(10);
    QObject::connect(&tick, &QTimer::timeout,
                     [&] { run.longestWaitMs = std::max(run.longestWaitMs, sinceLast.restart()); });
    const long peakBefore = PeakKiB();
    const double start = ProcessCpuSeconds();
    const double childrenStart = ChildrenCpuSeconds();
    tick.start();
    sinceLast.start();
    window.btnGoClick(window.btnGo);
    window.FinishBatch();
    tick.stop();
    // The entries are looked up in the window's worker processes.
    run.cpu = ProcessCpuSeconds() - start + ChildrenCpuSeconds() - childrenStart;
    run.peakGrowthKiB = PeakKiB() - peakBefore;
    return run;
}

} // namespace

int main(int argc, char** argv) {
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    QTemporaryDir dir;
    if (!dir.isValid())
        return 2;
    // The number of entries may be given, for a look with a profiler.
    const int entries = argc > 1 ? std::atoi(argv[1]) : 200000;
    if (entries <= 0)
        return 2;
    const QStringList paths = MissingEntries(dir, entries);
    const QString logPath = dir.filePath(QStringLiteral("puchiporo.log"));

    bool met = true;
    for (const bool showLog : {false, true}) {
        double bound = std::numeric_limits<double>::infinity();
        WindowRun best{std::numeric_limits<double>::infinity(), 0, 0};
        for (int i = 0; i < Runs; ++i) {
            bound = std::min(bound, LowerBound(paths, logPath, showLog));
            const WindowRun run = WindowBatch(paths, logPath, showLog);
            best.cpu = std::min(best.cpu, run.cpu);
            best.longestWaitMs = std::max(best.longestWaitMs, run.longestWaitMs);
            best.peakGrowthKiB = std::max(best.peakGrowthKiB, run.peakGrowthKiB);
            if (!QFileInfo(logPath).isFile())
                return 2;
        }
        const double ratio = best.cpu / bound;
        std::printf("%d missing entries, %s, CPU s: lower bound %.3f, window %.3f, ratio %.2f "
                    "(bound %.1f)\n",
                    entries, showLog ? "log file and log window" : "log file", bound, best.cpu,
                    ratio, Bound);
        std::printf("  longest wait of the event loop: %lld ms%s\n",
                    static_cast<long long>(best.longestWaitMs),
                    showLog ? " (the log window filled at once)" : " (bound 1000)");
        // The process's peak, once reached, hides what later runs take.
        if (!showLog)
            std::printf("  peak memory growth: %.1f MiB\n", best.peakGrowthKiB / 1024.0);
        met = met && ratio <= Bound && (showLog || best.longestWaitMs <= WaitBoundMs);
    }
    return met ? 0 : 1;
}
