// puchiporo-cli: converts tunes into WAVE files without a window, several at
// once; see CommandLineHelp for its options.
#include <QFileInfo>
#include <QThread>
#include <cstdio>
#include <unistd.h>

#include "cli/BatchReport.h"
#include "cli/CommandLine.h"
#include "common/Common.h"
#include "common/NumberText.h"
#include "common/ProcessSetup.h"
#include "common/ProgramFiles.h"
#include "common/ResString.h"
#include "common/TextLines.h"
#include "common/VersionResource.h"
#include "convert/StaleFiles.h"
#include "convert/WorkerPool.h"
#include "filelist/FileList.h"
#include "synth/ProgramLibrary.h"
#include "synth/VersionNoteReader.h"

namespace {

// SIGINT, SIGTERM and SIGHUP abort the batch, and so does a standard output
// that nobody reads any more (a closed pipe): its jobs stop, their files are
// removed and nothing more is placed.
class StopFlag : public AbortFlag {
public:
    bool IsAborted() const override { return StopRequested() || OutputClosed(STDOUT_FILENO); }
};

void Print(FILE* stream, const QString& text) {
    std::fputs(text.toUtf8().constData(), stream);
}

// The listed paths of the inputs: what each adds to the list by the window's
// rules, or the input itself when nothing exists there, so that the batch
// reports it as missing.
QStringList ListInputs(const QStringList& inputs, bool onlyPtfiles, int& unreadable) {
    FileList list;
    QStringList paths;
    for (const QString& input : inputs) {
        if (!QFileInfo::exists(input)) {
            paths << input;
            continue;
        }
        const int before = list.count();
        unreadable += list.add(input, onlyPtfiles);
        paths += list.entries().mid(before);
    }
    return paths;
}

} // namespace

int main(int argc, char** argv) {
    SetUpProcess(RemoveOwnTemporaryFilesNow);
    QStringList arguments;
    for (int i = 1; i < argc; ++i)
        arguments << QString::fromLocal8Bit(argv[i]);
    const QString executable = QFileInfo(QStringLiteral("/proc/self/exe")).canonicalFilePath();
    const CliParse parse = ParseCommandLine(
        arguments, ProgramFilesIn(QFileInfo(executable).absolutePath()).settingsPath,
        QThread::idealThreadCount(), SystemDecimalSeparator());
    if (!parse.request) {
        Print(stderr, QStringLiteral("puchiporo-cli: %1\n"
                                     "使い方は puchiporo-cli --help で表示します。\n")
                          .arg(parse.error));
        return 2;
    }
    const CliRequest& request = *parse.request;
    if (request.help) {
        Print(stdout, CommandLineHelp());
        return 0;
    }

    const std::unique_ptr<TPxtoneInterface> binding = OpenProgramLibrary(
        nullptr, QLatin1String(ResString::DllFileName), QFileInfo(executable).absolutePath());
    TPxtoneInterface& pxtone = *binding;
    if (QString failure = LibraryStatusMessage(pxtone); !failure.isEmpty()) {
        failure.replace(QLatin1String("\r\n"), QLatin1String("\n"));
        if (!pxtone.FilePath.isEmpty())
            failure += QStringLiteral("\n%1").arg(EscapedControls(pxtone.FilePath));
        Print(stderr, QStringLiteral("puchiporo-cli: %1\n").arg(failure));
        return 1;
    }
    if (request.version) {
        const QString program =
            ProgramVersionResource()
                .Query(VersionResource::JapanesePath(QStringLiteral("FileVersion")))
                .value_or(QString());
        Print(stdout, QStringLiteral("puchiporo-cli %1\n%2 %3\n")
                          .arg(program, QLatin1String(ResString::DllFileName),
                               VersionNumberText(pxtone.GetVersion())));
        return 0;
    }

    int unreadable = 0;
    const QStringList paths = ListInputs(request.inputs, request.onlyPtfiles, unreadable);
    if (unreadable > 0)
        Print(stderr, QStringLiteral("puchiporo-cli: 名前を UTF-8 として読めないファイル %1 個を"
                                     "リストに加えませんでした。\n")
                          .arg(unreadable));
    if (paths.isEmpty()) {
        // Inputs that hold no tune were asked for and skipped: say so.
        Print(stderr, QStringLiteral("puchiporo-cli: 変換する曲（*.ptcop, *.pttune）が"
                                     "見つかりませんでした。\n"));
        return 1;
    }
    pxtone.Ready();
    const StopFlag stop;
    WorkerPool pool(pxtone, request.jobs, stop);
    BatchResult batch;
    {
        BatchReport report(paths, ::isatty(STDERR_FILENO) == 1);
        batch = RunBatch(
            pool, paths, [&] { return request.options; }, &report);
    }
    if (batch.aborted)
        Print(stdout, batch.log.last() + u'\n');

    bool logWritten = true;
    if (!request.logPath.isEmpty()) {
        QString error;
        logWritten = WriteCrLfLines(request.logPath, batch.log, error);
        if (!logWritten)
            Print(stderr, QStringLiteral("puchiporo-cli: ログを出力できませんでした。%1: %2\n")
                              .arg(EscapedControls(request.logPath), error));
    }
    return batch.AllConverted() && unreadable == 0 && logWritten ? 0 : 1;
}
