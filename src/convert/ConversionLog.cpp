/*
 * Appends typed lines to a batch's log, extracts their texts, and searches them from the end for
 * the one that settles a tune.
 */
#include "convert/ConversionLog.h"

#include <algorithm>

void AppendLog(LogLineList* log, LogKind kind, const QString& text) {
    if (log)
        log->append({kind, text});
}

QStringList LogTexts(const LogLineList& lines) {
    QStringList texts;
    texts.reserve(lines.size());
    for (const LogLine& line : lines)
        texts << line.text;
    return texts;
}

namespace {

// With no default label, a compiler that warns about unhandled enumerators points here when a kind
// is added.
bool IsOutcome(LogKind kind) {
    switch (kind) {
    case LogKind::Missing:
    case LogKind::Unloadable:
    case LogKind::Exists:
    case LogKind::NoLength:
    case LogKind::Endless:
    case LogKind::Converted:
    case LogKind::OutputFailed:
    case LogKind::Failed:
        return true;
    case LogKind::StreamNotSplit:
    case LogKind::Truncated:
    case LogKind::NoLoop:
    case LogKind::RenderTime:
    case LogKind::Aborted:
        return false;
    }
    return false;
}

} // namespace

// The pointer leads into `lines`, so it is good only while that list lives unchanged.
const LogLine* OutcomeLine(const LogLineList& lines) {
    const auto found = std::find_if(lines.crbegin(), lines.crend(),
                                    [](const LogLine& line) { return IsOutcome(line.kind); });
    return found == lines.crend() ? nullptr : &*found;
}
