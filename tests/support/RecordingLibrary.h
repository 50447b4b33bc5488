// The recording library: a test stand-in for the synthesizer library, built
// from tests/synth/RecordingLibrary.c into bin/testlibs/<name>.dll:
//
//   recording                 version note 0.9.1.8, three-parameter Tune_Start
//   recording_0_9_0_5         version note 0.9.0.5, two-parameter Tune_Start
//   recording_1_0_0_0         version note 1.0.0.0
//   recording_0_9_12_0        version note 0.9.12.0
//   recording_no_note         no version note, two-parameter Tune_Start
//   recording_malformed_note  a version note with a 4-byte description
//   recording_no_quality      0.9.1.8 without pxtone_GetQuality (19 of 20 names)
//   recording_hanging_load    0.9.1.8 whose pxtone_Tune_Load creates the
//                             file "<tune path>.hanging", then never returns
//   recording_hanging_render  0.9.1.8 whose pxtone_Tune_Vomit, after the
//                             first one since a Tune_Start, blocks every
//                             signal, creates "<tune path>.hanging" for the
//                             tune loaded last, then never returns
//   recording_troubled_render 0.9.1.8 that hangs as recording_hanging_render
//                             does for a tune whose file name holds "hang",
//                             ends the process with SIGSEGV in the first
//                             Vomit of one whose name holds "crash", and
//                             renders any other as ever
//   recording_crashing_constructor
//                             0.9.1.8 whose constructor raises SIGSEGV as it
//                             is loaded
//   recording_clocked_loop    0.9.1.8 whose Vomit loops the tune's time line,
//                             measures placed at floor(clock x frames per
//                             clock) in single precision (see below)
//   recording_vector_state    0.9.1.8 whose Vomit logs a third argument, 1
//                             when it was called with the upper halves of
//                             the AVX registers in use, 0 when not, -1 where
//                             the processor cannot tell, and returns with
//                             them in use
//
// Each of the 20 entry points appends one line to a log:
//   pxtone_Ready(0x5581a0,2,44100,16,0.1,-1,0x0)
//   pxtone_Tune_Load(0x0,null,"/tmp/a.ptcop")
//   pxtone_Tune_Start(0,500,100.0)       (two-parameter builds: (0,500))
//   pxtone_Tune_Vomit(ptr,4410)
// Integers in decimal; floats as the shortest text that reads back as the same
// float, always with a point; handles (owner window, module, Ready's last
// value) in hexadecimal, null as 0x0; buffers and out-parameters as ptr or
// null; strings in double quotes, null as null.
//
// Answers: GetInformation, GetPlayMeas, GetRepeatMeas and GetName answer from
// the tune set with setTune (by default 4 beats, 120.0, 480 clocks, 4
// measures, play 4, repeat 0, name ""); IsStreaming answers the value set with
// setStreaming (0 by default); every other call answers 1, the texts "".
// Vomit writes, per frame, its running index since the last Tune_Start into
// every channel's sample: the low 8 bits as an unsigned byte for 8 bits per
// sample, the low 16 bits as a little-endian word otherwise; the format is the
// one of the last Ready or Reset (1 channel, else 2). recording_clocked_loop
// writes a hash of the frame's place in the tune instead (the high 8 or 16
// bits of place x 2654435761), and after the last measure goes back to the
// repeat measure, as an endless play does.
//
// A copy of a library file is a separate instance with a log of its own:
// open the very file that the code under test loads. Opening it holds a
// reference, so the log stays readable after the code under test unloads it.
#pragma once

#include <QCoreApplication>
#include <QFile>
#include <QString>
#include <QStringList>
#include <cstdint>
#include <dlfcn.h>

// The file of a test library built into bin/testlibs, by name.
inline QString TestLibraryPath(const QString& name) {
    return QCoreApplication::applicationDirPath() + QStringLiteral("/testlibs/") + name +
           QStringLiteral(".dll");
}

// Copies the test library `name` into `folder` as `fileName`; the copy's path,
// or an empty string when the copy failed.
inline QString CopyTestLibrary(const QString& name, const QString& folder,
                               const QString& fileName = QStringLiteral("pxtone.dll")) {
    const QString target = folder + QLatin1Char('/') + fileName;
    return QFile::copy(TestLibraryPath(name), target) ? target : QString();
}

// A handle in the log's notation.
inline QString RecordedHandle(const void* pointer) {
    return QStringLiteral("0x") + QString::number(reinterpret_cast<quintptr>(pointer), 16);
}

struct RecordedTune {
    int32_t beats = 4;
    float tempo = 120.0f;
    int32_t beatClock = 480;
    int32_t measures = 4;
    int32_t playMeas = 4;
    int32_t repeatMeas = 0;
    QByteArray name; // in the locale's encoding, as the library hands it out
};

class RecordingLibrary {
public:
    // Opens the library file at `path` (see isLoaded).
    explicit RecordingLibrary(const QString& path)
        : Handle(dlopen(QFile::encodeName(path).constData(), RTLD_NOW | RTLD_LOCAL)) {
        if (Handle) {
            Log = reinterpret_cast<LogFunction>(dlsym(Handle, "recording_log"));
            Clear = reinterpret_cast<ClearFunction>(dlsym(Handle, "recording_clear"));
            SetTune = reinterpret_cast<SetTuneFunction>(dlsym(Handle, "recording_set_tune"));
            SetStreaming =
                reinterpret_cast<SetStreamingFunction>(dlsym(Handle, "recording_set_streaming"));
        }
    }
    ~RecordingLibrary() {
        if (Handle)
            dlclose(Handle);
    }
    RecordingLibrary(const RecordingLibrary&) = delete;
    RecordingLibrary& operator=(const RecordingLibrary&) = delete;

    // True when the file loaded and exports the recording functions.
    bool isLoaded() const { return Log && Clear && SetTune && SetStreaming; }

    // The calls so far, one line each, oldest first.
    QStringList log() const {
        return QString::fromUtf8(Log()).split(QLatin1Char('\n'), Qt::SkipEmptyParts);
    }
    // The calls whose name begins with `prefix`, e.g. "pxtone_Ready(".
    QStringList calls(const QString& prefix) const {
        QStringList matching;
        for (const QString& line : log())
            if (line.startsWith(prefix))
                matching << line;
        return matching;
    }
    void clear() { Clear(); }
    void setTune(const RecordedTune& tune) {
        SetTune(tune.beats, tune.tempo, tune.beatClock, tune.measures, tune.playMeas,
                tune.repeatMeas, tune.name.constData());
    }
    void setStreaming(bool streaming) { SetStreaming(streaming ? 1 : 0); }

private:
    using LogFunction = const char* (*)();
    using ClearFunction = void (*)();
    using SetTuneFunction = void (*)(int32_t, float, int32_t, int32_t, int32_t, int32_t,
                                     const char*);
    using SetStreamingFunction = void (*)(int32_t);

    void* Handle;
    LogFunction Log = nullptr;
    ClearFunction Clear = nullptr;
    SetTuneFunction SetTune = nullptr;
    SetStreamingFunction SetStreaming = nullptr;
};
