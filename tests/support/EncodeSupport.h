// What the encoder tests share: a file sink that can act as a stream, PCM in
// the library's formats, and a run of a format's own command-line tool.
#pragma once

#include <QByteArray>
#include <QFile>
#include <QProcess>
#include <QString>
#include <QStringList>
#include <QtEndian>
#include <cerrno>
#include <cmath>
#include <cstdint>
#include <fcntl.h>
#include <functional>
#include <gtest/gtest.h>
#include <string>
#include <unistd.h>

#include "encode/AudioEncoder.h"

// Writes into a file at `path` (created or truncated). As a stream it refuses
// (fails with ESPIPE) every write that is not at the end, as a pipe would.
class FileSink : public RenderSink {
public:
    FileSink(const QString& path, bool stream = false)
        : Fd(open(QFile::encodeName(path).constData(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC,
                  0644)),
          Stream(stream) {
        if (Fd < 0)
            Error = errno;
    }
    ~FileSink() override {
        if (Fd >= 0)
            close(Fd);
    }
    FileSink(const FileSink&) = delete;
    FileSink& operator=(const FileSink&) = delete;

    void Append(const void* data, qint64 size) override { WriteAt(Length, data, size); }
    void WriteAt(qint64 offset, const void* data, qint64 size) override {
        if (Failed())
            return;
        if (Stream && offset != Length) {
            Error = ESPIPE;
            return;
        }
        const auto* bytes = static_cast<const char*>(data);
        for (qint64 done = 0; done < size;) {
            const ssize_t n = pwrite(Fd, bytes + done, static_cast<size_t>(size - done),
                                     static_cast<off_t>(offset + done));
            if (n < 0) {
                Error = errno;
                return;
            }
            done += n;
        }
        Length = std::max(Length, offset + size);
    }
    qint64 Size() const override { return Length; }

private:
    int Fd;
    bool Stream;
    qint64 Length = 0;
};

// `frames` frames of a tone in the library's PCM format: a sine whose pitch
// differs per channel, at about half of full scale, so that every encoder has
// something to code and a decode can be compared sample for sample.
inline QByteArray TestPcm(const PcmFormat& format, int64_t frames, int64_t firstFrame = 0) {
    const int bytesPerSample = format.bitsPerSample / 8;
    QByteArray pcm(static_cast<qsizetype>(frames * format.channels * bytesPerSample), '\0');
    char* out = pcm.data();
    for (int64_t f = 0; f < frames; ++f) {
        for (int c = 0; c < format.channels; ++c) {
            const double t = static_cast<double>(firstFrame + f) / format.sampleRate;
            const double v = 0.5 * std::sin(2 * M_PI * (440.0 + 110.0 * c) * t);
            if (bytesPerSample == 1) {
                *out++ = static_cast<char>(128 + std::lround(v * 127));
            } else {
                qToLittleEndian<qint16>(static_cast<qint16>(std::lround(v * 32767)), out);
                out += 2;
            }
        }
    }
    return pcm;
}

// Encodes `frames` frames of TestPcm into `path` in chunks of `chunk` frames
// (fewer than the settings plan, as an aborted render writes, or all of them),
// then hands the encoder to `beforeFinish` when there is one. Returns the
// sink's error number: 0 when every write went through.
inline int EncodeTestFile(OutputFormat format, const EncodeSettings& settings, const QString& path,
                          int64_t frames, int64_t chunk = 4410, bool stream = false,
                          const std::function<void(AudioEncoder&)>& beforeFinish = {}) {
    FileSink sink(path, stream);
    const auto encoder = MakeEncoder(format, settings, sink, !stream);
    for (int64_t done = 0; done < frames; done += chunk) {
        const int64_t n = std::min(chunk, frames - done);
        const QByteArray pcm = TestPcm(settings.pcm, n, done);
        encoder->Write(pcm.constData(), n);
    }
    if (beforeFinish)
        beforeFinish(*encoder);
    encoder->Finish();
    return sink.ErrorNumber();
}

// Names a case of a value-parameterized suite by its `name` member.
struct ByCaseName {
    template <typename Case>
    std::string operator()(const testing::TestParamInfo<Case>& info) const {
        return info.param.name;
    }
};

struct ToolRun {
    int exitCode = -1;
    QString output; // standard output and standard error together
};

// Runs a command-line tool to its end (at most a minute).
inline ToolRun RunTool(const QString& program, const QStringList& arguments) {
    QProcess process;
    process.setProcessChannelMode(QProcess::MergedChannels);
    process.start(program, arguments);
    ToolRun run;
    if (!process.waitForFinished(60000)) {
        process.kill();
        process.waitForFinished();
        run.output = process.errorString();
        return run;
    }
    run.exitCode = process.exitStatus() == QProcess::NormalExit ? process.exitCode() : -1;
    run.output = QString::fromUtf8(process.readAll());
    return run;
}
