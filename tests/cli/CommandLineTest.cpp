// puchiporo-cli end to end: the program beside the test, run on tunes written
// into a temporary folder, against the stand-in synthesizer library.
#include <QtEndian>
#include <csignal>
#include <cstring>
#include <functional>
#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/sysmacros.h>
#include <sys/un.h>

#include "CliRun.h"
#include "common/ProgramFiles.h"
#include "settings/Settings.h"
#include "support/ChildProcesses.h"
#include "support/FakeDialogs.h"
#include "support/QtPrinters.h"
#include "support/ReadOnlyFolder.h"
#include "support/SmallFileSystem.h"
#include "support/UnreadableFiles.h"
#include "support/WaveReader.h"
#include "ui/uMain.h"

#include <QComboBox>
#include <QPushButton>

namespace {

class CommandLine : public CliFixture {};

TEST_F(CommandLine, BadUsageNamesTheOptionAndConvertsNothing) {
    const QString tune = Tune("a.ptcop", 1);
    const QString settings = Path("settings.ini");
    QFile file(settings);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.write("[Build0]\r\nChannels=0\r\n");
    file.close();
    struct Case {
        QStringList arguments;
        QString message;
    };
    const Case cases[] = {
        {{"--frobnicate"}, "不明なオプション「--frobnicate」です。"},
        {{"--rate", "12345"}, "--rate の値「12345」は使えません"},
        {{"--volume", "0"}, "--volume の値「0」は使えません"},
        {{"--length=loops:-1"}, "--length の値「loops:-1」は使えません"},
        {{"--length=seconds:0.00001"},
         "--length の値「seconds:0.00001」は使えません（whole, loops:回数, seconds:秒（秒は 0.01 "
         "以上 1000000000 以下））。"},
        {{"--fade-out", "after:1"}, "--fade-out の値「after:1」は使えません"},
        {{"-j", "0"}, "-j の値「0」は使えません"},
        {{"--chunk", "2147483647"},
         "--chunk の値「2147483647」は使えません（1 以上 441000 以下のフレーム数）。"},
        {{"--channels"}, "--channels には値が必要です。"},
        {{"--settings", settings, "--section", "1"}, "にそのセクションは存在しません。"},
        {{"--output-folder", Path("nowhere")}, "が見つかりませんでした。続行できません。"},
        {{"--output-folder", tune}, "出力先の「" + tune + "」はフォルダではありません。"},
        {{"-o", dir.path()}, "-o の「" + dir.path() + "」はフォルダです"},
        {{"-o", Path("a.wav"), Tune("b.ptcop", 1)},
         "-o は曲が 1 つのときだけ使えます（2 曲あります）。"},
        {{"--existing", "never"}, "--existing の値「never」は使えません"},
        {{"-q", "-v"}, "-q と -v は同時に使えません。"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.arguments.join(' ').toStdString());
        const CliRun run = RunCli(QStringList{tune} + c.arguments);
        EXPECT_EQ(run.exitCode, 2);
        EXPECT_TRUE(run.err.startsWith("puchiporo-cli: ")) << run.err.toStdString();
        EXPECT_TRUE(run.err.contains(c.message)) << run.err.toStdString();
        EXPECT_FALSE(QFileInfo::exists(Path("a.wav")));
    }
    const CliRun none = RunCli({});
    EXPECT_EQ(none.exitCode, 2);
}

TEST_F(CommandLine, UnreadableTuneFailsTheRunWhileTheOthersAreConverted) {
    const QString first = Tune("list/a.ptcop", 1);
    ASSERT_TRUE(TuneWriter::writeFile(Path("list/b.ptcop"), "not a tune"));
    const QString third = Tune("list/c.pttune", 1);
    Tune("list/notes.txt", 1); // left out by the extension rule
    const QString log = Path("cli.log");
    const CliRun run = RunCli({"--rate", "8820", "--channels", "1", "--bits", "8", "--log", log,
                               "-j", "2", "-v", Path("list")});
    EXPECT_EQ(run.exitCode, 1);
    EXPECT_TRUE(QFileInfo::exists(Path("list/a.wav")));
    EXPECT_FALSE(QFileInfo::exists(Path("list/b.wav")));
    EXPECT_TRUE(QFileInfo::exists(Path("list/c.wav")));
    EXPECT_FALSE(QFileInfo::exists(Path("list/notes.wav")));
    const QStringList lines = LogLines(log);
    EXPECT_TRUE(lines.contains("「" + Path("list/b.ptcop") + "」を読み込めませんでした。"));
    EXPECT_TRUE(lines.contains("「" + Path("list/c.wav") + "」に出力しました。"));
    EXPECT_EQ(WithoutProgress(run.err), lines) << run.err.toStdString();
    EXPECT_EQ(run.out, "");

    const CliRun good = RunCli({"--rate", "8820", "--output-folder", Path("list"), first, third});
    EXPECT_EQ(good.exitCode, 0) << good.err.toStdString();
    EXPECT_TRUE(QFileInfo::exists(Path("list/a (1).wav")));
}

// A folder's tunes are converted in the order of their names, letter case
// aside, whatever order the file system keeps them in.
TEST_F(CommandLine, FolderIsConvertedInNameOrder) {
    const QStringList names = {"Tune01", "tune02", "TUNE03", "tune10", "Tune11"};
    for (qsizetype i = names.size(); i-- > 0;)
        Tune("list/" + names[(i * 2) % names.size()] + ".ptcop", 1);
    const QString log = Path("cli.log");
    const CliRun run = RunCli({"--rate", "8820", "-j", "2", "--log", log, Path("list")});
    ASSERT_EQ(run.exitCode, 0) << run.err.toStdString();
    QStringList placed;
    for (const QString& line : LogLines(log))
        if (line.endsWith("」に出力しました。"))
            placed << line;
    QStringList expected;
    for (const QString& name : names)
        expected << "「" + Path("list/" + name + ".wav") + "」に出力しました。";
    EXPECT_EQ(placed, expected);
}

// Inputs that hold no tune (an empty folder, a file of another kind) convert
// nothing, and the run says so and fails.
TEST_F(CommandLine, NoTuneInTheInputsFailsTheRun) {
    QDir().mkpath(Path("empty"));
    ASSERT_TRUE(TuneWriter::writeFile(Path("notes.txt"), "not a tune"));
    const CliRun run = RunCli({Path("empty"), Path("notes.txt")});
    EXPECT_EQ(run.exitCode, 1);
    EXPECT_TRUE(run.err.contains("変換する曲（*.ptcop, *.pttune）が見つかりませんでした。"))
        << run.err.toStdString();
    EXPECT_EQ(Files(dir.path()).keys(), QStringList{"notes.txt"});
}

// The library beside the program decides whether anything runs: one that is
// missing, broken or unsupported ends the run with the window's start-up
// message and converts nothing; --version gives the version of the one in use.
TEST_F(CommandLine, LibraryBesideTheProgram) {
    const QString notLoaded = "このソフトを使用するには \"pxtone.dll\" が必要です。\n"
                              "（ピストンコラージュまたはピストンプレイヤーに入っています）\n";
    const QString testLibs = QCoreApplication::applicationDirPath() + "/testlibs/";
    const struct {
        const char* name;
        QString library; // copied beside the program; empty: none
        QStringList arguments;
        int exitCode;
        QString err;
        QString out;
    } cases[] = {
        {"none", {}, {"a.ptcop"}, 1, "puchiporo-cli: " + notLoaded, {}},
        {"not a library", Path("a.ptcop"), {"a.ptcop"}, 1, "puchiporo-cli: " + notLoaded, {}},
        {"an entry point missing",
         testLibs + "recording_no_quality.dll",
         {"a.ptcop"},
         1,
         "puchiporo-cli: \"pxtone.dll\" は、対応していないDLLです。\n",
         {}},
        {"version", testLibs + "recording.dll", {"--version"}, 0, {}, "pxtone.dll 0.9.1.8\n"},
        {"a constructor that crashes",
         testLibs + "recording_crashing_constructor.dll",
         {"a.ptcop"},
         1,
         "puchiporo-cli: " + notLoaded + "\n読み込みの途中で異常終了しました（SIGSEGV）。\n",
         {}},
        {"a constructor that crashes, for the version",
         testLibs + "recording_crashing_constructor.dll",
         {"--version"},
         1,
         "puchiporo-cli: " + notLoaded + "\n読み込みの途中で異常終了しました（SIGSEGV）。\n",
         {}},
    };
    Tune("a.ptcop", 1);
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        QTemporaryDir program;
        ASSERT_TRUE(QFile::copy(CliPath(), program.filePath("puchiporo-cli")));
        ASSERT_TRUE(QFile::copy(CliPath().replace("-cli", "-worker"),
                                program.filePath("puchiporo-worker")));
        if (!c.library.isEmpty()) {
            ASSERT_TRUE(QFile::copy(c.library, program.filePath("pxtone.dll")));
        }
        QProcess process;
        process.setWorkingDirectory(dir.path());
        process.start(program.filePath("puchiporo-cli"), c.arguments);
        ASSERT_TRUE(process.waitForFinished(60000));
        EXPECT_EQ(process.exitCode(), c.exitCode);
        const QString err = QString::fromUtf8(process.readAllStandardError());
        EXPECT_TRUE(err.startsWith(c.err)) << err.toStdString();
        EXPECT_TRUE(QString::fromUtf8(process.readAllStandardOutput()).endsWith(c.out));
        EXPECT_FALSE(QFileInfo::exists(Path("a.wav")));
    }
}

// A settings file that cannot be read, or is not there, ends --section with
// the reason, at once and without reading what is there, and converts
// nothing.
TEST_F(CommandLine, SectionFromAFileThatCannotBeReadIsAUsageError) {
    const QString tune = Tune("a.ptcop", 1);
    int made = 0;
    for (const UnreadableFile& c : UnreadableFiles()) {
        SCOPED_TRACE(c.what);
        const QString settings = Path(QStringLiteral("settings-%1.ini").arg(made++));
        if (!c.make(settings))
            continue;
        const CliRun run = RunCli({"--settings", settings, "--section", "0", tune});
        EXPECT_EQ(run.exitCode, 2);
        EXPECT_TRUE(run.err.contains("設定ファイルを読み込めませんでした。"))
            << run.err.toStdString();
        EXPECT_TRUE(run.err.contains(settings)) << run.err.toStdString();
        EXPECT_TRUE(run.err.contains(QString::fromUtf8(c.reason))) << run.err.toStdString();
        EXPECT_FALSE(QFileInfo::exists(Path("a.wav")));
    }
    // A file that is not there is named as missing, not its section.
    const CliRun missing = RunCli({"--settings", Path("none.ini"), "--section", "0", tune});
    EXPECT_EQ(missing.exitCode, 2);
    EXPECT_TRUE(missing.err.startsWith("puchiporo-cli: --section 0: 設定ファイル「" +
                                       Path("none.ini") + "」がありません。\n"))
        << missing.err.toStdString();
}

// In a program folder that may be written (a build tree, a copy of its own)
// the command line reads the settings file that the window there saves into.
TEST_F(CommandLine, SectionComesFromTheWindowsSettingsFileBesideIt) {
    QTemporaryDir program;
    ASSERT_TRUE(QFile::copy(CliPath(), program.filePath("puchiporo-cli")));
    ASSERT_TRUE(
        QFile::copy(CliPath().replace("-cli", "-worker"), program.filePath("puchiporo-worker")));
    ASSERT_TRUE(QFile::copy(QCoreApplication::applicationDirPath() + "/pxtone.dll",
                            program.filePath("pxtone.dll")));
    TSettings store(ProgramFilesIn(program.path()).settingsPath);
    {
        FakeDialogs dialogs;
        TfrmSorvMain window(dialogs);
        window.UseSettings(&store);
        window.comboHz->setCurrentIndex(0);
        window.comboSection->setCurrentIndex(0);
        window.btnSave->click();
        ASSERT_TRUE(dialogs.messages.empty());
    }
    EXPECT_EQ(QFileInfo(store.FilePath()).fileName(), "puchiporo.ini");
    const QString tune = Tune("a.ptcop", 1);
    QProcess process;
    process.start(program.filePath("puchiporo-cli"), {"--section", "0", tune});
    ASSERT_TRUE(process.waitForFinished(60000));
    EXPECT_EQ(process.exitCode(), 0) << process.readAllStandardError().toStdString();
    QFile wave(Path("a.wav"));
    ASSERT_TRUE(wave.open(QIODevice::ReadOnly));
    const QByteArray header = wave.read(44);
    ASSERT_EQ(header.size(), 44);
    EXPECT_EQ(qFromLittleEndian<quint32>(header.constData() + 24), 8820u);
}

// Tunes of different lengths finish out of order with several jobs; names
// that collide (two tunes named alike, a source name and a tune name) still
// come out as a sequential run names them.
TEST_F(CommandLine, ParallelJobsGiveTheFilesAndNamesOfASequentialRun) {
    const QStringList options = {"--rate",  "11025",      "--song-name",  "--no-name-text",
                                 "no name", "--fade-out", "after:0.5:0.5"};
    QMap<QString, QByteArray> results[2];
    for (int jobs : {1, 2}) {
        SCOPED_TRACE(jobs);
        const QString folder = QStringLiteral("j%1").arg(jobs);
        Tune(folder + "/1-long.ptcop", 3, "Song");
        Tune(folder + "/2-short.ptcop", 1, "Song");
        Tune(folder + "/3-short.pttune", 1, "no name");
        Tune(folder + "/Song.ptcop", 1, "");
        const CliRun run = RunCli(options + QStringList{"-j", QString::number(jobs), Path(folder)});
        EXPECT_EQ(run.exitCode, 0) << run.err.toStdString();
        results[jobs - 1] = Files(Path(folder));
    }
    EXPECT_EQ(results[0].keys(),
              QStringList({"1-long.ptcop", "2-short.ptcop", "3-short.pttune", "3-short.wav",
                           "Song (1).wav", "Song (2).wav", "Song.ptcop", "Song.wav"}));
    EXPECT_EQ(results[0], results[1]);
}

// A section of the settings file gives the files that the window gives after
// loading that section, the decimal fields' rules included.
TEST_F(CommandLine, SectionGivesTheFilesOfTheWindowAfterLoadingIt) {
    const QString settings = Path("puchiporo.ini");
    QFile file(settings);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.write("[Build1]\r\nChannels=0\r\nHz=2\r\nBps=0\r\nVomitBufferSize=1000\r\n"
               "Build=1\r\nBuildLoopTimes=1\r\nSpecifySecond=0.003\r\nFadeout=1\r\n"
               "FadeoutTime=0.755\r\nFadeinTime=0.125\r\nFadeoutLater=-3\r\n"
               "ChangeVolume=1\r\nVolume=250\r\nUseSongName=1\r\nIfNoname=1\r\n"
               "NonameStr=Fixture\r\nOnlyPtfiles=1\r\n");
    file.close();
    for (const QString folder : {"cli", "window"}) {
        Tune(folder + "/a.ptcop", 2, "Song");
        Tune(folder + "/b.pttune", 1);
    }

    const CliRun run = RunCli({"--settings", settings, "--section", "1", Path("cli")});
    EXPECT_EQ(run.exitCode, 0) << run.err.toStdString();

    TSettings store(settings);
    FakeDialogs dialogs;
    TfrmSorvMain window(dialogs);
    window.UseSettings(&store);
    window.Initialize(QCoreApplication::applicationDirPath(), {});
    window.comboSection->setCurrentIndex(1);
    window.btnLoadClick();
    window.AddFileToList(Path("window"));
    window.EnableControls();
    window.btnGo->click();
    window.FinishBatch();
    EXPECT_TRUE(dialogs.messages.empty());

    const auto cli = Files(Path("cli"));
    EXPECT_EQ(cli.keys(), QStringList({"Song.wav", "a.ptcop", "b.pttune", "b.wav"}));
    EXPECT_EQ(cli, Files(Path("window")));
}

// A job that dies (the library crashed on its tune) fails that tune alone,
// its half-written file is removed, and a new job converts the rest.
TEST_F(CommandLine, JobThatDiesFailsOnlyItsTune) {
    Tune("list/1-long.ptcop", 2000);
    Tune("list/2-short.ptcop", 1);
    Tune("list/3-short.ptcop", 1);
    QProcess process;
    process.start(CliPath(), {"--rate", "8820", "--chunk", "100", "-j", "1", Path("list")});
    ASSERT_TRUE(process.waitForStarted());
    const pid_t job = RenderingProcess(Path("list"));
    ASSERT_NE(job, 0);
    ASSERT_NE(job, static_cast<pid_t>(process.processId()));
    ::kill(job, SIGKILL);
    ASSERT_TRUE(process.waitForFinished(60000));
    EXPECT_EQ(process.exitCode(), 1);
    const QString err = QString::fromUtf8(process.readAllStandardError());
    EXPECT_TRUE(err.contains("「" + Path("list/1-long.ptcop") +
                             "」を変換できませんでした。（変換プロセスが途中で終了しました）"))
        << err.toStdString();
    EXPECT_EQ(Files(Path("list")).keys(),
              QStringList({"1-long.ptcop", "2-short.ptcop", "2-short.wav", "3-short.ptcop",
                           "3-short.wav"}));
}

// Ctrl+C stops the jobs, or the render into standard output: the tune under
// way leaves no file of any name, and the status is the shell's 130.
TEST_F(CommandLine, InterruptLeavesNoTemporaryFile) {
    Tune("long.ptcop", 2000);
    const struct {
        const char* what;
        QStringList arguments;
    } cases[] = {
        {"files, by a job", {"-j", "1"}},
        {"standard output, by a job", {"-o", "-"}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        QProcess process;
        process.start(CliPath(), QStringList{"--rate", "8820", "--chunk", "100"} + c.arguments +
                                     QStringList{Path("long.ptcop")});
        ASSERT_TRUE(process.waitForStarted());
        if (c.arguments.contains("-o"))
            ASSERT_TRUE(process.waitForReadyRead(60000));
        else
            ASSERT_NE(RenderingProcess(dir.path()), 0);
        ::kill(static_cast<pid_t>(process.processId()), SIGINT);
        ASSERT_TRUE(process.waitForFinished(60000));
        EXPECT_EQ(process.exitStatus(), QProcess::NormalExit);
        EXPECT_EQ(process.exitCode(), 130);
        EXPECT_TRUE(
            QString::fromUtf8(process.readAllStandardError()).contains("変換を中止しました。"));
        EXPECT_EQ(Files(dir.path()).keys(), QStringList{"long.ptcop"});
    }
}

// Standard output stays empty for a batch; what each level shows goes to
// standard error: a named file that is no tune and one that is not there fail
// the run (status 1) beside a tune that cannot be read, and the good tune is
// still converted.
TEST_F(CommandLine, FailuresProgressAndLogLinesGoToStandardError) {
    const QString good = Tune("list/a.ptcop", 1);
    const QString broken = Path("list/b.ptcop");
    ASSERT_TRUE(TuneWriter::writeFile(broken, "not a tune"));
    const QString missing = Path("list/nosuch.ptcop");
    const QString notes = Path("list/notes.txt");
    ASSERT_TRUE(TuneWriter::writeFile(notes, "not a tune"));
    const QString notATune = "puchiporo-cli: 「" + notes +
                             "」は曲（*.ptcop, *.pttune）ではないため、変換しませんでした。";
    const auto progress = [&](int n, const QString& path) {
        return QStringLiteral("[%1/3] %2").arg(n).arg(path);
    };
    const QString log = Path("cli.log");
    const struct {
        const char* option;
        // The lines of standard error, from the log's four lines (the good
        // tune's build and output lines, the broken and the missing tune's).
        std::function<QStringList(const QStringList& log)> err;
    } cases[] = {
        {"-q",
         [&](const QStringList& l) {
             return QStringList{notATune, l[2], l[3], ""};
         }},
        {"--existing=increment",
         [&](const QStringList& l) {
             return QStringList{notATune, progress(1, good),    progress(2, broken),
                                l[2],     progress(3, missing), l[3],
                                ""};
         }},
        {"-v",
         [&](const QStringList& l) {
             return QStringList{notATune, progress(1, good),    l[0], l[1], progress(2, broken),
                                l[2],     progress(3, missing), l[3], ""};
         }},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.option);
        const CliRun run = RunCli(
            {"--rate", "8820", "-j", "2", "--log", log, c.option, good, notes, broken, missing});
        EXPECT_EQ(run.exitCode, 1);
        EXPECT_EQ(run.out, "");
        const QStringList lines = LogLines(log);
        ASSERT_EQ(lines.size(), 5) << lines.join('\n').toStdString();
        EXPECT_EQ(lines[2], "「" + broken + "」を読み込めませんでした。");
        EXPECT_EQ(run.err.split('\n'), c.err(lines)) << run.err.toStdString();
        EXPECT_TRUE(ReadWave(Path("list/a.wav")));
    }
}

// A file that cannot be written fails with the system's reason on standard
// error, even with -q; the log file keeps the window's words.
TEST_F(CommandLine, OutputThatCannotBeWrittenGivesTheSystemsReason) {
    const QString tune = Tune("a.ptcop", 1);
    ReadOnlyFolder readOnly;
    ASSERT_TRUE(readOnly.ready());
    SmallFileSystem small(256);
    struct Case {
        const char* what;
        QString folder;
        int error;
    };
    std::vector<Case> cases{{"read-only folder", readOnly.path(), readOnly.error()}};
    if (small.mounted()) {
        small.fill();
        cases.push_back({"full disk", small.path(QString()), ENOSPC});
    }
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        const QString log = Path("cli.log");
        const CliRun run =
            RunCli({"--rate", "8820", "-q", "--log", log, "--output-folder", c.folder, tune});
        EXPECT_EQ(run.exitCode, 1);
        const QString line = "「" + c.folder + "/a.wav」に出力できませんでした。";
        EXPECT_EQ(run.err, line + "（" + QString::fromLocal8Bit(std::strerror(c.error)) + "）\n");
        EXPECT_EQ(LogLines(log).mid(1), QStringList({line, ""}));
        EXPECT_EQ(QDir(c.folder).entryList({"*.wav", ".puchiporo-*"}, QDir::Files | QDir::Hidden),
                  QStringList());
    }
}

// Standard output that cannot take what is meant for it fails the run with
// the system's reason on standard error: closed as the program started (it
// writes into /dev/null then), or a full disk. So it goes for a tune streamed
// there, through -o - or the descriptor's name, as for the help and the
// version, the window program's too.
TEST_F(CommandLine, StandardOutputThatCannotBeWrittenFails) {
    const QString tune = Tune("a.ptcop", 1);
    const struct {
        const char* what;
        bool closed; // else /dev/full
        int error;
    } outputs[] = {{">&-", true, EBADF}, {">/dev/full", false, ENOSPC}};
    const QString streamFailed = QStringLiteral("「%1」に出力できませんでした。");
    const QString printFailed = QStringLiteral("%1: 標準出力に書き出せませんでした。");
    const QString window = QCoreApplication::applicationDirPath() + QStringLiteral("/puchiporo");
    const struct {
        QString program;
        QStringList arguments;
        QString failure;
    } runs[] = {
        {CliPath(), {"--rate", "8820", "-o", "-", tune}, streamFailed.arg("-")},
        {CliPath(), {"--rate", "8820", "-o", "/dev/stdout", tune}, streamFailed.arg("/dev/stdout")},
        {CliPath(), {"-h"}, printFailed.arg("puchiporo-cli")},
        {CliPath(), {"--help"}, printFailed.arg("puchiporo-cli")},
        {CliPath(), {"--version"}, printFailed.arg("puchiporo-cli")},
        {window, {"--help"}, printFailed.arg("puchiporo")},
        {window, {"--version"}, printFailed.arg("puchiporo")},
    };
    for (const auto& output : outputs) {
        for (const auto& run : runs) {
            SCOPED_TRACE(output.what +
                         (u' ' + run.program + u' ' + run.arguments.join(u' ')).toStdString());
            QProcess process;
            if (output.closed)
                process.setChildProcessModifier([] { ::close(STDOUT_FILENO); });
            else
                process.setStandardOutputFile(QStringLiteral("/dev/full"));
            process.start(run.program, run.arguments);
            ASSERT_TRUE(process.waitForFinished(60000));
            EXPECT_EQ(process.exitStatus(), QProcess::NormalExit);
            EXPECT_EQ(process.exitCode(), 1);
            const QString err = QString::fromUtf8(process.readAllStandardError());
            EXPECT_TRUE(err.contains(run.failure + "（" +
                                     QString::fromLocal8Bit(std::strerror(output.error)) + "）\n"))
                << err.toStdString();
        }
    }
    EXPECT_EQ(Files(dir.path()).keys(), QStringList{"a.ptcop"});
}

// -o - streams the WAVE, header first, into a pipe: what reads it finds the
// tune's length, and the bytes are those of the file that -o FILE writes,
// which the next run leaves alone.
TEST_F(CommandLine, OutputToStandardOutputIsTheWaveFile) {
    const QString tune = Tune("a.ptcop", 2);
    const QStringList options = {"--rate", "8820", "--channels", "1", "--fade-out", "after:0:1"};
    // As a shell runs it: sox prints its figures on standard error, and
    // puchiporo-cli -q nothing.
    QProcess pipeline;
    pipeline.start(
        "bash",
        QStringList{"-c", "set -o pipefail; \"$0\" \"$@\" | sox -t wav - -n stat", CliPath()} +
            options + QStringList{"-q", "-o", "-", tune});
    ASSERT_TRUE(pipeline.waitForFinished(60000));
    EXPECT_EQ(pipeline.exitCode(), 0) << "sox is installed by scripts/setup.sh";
    EXPECT_EQ(pipeline.readAllStandardOutput(), "");
    const QString stat = QString::fromUtf8(pipeline.readAllStandardError());
    // 2 measures of 2 seconds and a fade-out of 1 second, at 8820 Hz.
    EXPECT_TRUE(stat.contains(QRegularExpression("Samples read: +44100\n"))) << stat.toStdString();
    EXPECT_TRUE(stat.contains(QRegularExpression("Length \\(seconds\\): +5\\.000000\n")))
        << stat.toStdString();

    QProcess streamed;
    streamed.start(CliPath(), options + QStringList{"-o", "-", tune});
    ASSERT_TRUE(streamed.waitForFinished(60000));
    EXPECT_EQ(streamed.exitCode(), 0);
    const QByteArray wave = streamed.readAllStandardOutput();
    EXPECT_EQ(wave.size(), 44 + 44100 * 2);
    QDir().mkpath(Path("out"));
    for (const QString name : {"take.wave", "take (1).wave"}) {
        const CliRun run = RunCli(options + QStringList{"-o", Path("out/take.wave"), tune});
        EXPECT_EQ(run.exitCode, 0) << run.err.toStdString();
        QFile file(Path("out/" + name));
        ASSERT_TRUE(file.open(QIODevice::ReadOnly)) << name.toStdString();
        EXPECT_EQ(file.readAll(), wave) << name.toStdString();
    }
}

// -o names a device, a pipe or an open descriptor as sox does: the WAVE is
// streamed into it, as -o - streams it, whatever --existing says, and a
// device node stays a device node; a socket is a usage error.
TEST_F(CommandLine, OutputIntoADevicePipeOrDescriptorIsStreamed) {
    const QString tune = Tune("a.ptcop", 1);
    const QStringList options{"--rate", "8820", "-q", "--existing", "overwrite"};
    QProcess reference;
    reference.start(CliPath(), options + QStringList{"-o", "-", tune});
    ASSERT_TRUE(reference.waitForFinished(60000));
    const QByteArray wave = reference.readAllStandardOutput();
    ASSERT_EQ(wave.size(), 44 + 2 * 8820 * 4);

    // A pipe, read by cat into a file; a descriptor of the shell's.
    ASSERT_EQ(::mkfifo(QFile::encodeName(Path("fifo")).constData(), 0600), 0);
    const struct {
        const char* what;
        QString script;
    } streams[] = {
        {"a pipe", "cat fifo > got & \"$0\" \"$@\" -o fifo; status=$?; wait; exit $status"},
        {"a descriptor", "\"$0\" \"$@\" -o /dev/fd/3 3> got"},
    };
    for (const auto& c : streams) {
        SCOPED_TRACE(c.what);
        QProcess shell;
        shell.setWorkingDirectory(dir.path());
        shell.start("bash", QStringList{"-c", c.script, CliPath()} + options + QStringList{tune});
        ASSERT_TRUE(shell.waitForFinished(60000));
        EXPECT_EQ(shell.exitCode(), 0) << shell.readAllStandardError().toStdString();
        QFile got(Path("got"));
        ASSERT_TRUE(got.open(QIODevice::ReadOnly));
        EXPECT_TRUE(got.readAll() == wave);
    }
    EXPECT_EQ(QFileInfo(Path("fifo")).isFile(), false);

    // A node of the null device, which only root can make.
    const QByteArray node = QFile::encodeName(Path("null"));
    if (::mknod(node.constData(), S_IFCHR | 0600, makedev(1, 3)) == 0) {
        const CliRun run = RunCli(options + QStringList{"-o", Path("null"), tune});
        EXPECT_EQ(run.exitCode, 0) << run.err.toStdString();
        struct stat after {};
        ASSERT_EQ(::stat(node.constData(), &after), 0);
        EXPECT_TRUE(S_ISCHR(after.st_mode)) << "the node was replaced";
    }

    // A socket bound to its name, as a server binds it.
    const int server = ::socket(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0);
    ASSERT_GE(server, 0);
    sockaddr_un address{};
    address.sun_family = AF_UNIX;
    const QByteArray socketName = QFile::encodeName(Path("socket"));
    ASSERT_LT(size_t(socketName.size()), sizeof address.sun_path);
    std::memcpy(address.sun_path, socketName.constData(), size_t(socketName.size()));
    EXPECT_EQ(::bind(server, reinterpret_cast<const sockaddr*>(&address), sizeof address), 0);
    const CliRun socket = RunCli(options + QStringList{"-o", Path("socket"), tune});
    ::close(server);
    EXPECT_EQ(socket.exitCode, 2);
    EXPECT_TRUE(socket.err.startsWith("puchiporo-cli: -o の「" + Path("socket") +
                                      "」はファイル、デバイス、パイプのどれでもないため、"
                                      "出力できません。\n"))
        << socket.err.toStdString();
    EXPECT_EQ(QDir(dir.path()).entryList({"*.wav", "socket *", "null *", "fifo *"}, QDir::Files),
              QStringList());
}

// --existing skip decides by the name a tune would get: a re-run converts
// only the tunes added meanwhile, reports the others and succeeds.
TEST_F(CommandLine, SkipConvertsOnlyTunesWhoseFileIsNotThereYet) {
    Tune("list/a.ptcop", 1);
    Tune("list/b.ptcop", 1);
    const QStringList arguments = {"--rate", "8820", "-j", "2", "--existing", "skip", Path("list")};
    const CliRun first = RunCli(arguments);
    EXPECT_EQ(first.exitCode, 0) << first.err.toStdString();
    const QMap<QString, QByteArray> converted = Files(Path("list"));
    EXPECT_EQ(converted.keys(), QStringList({"a.ptcop", "a.wav", "b.ptcop", "b.wav"}));

    const CliRun again = RunCli(arguments);
    EXPECT_EQ(again.exitCode, 0) << again.err.toStdString();
    EXPECT_EQ(Files(Path("list")), converted);
    EXPECT_TRUE(again.err.contains("「" + Path("list/b.ptcop") + "」は出力先の「" +
                                   Path("list/b.wav") + "」が既にあるため、スキップしました。"))
        << again.err.toStdString();

    Tune("list/c.ptcop", 1);
    EXPECT_EQ(RunCli(arguments + QStringList{"-q"}).exitCode, 0);
    const QMap<QString, QByteArray> withC = Files(Path("list"));
    EXPECT_EQ(withC.keys(),
              QStringList({"a.ptcop", "a.wav", "b.ptcop", "b.wav", "c.ptcop", "c.wav"}));
    for (const QString& name : converted.keys())
        EXPECT_EQ(withC[name], converted[name]) << name.toStdString();
}

// --existing overwrite renames the finished file over the old one: a reader
// that holds the old file open still reads all of it, and no other file is
// left. Tunes named alike in one run replace the files of the last run one by
// one.
TEST_F(CommandLine, OverwriteReplacesTheOldFileInOneRename) {
    Tune("list/1.ptcop", 1, "Song");
    Tune("list/2.ptcop", 1, "Song");
    const QStringList naming = {"--song-name", "-j", "2", Path("list")};
    ASSERT_EQ(RunCli(QStringList{"--rate", "8820"} + naming).exitCode, 0);
    const QMap<QString, QByteArray> old = Files(Path("list"));
    EXPECT_EQ(old.keys(), QStringList({"1.ptcop", "2.ptcop", "Song (1).wav", "Song.wav"}));
    QFile reader(Path("list/Song.wav"));
    ASSERT_TRUE(reader.open(QIODevice::ReadOnly));

    const CliRun run =
        RunCli(QStringList{"--rate", "11025", "--existing", "overwrite", "-v"} + naming);
    EXPECT_EQ(run.exitCode, 0) << run.err.toStdString();
    EXPECT_EQ(QCryptographicHash::hash(reader.readAll(), QCryptographicHash::Sha1).toHex(),
              old["Song.wav"]);
    const QMap<QString, QByteArray> now = Files(Path("list"));
    EXPECT_EQ(now.keys(), old.keys());
    for (const QString name : {"Song.wav", "Song (1).wav"}) {
        EXPECT_NE(now[name], old[name]) << name.toStdString();
        const auto wave = ReadWave(Path("list/" + name));
        ASSERT_TRUE(wave) << name.toStdString();
        EXPECT_EQ(wave->sampleRate, 11025);
    }
}

} // namespace
