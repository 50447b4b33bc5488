#include "filelist/FileList.h"

#include <QAbstractItemModelTester>
#include <QDir>
#include <QFileInfo>
#include <gtest/gtest.h>

#include <functional>
#include <sys/stat.h>

#include "common/Common.h"
#include "support/QtPrinters.h"
#include "support/TempTree.h"

namespace {

QStringList Sorted(QStringList list) {
    list.sort();
    return list;
}

// Restores the process's current directory when a test has changed it.
class CurrentDirectory {
public:
    explicit CurrentDirectory(const QString& path) : Saved(QDir::currentPath()) {
        QDir::setCurrent(path);
    }
    ~CurrentDirectory() { QDir::setCurrent(Saved); }

private:
    QString Saved;
};

} // namespace

TEST(HasTuneExtension, TakesTheNameFromItsLastDotExactly) {
    const struct {
        const char* path;
        bool accepted;
    } cases[] = {
        {"/t/a.ptcop", true},           {"/t/a.pttune", true},     {"/t/SONG.PTCOP", false},
        {"/t/a.Pttune", false},         {"/t/a.ptcop.txt", false}, {"/t/a.txt.ptcop", true},
        {"/t/dir.ptcop/readme", false}, {"/t/.ptcop", true},       {"/t/noext", false},
        {"/t/a.ptcopx", false},         {"/t/a.ptco", false},      {"a.pttune", true},
    };
    for (const auto& c : cases)
        EXPECT_EQ(HasTuneExtension(QString::fromUtf8(c.path)), c.accepted) << c.path;
}

TEST(FileNamePart, IsTheTextAfterTheLastSlash) {
    EXPECT_EQ(FileNamePart(QStringLiteral("/a/b/曲.pttune")), QStringLiteral("曲.pttune"));
    EXPECT_EQ(FileNamePart(QStringLiteral("plain")), QStringLiteral("plain"));
    EXPECT_EQ(FileNamePart(QStringLiteral("/a/")), QString());
}

TEST(FileListAdd, FolderWithSubFolderFollowsTheExtensionRule) {
    TempTree tree;
    const QString a = tree.file("a.ptcop");
    const QString b = tree.file("b.txt");
    const QString c = tree.file("sub/c.pttune");
    const struct {
        bool onlyPtfiles;
        QStringList expected;
    } cases[] = {{true, {a, c}}, {false, {a, b, c}}};
    for (const auto& [onlyPtfiles, expected] : cases) {
        FileList list;
        list.add(tree.path(), onlyPtfiles);
        EXPECT_EQ(Sorted(list.entries()), Sorted(expected)) << "onlyPtfiles " << onlyPtfiles;
    }
}

TEST(FileListAdd, UpperCaseExtensionOnlyWithoutTheRule) {
    TempTree tree;
    const QString song = tree.file("SONG.PTCOP");
    const struct {
        bool onlyPtfiles;
        QStringList expected;
    } cases[] = {{true, {}}, {false, {song}}};
    for (const auto& [onlyPtfiles, expected] : cases) {
        FileList list;
        list.add(song, onlyPtfiles);
        EXPECT_EQ(list.entries(), expected) << "onlyPtfiles " << onlyPtfiles;
    }
}

// Sub-folders are walked when they are met, in the enumeration order of the
// platform, and hidden entries count like any other.
// Depth first, each folder's entries in the order of their names with letter
// case aside (by the code points of the upper-cased names), hidden ones
// included, whatever order the file system keeps them in.
TEST(FileListAdd, WalksDepthFirstInNameOrderWithHiddenEntries) {
    TempTree tree;
    const QStringList sorted = {".dir/7.ptcop", ".hidden.ptcop", "a.ptcop",
                                "b/x.ptcop",    "B.ptcop",       "TUNE01.ptcop",
                                "Tune02.ptcop", "tune10.ptcop",  "_x.ptcop"};
    // Made in another order, so that the folder's own order differs too.
    for (qsizetype i = sorted.size(); i-- > 0;)
        tree.file(sorted[(i * 4) % sorted.size()]);
    QStringList expected;
    for (const QString& name : sorted)
        expected << tree.path(name);

    FileList list;
    list.add(tree.path(), true);
    EXPECT_EQ(list.entries(), expected);
}

// Names that differ in letter case name different files here: both are
// listed. The same file named another way is listed once, under the absolute,
// normalized path.
TEST(FileListAdd, DuplicateIsTheSameAbsolutePathLetterCaseIncluded) {
    const struct {
        const char* listed;
        const char* added; // relative to the tree; the file exists
        bool duplicate;
    } cases[] = {
        {"Song.ptcop", "song.ptcop", false},     {"tunes/A.ptcop", "Tunes/a.ptcop", false},
        {"Ä.ptcop", "ä.ptcop", false},           {"a.ptcop", "ab.ptcop", false},
        {"Song.ptcop", "a/../Song.ptcop", true}, {"Song.ptcop", "./Song.ptcop", true},
    };
    for (const auto& c : cases) {
        TempTree tree;
        tree.folder("a");
        const QString listed = tree.file(QString::fromUtf8(c.listed));
        const QString added = tree.path(QString::fromUtf8(c.added));
        if (!QFileInfo::exists(added))
            tree.file(QString::fromUtf8(c.added));
        FileList list;
        list.add(listed, true);
        list.add(added, true);
        list.add(listed, true);
        EXPECT_EQ(list.entries(),
                  c.duplicate ? QStringList{listed} : QStringList({listed, QDir::cleanPath(added)}))
            << c.listed << " " << c.added;
    }
}

// A name that is not valid UTF-8 has no text that opens it again: such a file
// is left out and counted, and so is every file below a folder of such a name.
TEST(FileListAdd, NamesThatAreNotUtf8AreLeftOutAndCounted) {
    TempTree tree;
    const QString good = tree.file("good.ptcop");
    for (const char* name : {"\x95\x5c.ptcop", "\xff\xfe/inner.ptcop",
                             "\xff\xfe/deeper/\x82\xa0.pttune", "\xe3\x81.txt"})
        tree.nativeFile(name);
    FileList list;
    EXPECT_EQ(list.add(tree.path(), true), 3);
    EXPECT_EQ(list.entries(), QStringList{good});
    FileList all;
    EXPECT_EQ(all.add(tree.path(), false), 4);
    EXPECT_EQ(all.entries(), QStringList{good});
}

TEST(FileListAdd, RelativePathsBecomeAbsolute) {
    TempTree tree;
    const QString tune = tree.file("a.ptcop");
    tree.folder("sub");
    const CurrentDirectory current(tree.path("sub"));
    for (const char* relative : {"../a.ptcop", "./../sub/../a.ptcop"}) {
        FileList list;
        list.add(QString::fromUtf8(relative), true);
        EXPECT_EQ(list.entries(), QStringList{tune}) << relative;
    }
}

TEST(FileListAdd, OnlyExistingFilesAndLinksToThemEnter) {
    TempTree tree;
    const QString tune = tree.file("real.ptcop");
    const QString toFile = tree.link("link.ptcop", tune);
    tree.link("dangling.ptcop", tree.path("gone.ptcop"));
    tree.folder("folder.ptcop");
    FileList list;
    for (const QString& path : {tree.path("missing.ptcop"), tree.path("dangling.ptcop"),
                                tree.path("folder.ptcop"), QString()})
        list.add(path, true);
    EXPECT_TRUE(list.entries().isEmpty());
    list.add(tree.path(), true);
    EXPECT_EQ(Sorted(list.entries()), Sorted({tune, toFile}));
}

// A link back to an ancestor would make the walk endless; it is not entered
// again, and neither is a folder that the walk has entered by another path.
TEST(FileListAdd, LinkCycleIsWalkedOnceEachFileOnce) {
    TempTree tree;
    const QString a = tree.file("a.ptcop");
    const QString b = tree.file("sub/b.ptcop");
    const QString c = tree.file("sub/deeper/c.ptcop");
    tree.link("sub/up", tree.path());
    tree.link("sub/deeper/upRelative", "../..");
    tree.link("self", ".");
    FileList list;
    list.add(tree.path(), true);
    EXPECT_EQ(Sorted(list.entries()), Sorted({a, b, c}));

    TempTree siblings;
    const QString x = siblings.file("x/c.ptcop");
    const QString viaLink = siblings.link("y/toX", "../x") + QStringLiteral("/c.ptcop");
    FileList both;
    both.add(siblings.path(), true);
    ASSERT_EQ(both.count(), 1);
    EXPECT_TRUE(both.entries() == QStringList{x} || both.entries() == QStringList{viaLink})
        << both.entries().join(u' ').toStdString();
}

// Folders d0 ... d16, each holding two links to the next, with one tune in the
// last: 65,536 paths lead to it, and it is listed once.
TEST(FileListAdd, DoubleLinksToEachNextFolderListTheTuneOnce) {
    TempTree tree;
    const QString tune = tree.file("d16/tune.ptcop");
    for (int i = 0; i < 16; ++i)
        for (const char* name : {"a", "b"})
            tree.link(QStringLiteral("d%1/%2").arg(i).arg(name),
                      QStringLiteral("../d%1").arg(i + 1));
    FileList list;
    list.add(tree.path("d0"), true);
    ASSERT_EQ(list.count(), 1);
    EXPECT_EQ(QFileInfo(list.entries().first()).canonicalFilePath(),
              QFileInfo(tune).canonicalFilePath());
}

// A folder of tunes among other files, sub-folders and links: only what the
// rules take is listed, in the order of the names with letter case aside,
// whatever each entry's name says of a folder or a link. The names that are
// not UTF-8 are counted where their text would pass the rule: "\xe3.ptcop"
// reads "\ufffd.ptcop"; "x\xc0\xaeptcop" (an overlong ".") reads
// "x\ufffd\ufffdptcop", no extension.
TEST(FileListAdd, MixedFolderListsWhatTheRulesTakeInNameOrder) {
    TempTree tree;
    for (const char* name : {".ptcop", "A.pttune", "b.ptcop", "B2.ptcop", "C.PTCOP", "d.Pttune",
                             "dir.ptcop/y.pttune", "e.ptcop.txt", "f.txt.ptcop", "readme",
                             "sa.ptcop", "song.wav", "Sub/notes.txt", "Sub/x.ptcop"})
        tree.file(QStringLiteral("t/") + QString::fromUtf8(name));
    tree.file(QStringLiteral("outside/o.pttune"));
    tree.file(QStringLiteral("outside/o.txt"));
    tree.link(QStringLiteral("t/toFile.txt"), QStringLiteral("b.ptcop"));
    tree.link(QStringLiteral("t/toTune.ptcop"), QStringLiteral("song.wav"));
    tree.link(QStringLiteral("t/toFolder.txt"), QStringLiteral("../outside"));
    tree.link(QStringLiteral("t/dangling.ptcop"), QStringLiteral("gone.ptcop"));
    tree.link(QStringLiteral("t/null.pttune"), QStringLiteral("/dev/null"));
    ASSERT_EQ(
        mkfifo(QFile::encodeName(tree.path(QStringLiteral("t/fifo.ptcop"))).constData(), 0600), 0);
    tree.nativeFile("t/\xe3.ptcop");
    tree.nativeFile("t/x\xc0\xaeptcop");
    const struct {
        bool onlyPtfiles;
        int unreadable;
        QStringList expected; // below t/
    } cases[] = {
        {true,
         1,
         {".ptcop", "A.pttune", "b.ptcop", "B2.ptcop", "dir.ptcop/y.pttune", "f.txt.ptcop",
          "sa.ptcop", "Sub/x.ptcop", "toFolder.txt/o.pttune", "toTune.ptcop"}},
        {false,
         2,
         {".ptcop", "A.pttune", "b.ptcop", "B2.ptcop", "C.PTCOP", "d.Pttune", "dir.ptcop/y.pttune",
          "e.ptcop.txt", "f.txt.ptcop", "readme", "sa.ptcop", "song.wav", "Sub/notes.txt",
          "Sub/x.ptcop", "toFile.txt", "toFolder.txt/o.pttune", "toFolder.txt/o.txt",
          "toTune.ptcop"}},
    };
    for (const auto& c : cases) {
        QStringList expected;
        for (const QString& name : c.expected)
            expected << tree.path(QStringLiteral("t/") + name);
        FileList list;
        EXPECT_EQ(list.add(tree.path(QStringLiteral("t")), c.onlyPtfiles), c.unreadable)
            << "onlyPtfiles " << c.onlyPtfiles;
        EXPECT_EQ(list.entries(), expected) << "onlyPtfiles " << c.onlyPtfiles;
    }
}

TEST(FileListEdit, RemoveSelectsTheEntryAboveElseTheOneBelow) {
    const struct {
        QStringList before;
        int index;
        QStringList after;
        int selected;
    } cases[] = {
        {{"a", "b", "c"}, 0, {"b", "c"}, 0},        {{"a", "b", "c"}, 2, {"a", "b"}, 1},
        {{"a", "b", "c"}, 1, {"a", "c"}, 0},        {{"a"}, 0, {}, -1},
        {{"a", "b", "c"}, -1, {"a", "b", "c"}, -1}, {{}, -1, {}, -1},
    };
    for (const auto& c : cases) {
        FileList list;
        list.assign(c.before);
        EXPECT_EQ(list.removeAt(c.index), c.selected)
            << c.before.join(',').toStdString() << " " << c.index;
        EXPECT_EQ(list.entries(), c.after);
    }
}

TEST(FileListEdit, MovesStopAtTheEnds) {
    enum Direction { Up, Down };
    const struct {
        Direction direction;
        int index;
        QStringList after;
        int moved;
    } cases[] = {
        {Up, 0, {"a", "b", "c"}, 0},   {Up, 2, {"a", "c", "b"}, 1},
        {Up, -1, {"a", "b", "c"}, -1}, {Down, 2, {"a", "b", "c"}, 2},
        {Down, 0, {"b", "a", "c"}, 1}, {Down, -1, {"a", "b", "c"}, -1},
    };
    for (const auto& c : cases) {
        FileList list;
        list.assign({"a", "b", "c"});
        EXPECT_EQ(c.direction == Up ? list.moveUp(c.index) : list.moveDown(c.index), c.moved);
        EXPECT_EQ(list.entries(), c.after) << c.direction << " " << c.index;
    }
}

// The duplicate check follows every change of the list, including entries
// that a playlist lists twice.
TEST(FileListEdit, DuplicateCheckFollowsRemoveClearMoveAndAssign) {
    TempTree tree;
    const QString a = tree.file("a.ptcop");
    const QString b = tree.file("b.ptcop");
    FileList list;
    list.add(a, true);
    list.add(b, true);
    list.moveDown(0);
    list.add(a, true);
    EXPECT_EQ(list.entries(), QStringList({b, a}));
    list.removeAt(1);
    list.add(a, true);
    EXPECT_EQ(list.entries(), QStringList({b, a}));
    list.clear();
    list.add(b, true);
    EXPECT_EQ(list.entries(), QStringList{b});

    list.assign({a, a});
    list.removeAt(0);
    list.add(a, true);
    EXPECT_EQ(list.count(), 1) << "one of the two listed entries is still there";
    list.removeAt(0);
    list.add(a, true);
    EXPECT_EQ(list.entries(), QStringList{a});
}

namespace {

// The rows as a view reads them from the model.
QStringList Rows(const FileList& list) {
    QStringList rows;
    for (int row = 0; row < list.rowCount(); ++row)
        rows << list.index(row).data().toString();
    return rows;
}

} // namespace

// Every change reaches a view as the model's signals announce it; the tester
// checks that the announcements match the rows.
TEST(FileListModel, RowsFollowEveryChange) {
    TempTree tree;
    const QString a = tree.file("a.ptcop");
    const QString b = tree.file("sub/b.ptcop");
    const QString c = tree.file("c.pttune");
    FileList list;
    QAbstractItemModelTester tester(&list, QAbstractItemModelTester::FailureReportingMode::Fatal);
    const std::function<void()> steps[] = {
        [&] { list.add(a, true); }, [&] { list.add(tree.path(), true); },
        [&] { list.moveDown(0); },  [&] { list.moveUp(2); },
        [&] { list.removeAt(1); },  [&] { list.assign({c, "", c}); },
        [&] { list.clear(); },
    };
    for (const auto& step : steps) {
        step();
        EXPECT_EQ(Rows(list), list.entries());
    }
    list.add(b, true);
    EXPECT_EQ(Rows(list), QStringList{b});
}
