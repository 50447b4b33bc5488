/*
 * Free functions play the library's entry points, and Bind stores their addresses in a binding.
 * Plain function pointers carry no object, so the functions reach their recorder and scripted
 * answers through one file-level pointer, which the constructor sets and the destructor clears. A
 * fake therefore has to outlive the use of the binding it filled. Reset sets the frame size that
 * Vomit needs to know how many bytes to write, and Vomit advances the counters that Fadeout and
 * the afterVomit hook report.
 */
#include "FakeLibrary.h"

#include <QString>

#include "synth/PxtoneUnit.h"

namespace {

FakeLibrary* current = nullptr;

QString Number(float value) {
    // The default format drops trailing zeros, so 100.0f is recorded as "100" and 0.5f as "0.5".
    return QString::number(static_cast<double>(value));
}

int32_t Ready(void*, int32_t, int32_t, int32_t, float, int32_t, void*) {
    current->calls << QStringLiteral("Ready");
    return 1;
}
int32_t Reset(void* owner, int32_t channels, int32_t rate, int32_t bits, float bufferSeconds,
              int32_t flag, void* pointer) {
    // Two channels of 16 bits give 2 * (16 / 8) = 4 bytes. The running counters stay as they are,
    // so a second Reset does not restart the byte pattern.
    current->bytesPerFrame = channels * (bits / 8);
    current->calls << QStringLiteral("Reset(%1,%2,%3,%4,%5,%6,%7)")
                          .arg(QString::number(reinterpret_cast<quintptr>(owner), 16))
                          .arg(channels)
                          .arg(rate)
                          .arg(bits)
                          .arg(Number(bufferSeconds))
                          .arg(flag)
                          .arg(QString::number(reinterpret_cast<quintptr>(pointer), 16));
    return 1;
}
int32_t Release() {
    return 1;
}
int32_t TuneRelease() {
    current->calls << QStringLiteral("Tune_Release");
    return 1;
}
int32_t TuneLoad(void* module, const char* type, const char* name) {
    // The name is recorded only when both module and type are null. No file is opened, so any path
    // loads.
    current->calls << (module || type
                           ? QStringLiteral("Tune_Load(resource)")
                           : QStringLiteral("Tune_Load(%1)").arg(QString::fromUtf8(name)));
    return 1;
}
int32_t TuneRead(const void*, int32_t) {
    return 0;
}
int32_t TuneStart(int32_t position, int32_t fadeInMs, float third) {
    current->calls
        << QStringLiteral("Tune_Start(%1,%2,%3)").arg(position).arg(fadeInMs).arg(Number(third));
    return 1;
}
int32_t TuneStop() {
    return 1;
}
int32_t Vomit(void* buffer, int32_t frames) {
    current->calls << QStringLiteral("Vomit(%1)").arg(frames);
    auto* bytes = static_cast<char*>(buffer);
    // Widened before multiplying, so a large frame count cannot overflow 32 bits.
    const int64_t size = int64_t{frames} * current->bytesPerFrame;
    // bytesDone carries over between calls: after a first chunk of 22050 four-byte frames, the
    // next starts at offset 88200, whose byte is 88200 mod 251 = 99.
    for (int64_t i = 0; i < size; ++i)
        bytes[i] = FakeLibrary::PatternByte(current->bytesDone++);
    // Counted before the hook runs, so the hook sees a total that includes this chunk.
    current->framesDone += frames;
    if (current->afterVomit)
        current->afterVomit(current->framesDone);
    return 1;
}
int32_t Fadeout(int32_t fadeMs) {
    current->calls << QStringLiteral("Fadeout(%1)@%2").arg(fadeMs).arg(current->framesDone);
    return 1;
}
int32_t SetVolume(float volume) {
    current->calls << QStringLiteral("SetVolume(%1)").arg(Number(volume));
    return 1;
}
int32_t SetLoop(int32_t loop) {
    current->calls << QStringLiteral("SetLoop(%1)").arg(loop);
    return 1;
}
const char* GetLastError() {
    return "";
}
// Writes through all four pointers unconditionally, so each must be valid.
int32_t GetInformation(int32_t* beats, float* tempo, int32_t* beatClock, int32_t* measures) {
    current->calls << QStringLiteral("GetInformation");
    *beats = current->beatCount;
    *tempo = current->tempo;
    *beatClock = current->beatClock;
    *measures = current->measures;
    return 1;
}
int32_t GetQuality(int32_t*, int32_t*, int32_t*, int32_t*) {
    return 0;
}
const char* GetName() {
    current->calls << QStringLiteral("GetName");
    // The pointer leads into the fake's own array and holds only until name is changed or the fake
    // is destroyed.
    return current->name.constData();
}
const char* GetComment() {
    return "";
}
int32_t GetRepeatMeas() {
    current->calls << QStringLiteral("GetRepeatMeas");
    return current->repeatMeas;
}
int32_t GetPlayMeas() {
    current->calls << QStringLiteral("GetPlayMeas");
    return current->playMeas;
}
int32_t IsStreaming() {
    return 0;
}

} // namespace

FakeLibrary::FakeLibrary() {
    current = this;
}

FakeLibrary::~FakeLibrary() {
    current = nullptr;
}

// Keeps the order in which the calls were made, whatever the order of the prefixes.
QStringList FakeLibrary::callsStartingWith(const QStringList& prefixes) const {
    QStringList found;
    for (const QString& call : calls)
        for (const QString& prefix : prefixes)
            if (call.startsWith(prefix)) {
                found << call;
                // A call that matches two prefixes, such as "Tune_" and "Tune_Start", is listed
                // once.
                break;
            }
    return found;
}

void FakeLibrary::Bind(TPxtoneInterface& binding) {
    binding.pxtone_Ready = Ready;
    binding.pxtone_Reset = Reset;
    binding.pxtone_Release = Release;
    binding.pxtone_Tune_Release = TuneRelease;
    binding.pxtone_Tune_Load = TuneLoad;
    binding.pxtone_Tune_Read = TuneRead;
    // The field is an untyped pointer, so the compiler does not check this signature; it has to
    // fit the start call that VersionNumber below selects.
    binding.pxtone_Tune_Start = reinterpret_cast<void*>(&TuneStart);
    binding.pxtone_Tune_Stop = TuneStop;
    binding.pxtone_Tune_Vomit = Vomit;
    binding.pxtone_Tune_Fadeout = Fadeout;
    binding.pxtone_Tune_SetVolume = SetVolume;
    binding.pxtone_Tune_SetLoop = SetLoop;
    binding.pxtone_GetLastError = GetLastError;
    binding.pxtone_Tune_GetInformation = GetInformation;
    binding.pxtone_GetQuality = GetQuality;
    binding.pxtone_Tune_GetName = GetName;
    binding.pxtone_Tune_GetComment = GetComment;
    binding.pxtone_Tune_GetRepeatMeas = GetRepeatMeas;
    binding.pxtone_Tune_GetPlayMeas = GetPlayMeas;
    binding.pxtone_Tune_IsStreaming = IsStreaming;
    binding.VersionNumber = 918;
}
