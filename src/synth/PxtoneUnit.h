// The binding of the synthesizer library: loads it by path, resolves its 20
// entry points by name, keeps the output configuration passed to Ready and
// Reset, reads the library's file version, and tears it down again.
#pragma once

#include <QByteArray>
#include <QString>
#include <cstdint>

#include "synth/PxtoneApi.h"

// Where a library is loaded first: in a child process, so that one that
// crashes or hangs as it loads cannot take this process down, or at once in
// this process, for a process that is itself the one to go (a batch's
// worker, whose batch tried the load already).
enum class FirstLoad { InChild, Here };

// What became of the load, with the values the status has always had.
enum class LoadStatus : uint8_t {
    Ready = 0,             // loaded, every entry point found
    NotLoaded = 1,         // the file failed to load (or was never found)
    MissingEntryPoint = 2, // loaded, but an entry point is missing
};

// The seven configuration values that Ready and Reset pass on, in the order
// of their arguments. All zero until a library has loaded.
struct PxtoneOutput {
    void* OwnerWindow = nullptr;
    int32_t ChannelCount = 0;
    int32_t SampleRate = 0;
    int32_t BitsPerSample = 0;
    float BufferSeconds = 0.0f;
    int32_t ExtraFlag = 0;
    void* ExtraPointer = nullptr;
};

class TPxtoneInterface {
public:
    // Never fails: the outcome is in LoadStatus. `libraryPath` is a path with
    // a "/" in it, or a bare file name, which is looked for in `programFolder`
    // first (empty: the application's folder) and then by dlopen's own search.
    // Loaded in a child process first, a library that crashes or hangs there
    // is NotLoaded and never loaded here.
    // `ownerWindow` is handed to the library as the first configuration value.
    TPxtoneInterface(void* ownerWindow, const QString& libraryPath,
                     const QString& programFolder = QString(),
                     FirstLoad firstLoad = FirstLoad::InChild);
    ~TPxtoneInterface();
    TPxtoneInterface(const TPxtoneInterface&) = delete;
    TPxtoneInterface& operator=(const TPxtoneInterface&) = delete;

    ::LoadStatus GetLoadStatus() const { return LoadStatus; }
    // Reads the file version of the loaded file (of LibraryPath when nothing
    // loaded) into VersionNumber: unchanged without a version note, all bits
    // set for a malformed one.
    void ReadVersion();
    uint32_t GetVersion() const { return VersionNumber; }
    // Starts the loaded tune, with the third argument 100.0 from version 918 on.
    int32_t TuneStart(int32_t position, int32_t fadeInMs);
    // pxtone_Ready and pxtone_Reset with the configuration values.
    int32_t Ready();
    int32_t Reset();

    // The configuration values that the next Ready or Reset passes on: the
    // library's defaults once it has loaded, then what the caller sets.
    const PxtoneOutput& GetOutput() const { return Output; }
    void SetOutput(const PxtoneOutput& output) { Output = output; }

    pxtone_Ready_t pxtone_Ready = nullptr;
    pxtone_Reset_t pxtone_Reset = nullptr;
    pxtone_Release_t pxtone_Release = nullptr;
    pxtone_Tune_Release_t pxtone_Tune_Release = nullptr;
    pxtone_Tune_Load_t pxtone_Tune_Load = nullptr;
    pxtone_Tune_Read_t pxtone_Tune_Read = nullptr;
    void* pxtone_Tune_Start = nullptr; // called through TuneStart
    pxtone_Tune_Stop_t pxtone_Tune_Stop = nullptr;
    pxtone_Tune_Vomit_t pxtone_Tune_Vomit = nullptr;
    pxtone_Tune_Fadeout_t pxtone_Tune_Fadeout = nullptr;
    pxtone_Tune_SetVolume_t pxtone_Tune_SetVolume = nullptr;
    pxtone_Tune_SetLoop_t pxtone_Tune_SetLoop = nullptr;
    pxtone_GetLastError_t pxtone_GetLastError = nullptr;
    pxtone_Tune_GetInformation_t pxtone_Tune_GetInformation = nullptr;
    pxtone_GetQuality_t pxtone_GetQuality = nullptr;
    pxtone_Tune_GetName_t pxtone_Tune_GetName = nullptr;
    pxtone_Tune_GetComment_t pxtone_Tune_GetComment = nullptr;
    pxtone_Tune_GetRepeatMeas_t pxtone_Tune_GetRepeatMeas = nullptr;
    pxtone_Tune_GetPlayMeas_t pxtone_Tune_GetPlayMeas = nullptr;
    pxtone_Tune_IsStreaming_t pxtone_Tune_IsStreaming = nullptr;

    void* LibraryHandle = nullptr;
    ::LoadStatus LoadStatus = ::LoadStatus::NotLoaded;
    uint32_t VersionNumber = 0;
    QString LibraryPath;
    // The file that was loaded, or that a load was tried from; empty when a
    // bare name was found nowhere. ReadVersion reads it (through the
    // descriptor that passed the check, when there is one).
    QString FilePath;
    // Why a library file that passed the check did not load (status 1): the
    // loader's words, or what became of the load tried in a child process;
    // empty when there is nothing more to say than the status.
    QString LoadFailure;

private:
    // The steps of a load, in order; each returns false when the load ends
    // there. The file that `libraryPath` names: a path as it is, a bare name
    // in `programFolder` or on the loader's search path, or left to dlopen's
    // own search (`searched`).
    QString Locate(const QString& libraryPath, const QString& programFolder, bool& searched) const;
    // Checks the file and keeps the descriptor the loader will load it by.
    bool Check(const QString& loadPath);
    // Loads the file in a child process first.
    bool Probe();
    // Loads it here and resolves the entry points: MissingEntryPoint when
    // one is not there.
    bool LoadHere(bool searched);
    bool Resolve();

    PxtoneOutput Output;
    // The descriptor of the checked file that the loader loaded, by the name
    // LoadName; -1 for a library found by dlopen's own search.
    int LoadFd = -1;
    QByteArray LoadName;
};
