/*
 * Turns batch callbacks into text on standard error. TuneProgress stores a tune's percent in
 * Running; TuneDone drops that entry, counts the tune in Done and prints what ReportedLines keeps.
 * Both end in DrawBar, which computes the bar afresh from Done and Running.
 */
#include "cli/BatchReport.h"

#include "common/Common.h"
#include "common/Translation.h"
#include "convert/ProgressThrottle.h"

QStringList ReportedLines(const TuneResult& result, const LogLineList& lines, Verbosity verbosity) {
    const bool failed =
        result.status != TuneStatus::Converted && result.status != TuneStatus::Exists;
    if (verbosity == Verbosity::Quiet && !failed)
        return {};
    QStringList shown;
    for (const LogLine& line : lines) {
        if (verbosity != Verbosity::Verbose &&
            (line.kind == LogKind::RenderTime || line.kind == LogKind::Converted))
            continue;
        shown << line.text;
        // The reason goes onto the line just appended, so this must follow the append; an error of
        // 0 adds nothing.
        if (line.kind == LogKind::OutputFailed && result.error != 0)
            shown.last() += Translate("BatchReport", "（%1）").arg(SystemErrorText(result.error));
    }
    return shown;
}

BatchReport::BatchReport(const QStringList& paths, bool terminal, Verbosity verbosity)
    : Paths(paths), Terminal(terminal), Shown(verbosity) {}

BatchReport::~BatchReport() {
    if (Terminal && Drawn)
        std::fputs("\r\033[K", stderr);
}

void BatchReport::TuneProgress(int index, int percent) {
    Running[index] = percent;
    DrawBar(false);
}

void BatchReport::TuneDone(int index, const TuneResult& result, const LogLineList& lines) {
    Running.erase(index);
    ++Done;
    // Drawn stays false under Quiet, so no escape codes are written there. The bar must go before
    // the lines below, which would otherwise continue its row.
    if (Terminal && Drawn)
        std::fputs("\r\033[K", stderr);
    if (!Terminal && Shown != Verbosity::Quiet)
        std::fprintf(stderr, "[%d/%d] %s\n", Done, static_cast<int>(Paths.size()),
                     EscapedControls(Paths[index]).toUtf8().constData());
    for (const QString& line : ReportedLines(result, lines, Shown))
        std::fprintf(stderr, "%s\n", line.toUtf8().constData());
    std::fflush(stderr);
    DrawBar(true);
}

void BatchReport::DrawBar(bool force) {
    if (!Terminal || Shown == Verbosity::Quiet)
        return;
    const uint32_t now = Time.Milliseconds();
    // Unsigned subtraction keeps the gap right when the millisecond counter wraps.
    if (!force && Drawn && now - LastDraw < ProgressThrottle::MinimumGapMs)
        return;
    LastDraw = now;
    Drawn = true;
    // Running tunes count by their fraction: 2 done and one at 50% of 4 gives 2.5, so 18 of 30
    // cells.
    double units = Done;
    for (const auto& [index, percent] : Running)
        units += percent / 100.0;
    const int total = std::max(1, static_cast<int>(Paths.size()));
    constexpr int Width = 30;
    const int filled = static_cast<int>(Width * units / total);
    // The map is ordered, so the name is that of the lowest running index.
    const QString name =
        Running.empty() ? QString() : EscapedControls(FileNamePart(Paths[Running.begin()->first]));
    std::fprintf(stderr, "\r\033[K[%s%s] %d/%d %s", QByteArray(filled, '#').constData(),
                 QByteArray(Width - filled, '.').constData(), Done, total,
                 name.toUtf8().constData());
    std::fflush(stderr);
}
