/*
 * Turns conversion options, log lines and job results into bytes and back, and moves those bytes
 * over a descriptor as length-prefixed records. The stream operators write fields without names or
 * tags, so a reader must take them in its writer's order. A payload gets its length in
 * AppendRecord and leaves through SendAll; on the receiving side RecordReader gathers bytes with
 * Fill until Take can cut out a whole record.
 */
#include "convert/WorkerRecords.h"

#include <cerrno>
#include <cstring>
#include <sys/socket.h>
#include <unistd.h>

#include "common/SystemCall.h"

namespace {

// Both ends are this program, built once: a long double travels as its bytes.
void WriteLong(QDataStream& out, long double value) {
    char bytes[sizeof value];
    std::memcpy(bytes, &value, sizeof value);
    out.writeRawData(bytes, sizeof bytes);
}

void ReadLong(QDataStream& in, long double& value) {
    // Zeroed so that bytes a short stream does not supply are 0 instead of indeterminate.
    char bytes[sizeof value] = {};
    in.readRawData(bytes, sizeof bytes);
    std::memcpy(&value, bytes, sizeof value);
}

// The number travels as 32 bits whatever the enum's underlying type, so writer and reader agree on
// the width.
template <typename Enum> void WriteEnum(QDataStream& out, Enum value) {
    out << static_cast<qint32>(value);
}

template <typename Enum> void ReadEnum(QDataStream& in, Enum& value) {
    qint32 number = 0;
    in >> number;
    value = static_cast<Enum>(number);
}

QDataStream& operator<<(QDataStream& out, const HandedFile& file) {
    return out << file.temporaryPath << file.size << file.writeError;
}

QDataStream& operator>>(QDataStream& in, HandedFile& file) {
    return in >> file.temporaryPath >> file.size >> file.writeError;
}

} // namespace

// The order here is the format: a field added, moved or given another type must change the same
// way in the operator>> below, or the fields after it are read from the wrong bytes.
QDataStream& operator<<(QDataStream& out, const ConversionOptions& options) {
    out << options.channels << options.sampleRate << options.bitsPerSample << options.changeVolume
        << options.volumePosition;
    WriteLong(out, options.fadeInSeconds);
    out << options.chunkFrames << options.waitMs;
    WriteEnum(out, options.fadeMode);
    out << options.fadeSeconds;
    WriteLong(out, options.laterSeconds);
    WriteEnum(out, options.lengthMode);
    out << options.loopCount;
    WriteLong(out, options.seconds);
    const NamingOptions& naming = options.naming;
    out << naming.useOutputFolder << naming.outputFolder << naming.useSongName << naming.ifNoname
        << naming.nonameText << naming.outputFile << naming.outputStreamed;
    WriteEnum(out, naming.existing);
    out << naming.extension << options.decimalSeparator;
    WriteEnum(out, options.format);
    const FormatQualities& qualities = options.qualities;
    out << qualities.flacLevel << qualities.vorbisQuality << qualities.opusBitrate
        << qualities.mp3Quality;
    return out << options.loopPoints << options.splitLoop << options.waveTags;
}

QDataStream& operator>>(QDataStream& in, ConversionOptions& options) {
    in >> options.channels >> options.sampleRate >> options.bitsPerSample >> options.changeVolume >>
        options.volumePosition;
    ReadLong(in, options.fadeInSeconds);
    in >> options.chunkFrames >> options.waitMs;
    ReadEnum(in, options.fadeMode);
    in >> options.fadeSeconds;
    ReadLong(in, options.laterSeconds);
    ReadEnum(in, options.lengthMode);
    in >> options.loopCount;
    ReadLong(in, options.seconds);
    NamingOptions& naming = options.naming;
    in >> naming.useOutputFolder >> naming.outputFolder >> naming.useSongName >> naming.ifNoname >>
        naming.nonameText >> naming.outputFile >> naming.outputStreamed;
    ReadEnum(in, naming.existing);
    in >> naming.extension >> options.decimalSeparator;
    ReadEnum(in, options.format);
    FormatQualities& qualities = options.qualities;
    in >> qualities.flacLevel >> qualities.vorbisQuality >> qualities.opusBitrate >>
        qualities.mp3Quality;
    return in >> options.loopPoints >> options.splitLoop >> options.waveTags;
}

QDataStream& operator<<(QDataStream& out, const LogLine& line) {
    WriteEnum(out, line.kind);
    return out << line.text;
}

QDataStream& operator>>(QDataStream& in, LogLine& line) {
    ReadEnum(in, line.kind);
    return in >> line.text;
}

// The status and part are already qint32 in JobResult and need no WriteEnum; file and loopFile go
// through the HandedFile operators above.
QDataStream& operator<<(QDataStream& out, const JobResult& result) {
    return out << result.status << result.lines << result.messages << result.file << result.part
               << result.loopFile << result.tuneName << result.renderMs << result.streamed
               << result.streamError;
}

QDataStream& operator>>(QDataStream& in, JobResult& result) {
    return in >> result.status >> result.lines >> result.messages >> result.file >> result.part >>
           result.loopFile >> result.tuneName >> result.renderMs >> result.streamed >>
           result.streamError;
}

void AppendRecord(QByteArray& records, const QByteArray& payload) {
    // The length counts the payload alone: 5 bytes of payload make a record of 9.
    const auto size = static_cast<quint32>(payload.size());
    records.append(reinterpret_cast<const char*>(&size), sizeof size);
    records += payload;
}

bool SendAll(int fd, const QByteArray& bytes) {
    // A send may take only part of the bytes: if it takes 6 of 10, done becomes 6 and the next
    // call offers the other 4. Empty input returns true without a call.
    for (qsizetype done = 0; done < bytes.size();) {
        // With MSG_NOSIGNAL a closed other end makes send fail with EPIPE instead of raising
        // SIGPIPE, which by default ends the process.
        const ssize_t n = RetryOnInterrupt([&] {
            return ::send(fd, bytes.constData() + done, static_cast<size_t>(bytes.size() - done),
                          MSG_NOSIGNAL);
        });
        // Part of a record may have gone out already, so a new record cannot follow on this
        // descriptor after a failure.
        if (n <= 0)
            return false;
        done += n;
    }
    return true;
}

bool WriteRecord(int fd, const QByteArray& payload) {
    QByteArray record;
    AppendRecord(record, payload);
    return SendAll(fd, record);
}

// One read can bring several records or just a piece of one, so Take is to be repeated until it
// returns false before waiting in Fill again.
bool RecordReader::Fill(int fd) {
    char buffer[4096];
    const ssize_t n = ::read(fd, buffer, sizeof buffer);
    if (n < 0 && errno == EINTR)
        return true;
    if (n <= 0)
        return false;
    pending.append(buffer, n);
    return true;
}

bool RecordReader::Take(QByteArray& payload) {
    quint32 size = 0;
    if (pending.size() < 4)
        return false;
    std::memcpy(&size, pending.constData(), 4);
    // The bytes stay in pending, length included, until a later Fill completes the record; payload
    // is left as it was.
    if (pending.size() < 4 + static_cast<qsizetype>(size))
        return false;
    payload = pending.mid(4, size);
    // With 12 bytes pending and a size of 5, the payload is bytes 4 to 8, 9 bytes go and 3 stay as
    // the start of the next record.
    pending.remove(0, 4 + size);
    return true;
}
