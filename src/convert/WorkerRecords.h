// What the batch and its worker processes (puchiporo-worker) say to each
// other over their socket pair: records, each a 32-bit length in the host's
// order and a QDataStream. The batch sends the tunes, each with its index in
// the list, its path and the options read for it, and its word on a tune the
// worker asked about; a worker sends its progress, the name of a loaded tune
// it asks about, and each tune's result.
#pragma once

#include <QByteArray>
#include <QDataStream>
#include <QIODevice>
#include <QString>
#include <QStringList>

#include "convert/ConversionEngine.h"
#include "convert/ConversionLog.h"

// The descriptor that a worker finds its end of the socket pair at.
inline constexpr int WorkerDescriptor = 3;

// Records to a worker. A WordRecord answers its NameRecord: whether to
// render the tune (RenderWord) or to leave it alone (LeaveWord).
enum WorkerRecord : qint8 { TuneRecord = 1, WordRecord = 2 };
enum Word : qint32 { LeaveWord = 0, RenderWord = 1 };
// Records from a worker.
enum BatchRecord : qint8 { ProgressRecord = 1, ResultRecord = 2, NameRecord = 3 };

QDataStream& operator<<(QDataStream& out, const ConversionOptions& options);
QDataStream& operator>>(QDataStream& in, ConversionOptions& options);
// A log line travels with its kind.
QDataStream& operator<<(QDataStream& out, const LogLine& line);
QDataStream& operator>>(QDataStream& in, LogLine& line);

// A rendered, unnamed file that a worker hands back.
struct HandedFile {
    QString temporaryPath; // empty: none
    qint64 size = 0;
    qint32 writeError = 0; // errno of a failed create or write; the file is gone then
};

// What a worker hands back for one tune: its log lines and messages and its
// file, or the intro's and the loop's, or how its stream into standard
// output went.
struct JobResult {
    qint32 status = static_cast<qint32>(TuneStatus::Failed);
    LogLineList lines;
    QStringList messages; // for the message box, in the order shown
    HandedFile file;      // none: nothing rendered
    qint32 part = static_cast<qint32>(OutputPart::Whole);
    HandedFile loopFile;
    QString tuneName;
    quint32 renderMs = 0;
    bool streamed = false;
    qint32 streamError = 0;
};

QDataStream& operator<<(QDataStream& out, const JobResult& result);
QDataStream& operator>>(QDataStream& in, JobResult& result);

// Appends `payload` to `records` as one record, its length before it.
void AppendRecord(QByteArray& records, const QByteArray& payload);
// Sends all of `bytes` on `fd`; false when the other end is gone.
bool SendAll(int fd, const QByteArray& bytes);
// Sends `payload` as one record on `fd`; false when the other end is gone.
bool WriteRecord(int fd, const QByteArray& payload);

// The payload of a record: what `write` puts into its stream.
template <typename Write> QByteArray Payload(Write write) {
    QByteArray payload;
    QDataStream out(&payload, QIODevice::WriteOnly);
    write(out);
    return payload;
}

// The records read from a descriptor, as many at a time as have come.
class RecordReader {
public:
    // Reads what is there (once); false at the end of the stream or on an
    // error. An interrupted read is no error.
    bool Fill(int fd);
    // The next whole record's payload, taken; false when none is whole yet.
    bool Take(QByteArray& payload);

private:
    QByteArray pending;
};
