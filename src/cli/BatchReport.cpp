#include "cli/BatchReport.h"

#include "common/Common.h"

BatchReport::BatchReport(const QStringList& paths, bool terminal)
    : Paths(paths), Terminal(terminal) {}

BatchReport::~BatchReport() {
    if (Terminal && Drawn)
        std::fputs("\r\033[K", stderr);
}

void BatchReport::TuneProgress(int index, int percent) {
    Running[index] = percent;
    DrawBar(false);
}

void BatchReport::TuneDone(int index, const TuneResult&, const QStringList& lines) {
    Running.erase(index);
    ++Done;
    if (Terminal && Drawn)
        std::fputs("\r\033[K", stderr);
    for (const QString& line : lines)
        std::printf("%s\n", line.toUtf8().constData());
    std::fflush(stdout);
    if (Terminal) {
        DrawBar(true);
    } else {
        std::fprintf(stderr, "[%d/%d] %s\n", Done, static_cast<int>(Paths.size()),
                     EscapedControls(Paths[index]).toUtf8().constData());
    }
}

void BatchReport::DrawBar(bool force) {
    if (!Terminal)
        return;
    const uint32_t now = Time.Milliseconds();
    if (!force && Drawn && now - LastDraw < 33)
        return;
    LastDraw = now;
    Drawn = true;
    double units = Done;
    for (const auto& [index, percent] : Running)
        units += percent / 100.0;
    const int total = std::max(1, static_cast<int>(Paths.size()));
    constexpr int Width = 30;
    const int filled = static_cast<int>(Width * units / total);
    const QString name =
        Running.empty() ? QString() : EscapedControls(FileNamePart(Paths[Running.begin()->first]));
    std::fprintf(stderr, "\r\033[K[%s%s] %d/%d %s", QByteArray(filled, '#').constData(),
                 QByteArray(Width - filled, '.').constData(), Done, total,
                 name.toUtf8().constData());
    std::fflush(stderr);
}
