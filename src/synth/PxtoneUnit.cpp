#include "synth/PxtoneUnit.h"

#include <QCoreApplication>
#include <QFile>
#include <QFileInfo>
#include <algorithm>
#include <dlfcn.h>
#include <link.h>
#include <memory>
#include <unistd.h>

#include "synth/LibraryFile.h"
#include "synth/LibraryProbe.h"
#include "synth/VersionNoteReader.h"

namespace {

template <typename Pointer> bool ResolveEntry(void* library, const char* name, Pointer& field) {
    field = reinterpret_cast<Pointer>(dlsym(library, name));
    return field != nullptr;
}

// The path of a loaded library as the loader found it.
QString LoadedFilePath(void* library) {
    link_map* map = nullptr;
    if (dlinfo(library, RTLD_DI_LINKMAP, &map) != 0 || map == nullptr || map->l_name == nullptr)
        return QString();
    return QFile::decodeName(map->l_name);
}

// The first file named `name` in the folders that dlopen searches for a bare
// name from this program (LD_LIBRARY_PATH, run paths, the system's folders),
// so that it can be checked before it is loaded; empty when there is none.
// The loader's cache is left to dlopen: it lists only files that ldconfig
// took for libraries, named lib*.so*.
QString FindOnLoaderSearchPath(const QString& name) {
    void* self = dlopen(nullptr, RTLD_NOW);
    Dl_serinfo size;
    if (self == nullptr || dlinfo(self, RTLD_DI_SERINFOSIZE, &size) != 0) {
        if (self != nullptr)
            dlclose(self);
        return QString();
    }
    const auto storage = std::make_unique<std::max_align_t[]>(
        (size.dls_size + sizeof(std::max_align_t) - 1) / sizeof(std::max_align_t));
    auto* info = reinterpret_cast<Dl_serinfo*>(storage.get());
    QString found;
    if (dlinfo(self, RTLD_DI_SERINFOSIZE, info) == 0 && dlinfo(self, RTLD_DI_SERINFO, info) == 0) {
        for (unsigned i = 0; i < info->dls_cnt && found.isEmpty(); ++i) {
            const QString candidate =
                QFile::decodeName(info->dls_serpath[i].dls_name) + QLatin1Char('/') + name;
            if (QFileInfo::exists(candidate))
                found = candidate;
        }
    }
    dlclose(self);
    return found;
}

} // namespace

TPxtoneInterface::TPxtoneInterface(void* ownerWindow, const QString& libraryPath,
                                   const QString& programFolder, FirstLoad firstLoad)
    : LibraryPath(libraryPath) {
    if (libraryPath.isEmpty())
        return;
    bool searched = false;
    const QString loadPath = Locate(libraryPath, programFolder, searched);
    if (searched)
        LoadName = QFile::encodeName(loadPath);
    else if (!Check(loadPath))
        return;
    if (firstLoad == FirstLoad::InChild && !Probe())
        return;
    if (!LoadHere(searched))
        return;
    Output = {ownerWindow, 2, 44100, 16, 0.1f, -1, nullptr};
}

QString TPxtoneInterface::Locate(const QString& libraryPath, const QString& programFolder,
                                 bool& searched) const {
    searched = false;
    if (libraryPath.contains(QLatin1Char('/')))
        return libraryPath;
    const QString folder =
        programFolder.isEmpty() ? QCoreApplication::applicationDirPath() : programFolder;
    const QString beside = folder + QLatin1Char('/') + libraryPath;
    if (QFileInfo(beside).isFile())
        return beside;
    if (const QString found = FindOnLoaderSearchPath(libraryPath); !found.isEmpty())
        return found;
    searched = true;
    return libraryPath;
}

bool TPxtoneInterface::Check(const QString& loadPath) {
    FilePath = loadPath;
    // A file that the loader would crash or hang on counts as one that
    // failed to load.
    LoadFd = OpenLoadableLibrary(loadPath);
    if (LoadFd < 0)
        return false;
    LoadName = "/proc/self/fd/" + QByteArray::number(LoadFd);
    return true;
}

bool TPxtoneInterface::Probe() {
    const LoadTrial trial = TryLoadInChild(LoadName);
    if (!trial.survived)
        LoadFailure = trial.failure;
    return trial.survived;
}

bool TPxtoneInterface::LoadHere(bool searched) {
    LibraryHandle = dlopen(LoadName.constData(), RTLD_NOW | RTLD_LOCAL);
    if (LibraryHandle == nullptr) {
        // A bare name found nowhere needs no more words than the status.
        if (!searched)
            LoadFailure = QString::fromLocal8Bit(dlerror());
        return false;
    }
    if (searched)
        FilePath = LoadedFilePath(LibraryHandle);
    LoadStatus = Resolve() ? ::LoadStatus::Ready : ::LoadStatus::MissingEntryPoint;
    return true;
}

bool TPxtoneInterface::Resolve() {
#define PXTONE_RESOLVE(name) ResolveEntry(LibraryHandle, #name, name)
    const bool found[] = {
        PXTONE_RESOLVE(pxtone_Ready),
        PXTONE_RESOLVE(pxtone_Reset),
        PXTONE_RESOLVE(pxtone_Release),
        PXTONE_RESOLVE(pxtone_Tune_Release),
        PXTONE_RESOLVE(pxtone_Tune_Load),
        PXTONE_RESOLVE(pxtone_Tune_Read),
        PXTONE_RESOLVE(pxtone_Tune_Start),
        PXTONE_RESOLVE(pxtone_Tune_Stop),
        PXTONE_RESOLVE(pxtone_Tune_Vomit),
        PXTONE_RESOLVE(pxtone_Tune_Fadeout),
        PXTONE_RESOLVE(pxtone_Tune_SetVolume),
        PXTONE_RESOLVE(pxtone_Tune_SetLoop),
        PXTONE_RESOLVE(pxtone_GetLastError),
        PXTONE_RESOLVE(pxtone_Tune_GetInformation),
        PXTONE_RESOLVE(pxtone_GetQuality),
        PXTONE_RESOLVE(pxtone_Tune_GetName),
        PXTONE_RESOLVE(pxtone_Tune_GetComment),
        PXTONE_RESOLVE(pxtone_Tune_GetRepeatMeas),
        PXTONE_RESOLVE(pxtone_Tune_GetPlayMeas),
        PXTONE_RESOLVE(pxtone_Tune_IsStreaming),
    };
#undef PXTONE_RESOLVE
    return std::all_of(std::begin(found), std::end(found), [](bool f) { return f; });
}

// Stops, releases and unloads the library; entry points that were not found
// are skipped. A library that never loaded is left alone.
TPxtoneInterface::~TPxtoneInterface() {
    if (LoadStatus != ::LoadStatus::NotLoaded) {
        if (pxtone_Tune_IsStreaming && pxtone_Tune_IsStreaming() != 0 && pxtone_Tune_Stop)
            pxtone_Tune_Stop();
        if (pxtone_Tune_Release)
            pxtone_Tune_Release();
        if (pxtone_Release)
            pxtone_Release();
        dlclose(LibraryHandle);
    }
    if (LoadFd < 0)
        return;
    // The loader knows a library by the name it was loaded by, for as long as
    // the library stays loaded (another handle, or a library that cannot be
    // unloaded): its descriptor then stays open, so that its number, and the
    // name, never stand for another file.
    if (void* stillLoaded = dlopen(LoadName.constData(), RTLD_LAZY | RTLD_NOLOAD))
        dlclose(stillLoaded);
    else
        ::close(LoadFd);
}

void TPxtoneInterface::ReadVersion() {
    // The file that was checked, whatever is at its path now.
    const VersionNoteReading note =
        ReadVersionNoteFile(LoadFd >= 0 ? QFile::decodeName(LoadName) : FilePath);
    switch (note.kind) {
    case VersionNoteReading::Kind::Absent:
        break;
    case VersionNoteReading::Kind::Malformed:
        VersionNumber = UINT32_MAX;
        break;
    case VersionNoteReading::Kind::Present:
        VersionNumber = VersionNumberOf(note.words);
        break;
    }
}

// Libraries before 0.9.1.8 take two arguments; the value with all bits set (an
// unreadable version) counts as new.
int32_t TPxtoneInterface::TuneStart(int32_t position, int32_t fadeInMs) {
    if (VersionNumber >= 918u)
        return reinterpret_cast<pxtone_Tune_Start3_t>(pxtone_Tune_Start)(position, fadeInMs,
                                                                         100.0f);
    return reinterpret_cast<pxtone_Tune_Start2_t>(pxtone_Tune_Start)(position, fadeInMs);
}

int32_t TPxtoneInterface::Ready() {
    return pxtone_Ready(Output.OwnerWindow, Output.ChannelCount, Output.SampleRate,
                        Output.BitsPerSample, Output.BufferSeconds, Output.ExtraFlag,
                        Output.ExtraPointer);
}

int32_t TPxtoneInterface::Reset() {
    return pxtone_Reset(Output.OwnerWindow, Output.ChannelCount, Output.SampleRate,
                        Output.BitsPerSample, Output.BufferSeconds, Output.ExtraFlag,
                        Output.ExtraPointer);
}
