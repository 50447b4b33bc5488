// Where the settings file and the conversion log live: beside a program whose
// folder can be written, in the user's XDG folders otherwise, and the folders
// made by the first write.
#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>
#include <memory>
#include <unistd.h>

#include "common/ProgramFiles.h"
#include "common/TextLines.h"
#include "settings/Settings.h"
#include "support/QtPrinters.h"
#include "support/ReadOnlyFolder.h"

namespace {

// The environment holds the listed variables and no others: a default-constructed
// QProcessEnvironment is empty, so the HOME and XDG values of the machine running the tests can't
// reach a case. A name left out is unset, while a name given "" is present with an empty value;
// the cases below tell the two apart.
QProcessEnvironment Environment(std::initializer_list<std::pair<const char*, const char*>> vars) {
    QProcessEnvironment environment;
    for (const auto& [name, value] : vars)
        environment.insert(QString::fromLatin1(name), QString::fromUtf8(value));
    return environment;
}

TEST(ProgramFileLocations, AWritableProgramFolderKeepsBothFilesBesideTheProgram) {
    QTemporaryDir folder;
    ASSERT_TRUE(folder.isValid());
    // The XDG variables are set to usable absolute paths here, so a wrong choice of the XDG
    // folders would show in both results.
    const QProcessEnvironment xdg = Environment(
        {{"HOME", "/home/u"}, {"XDG_CONFIG_HOME", "/cfg"}, {"XDG_STATE_HOME", "/state"}});
    for (const char* name : {"puchiporo", "puchiporo.bin", "ぷちぽろ"}) {
        SCOPED_TRACE(name);
        const QString program = folder.filePath(QString::fromUtf8(name));
        const ProgramFiles files = ProgramFileLocations(program, xdg);
        // completeBaseName drops only what follows the last dot: "puchiporo.bin" gives
        // "puchiporo", hence puchiporo.ini and puchiporo.log, and a name without a dot stays
        // whole. No program file is created; the folder alone has to exist.
        const QString base = folder.filePath(QFileInfo(program).completeBaseName());
        EXPECT_EQ(files.settingsPath, base + ".ini");
        EXPECT_EQ(files.logPath, base + ".log");
    }
}

// Root may write into the installed folder, and must still not keep files there.
TEST(ProgramFileLocations, TheInstalledFolderUsesTheXdgFoldersThoughItIsWritable) {
    QTemporaryDir folder;
    ASSERT_TRUE(folder.isValid());
    const QString installed = folder.filePath(QStringLiteral("usr/lib/puchiporo"));
    const QString copy = folder.filePath(QStringLiteral("copy"));
    const QString link = folder.filePath(QStringLiteral("lib"));
    ASSERT_TRUE(QDir().mkpath(installed));
    ASSERT_TRUE(QDir().mkpath(copy));
    // The link "lib" points to "usr/lib", so "lib/puchiporo" and "usr/lib/puchiporo" are one
    // folder under two spellings. Comparing the path texts alone would miss that.
    ASSERT_TRUE(QFile::link(folder.filePath(QStringLiteral("usr/lib")), link));
    const QProcessEnvironment xdg = Environment(
        {{"HOME", "/home/u"}, {"XDG_CONFIG_HOME", "/cfg"}, {"XDG_STATE_HOME", "/state"}});
    const QString xdgSettings = QStringLiteral("/cfg/puchiporo/puchiporo.ini");

    // Both folders are writable, so only the match with the installed folder can send the settings
    // to /cfg. The last case is the counterpart: a writable folder that doesn't match keeps its
    // file beside the program.
    const struct {
        const char* what;
        QString programFolder;
        QString installedFolder;
        QString settings;
    } cases[] = {
        {"the installed folder", installed, installed, xdgSettings},
        {"the installed folder written with a trailing slash", installed, installed + u'/',
         xdgSettings},
        {"the installed folder reached through a link", link + QStringLiteral("/puchiporo"),
         installed, xdgSettings},
        {"the installed folder named through a link", installed,
         link + QStringLiteral("/puchiporo"), xdgSettings},
        {"a copy beside the installed folder", copy, installed,
         copy + QStringLiteral("/puchiporo.ini")},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        const ProgramFiles files = ProgramFileLocations(
            c.programFolder + QStringLiteral("/puchiporo"), xdg, c.installedFolder);
        EXPECT_EQ(files.settingsPath, c.settings);
    }
}

TEST(ProgramFileLocations, AnyOtherProgramFolderUsesTheXdgFolders) {
    ReadOnlyFolder readOnly;
    // Without a folder that refuses writes, the read-only cases would get paths beside the program
    // and fail for a reason that has nothing to do with the code under test.
    if (!readOnly.ready())
        GTEST_SKIP() << "no read-only folder can be made here";
    QTemporaryDir writable;
    ASSERT_TRUE(writable.isValid());
    // The nearest existing parent is writable, yet a program folder that doesn't exist must still
    // lead to the XDG folders.
    const QString missing = writable.filePath(QStringLiteral("no/such/folder"));

    struct Case {
        const char* what;
        QString programFolder;
        QProcessEnvironment environment;
        QString settings;
        QString log;
    };
    // Each variable is resolved by itself: the last case sets only XDG_CONFIG_HOME, so the
    // settings go to /cfg while the log falls back to .local/state under HOME. In the first case
    // the trailing slash of "/var/state/" must not be doubled in the path.
    const Case cases[] = {
        {"XDG variables set", readOnly.path(),
         Environment(
             {{"HOME", "/home/u"}, {"XDG_CONFIG_HOME", "/cfg"}, {"XDG_STATE_HOME", "/var/state/"}}),
         "/cfg/puchiporo/puchiporo.ini", "/var/state/puchiporo/puchiporo.log"},
        {"XDG variables unset", readOnly.path(), Environment({{"HOME", "/home/u"}}),
         "/home/u/.config/puchiporo/puchiporo.ini", "/home/u/.local/state/puchiporo/puchiporo.log"},
        {"XDG variables empty", readOnly.path(),
         Environment({{"HOME", "/home/u"}, {"XDG_CONFIG_HOME", ""}, {"XDG_STATE_HOME", ""}}),
         "/home/u/.config/puchiporo/puchiporo.ini", "/home/u/.local/state/puchiporo/puchiporo.log"},
        {"relative XDG variables are ignored", readOnly.path(),
         Environment(
             {{"HOME", "/home/u"}, {"XDG_CONFIG_HOME", "cfg"}, {"XDG_STATE_HOME", "./state"}}),
         "/home/u/.config/puchiporo/puchiporo.ini", "/home/u/.local/state/puchiporo/puchiporo.log"},
        {"a program folder that is gone", missing,
         Environment({{"HOME", "/home/u"}, {"XDG_CONFIG_HOME", "/cfg"}}),
         "/cfg/puchiporo/puchiporo.ini", "/home/u/.local/state/puchiporo/puchiporo.log"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        const ProgramFiles files =
            ProgramFileLocations(c.programFolder + QStringLiteral("/puchiporo"), c.environment);
        EXPECT_EQ(files.settingsPath, c.settings);
        EXPECT_EQ(files.logPath, c.log);
    }
}

TEST(ProgramFileLocations, TheFirstWriteMakesTheFolders) {
    QTemporaryDir home;
    ASSERT_TRUE(home.isValid());
    const QString settingsPath = home.filePath(QStringLiteral(".config/puchiporo/puchiporo.ini"));
    const QString logPath = home.filePath(QStringLiteral(".local/state/puchiporo/puchiporo.log"));

    TSettings settings(settingsPath);
    // This check has to come before SaveSection, which creates .config.
    EXPECT_FALSE(QFileInfo::exists(home.filePath(QStringLiteral(".config"))))
        << "reading makes no folder";
    QString error;
    ASSERT_TRUE(settings.SaveSection(0, error)) << error.toStdString();
    // A second object reads the file anew, so the section must have reached the disk and not just
    // the memory of the first object.
    EXPECT_TRUE(TSettings(settingsPath).HasSection(0));

    // SaveSection makes the settings folder itself; for the log, the folder is made by this
    // separate call ahead of the write.
    MakeFolderFor(logPath);
    ASSERT_TRUE(WriteCrLfLines(logPath, {QStringLiteral("line")}, error)) << error.toStdString();
    QFile log(logPath);
    // Opened without QIODevice::Text, so the line end is compared as the two bytes stored.
    ASSERT_TRUE(log.open(QIODevice::ReadOnly));
    EXPECT_EQ(log.readAll(), QByteArray("line\r\n"));
}

TEST(ProgramFileLocations, AFolderThatCannotBeMadeFailsTheWriteWithItsReason) {
    QTemporaryDir home;
    ASSERT_TRUE(home.isValid());
    // A file where the configuration folder should be.
    QFile blocker(home.filePath(QStringLiteral(".config")));
    // Opening for writing creates the file, empty. A plain file in the place of a folder blocks
    // the creation of anything below it even for root, which permission bits would not.
    ASSERT_TRUE(blocker.open(QIODevice::WriteOnly));
    blocker.close();

    TSettings settings(home.filePath(QStringLiteral(".config/puchiporo/puchiporo.ini")));
    QString error;
    EXPECT_FALSE(settings.SaveSection(0, error));
    EXPECT_FALSE(error.isEmpty());
}

} // namespace
