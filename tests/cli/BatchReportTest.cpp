// The lines puchiporo-cli shows of each tune at each level of -q and -v: a
// converted tune's warnings, the failures with the system's reason, the
// tunes left alone.
#include <QStringList>
#include <cerrno>
#include <cstring>
#include <gtest/gtest.h>

#include "cli/BatchReport.h"
#include "support/QtPrinters.h"

namespace {

// Feeds hand-made results and log lines to ReportedLines and compares the returned list whole, so
// a missing line, an extra one or a changed order fails. The first test runs each case through
// Quiet, Normal and Verbose; the second keeps to Normal and shuffles the lines. Both tables are
// walked by a loop that names the running case in its trace. No tune is rendered and no file is
// touched, so the paths are mere text.
TEST(BatchReport, EachLevelShowsItsLinesOfATune) {
    const QString build = "「a.ptcop」のビルド .. 0.10秒";
    const QString cut = "「a.ptcop」はWAVEファイルの上限を超えるため、10.00秒で打ち切りました。";
    const QString written = "「a.wav」に出力しました。";
    const QString notWritten = "「a.wav」に出力できませんでした。";
    // The reason's wording comes from the system and its locale, so it is built here with the same
    // strerror call instead of being written out.
    const QString reason = notWritten + "（" + QString::fromLocal8Bit(std::strerror(ENOSPC)) + "）";
    const QString unloadable = "「a.ptcop」を読み込めませんでした。";
    const QString skipped = "「a.ptcop」は出力先の「a.wav」が既にあるため、スキップしました。";
    const struct {
        const char* what;
        // The cases fill these members by position, so their order must stay quiet, normal,
        // verbose. An empty list means that the level shows nothing for the tune, as for a
        // converted tune under Quiet.
        TuneResult result;
        LogLineList lines;
        QStringList quiet, normal, verbose;
    } cases[] = {
        {"converted, cut at the limit",
         {"a.ptcop", TuneStatus::Converted, "a.wav", 0},
         {{LogKind::Truncated, cut}, {LogKind::RenderTime, build}, {LogKind::Converted, written}},
         {},
         {cut},
         {cut, build, written}},
        {"streamed",
         {"a.ptcop", TuneStatus::Converted, "-", 0},
         {{LogKind::RenderTime, build}, {LogKind::Converted, "「-」に出力しました。"}},
         {},
         {},
         {build, "「-」に出力しました。"}},
        {"its file not written: a full disk",
         {"a.ptcop", TuneStatus::Failed, "a.wav", ENOSPC},
         {{LogKind::RenderTime, build}, {LogKind::OutputFailed, notWritten}},
         {reason},
         {reason},
         {build, reason}},
        {"not loaded",
         {"a.ptcop", TuneStatus::Unloadable, {}, 0},
         {{LogKind::Unloadable, unloadable}},
         {unloadable},
         {unloadable},
         {unloadable}},
        {"left alone before its render",
         {"a.ptcop", TuneStatus::Exists, {}, 0},
         {{LogKind::Exists, skipped}},
         {},
         {skipped},
         {skipped}},
        {"left alone when placed",
         {"a.ptcop", TuneStatus::Exists, "a.wav", 0},
         {{LogKind::RenderTime, build}, {LogKind::Exists, skipped}},
         {},
         {skipped},
         {build, skipped}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        EXPECT_EQ(ReportedLines(c.result, c.lines, Verbosity::Quiet), c.quiet);
        EXPECT_EQ(ReportedLines(c.result, c.lines, Verbosity::Normal), c.normal);
        EXPECT_EQ(ReportedLines(c.result, c.lines, Verbosity::Verbose), c.verbose);
    }
}

// The report goes by what each line says, not by where the engine put it:
// the normal report leaves out exactly the render time and the file written,
// and the system's reason goes on the line of the output that failed.
TEST(BatchReport, PicksLinesByTheirKindWhateverTheirOrder) {
    // These texts say nothing the report could recognise, which leaves the kind as the only thing
    // to choose by.
    const LogLine time{LogKind::RenderTime, "time"};
    const LogLine written{LogKind::Converted, "written"};
    const LogLine noLoop{LogKind::NoLoop, "no loop"};
    const LogLine cut{LogKind::Truncated, "cut"};
    const LogLine notWritten{LogKind::OutputFailed, "not written"};
    const QString reason = "not written（" + QString::fromLocal8Bit(std::strerror(ENOSPC)) + "）";
    const TuneResult converted{"a.ptcop", TuneStatus::Converted, "a.wav", 0};
    // ENOSPC travels in the result, not in a log line; the report has to join it to the
    // OutputFailed line.
    const TuneResult failed{"a.ptcop", TuneStatus::Failed, "a.wav", ENOSPC};
    const struct {
        const char* what;
        TuneResult result;
        LogLineList lines;
        // For the failed case, {not written, time, no loop} becomes two lines: the time is
        // dropped, the reason is added to the first line, and "no loop" stays as it is.
        QStringList normal;
    } cases[] = {
        {"written first", converted, {written, time, noLoop, cut}, {"no loop", "cut"}},
        {"notes between", converted, {time, noLoop, written, cut}, {"no loop", "cut"}},
        {"notes only", converted, {noLoop, cut}, {"no loop", "cut"}},
        {"failed output first", failed, {notWritten, time, noLoop}, {reason, "no loop"}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        EXPECT_EQ(ReportedLines(c.result, c.lines, Verbosity::Normal), c.normal);
    }
}

} // namespace
