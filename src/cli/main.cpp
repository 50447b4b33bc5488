// puchiporo-cli: converts tunes into WAVE, FLAC, Ogg Vorbis, Opus or MP3 files
// without a window, several at once in worker processes; see CommandLineHelp
// for its options.
#include <QDir>
#include <QFileInfo>
#include <QThread>
#include <cerrno>
#include <chrono>
#include <cstdio>
#include <fcntl.h>
#include <unistd.h>

#include "cli/BatchReport.h"
#include "cli/CommandLine.h"
#include "common/Common.h"
#include "common/NumberText.h"
#include "common/ProcessSetup.h"
#include "common/ProgramFiles.h"
#include "common/ResString.h"
#include "common/TextLines.h"
#include "common/Translation.h"
#include "common/VersionResource.h"
#include "convert/ConversionLog.h"
#include "convert/OutputFile.h"
#include "convert/StaleFiles.h"
#include "convert/WorkerPool.h"
#include "filelist/FileList.h"
#include "synth/ProgramLibrary.h"
#include "synth/VersionNoteReader.h"

namespace {

// SIGINT, SIGTERM and SIGHUP abort the batch, and so does a standard output
// that nobody reads any more (a closed pipe): its jobs stop, their files are
// removed and nothing more is placed. A file streamed to standard output
// needs no such watch: a reader that goes away fails the job's next write,
// and one that stops at the end that the header gives (sox, lame) has all of
// it.
class StopFlag : public AbortFlag {
public:
    explicit StopFlag(bool watchOutput) : watchOutput(watchOutput) {}
    bool IsAborted() const override {
        if (StopRequested())
            return true;
        if (!watchOutput || outputClosed)
            return outputClosed;
        // The batch asks several times a tune; a reader that went away is
        // noticed within kOutputLookGap without a system call each time.
        const auto now = std::chrono::steady_clock::now();
        if (now >= nextLook) {
            nextLook = now + kOutputLookGap;
            outputClosed = OutputClosed(STDOUT_FILENO);
        }
        return outputClosed;
    }

private:
    static constexpr std::chrono::milliseconds kOutputLookGap{5};
    bool watchOutput;
    mutable bool outputClosed = false;
    mutable std::chrono::steady_clock::time_point nextLook{};
};

// The last resort of a stop that the process could not answer in time: the
// temporary files go, and the status still tells the stop.
void EndStopped() {
    RemoveOwnTemporaryFilesNow();
    ::_exit(StopExitStatus());
}

void Print(FILE* stream, const QString& text) {
    std::fputs(text.toUtf8().constData(), stream);
}

// A line on standard error, after the program's name.
void PrintMessage(const QString& text) {
    Print(stderr, QStringLiteral("puchiporo-cli: %1\n").arg(text));
}

// Points standard output at the output that is streamed: standard output
// itself for "-", else the device, pipe or descriptor named; says why when it
// cannot, as when standard output (or the descriptor named) was closed as
// the program started. A pipe waits here for its reader. A descriptor is
// taken as it is open (appending, say), not opened again.
bool StreamInto(const QString& path) {
    bool moved = false;
    int error = 0;
    const std::optional<int> descriptor =
        path == StandardOutputPath ? STDOUT_FILENO : DescriptorNamed(path);
    if (descriptor && StartedClosed(*descriptor)) {
        error = EBADF;
    } else if (descriptor) {
        moved = *descriptor == STDOUT_FILENO || ::dup2(*descriptor, STDOUT_FILENO) >= 0;
        error = errno;
    } else {
        const int fd = ::open(QFile::encodeName(path).constData(), O_WRONLY | O_CLOEXEC);
        moved = fd >= 0 && ::dup2(fd, STDOUT_FILENO) >= 0;
        error = errno;
        if (fd >= 0)
            ::close(fd);
    }
    if (!moved)
        PrintMessage(Translate("puchiporo-cli", "「%1」に出力できませんでした。（%2）")
                         .arg(EscapedControls(path), SystemErrorText(error)));
    return moved;
}

// A usage error: the status 2, after the reason and where the help is.
int UsageError(const QString& reason) {
    PrintMessage(reason);
    Print(stderr,
          Translate("puchiporo-cli", "使い方は puchiporo-cli --help で表示します。") + u'\n');
    return 2;
}

// The program's arguments, from the system's encoding.
QStringList ArgumentsOf(int argc, char** argv) {
    QStringList arguments;
    for (int i = 1; i < argc; ++i)
        arguments << QString::fromLocal8Bit(argv[i]);
    return arguments;
}

// Whether the library can convert; says why not, with its path when one was
// found.
bool LibraryUsable(const TPxtoneInterface& pxtone) {
    QString failure = LibraryStatusMessage(pxtone);
    if (failure.isEmpty())
        return true;
    failure.replace(QLatin1String("\r\n"), QLatin1String("\n"));
    if (!pxtone.FilePath.isEmpty())
        failure += QStringLiteral("\n%1").arg(EscapedControls(pxtone.FilePath));
    PrintMessage(failure);
    return false;
}

// --version: the program's version and the library's, on standard output.
int PrintVersion(TPxtoneInterface& pxtone) {
    const QString program = ProgramVersionResource()
                                .Query(VersionResource::JapanesePath(QStringLiteral("FileVersion")))
                                .value_or(QString());
    return PrintStandardOutput("puchiporo-cli",
                               QStringLiteral("puchiporo-cli %1\n%2 %3\n")
                                   .arg(program, QLatin1String(ResString::DllFileName),
                                        VersionNumberText(pxtone.GetVersion())))
               ? 0
               : 1;
}

// The paths that the inputs list, and how many files they left out.
struct ListedInputs {
    QStringList paths;
    int unreadable = 0; // files whose names are not UTF-8
    int notTunes = 0;   // named files that the rules leave out
};

// The listed paths of the inputs: what each adds to the list by the window's
// rules, or the input itself when nothing exists there, so that the batch
// reports it as missing. A named file that the rules leave out is reported
// and counted, and so, once, are the files left out for their names.
ListedInputs ListInputs(const QStringList& inputs, bool onlyPtfiles) {
    FileList list;
    ListedInputs listed;
    for (const QString& input : inputs) {
        const QFileInfo info(input);
        if (!info.exists()) {
            listed.paths << input;
            continue;
        }
        const int before = list.count();
        const int unreadableBefore = listed.unreadable;
        listed.unreadable += list.add(input, onlyPtfiles);
        listed.paths += list.entries().mid(before);
        // Named twice is no fault; a folder may hold no tune.
        if (list.count() == before && listed.unreadable == unreadableBefore && !info.isDir() &&
            !list.entries().contains(QDir::cleanPath(info.absoluteFilePath()))) {
            PrintMessage(Translate("puchiporo-cli", "「%1」は曲（*.ptcop, *.pttune）では"
                                                    "ないため、変換しませんでした。")
                             .arg(EscapedControls(input)));
            ++listed.notTunes;
        }
    }
    if (listed.unreadable > 0)
        PrintMessage(Translate("puchiporo-cli", "名前を UTF-8 として読めないファイル %1 個を"
                                                "リストに加えませんでした。")
                         .arg(listed.unreadable));
    return listed;
}

// The status 1 of inputs that hold no tune: they were asked for and skipped.
int NoTunesFound() {
    PrintMessage(Translate("puchiporo-cli", "変換する曲（*.ptcop, *.pttune）が"
                                            "見つかりませんでした。"));
    return 1;
}

// Converts `paths` in the request's worker processes, showing the batch on
// standard error, then the lines of an abort.
BatchResult RunReportedBatch(TPxtoneInterface& pxtone, const CliRequest& request,
                             const QStringList& paths, bool streamed) {
    // A tune streamed as it renders, too, renders in a job: a stop ends it
    // however the library answers signals.
    const StopFlag stop(!streamed);
    const OptionsSource options = [&] { return request.options; };
    BatchResult batch;
    {
        BatchReport report(paths, ::isatty(STDERR_FILENO) == 1, request.verbosity);
        WorkerPool pool(pxtone, request.jobs, stop);
        batch = RunBatch(pool, paths, options, &report);
    }
    for (const LogLine& line : batch.log)
        if (line.kind == LogKind::Aborted)
            Print(stderr, line.text + u'\n');
    return batch;
}

// Writes the batch's log into the file at `path`; says why it cannot.
bool WriteLog(const QString& path, const LogLineList& log) {
    QString error;
    if (WriteCrLfLines(path, LogTexts(log), error))
        return true;
    PrintMessage(Translate("puchiporo-cli", "ログを出力できませんでした。%1: %2")
                     .arg(EscapedControls(path), error));
    return false;
}

} // namespace

int main(int argc, char** argv) {
    SetUpProcess(EndStopped);
    InstallProgramTranslation();
    const QString programFolder =
        QFileInfo(QFileInfo(QStringLiteral("/proc/self/exe")).canonicalFilePath()).absolutePath();
    const CliParse parse =
        ParseCommandLine(ArgumentsOf(argc, argv), ProgramFilesIn(programFolder).settingsPath,
                         QThread::idealThreadCount(), SystemDecimalSeparator());
    if (!parse.request)
        return UsageError(parse.error);
    const CliRequest& request = *parse.request;
    if (request.help)
        return PrintStandardOutput("puchiporo-cli", CommandLineHelp()) ? 0 : 1;

    const std::unique_ptr<TPxtoneInterface> binding =
        OpenProgramLibrary(nullptr, QLatin1String(ResString::DllFileName), programFolder);
    TPxtoneInterface& pxtone = *binding;
    if (!LibraryUsable(pxtone))
        return 1;
    if (request.version)
        return PrintVersion(pxtone);

    if (!request.warning.isEmpty())
        PrintMessage(request.warning);
    const ListedInputs inputs = ListInputs(request.inputs, request.onlyPtfiles);
    if (inputs.paths.isEmpty())
        return NoTunesFound();
    const QString& outputFile = request.options.naming.outputFile;
    if (!outputFile.isEmpty() && inputs.paths.size() > 1)
        return UsageError(
            Translate("puchiporo-cli", "-o は曲が 1 つのときだけ使えます（%1 曲あります）。")
                .arg(inputs.paths.size()));
    const bool streamed = OutputIsStreamed(request.options.naming);
    if (streamed && !StreamInto(outputFile))
        return 1;
    pxtone.Ready();
    const BatchResult batch = RunReportedBatch(pxtone, request, inputs.paths, streamed);
    const bool logWritten = request.logPath.isEmpty() || WriteLog(request.logPath, batch.log);
    if (StopRequested())
        return StopExitStatus();
    return batch.AllConverted() && inputs.unreadable == 0 && inputs.notTunes == 0 && logWritten ? 0
                                                                                                : 1;
}
