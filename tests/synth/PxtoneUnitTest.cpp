// The library binding against the recording test libraries: load status,
// configuration, version numbers and the start call they choose, teardown,
// and where a bare file name is looked for.
#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>
#include <algorithm>
#include <dlfcn.h>
#include <vector>

#include "support/QtPrinters.h"
#include "support/RecordingLibrary.h"
#include "synth/PxtoneUnit.h"

namespace {

int kOwner; // any address stands for the owner window

void ExpectConfiguration(const TPxtoneInterface& binding) {
    EXPECT_EQ(binding.GetOutput().OwnerWindow, &kOwner);
    EXPECT_EQ(binding.GetOutput().ChannelCount, 2);
    EXPECT_EQ(binding.GetOutput().SampleRate, 44100);
    EXPECT_EQ(binding.GetOutput().BitsPerSample, 16);
    EXPECT_EQ(binding.GetOutput().BufferSeconds, 0.1f);
    EXPECT_EQ(binding.GetOutput().ExtraFlag, -1);
    EXPECT_EQ(binding.GetOutput().ExtraPointer, nullptr);
}

// The 20 entry points in the order the binding resolves them.
std::vector<const void*> EntryPoints(const TPxtoneInterface& b) {
    return {reinterpret_cast<const void*>(b.pxtone_Ready),
            reinterpret_cast<const void*>(b.pxtone_Reset),
            reinterpret_cast<const void*>(b.pxtone_Release),
            reinterpret_cast<const void*>(b.pxtone_Tune_Release),
            reinterpret_cast<const void*>(b.pxtone_Tune_Load),
            reinterpret_cast<const void*>(b.pxtone_Tune_Read),
            b.pxtone_Tune_Start,
            reinterpret_cast<const void*>(b.pxtone_Tune_Stop),
            reinterpret_cast<const void*>(b.pxtone_Tune_Vomit),
            reinterpret_cast<const void*>(b.pxtone_Tune_Fadeout),
            reinterpret_cast<const void*>(b.pxtone_Tune_SetVolume),
            reinterpret_cast<const void*>(b.pxtone_Tune_SetLoop),
            reinterpret_cast<const void*>(b.pxtone_GetLastError),
            reinterpret_cast<const void*>(b.pxtone_Tune_GetInformation),
            reinterpret_cast<const void*>(b.pxtone_GetQuality),
            reinterpret_cast<const void*>(b.pxtone_Tune_GetName),
            reinterpret_cast<const void*>(b.pxtone_Tune_GetComment),
            reinterpret_cast<const void*>(b.pxtone_Tune_GetRepeatMeas),
            reinterpret_cast<const void*>(b.pxtone_Tune_GetPlayMeas),
            reinterpret_cast<const void*>(b.pxtone_Tune_IsStreaming)};
}

// Whether the library file at `path` is still loaded in the process.
bool StillLoaded(const QString& path) {
    void* handle = dlopen(QFile::encodeName(path).constData(), RTLD_NOW | RTLD_NOLOAD);
    if (handle)
        dlclose(handle);
    return handle != nullptr;
}

// Every library is used through a copy of its own in a fresh folder, so that
// each test starts with an empty log and can tell whether it was unloaded.
class PxtoneUnitTest : public ::testing::Test {
protected:
    void SetUp() override { ASSERT_TRUE(Folder.isValid()); }

    QString Copy(const QString& name, const QString& fileName = QStringLiteral("pxtone.dll")) {
        const QString path = CopyTestLibrary(name, Folder.path(), fileName);
        EXPECT_FALSE(path.isEmpty()) << name.toStdString();
        return path;
    }

    QTemporaryDir Folder;
};

// Every recording library exports functions of its own besides the 20: extra
// exports do not disturb the binding.
TEST_F(PxtoneUnitTest, VersionNoteChoosesTheNumberAndTheStartCall) {
    const struct {
        const char* library;
        uint32_t version;
        const char* start;
    } cases[] = {
        {"recording", 918, "pxtone_Tune_Start(0,500,100.0)"},
        {"recording_0_9_0_5", 905, "pxtone_Tune_Start(0,500)"},
        {"recording_1_0_0_0", 1000, "pxtone_Tune_Start(0,500,100.0)"},
        {"recording_0_9_12_0", 1020, "pxtone_Tune_Start(0,500,100.0)"},
        {"recording_no_note", 0, "pxtone_Tune_Start(0,500)"},
        {"recording_malformed_note", 4294967295u, "pxtone_Tune_Start(0,500,100.0)"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.library);
        const QString path = Copy(QString::fromLatin1(c.library), QString::fromLatin1(c.library));
        RecordingLibrary recording(path);
        ASSERT_TRUE(recording.isLoaded());

        TPxtoneInterface binding(&kOwner, path);
        EXPECT_EQ(binding.GetLoadStatus(), LoadStatus::Ready);
        EXPECT_EQ(binding.LibraryPath, path);
        EXPECT_EQ(binding.GetVersion(), 0u) << "before ReadVersion";
        binding.ReadVersion();
        EXPECT_EQ(binding.GetVersion(), c.version);
        ExpectConfiguration(binding);

        binding.TuneStart(0, 500);
        EXPECT_EQ(recording.log(), QStringList{QString::fromLatin1(c.start)});
    }
}

TEST_F(PxtoneUnitTest, OneMissingNameGivesStatus2AndTheOthersStayBound) {
    const QString path = Copy(QStringLiteral("recording_no_quality"));
    TPxtoneInterface binding(&kOwner, path);

    EXPECT_EQ(binding.GetLoadStatus(), LoadStatus::MissingEntryPoint);
    EXPECT_EQ(binding.pxtone_GetQuality, nullptr);
    const std::vector<const void*> points = EntryPoints(binding);
    EXPECT_EQ(std::count(points.begin(), points.end(), nullptr), 1);
    ExpectConfiguration(binding);
}

TEST_F(PxtoneUnitTest, UnloadableFilesGiveStatus1AndAnUntouchedBinding) {
    const QString text = Folder.filePath(QStringLiteral("text.dll"));
    QFile file(text);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.write("not a library\n");
    file.close();
    const QString folderNamedLikeALibrary = Folder.filePath(QStringLiteral("folder.dll"));
    ASSERT_TRUE(QDir().mkpath(folderNamedLikeALibrary));

    const struct {
        const char* name;
        QString path;
    } cases[] = {
        {"missing file", Folder.filePath(QStringLiteral("missing.dll"))},
        {"folder", folderNamedLikeALibrary},
        {"text file", text},
        {"bare name found nowhere", QStringLiteral("puchiporo_no_such_library.dll")},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        TPxtoneInterface binding(&kOwner, c.path, Folder.path());
        EXPECT_EQ(binding.GetLoadStatus(), LoadStatus::NotLoaded);
        EXPECT_EQ(binding.LibraryHandle, nullptr);
        const std::vector<const void*> points = EntryPoints(binding);
        EXPECT_EQ(std::count(points.begin(), points.end(), nullptr), 20);
        EXPECT_EQ(binding.GetOutput().OwnerWindow, nullptr);
        EXPECT_EQ(binding.GetOutput().ChannelCount, 0);
        EXPECT_EQ(binding.GetOutput().SampleRate, 0);
        EXPECT_EQ(binding.GetOutput().BitsPerSample, 0);
        EXPECT_EQ(binding.GetOutput().BufferSeconds, 0.0f);
        EXPECT_EQ(binding.GetOutput().ExtraFlag, 0);
        binding.ReadVersion();
        EXPECT_EQ(binding.GetVersion(), 0u);
    }
}

// The loader runs a library's constructor: one that crashes does so in a
// child process that tried the load first, and this one lives on.
TEST_F(PxtoneUnitTest, ConstructorThatCrashesGivesStatus1WithTheReason) {
    TPxtoneInterface binding(&kOwner, Copy(QStringLiteral("recording_crashing_constructor")));
    EXPECT_EQ(binding.GetLoadStatus(), LoadStatus::NotLoaded);
    EXPECT_EQ(binding.LibraryHandle, nullptr);
    EXPECT_EQ(binding.LoadFailure, QStringLiteral("読み込みの途中で異常終了しました（SIGSEGV）。"));
}

// Each binding loads the file it checked, through its descriptor, even when
// an earlier one's file is still loaded (here by a handle of the test's).
TEST_F(PxtoneUnitTest, EachBindingLoadsTheFileItChecked) {
    const QString first = Copy(QStringLiteral("recording"), QStringLiteral("first.dll"));
    const QString second = Copy(QStringLiteral("recording"), QStringLiteral("second.dll"));
    RecordingLibrary firstLog(first);
    RecordingLibrary secondLog(second);
    for (int i = 0; i < 3; ++i) {
        TPxtoneInterface binding(&kOwner, first);
        ASSERT_EQ(binding.GetLoadStatus(), LoadStatus::Ready);
    }
    firstLog.clear();
    TPxtoneInterface binding(&kOwner, second);
    ASSERT_EQ(binding.GetLoadStatus(), LoadStatus::Ready);
    binding.ReadVersion();
    binding.TuneStart(0, 0);
    EXPECT_EQ(firstLog.log(), QStringList());
    EXPECT_EQ(secondLog.log().last(), QStringLiteral("pxtone_Tune_Start(0,0,100.0)"));
}

TEST_F(PxtoneUnitTest, TeardownStopsOnlyWhileStreamingThenReleasesAndUnloads) {
    const struct {
        bool streaming;
        QStringList calls;
    } cases[] = {
        {false, {"pxtone_Tune_IsStreaming()", "pxtone_Tune_Release()", "pxtone_Release()"}},
        {true,
         {"pxtone_Tune_IsStreaming()", "pxtone_Tune_Stop()", "pxtone_Tune_Release()",
          "pxtone_Release()"}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.streaming ? "streaming" : "not streaming");
        const QString path = Copy(QStringLiteral("recording"),
                                  c.streaming ? QStringLiteral("a.dll") : QStringLiteral("b.dll"));
        {
            RecordingLibrary recording(path);
            {
                TPxtoneInterface binding(&kOwner, path);
                ASSERT_EQ(binding.GetLoadStatus(), LoadStatus::Ready);
                recording.setStreaming(c.streaming);
            }
            EXPECT_EQ(recording.log(), c.calls);
        }
        EXPECT_FALSE(StillLoaded(path));
    }
}

TEST_F(PxtoneUnitTest, Status1CallsNothingAndUnloadsNothingAtTeardown) {
    const QString path = Copy(QStringLiteral("recording"));
    RecordingLibrary recording(path);
    void* handle = nullptr;
    {
        TPxtoneInterface binding(&kOwner, path);
        ASSERT_EQ(binding.GetLoadStatus(), LoadStatus::Ready);
        handle = binding.LibraryHandle;
        binding.LoadStatus = LoadStatus::NotLoaded;
    }
    EXPECT_TRUE(recording.log().isEmpty());
    dlclose(handle); // the reference that the binding left alone
}

TEST_F(PxtoneUnitTest, BareNameIsLookedForInTheProgramFolderFirst) {
    // The program folder holds a recording library under the name of the
    // system's C library: the binding must take the program folder's file.
    const QString beside = Copy(QStringLiteral("recording"), QStringLiteral("libc.so.6"));
    RecordingLibrary recording(beside);
    TPxtoneInterface binding(&kOwner, QStringLiteral("libc.so.6"), Folder.path());

    EXPECT_EQ(binding.GetLoadStatus(), LoadStatus::Ready);
    EXPECT_EQ(binding.LibraryPath, QStringLiteral("libc.so.6"));
    binding.ReadVersion();
    EXPECT_EQ(binding.GetVersion(), 918u);
    binding.TuneStart(0, 0);
    EXPECT_EQ(recording.log(), QStringList{QStringLiteral("pxtone_Tune_Start(0,0,100.0)")});
}

TEST_F(PxtoneUnitTest, BareNameMissingBesideTheProgramGoesToTheLoadersSearch) {
    // The system's C library lacks all 20 names: status 2; teardown has
    // nothing to call and still unloads it.
    TPxtoneInterface binding(&kOwner, QStringLiteral("libc.so.6"), Folder.path());
    EXPECT_EQ(binding.GetLoadStatus(), LoadStatus::MissingEntryPoint);
    const std::vector<const void*> points = EntryPoints(binding);
    EXPECT_EQ(std::count(points.begin(), points.end(), nullptr), 20);
    EXPECT_TRUE(QFileInfo(binding.FilePath).isAbsolute()) << binding.FilePath.toStdString();
    binding.ReadVersion();
    EXPECT_EQ(binding.GetVersion(), 0u);
}

} // namespace
